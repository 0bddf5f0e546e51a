#pragma once
// Finding widgets: a scene object and a path of child names below it, resolved to a child object or
// to a component of one kind. A failed lookup is where a script's mistake shows: it logs the path with
// the script's stack, and a lookup on a missing object is also posted as an analytics event, so that
// broken screens are reported from players' devices.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "reflect/hotfix.h"
#include "reflect/value.h"
#include "ui/facade/facade_args.h"

namespace reflect {
template <class C>
class TypeBuilder;
}
namespace engine {
class Animator;
class Canvas;
class Image;
}  // namespace engine
class LevelMgr;
class ParticleConverge;

namespace VUSK::UI {

class UIManager;

namespace facade::lookup {
// The failure texts of the lookups, built only when a lookup fails, so that the stack is fetched then.
void missing_object(const reflect::TypeInfo& type, std::string_view path);
void child_without(const engine::SceneObject& go, std::string_view path, const reflect::TypeInfo& type);
void no_child(const engine::SceneObject& go, std::string_view path);
void missing_in_children(const reflect::TypeInfo& type);
void none_in_children(const engine::SceneObject& go, const reflect::TypeInfo& type);
void missing_for_add(const reflect::TypeInfo& type);
void missing_for_parent();
/// Which parent search `GetComponentFromParent` uses.
bool quick_parent_search();
}  // namespace facade::lookup

/// A recycled list row: its index in the list (from 0) and its own object.
template <class Row>
concept LoopScrollRow = requires(Row& row) {
  { row.GetIndex() } -> std::convertible_to<int32_t>;
  { row.GetGo() } -> std::convertible_to<reflect::Ref<engine::SceneObject>>;
};

/// Paths are child names separated by "/", below the object searched (whose own name is not part of
/// them), inactive children included; an empty path names the object itself and never logs. An object
/// argument may be a scene object or a component standing for its object.
struct UIManagerLookup {
  using ObjectRef = reflect::Ref<engine::SceneObject>;

  // ---- the core, one component kind T at a time; native callers use these directly ----

  /// The T on the object at `path` under `go`. A missing `go` is always reported and posted; a path
  /// without a child or a child without a T only with `bNotFoundLogError`.
  template <class T>
  static reflect::Ref<T> _Vello_GetKAGUElement(const reflect::Value& go, std::string_view path,
                                               bool bNotFoundLogError) {
    const ObjectRef object = facade::scene_object(go);
    if (!object) [[unlikely]] {
      facade::lookup::missing_object(reflect::type_of<T>(), path);
      return {};
    }
    if (path.empty()) return object->GetComponent<T>();
    engine::Transform* child = object->transform().Find(path);
    if (!child) [[unlikely]] {
      if (bNotFoundLogError) facade::lookup::no_child(*object, path);
      return {};
    }
    auto found = child->object()->GetComponent<T>();
    if (!found && bNotFoundLogError) [[unlikely]]
      facade::lookup::child_without(*object, path, reflect::type_of<T>());
    return found;
  }

  /// The first T on the object at `path` (on `go` for an empty path) or below it, inactive ones
  /// included.
  template <class T>
  static reflect::Ref<T> _Vello_GetKAGUElementInChildren(const reflect::Value& go, std::string_view path,
                                                         bool bNotFoundLogError) {
    const ObjectRef object = facade::scene_object(go);
    if (!object) [[unlikely]] {
      facade::lookup::missing_in_children(reflect::type_of<T>());
      return {};
    }
    engine::Transform* start = path.empty() ? &object->transform() : object->transform().Find(path);
    reflect::Ref<T> found;
    if (start) found = start->object()->GetComponentInChildren<T>(true);
    if (!found && bNotFoundLogError) [[unlikely]]
      facade::lookup::none_in_children(*object, reflect::type_of<T>());
    return found;
  }

  /// A new T on `go`, also when it has one already.
  template <class T>
  static reflect::Ref<T> _Vello_AddKAGUElement(const reflect::Value& go) {
    const ObjectRef object = facade::scene_object(go);
    if (!object) {
      facade::lookup::missing_for_add(reflect::type_of<T>());
      return {};
    }
    return object->AddComponent<T>();
  }

  /// The nearest T above `go`; its own T never counts.
  template <class T>
  static reflect::Ref<T> GetComponentFromParent(const reflect::Value& go) {
    const ObjectRef object = facade::scene_object(go);
    if (!object) {
      facade::lookup::missing_for_parent();
      return {};
    }
    engine::SceneObject* parent = object->transform().parent_object();
    if (facade::lookup::quick_parent_search()) {
      if (!parent || parent->destroyed()) return {};
      if (auto own = parent->GetComponent<T>()) return own;
      return parent->GetComponentInParent<T>();
    }
    for (; parent && !parent->destroyed(); parent = parent->transform().parent_object()) {
      if (auto found = parent->GetComponent<T>()) return found;
    }
    return {};
  }

  /// The object of the row with index `idx` among the rows on `go` and its active descendants, in
  /// hierarchy order.
  template <LoopScrollRow Row>
  static ObjectRef FindLoopScrollRectTemplate(const reflect::Value& go, int32_t idx) {
    const ObjectRef object = facade::scene_object(go);
    if (!object) return {};
    for (const auto& row : object->GetComponentsInChildren<Row>(false)) {
      if (row->GetIndex() == idx) return row->GetGo();
    }
    return {};
  }

  // ---- script-callable operations ----

  static ObjectRef Vello_FindKAGUGameObject(const reflect::Value& obj, std::string_view path);
  /// As Vello_FindKAGUGameObject, silent, with a found flag as a second result.
  static ObjectRef Vello_TryFindKAGUGameObject(const reflect::Value& obj, std::string_view path, bool& found);
  /// `obj` must be a live scene object; a root object has no parent.
  static ObjectRef Vello_GetParentGameObject(const reflect::Value& obj);
  /// (width, height, 0) of the rectangle of the rect transform at `path`.
  static engine::Vector3 Vello_GetKAGURectTransformSize(const reflect::Value& go, std::string_view path,
                                                        bool bNotFoundLogError);
  static void Vello_SetShadowEnable(const reflect::Value& go, std::string_view path, bool enabled,
                                    bool bNotFoundLogError);
  /// Switches the text outline at `path`; nothing when there is none.
  static void Vello_SetOutlineOptEnable(const reflect::Value& go, std::string_view path, bool enabled,
                                        bool bNotFoundLogError);
  /// Switches the `index`-th text shadow (counted from 0, in component order) at `path`; nothing
  /// when there is no such object or shadow.
  static void Vello_SetOutlineOptShadowEnable(const reflect::Value& go, std::string_view path, int index,
                                              bool enabled);
  static reflect::Ref<ParticleConverge> Vello_GetParticleConvergeInChild(const reflect::Value& go,
                                                                         std::string_view path);
  /// The first level manager on `go` or below it.
  static reflect::Ref<LevelMgr> Vello_GetKAGULevelMgrInChild(const reflect::Value& go,
                                                             bool bNotFoundLogError);
  /// Sets (`state` true) or resets the trigger `name`; nothing without an animator.
  static void Vello_SetAnimatorTrigger(const reflect::Ref<engine::Animator>& animator,
                                       const std::string& name, bool state);
  /// The length and name of the first clip that the animator found in `obj`'s children at `path` plays
  /// on its first layer; 0 and "" when there is no animator or no clip.
  static float Vello_GetAnimatorFirstClipLenth(const reflect::Value& obj, std::string_view path);
  static std::string Vello_GetAnimatorFirstClipName(const reflect::Value& obj, std::string_view path);
  /// The nearest canvas on `go` or its active ancestors.
  static reflect::Ref<engine::Canvas> Vello_GetKAGUCanvasInParent(const reflect::Value& go);
  /// Every name from the scene root down to `go`, each followed by "/".
  static std::string GetGameObjectFullPath(const reflect::Value& go);
  /// Whether the object of `transform` has a component of the registered class `kindName` (full or
  /// unique short name), derived classes included.
  static bool Vello_FindScrollRectComp(const reflect::Value& transform, const std::string& kindName);

  // ---- the typed getters: one registration line per component kind ----

  template <class T>
  static reflect::Ref<T> GetTyped(const reflect::Value& go, std::string_view path, bool bNotFoundLogError) {
    VUSK_HOTFIX_STATIC(&UIManagerLookup::GetTyped<T>, go, path, bNotFoundLogError);
    return _Vello_GetKAGUElement<T>(go, path, bNotFoundLogError);
  }
  /// The getters that always log a miss take only (go, path).
  template <class T>
  static reflect::Ref<T> GetTypedLogged(const reflect::Value& go, std::string_view path) {
    VUSK_HOTFIX_STATIC(&UIManagerLookup::GetTypedLogged<T>, go, path);
    return _Vello_GetKAGUElement<T>(go, path, true);
  }
  template <class T>
  static reflect::Ref<T> GetTypedInChildren(const reflect::Value& go, std::string_view path,
                                            bool bNotFoundLogError) {
    VUSK_HOTFIX_STATIC(&UIManagerLookup::GetTypedInChildren<T>, go, path, bNotFoundLogError);
    return _Vello_GetKAGUElementInChildren<T>(go, path, bNotFoundLogError);
  }

  /// The image getter for native callers; a script that replaces the getter replaces it for them too.
  static reflect::Ref<engine::Image> Vello_GetKAGUImage(const reflect::Value& go, std::string_view path,
                                                        bool bNotFoundLogError);

  static void describe(reflect::TypeBuilder<UIManager>& type);

 private:
  // The typed getters' parts of `describe`, in files of their own: each kind is a template to compile.
  static void describe_typed_widgets(reflect::TypeBuilder<UIManager>& type);
  static void describe_typed_effects(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
