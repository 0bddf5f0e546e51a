#include "ui/facade/ui_manager_lookup.h"

#include "base/text.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/scrollbar.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/slider.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "fx/clip/rect_clip_sync.h"
#include "fx/particles/particle_helpers.h"
#include "fx/particles/particle_mask.h"
#include "host/analytics/event_post_manager.h"
#include "host/config/global_switch_manager.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "scene/story/story_camera_control.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/gradient_color.h"
#include "ui/widgets/kagu_progress_bar.h"
#include "ui/widgets/kagu_sliced_progress_bar.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/scroll_rect_center.h"
#include "ui/widgets/tab_button.h"
#include "ui/widgets/text_effects.h"
#include "ui/widgets/text_typer.h"

namespace VUSK::UI {

namespace facade::lookup {

namespace {
// The analytics body keeps the start of the text only.
constexpr size_t kPostedTraceLength = 800;
}  // namespace

void missing_object(const reflect::TypeInfo& type, std::string_view path) {
  const std::string text = "GameObject in _Vello_GetKAGUElement<" + type.name() +
                           "> is null, please check!,path: " + std::string(path) + ", trace: " + trace();
  D::LogError(text);
  auto& poster = EventPostManager::Inst();
  auto& body = poster.GetCacheDict();
  body["trace"] = reflect::Value(base::utf16_substr(text, 0, kPostedTraceLength));
  poster.RequestWriteClientPlayerEventForHosk("client_app_failed_get_element_go_null", body);
}

void child_without(const engine::SceneObject& go, std::string_view path, const reflect::TypeInfo& type) {
  D::LogError("!!! _Vello_GetKAGUElement go: " + go.text() + ", path: " + std::string(path) +
              ", type: " + type.full_name() + " not found, trace: " + trace());
}

void no_child(const engine::SceneObject& go, std::string_view path) {
  report("go.name: " + go.name() +
         " sub transform in _Vello_GetKAGUElement is null, please check your kagu in path: " +
         std::string(path));
}

void missing_in_children(const reflect::TypeInfo& type) {
  D::LogError("GameObject in _Vello_GetKAGUElementInChildren<" + type.name() +
              "> is null, please check! trace: " + trace());
}

void none_in_children(const engine::SceneObject& go, const reflect::TypeInfo& type) {
  D::LogError(go.name() + " sub transform in _Vello_GetKAGUElementInChildren is null, please check, " +
              type.name());
}

void missing_for_add(const reflect::TypeInfo& type) {
  D::LogError("GameObject in _Vello_AddKAGUElement<" + type.name() +
              "> is null, please check! trace: " + trace());
}

void missing_for_parent() { D::LogError("GetComponentFromParent error!!! go is nil"); }

bool quick_parent_search() { return GlobalSwitchManager::PARENT_FIND_OPT; }

}  // namespace facade::lookup

using ObjectRef = UIManagerLookup::ObjectRef;

ObjectRef UIManagerLookup::Vello_FindKAGUGameObject(const reflect::Value& obj, std::string_view path) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_FindKAGUGameObject, obj, path);
  const ObjectRef object = facade::scene_object(obj);
  if (!object) {
    facade::report("gameobject in Vello_FindKAGUGameObject is null, path: " + std::string(path));
    return {};
  }
  if (engine::Transform* child = object->transform().Find(path)) return child->gameObject();
  facade::report(object->name() + " no this sub transform, path: " + std::string(path));
  return {};
}

ObjectRef UIManagerLookup::Vello_TryFindKAGUGameObject(const reflect::Value& obj, std::string_view path,
                                                       bool& found) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_TryFindKAGUGameObject, obj, path, found);
  found = false;
  const ObjectRef object = facade::scene_object(obj);
  if (!object) return {};
  engine::Transform* child = object->transform().Find(path);
  if (!child) return {};
  found = true;
  return child->gameObject();
}

ObjectRef UIManagerLookup::Vello_GetParentGameObject(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetParentGameObject, obj);
  ObjectRef object;
  if (obj.kind() == reflect::Value::Kind::Object) object = obj.as_object().as<engine::SceneObject>();
  if (!object) {
    facade::report("Vello_GetParentGameObject obj is null or cant as a gameObject");
    return {};
  }
  engine::Transform* parent = object->transform().parent();
  return parent ? parent->gameObject() : ObjectRef();
}

engine::Vector3 UIManagerLookup::Vello_GetKAGURectTransformSize(const reflect::Value& go,
                                                                std::string_view path,
                                                                bool bNotFoundLogError) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetKAGURectTransformSize, go, path, bNotFoundLogError);
  const auto rect = _Vello_GetKAGUElement<engine::RectTransform>(go, path, bNotFoundLogError);
  if (!rect) return {};
  const glm::vec4 area = rect->rect();
  return {area.z, area.w, 0};
}

void UIManagerLookup::Vello_SetShadowEnable(const reflect::Value& go, std::string_view path, bool enabled,
                                            bool bNotFoundLogError) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_SetShadowEnable, go, path, enabled, bNotFoundLogError);
  if (auto shadow = _Vello_GetKAGUElement<engine::Shadow>(go, path, bNotFoundLogError))
    shadow->set_enabled(enabled);
}

void UIManagerLookup::Vello_SetOutlineOptEnable(const reflect::Value& go, std::string_view path, bool enabled,
                                                bool bNotFoundLogError) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_SetOutlineOptEnable, go, path, enabled, bNotFoundLogError);
  if (auto outline = _Vello_GetKAGUElement<OutlineOpt>(go, path, bNotFoundLogError))
    outline->set_enabled(enabled);
}

void UIManagerLookup::Vello_SetOutlineOptShadowEnable(const reflect::Value& go, std::string_view path,
                                                      int index, bool enabled) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_SetOutlineOptShadowEnable, go, path, index, enabled);
  const ObjectRef object = facade::scene_object(go);
  if (!object || index < 0) return;
  engine::Transform* child = object->transform().Find(path);
  if (!child) return;
  const auto shadows = child->gameObject()->GetComponents<OutlineOptShadow>();
  if (static_cast<size_t>(index) < shadows.size()) shadows[static_cast<size_t>(index)]->set_enabled(enabled);
}

reflect::Ref<ParticleConverge> UIManagerLookup::Vello_GetParticleConvergeInChild(const reflect::Value& go,
                                                                                 std::string_view path) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetParticleConvergeInChild, go, path);
  return _Vello_GetKAGUElementInChildren<ParticleConverge>(go, path, true);
}

void UIManagerLookup::Vello_SetAnimatorTrigger(const reflect::Ref<engine::Animator>& animator,
                                               const std::string& name, bool state) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_SetAnimatorTrigger, animator, name, state);
  if (!animator) return;
  if (state) {
    animator->SetTrigger(name);
  } else {
    animator->ResetTrigger(name);
  }
}

namespace {

reflect::Ref<engine::AnimationClip> first_clip(const reflect::Value& obj, std::string_view path,
                                               bool bNotFoundLogError) {
  const auto animator =
      UIManagerLookup::_Vello_GetKAGUElementInChildren<engine::Animator>(obj, path, bNotFoundLogError);
  if (!animator) return {};
  const auto clips = animator->GetCurrentAnimatorClipInfo(0);
  return clips.empty() ? reflect::Ref<engine::AnimationClip>() : clips.front().clip;
}

}  // namespace

float UIManagerLookup::Vello_GetAnimatorFirstClipLenth(const reflect::Value& obj, std::string_view path) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetAnimatorFirstClipLenth, obj, path);
  const auto clip = first_clip(obj, path, true);
  return clip ? clip->length() : 0.0f;
}

std::string UIManagerLookup::Vello_GetAnimatorFirstClipName(const reflect::Value& obj,
                                                            std::string_view path) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetAnimatorFirstClipName, obj, path);
  const auto clip = first_clip(obj, path, false);
  return clip ? clip->name : std::string();
}

reflect::Ref<engine::Canvas> UIManagerLookup::Vello_GetKAGUCanvasInParent(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetKAGUCanvasInParent, go);
  const ObjectRef object = facade::scene_object(go);
  return object ? object->GetComponentInParent<engine::Canvas>() : reflect::Ref<engine::Canvas>();
}

std::string UIManagerLookup::GetGameObjectFullPath(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::GetGameObjectFullPath, go);
  const ObjectRef object = facade::scene_object(go);
  if (!object) return {};
  std::vector<const engine::SceneObject*> chain;
  size_t length = 0;
  for (const engine::SceneObject* at = object.get(); at; at = at->transform().parent_object()) {
    chain.push_back(at);
    length += at->name().size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (path += (*it)->name()) += '/';
  return path;
}

reflect::Ref<engine::Image> UIManagerLookup::Vello_GetKAGUImage(const reflect::Value& go,
                                                                std::string_view path,
                                                                bool bNotFoundLogError) {
  return GetTyped<engine::Image>(go, path, bNotFoundLogError);
}

void UIManagerLookup::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_FindKAGUGameObject", &Vello_FindKAGUGameObject);
  type.method("Vello_TryFindKAGUGameObject", &Vello_TryFindKAGUGameObject);
  type.method("Vello_GetParentGameObject", &Vello_GetParentGameObject);
  type.method("Vello_GetKAGURectTransformSize", &Vello_GetKAGURectTransformSize);
  type.method("Vello_SetShadowEnable", &Vello_SetShadowEnable);
  type.method("Vello_SetOutlineOptEnable", &Vello_SetOutlineOptEnable);
  type.method("Vello_SetAnimatorTrigger", &Vello_SetAnimatorTrigger);
  type.method("Vello_GetAnimatorFirstClipLenth", &Vello_GetAnimatorFirstClipLenth);
  type.method("Vello_GetAnimatorFirstClipName", &Vello_GetAnimatorFirstClipName);
  type.method("Vello_GetKAGUCanvasInParent", &Vello_GetKAGUCanvasInParent);
  type.method("GetGameObjectFullPath", &GetGameObjectFullPath);

  type.method("Vello_GetKAGUCanvas", &GetTyped<engine::Canvas>);
  type.method("Vello_GetKAGUCanvasGroup", &GetTyped<engine::CanvasGroup>);
  type.method("Vello_GetKAGUText", &GetTyped<engine::Text>);
  type.method("Vello_GetKAGUImage", &GetTyped<engine::Image>);
  type.method("Vello_GetKAGURawImage", &GetTyped<engine::RawImage>);
  type.method("Vello_GetKAGUMask", &GetTyped<engine::Mask>);
  type.method("Vello_GetKAGUButton", &GetTyped<engine::Button>);
  type.method("Vello_GetKAGUButtonEx", &GetTyped<ButtonEx>);
  type.method("Vello_GetKAGUToggle", &GetTyped<engine::Toggle>);
  type.method("Vello_GetKAGUToggleGroup", &GetTyped<engine::ToggleGroup>);
  type.method("Vello_GetKAGUSlider", &GetTyped<engine::Slider>);
  type.method("Vello_GetKAGUScrollbar", &GetTyped<engine::Scrollbar>);
  type.method("Vello_GetKAGUDropdown", &GetTyped<engine::Dropdown>);
  type.method("Vello_GetKAGUInputField", &GetTyped<engine::InputField>);
  type.method("Vello_GetKAGUScrollRect", &GetTyped<engine::ScrollRect>);
  type.method("Vello_GetKAGUTabButton", &GetTyped<TabButton>);
  type.method("Vello_GetKAGUTabButtonGroup", &GetTyped<TabButtonGroup>);
  type.method("Vello_GetKAGUScrollRectCenter", &GetTyped<ScrollRectCenter>);
  type.method("Vello_GetLoopScrollRect", &GetTyped<engine::LoopScrollRect>);
  type.method("Vello_GetKAGUVerticalLayoutGroup", &GetTyped<engine::VerticalLayoutGroup>);
  type.method("Vello_GetKAGURectTransform", &GetTyped<engine::RectTransform>);
  type.method("Vello_GetKAGUOutline", &GetTyped<engine::Outline>);
  type.method("Vello_GetKAGUShadow", &GetTyped<engine::Shadow>);
  type.method("Vello_GetOutlineOpt", &GetTyped<OutlineOpt>);
  type.method("Vello_GetKAGUContentSizeFitter", &GetTyped<engine::ContentSizeFitter>);
  type.method("Vello_GetKAGULayoutElement", &GetTyped<engine::LayoutElement>);
  type.method("Vello_GetKAGUHorizontalLayoutGroup", &GetTyped<engine::HorizontalLayoutGroup>);
  type.method("Vello_GetKAGUCamera", &GetTyped<engine::Camera>);
  type.method("Vello_GetKAGUGridLayoutGroup", &GetTyped<engine::GridLayoutGroup>);
  type.method("Vello_GetKAGUAnimator", &GetTyped<engine::Animator>);
  type.method("Vello_GetKAGUAnimation", &GetTyped<engine::Animation>);
  type.method("Vello_GetKAGUScaleButtonOpt", &GetTyped<ScaleButtonOpt>);
  type.method("Vello_GetKAGUProgressBar", &GetTyped<KAGUProgressBar>);
  type.method("Vello_GetKAGUSlicedProgressBar", &GetTyped<KAGUSlicedProgressBar>);
  type.method("Vello_GetKAGUAdpterSlicedProgressBar", &GetTyped<KAGUAdpterSlicedProgressBar>);
  type.method("Vello_GetOutlineOptShadow", &GetTyped<OutlineOptShadow>);
  type.method("Vello_GetThickOutlineOpt", &GetTyped<ThickOutlineOpt>);
  type.method("Vello_GetKAGUTextTyper", &GetTyped<TextTyper>);
  type.method("Vello_GetKAGUSimpleTextTyper", &GetTyped<SimpleTextTyper>);
  type.method("Vello_GetKAGUParticleMask", &GetTyped<ParticleMask>);
  type.method("Vello_GetRectClipSync", &GetTyped<RectClipSync>);
  type.method("Vello_SetOutlineOptShadowEnable", &Vello_SetOutlineOptShadowEnable);
  type.method("Vello_GetParticleCollisionNotify", &GetTypedInChildren<ParticleCollisionNotify>);
  type.method("Vello_GetParticleConvergeInChild", &Vello_GetParticleConvergeInChild);
  type.method("Vello_GetKAGUAnimatorInChildren", &GetTypedInChildren<engine::Animator>);
  type.method("Vello_GetKAGURawImageInChildren", &GetTypedInChildren<engine::RawImage>);
  type.method("Vello_GetKAGUTextInChildren", &GetTypedInChildren<engine::Text>);
  type.method("Vello_GetKAGUGradientColor", &GetTyped<GradientColor>);
  type.method("Vello_GetKAGUStoryCameraControl", &GetTyped<StoryCameraControl>);
}

}  // namespace VUSK::UI
