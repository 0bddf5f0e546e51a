/*
 * Resolves an object and a child path to objects, components or simple values such as a size, a
 * clip name or a full path, and words the reports for lookups that fail. The getter templates in
 * the header do the searching and call into facade::lookup when something is absent. The
 * operations here mostly share one course: turn the script's value into a scene object, find the
 * child or component, act on it, and give back an empty result, zero or false on a miss. Finally,
 * describe registers them on UIManager, together with the typed getters.
 */
#include "ui/facade/ui_manager_lookup.h"

#include "base/text.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/template_loader.h"
#include "fx/particles/particle_helpers.h"
#include "host/analytics/event_post_manager.h"
#include "host/config/global_switch_manager.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/outline_opt.h"

namespace VUSK::UI {

namespace facade::lookup {

namespace {
// The analytics body keeps the start of the text only.
constexpr size_t kPostedTraceLength = 800;
}  // namespace

// Reports twice from one text: the whole of it to the log, and a shortened copy to analytics.
void missing_object(const reflect::TypeInfo& type, std::string_view path) {
  const std::string text = "GameObject in _Vello_GetKAGUElement<" + type.name() +
                           "> is null, please check!,path: " + std::string(path) + ", trace: " + trace();
  D::LogError(text);
  auto& poster = EventPostManager::Inst();
  // The dictionary belongs to the poster and is held by reference, so the trace is written into it
  // before the request is made.
  auto& body = poster.GetCacheDict();
  // The limit counts UTF-16 units, not bytes. Type and path stand ahead of the trace in the text,
  // so a long stack loses its tail while the start of the message survives.
  body["trace"] = reflect::Value(base::utf16_substr(text, 0, kPostedTraceLength));
  poster.RequestWriteClientPlayerEventForHosk("client_app_failed_get_element_go_null", body);
}

// For a path that did lead to a child, but one without the component. `go` is the object where the
// search began, not that child.
void child_without(const engine::SceneObject& go, std::string_view path, const reflect::TypeInfo& type) {
  D::LogError("!!! _Vello_GetKAGUElement go: " + go.text() + ", path: " + std::string(path) +
              ", type: " + type.full_name() + " not found, trace: " + trace());
}

// For a path that leads nowhere. The component type is not named, because the search stopped
// before any component was asked for.
void no_child(const engine::SceneObject& go, std::string_view path) {
  report("go.name: " + go.name() +
         " sub transform in _Vello_GetKAGUElement is null, please check your kagu in path: " +
         std::string(path));
}

void missing_in_children(const reflect::TypeInfo& type) {
  D::LogError("GameObject in _Vello_GetKAGUElementInChildren<" + type.name() +
              "> is null, please check! trace: " + trace());
}

// Covers two cases that the template does not tell apart: no child at the path, and a child whose
// whole subtree lacks the component.
void none_in_children(const engine::SceneObject& go, const reflect::TypeInfo& type) {
  D::LogError(go.name() + " sub transform in _Vello_GetKAGUElementInChildren is null, please check, " +
              type.name());
}

void missing_for_add(const reflect::TypeInfo& type) {
  D::LogError("GameObject in _Vello_AddKAGUElement<" + type.name() +
              "> is null, please check! trace: " + trace());
}

void missing_for_parent() { D::LogError("GetComponentFromParent error!!! go is nil"); }

// True makes GetComponentFromParent try the direct parent and then hand over to the engine's own
// ancestor search; false makes it climb one parent at a time. Reading the switch here keeps the
// configuration header out of the template's header.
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
  // A null result from Find means that no child matches, and falls through to the report.
  if (engine::Transform* child = object->transform().Find(path)) return child->gameObject();
  facade::report(object->name() + " no this sub transform, path: " + std::string(path));
  return {};
}

ObjectRef UIManagerLookup::Vello_TryFindKAGUGameObject(const reflect::Value& obj, std::string_view path,
                                                       bool& found) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_TryFindKAGUGameObject, obj, path, found);
  // Cleared before the first exit, so both kinds of miss leave it false whatever the caller passed
  // in.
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
  // Stricter than facade::scene_object, which the neighbouring lookups use: the value must hold a
  // scene object itself, and a component standing for its object is refused.
  if (obj.kind() == reflect::Value::Kind::Object) object = obj.as_object().as<engine::SceneObject>();
  if (!object) {
    facade::report("Vello_GetParentGameObject obj is null or cant as a gameObject");
    return {};
  }
  engine::Transform* parent = object->transform().parent();
  // A root object gives an empty result without a report; only an unusable argument is reported.
  return parent ? parent->gameObject() : ObjectRef();
}

engine::Vector3 UIManagerLookup::Vello_GetKAGURectTransformSize(const reflect::Value& go,
                                                                std::string_view path,
                                                                bool bNotFoundLogError) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetKAGURectTransformSize, go, path, bNotFoundLogError);
  const auto rect = _Vello_GetKAGUElement<engine::RectTransform>(go, path, bNotFoundLogError);
  if (!rect) return {};
  const glm::vec4 area = rect->rect();
  // The rectangle is stored as x, y, width, height, so (-50, -20, 100, 40) gives (100, 40, 0); the
  // position is dropped.
  return {area.z, area.w, 0};
}

void UIManagerLookup::Vello_SetShadowEnable(const reflect::Value& go, std::string_view path, bool enabled,
                                            bool bNotFoundLogError) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_SetShadowEnable, go, path, enabled, bNotFoundLogError);
  // The getter has already logged a miss as the flag asks, so there is nothing left to do when it
  // returns empty.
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
  // Searches for the child directly instead of through the getter, which would return a single
  // component and could not reach a second shadow.
  engine::Transform* child = object->transform().Find(path);
  if (!child) return;
  const auto shadows = child->gameObject()->GetComponents<OutlineOptShadow>();
  // For a text made by Vello_KAGUAddTextComp, index 0 is the shadow added before the outline and 1
  // the one after it; 2 is out of range and changes nothing.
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
    // Takes back a trigger that was set but not yet used by a transition; it does not undo a
    // transition that has begun.
    animator->ResetTrigger(name);
  }
}

namespace {

// Shared by the length and name getters, which differ in whether a missing animator is logged. The
// search covers the object at `path` and everything below it.
reflect::Ref<engine::AnimationClip> first_clip(const reflect::Value& obj, std::string_view path,
                                               bool bNotFoundLogError) {
  const auto animator =
      UIManagerLookup::_Vello_GetKAGUElementInChildren<engine::Animator>(obj, path, bNotFoundLogError);
  if (!animator) return {};
  const auto clips = animator->GetCurrentAnimatorClipInfo(0);
  // The list is empty when the layer plays no clip, so it is checked before front() is called.
  return clips.empty() ? reflect::Ref<engine::AnimationClip>() : clips.front().clip;
}

}  // namespace

float UIManagerLookup::Vello_GetAnimatorFirstClipLenth(const reflect::Value& obj, std::string_view path) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetAnimatorFirstClipLenth, obj, path);
  // Asks for a missing animator to be logged, unlike the name getter below. An animator that plays
  // no clip gives 0 without a message.
  const auto clip = first_clip(obj, path, true);
  return clip ? clip->length() : 0.0f;
}

std::string UIManagerLookup::Vello_GetAnimatorFirstClipName(const reflect::Value& obj,
                                                            std::string_view path) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_GetAnimatorFirstClipName, obj, path);
  // With `false` a missing animator is not logged, but a missing `obj` still is, because the
  // template reports that whatever the flag says.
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
  // Collects the objects from `go` up to the root, then writes them in reverse. For Button in
  // Panel in Root the chain is Button, Panel, Root and `length` is 7 + 6 + 5 = 18, exactly the
  // size of "Root/Panel/Button/".
  std::vector<const engine::SceneObject*> chain;
  size_t length = 0;
  for (const engine::SceneObject* at = object.get(); at; at = at->transform().parent_object()) {
    chain.push_back(at);
    // The extra 1 is for the "/" after each name, the last one included, so the string is filled
    // without growing.
    length += at->name().size() + 1;
  }
  std::string path;
  path.reserve(length);
  // The result starts with the root's own name and ends in "/", so it does not have the form of
  // the lookup paths, which leave out the object searched.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (path += (*it)->name()) += '/';
  return path;
}

bool UIManagerLookup::Vello_FindScrollRectComp(const reflect::Value& transform, const std::string& kindName) {
  VUSK_HOTFIX_STATIC(&UIManagerLookup::Vello_FindScrollRectComp, transform, kindName);
  const ObjectRef object = facade::scene_object(transform);
  const reflect::TypeInfo* kind = engine::find_component_class(kindName);
  // The order guards the dereference: an unknown class name leaves `kind` null and ends the test.
  // False can therefore mean no object, no such class or no such component.
  return object && kind && object->GetComponent(*kind);
}

// The strings are the names scripts call, so they have to stay as they are when a C++ method is
// renamed.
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
  type.method("Vello_FindScrollRectComp", &Vello_FindScrollRectComp);

  // The typed getters, with the operations listed among them.
  describe_typed_widgets(type);
  // Adds to the same builder as the calls above, so scripts see the typed getters and the
  // operations as methods of one type.
  describe_typed_effects(type);
}

}  // namespace VUSK::UI
