/*
 * Requests the material at the variant's path in Awake and puts it on the object's renderer when
 * it arrives. Success and failure both set _finish, so code polling IsLoadFinish is not held up by
 * a failed load. OnDestroy gives up the asset, or the request if it is still running, under the
 * path and owner used to ask for it.
 */
#include "fx/clip/render_material_variant.h"

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;

void RenderMaterialVariant::Awake() {
  DisplayVariantBase::Awake();
  _renderer = object()->GetComponent<engine::Renderer>();
  if (!_variantData) return;
  const reflect::Ref<RenderMaterialVariant> self(this);
  ResourceManager::Instance()
      .GetAsset<engine::Material>(_variantData->path, ResourceOwner(this))
      ->OnPromiseEvent(
          [self](const reflect::Ref<engine::Material>& material) {
            // The load can finish after the component or its object is gone, so both are checked
            // before the renderer is touched.
            if (!self || !self->object()) return;
            if (self->_renderer) self->_renderer->set_sharedMaterial(material);
            self->_finish = true;
          },
          [self](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            if (self) self->_finish = true;
          });
}

void RenderMaterialVariant::OnDestroy() {
  if (_variantData) ResourceManager::Instance().DestroyOrCancelAsset(_variantData->path, ResourceOwner(this));
  DisplayVariantBase::OnDestroy();
}

VUSK_CLASS(RenderMaterialVariant, DisplayVariantBase) {
  type.field("_renderer", &Self::_renderer);
  type.field("_finish", &Self::_finish);
}
