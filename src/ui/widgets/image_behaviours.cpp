/*
 * Drives three small image and layout behaviours, then registers their members for reflection. The
 * white flash is driven from outside: a caller sets the enabled flag, then calls WhiteTrigger,
 * which reads it. The region sprite loads asynchronously: Awake requests it, one of two callbacks
 * marks it finished, and OnDestroy gives it back under the same path and owner.
 */
#include "ui/widgets/image_behaviours.h"

#include <algorithm>

#include "engine/assets/texture.h"
#include "engine/render/shader.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;

namespace {

constexpr const char* kCloneMaterialName = "cloneMat";

}  // namespace

void ImageWhiteToggle::Awake() { img = object()->GetComponent<engine::Image>(); }

void ImageWhiteToggle::WhiteTrigger() {
  if (!img) img = object()->GetComponent<engine::Image>();
  if (!img) return;
  // The material's name tells whether the toggle has already installed its own, so repeated
  // triggers while enabled do not make further materials.
  if (mode == WhiteMode::Sprite && (!img->m_Material || img->m_Material->name != kCloneMaterialName)) {
    auto clone = reflect::make<engine::Material>(engine::Shader::Find("UI/Default"));
    clone->name = kCloneMaterialName;
    img->set_material(clone);
  }
  // A graphic without a material of its own reports the shared default: never write into that.
  if (const auto& material = img->m_Material) {
    material->SetFloat("_WhiteToggle", enabled() ? 1.0f : 0.0f);
    img->SetMaterialDirty();
  }
  // Comes after the write above. The next trigger in Sprite mode finds no material and makes a new
  // one; in CustomMat mode the material stays and only its value drops to 0.
  if (!enabled() && mode == WhiteMode::Sprite) img->set_material(nullptr);
}

void ImageSpriteVariant::Awake() {
  DisplayVariantBase::Awake();
  _image = object()->GetComponent<engine::Image>();
  if (!_variantData) return;
  const reflect::Ref<ImageSpriteVariant> self(this);
  ResourceManager::Instance()
      .GetAsset<engine::Sprite>(_variantData->path, ResourceOwner(this))
      ->OnPromiseEvent(
          [self](const reflect::Ref<engine::Sprite>& sprite) {
            // The captured reference keeps the component itself until the load answers, but its
            // object may be gone by then.
            if (!self || !self->object()) return;
            if (self->_image) self->_image->set_sprite(sprite);
            self->_finish = true;
          },
          [self](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            // A failed load counts as finished too, so code polling IsLoadFinish does not wait for
            // ever.
            if (self) self->_finish = true;
          });
}

void ImageSpriteVariant::OnDestroy() {
  if (_variantData) ResourceManager::Instance().DestroyOrCancelAsset(_variantData->path, ResourceOwner(this));
  DisplayVariantBase::OnDestroy();
}

void InfinityMove::Start() { partLst = {part1, part2}; }

void InfinityMove::Update() {
  // With moveFactor 2 and moveMaxDis 5 the sum goes 2, 4, 6, so the jump comes in the third frame.
  // The overshoot of 1 is dropped, and the part that jumped still takes this frame's step, ending
  // at startPoint plus 2.
  moveDis += moveFactor;
  if (moveDis > moveMaxDis) {
    if (!partLst.empty() && partLst.front()) partLst.front()->set_anchored_position3d(startPoint.glm());
    moveDis = 0;
    std::reverse(partLst.begin(), partLst.end());
  }
  for (const auto& part : {part1, part2})
    if (part) part->Translate(glm::vec3(moveFactor, 0, 0));
}

VUSK_ENUM(WhiteMode) {
  type.value("Sprite", WhiteMode::Sprite);
  type.value("CustomMat", WhiteMode::CustomMat);
}

VUSK_CLASS(ImageWhiteToggle, engine::Component) {
  type.field("mode", &Self::mode);
  type.field("img", &Self::img);
  type.method("WhiteTrigger", &Self::WhiteTrigger);
}

VUSK_CLASS(ImageSpriteVariant, DisplayVariantBase) {
  type.field("_image", &Self::_image);
  type.field("_finish", &Self::_finish);
}

VUSK_CLASS(InfinityMove, engine::Component) {
  type.field("part1", &Self::part1);
  type.field("part2", &Self::part2);
  type.field("moveFactor", &Self::moveFactor);
  type.field("moveMaxDis", &Self::moveMaxDis);
  type.field("moveDis", &Self::moveDis);
  type.field("startPoint", &Self::startPoint);
  type.field("partLst", &Self::partLst);
}

VUSK_CLASS(ForceEmptyImage, engine::Component) {
  type.field("m_Img", &Self::m_Img);
  type.field("m_MeshRender", &Self::m_MeshRender);
  type.method("Revert2EmptyImage", &Self::Revert2EmptyImage);
}
