/*
 * Builds, finds and takes apart the off-screen camera roots that model views share. make_view
 * turns one row of a fixed camera table into a root under the facade and records it in a list,
 * which find_view later searches by name. A texture goes from take_texture to the camera's target,
 * and show puts it into a UI material. On the way out, clear_shown empties that material and
 * give_back_target returns the texture to the pool. make_view needs a live UIManager::instance,
 * while find_view and count_down accept that there is none. The list and the facade's counter are
 * shared, unlocked state.
 */
#include "ui/facade/ui_manager_model_views_kit.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "host/config/layer_define.h"
#include "host/logging/d.h"
#include "scene/image_effects/antialiasing.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI::model_views {

namespace {

using Layers = VUSK::Engine::LayerDefine::Layers;
using LayerField = int32_t Layers::*;

// Tells whether a row's position is relative to the facade's transform or absolute in the scene.
enum class Place { Local, World };

/// One row of the camera table: how each kind of view makes its root and camera. A row names only
/// what differs from these.
struct Spec {
  engine::Color background{0, 0, 0, 0};
  // Member pointers rather than layer numbers: the table is built once, yet mask_of reads the
  // current numbers each time a camera is made.
  std::initializer_list<LayerField> layers;
  bool orthographic = false;
  float size_or_fov = 30;  ///< orthographic size, else vertical field of view
  float near_plane = 0.1f, far_plane = 1000;
  glm::vec3 rotation{0};  ///< local, in degrees
  Place place = Place::Local;
  glm::vec3 position{0};  ///< local or world, as `place` says
  bool counted = false;   ///< z = 3 x the counter, which then grows
  bool offset = false;    ///< x = -cameraOffset
  bool antialiasing = false;
};

// The rows are picked by the enum's numeric value, so they must stay in the order of View, and a
// new kind needs its row at the same position.
const Spec& spec(View view) {
  constexpr glm::vec3 kFar{0, 0, 10000};
  static const Spec specs[] = {
      // Head
      {.background = {49 / 255.f, 77 / 255.f, 121 / 255.f, 0},
       .layers = {&Layers::Effect_3D, &Layers::Effect_OutlineLight, &Layers::ModelForKAGU_3D},
       .orthographic = true,
       .size_or_fov = 0.5f,
       .far_plane = 5,
       .rotation = {23, 120, 0},
       .place = Place::World,
       .position = {100, 100, 0},
       .counted = true},
      // Wheel
      {.layers = {&Layers::Effect_3D, &Layers::Effect_OutlineLight, &Layers::ModelForKAGU_3D},
       .size_or_fov = 25,
       .near_plane = 0.3f,
       .place = Place::World,
       .position = {100, 100, 100},
       .antialiasing = true},
      // UnlockFx
      {.layers = {&Layers::Effect_3D, &Layers::Effect_OutlineLight}, .size_or_fov = 60, .near_plane = 0.3f},
      // Earth
      {.layers = {&Layers::UIFX}, .far_plane = 100, .place = Place::World, .counted = true},
      // Custom
      {.layers = {&Layers::Default, &Layers::Effect_3D, &Layers::UIFX, &Layers::Effect_OutlineLight},
       .position = kFar,
       .offset = true,
       .antialiasing = true},
      // UIFXCustom
      {.layers = {&Layers::Default, &Layers::Effect_3D, &Layers::UIFX, &Layers::Effect_OutlineLight},
       .orthographic = true,
       .size_or_fov = 1,
       .position = kFar,
       .offset = true,
       .antialiasing = true},
      // UIFXCustom2
      {.layers = {&Layers::Default, &Layers::Effect_3D, &Layers::UIFX, &Layers::UI,
                  &Layers::Effect_OutlineLight},
       .orthographic = true,
       .size_or_fov = 1,
       .position = kFar,
       .offset = true,
       .antialiasing = true},
  };
  return specs[static_cast<int>(view)];
}

/// The roots the facades made, oldest first.
struct MadeRoot {
  reflect::Ref<UIManager> facade;
  ObjectRef root;
};
std::vector<MadeRoot>& made_roots() {
  static std::vector<MadeRoot> roots;
  return roots;
}

// Builds one bit per layer: layers 0 and 8 give 1 + 256 = 257. A number outside 0..31 is skipped,
// since shifting by it would be undefined, and the unsigned 1 lets layer 31 reach the top bit.
int32_t mask_of(std::initializer_list<LayerField> layers) {
  const Layers& known = VUSK::Engine::LayerDefine::Get();
  int32_t mask = 0;
  for (const LayerField field : layers)
    if (const int32_t layer = known.*field; layer >= 0 && layer < 32) mask |= int32_t(1u << layer);
  return mask;
}

}  // namespace

ObjectRef find_view(const std::string& identifier) {
  const auto& facade = UIManager::instance;
  // Entries whose root or facade has gone are dropped on each search, which keeps the list from
  // growing over time.
  std::erase_if(made_roots(), [](const MadeRoot& made) { return !made.root || !made.facade; });
  if (!facade) return {};
  const engine::Transform* home = &facade->transform();
  // The oldest match wins. A root that was renamed, moved to another parent or marked for
  // destruction no longer matches, so an identifier can be used again in the same frame its view
  // was destroyed.
  for (const MadeRoot& made : made_roots())
    if (made.facade == facade && !made.root->destroy_pending() && made.root->name() == identifier &&
        made.root->transform().parent() == home)
      return made.root;
  return {};
}

Made make_view(View view, const std::string& identifier, float cameraOffset) {
  const Spec& s = spec(view);
  UIManager& facade = *UIManager::instance;
  Made made;
  made.root = engine::SceneObject::Create(identifier);
  made_roots().push_back({UIManager::instance, made.root});
  engine::Transform& transform = made.root->transform();
  // Parenting comes before placing, so local values are measured from the facade and a world
  // position holds whatever the facade's own transform is.
  transform.SetParent(&facade.transform(), false);
  transform.set_local_euler(s.rotation);
  transform.set_local_scale(glm::vec3(1));
  glm::vec3 position = s.position;
  // With the counter at 2 the view stands at z = 6 and the counter becomes 3, so the next one
  // stands at z = 9. That spacing keeps neighbouring views out of each other's cameras.
  if (s.counted) position.z = 3.0f * static_cast<float>(facade.renderObjectOrthographicCamsCount);
  // Replaces the row's x: an offset of 50 puts a custom view at (-50, 0, 10000).
  if (s.offset) position.x = -cameraOffset;
  if (s.place == Place::World)
    transform.set_position(position);
  else
    transform.set_local_position(position);
  if (s.counted) ++facade.renderObjectOrthographicCamsCount;

  auto& camera = made.camera = made.root->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = s.background;
  camera->depth = -10;
  camera->cullingMask = mask_of(s.layers);
  camera->orthographic = s.orthographic;
  if (s.orthographic)
    camera->orthographicSize = s.size_or_fov;
  else
    camera->fieldOfView = s.size_or_fov;
  camera->nearClipPlane = s.near_plane;
  camera->farClipPlane = s.far_plane;
  if (s.antialiasing) made.root->AddComponent<Antialiasing>()->SetUseStandardFXAA(false);
  return made;
}

reflect::Ref<engine::Camera> camera_of(const ObjectRef& root) {
  return root ? root->GetComponent<engine::Camera>() : reflect::Ref<engine::Camera>();
}

TextureRef take_texture(const char* operation, int32_t width, int32_t height) {
  constexpr int32_t kMaxSide = 8192;
  // Both limits are allowed: 8192 passes and 8193 is refused before the pool is asked.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    fail(std::string(operation) + ": render texture " + std::to_string(width) + "x" + std::to_string(height) +
         " is outside 1..8192");
    return {};
  }
  auto texture = engine::RenderTexture::GetTemporary(width, height, 24, engine::RenderTextureFormat::ARGB32);
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  texture->filterMode = engine::FilterMode::Bilinear;
  return texture;
}

TextureRef give_back_target(const reflect::Ref<engine::Camera>& camera) {
  if (!camera) return {};
  TextureRef texture = camera->targetTexture;
  // The camera lets go before the release, so it can't draw into a texture the pool has lent out
  // again. The returned reference serves to recognise the texture, for instance as `only` in
  // clear_shown.
  camera->targetTexture = nullptr;
  if (texture) engine::RenderTexture::ReleaseTemporary(texture);
  return texture;
}

void show(const reflect::Ref<engine::Graphic>& target, const reflect::Ref<engine::Texture>& texture) {
  if (!target) return;
  reflect::Ref<engine::Material> material = target->m_Material;
  if (!material) {
    // With nothing to show, a target without its own material is left alone instead of being given
    // a needless copy. Once a copy exists, later calls reuse it.
    if (!texture) return;
    const auto shared = target->defaultMaterial();
    material = shared ? reflect::make<engine::Material>(*shared) : reflect::make<engine::Material>();
    target->set_material(material);
  }
  material->SetTexture("_MainTex", texture);
  target->SetMaterialDirty();
}

void clear_shown(const reflect::Ref<engine::Graphic>& target, const reflect::Ref<engine::Texture>& only) {
  if (!target || !target->m_Material) return;
  const auto& material = target->m_Material;
  // Protects a target that has since been given another view's texture from being emptied by the
  // older view's teardown.
  if (only && material->GetTexture("_MainTex") != only) return;
  material->SetTexture("_MainTex", nullptr);
  target->SetMaterialDirty();
}

void destroy_models(const ObjectRef& root) {
  if (!root) return;
  for (const auto& model : root->GetComponentsInChildren<CRenderObject>(true)) {
    if (!model) continue;
    if (const auto& local = model->m_LocalTransform) {
      // Children are removed from the last to the first. The removal must be immediate: a deferred
      // one would leave childCount unchanged and the loop would never end.
      engine::Transform& t = local->transform();
      while (t.childCount() > 0) engine::DestroyImmediate(t.GetChild(t.childCount() - 1).gameObject());
    }
    model->Destroy();
  }
}

reflect::Ref<CRenderObject> make_model(EnumROType kind, const ObjectRef& parent, int32_t layer) {
  auto model = CRenderObject::CreateRenderObject(kind, parent, "RenderObject", 0);
  if (model) model->set_Layer(layer);
  return model;
}

ObjectRef child(const ObjectRef& root, const char* path) {
  if (!root) return {};
  engine::Transform* found = root->transform().Find(path);
  return found ? found->gameObject() : ObjectRef();
}

ObjectRef make_child(const ObjectRef& parent, const char* name, bool rect) {
  auto object = engine::SceneObject::Create(name);
  // The upgrade comes first so that parenting and the reset below act on the rect transform.
  if (rect) object->transform().upgrade();
  object->transform().SetParent(&parent->transform(), false);
  object->transform().set_local_position(glm::vec3(0));
  // glm's constructor takes w first, so this is the identity rotation.
  object->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
  object->transform().set_local_scale(glm::vec3(1));
  return object;
}

void fail(const std::string& text) { D::LogError(reflect::Value(text)); }

void count_down() {
  if (!UIManager::instance) return;
  int32_t& count = UIManager::instance->renderObjectOrthographicCamsCount;
  // A counter of 3 becomes 2, which places the next counted view at z = 6; 0 stays 0.
  count = std::max(count - 1, 0);
}

}  // namespace VUSK::UI::model_views
