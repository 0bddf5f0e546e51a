#pragma once
// Scene objects: a name, a tag, a layer, an own active flag, one transform and ordered components.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "reflect/registry.h"
#include "reflect/value.h"

namespace engine {

class Scene;

/// An object is live (its hooks run) when it belongs to a loaded scene. One that does not, such as
/// a template, is an inert tree that can still be queried and copied.
class SceneObject final : public reflect::Object {
 public:
  /// An inert object in no scene.
  explicit SceneObject(std::string name = "New Game Object");
  ~SceneObject() override;

  /// A new object at the root of the current world's active scene (what scripts construct).
  static reflect::Ref<SceneObject> Create(std::string name);

  const std::string& name() const { return name_; }
  /// "name (Class)", as logs show objects.
  std::string text() const override { return name() + " (" + type_info().name() + ")"; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  bool activeSelf() const { return active_; }
  /// Own flag and every ancestor's; scene membership does not count.
  bool activeInHierarchy() const;
  /// Active in hierarchy, in a loaded scene and not being torn down: its components' hooks run.
  bool live() const;
  void SetActive(bool active);

  /// Throws Destroyed on a destroyed object.
  Transform& transform() const;
  Scene* scene() const;
  bool destroy_pending() const { return destroy_queued_; }

  const std::vector<reflect::Ref<Component>>& components() const { return components_; }

  /// Creates, attaches and (on a live object) wakes the component inside the call. Adding a rect
  /// transform upgrades the transform in place.
  reflect::Ref<Component> AddComponent(const reflect::TypeInfo& type);
  template <class T, class... A>
  reflect::Ref<T> AddComponent(A&&... args);

  // Queries skip components whose Destroy() is pending. Children: self first, depth first; without
  // `include_inactive` inactive objects and their subtrees are skipped. Parent: self first, upwards.
  reflect::Ref<Component> GetComponent(const reflect::TypeInfo& type) const;
  reflect::Ref<Component> GetComponentByName(std::string_view class_name) const;
  std::vector<reflect::Ref<Component>> GetComponents(const reflect::TypeInfo& type) const;
  reflect::Ref<Component> GetComponentInChildren(const reflect::TypeInfo& type,
                                                 bool include_inactive = false) const;
  std::vector<reflect::Ref<Component>> GetComponentsInChildren(const reflect::TypeInfo& type,
                                                               bool include_inactive = false) const;
  /// The same into `out`, which is cleared first: a caller that keeps it allocates nothing once warm.
  void GetComponentsInChildren(const reflect::TypeInfo& type, bool include_inactive,
                               std::vector<reflect::Ref<Component>>& out) const;
  reflect::Ref<Component> GetComponentInParent(const reflect::TypeInfo& type,
                                               bool include_inactive = false) const;
  std::vector<reflect::Ref<Component>> GetComponentsInParent(const reflect::TypeInfo& type,
                                                             bool include_inactive = false) const;
  template <class T>
  reflect::Ref<T> GetComponent() const;
  template <class T>
  std::vector<reflect::Ref<T>> GetComponents() const;
  template <class T>
  reflect::Ref<T> GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<reflect::Ref<T>> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T>
  reflect::Ref<T> GetComponentInParent(bool include_inactive = false) const;

  /// Calls the registered method `method` on every component that has one, with the argument when
  /// given. No receiver is not an error; a failing receiver is logged and the others still run.
  void SendMessage(std::string_view method, const std::optional<reflect::Value>& argument = std::nullopt);
  /// SendMessage on this object and every active descendant, depth first.
  void BroadcastMessage(std::string_view method,
                        const std::optional<reflect::Value>& argument = std::nullopt);

  /// "A/B/C" from a scene root (active objects only; a leading "/" means a root); a plain name finds
  /// the first active object of that name anywhere.
  static reflect::Ref<SceneObject> Find(std::string_view path);
  static reflect::Ref<SceneObject> FindWithTag(std::string_view tag);
  static std::vector<reflect::Ref<SceneObject>> FindGameObjectsWithTag(std::string_view tag);

  // Script-facing forms.
  Transform* get_transform() const { return transform_; }
  void s_SendMessage(std::string_view method, const reflect::Value& argument);
  void s_BroadcastMessage(std::string_view method, const reflect::Value& argument);
  /// By full or unique short class name, as templates name components.
  reflect::Ref<Component> s_AddComponent(std::string_view class_name);

  /// The first component of the class in any loaded or persistent scene, depth first in root order.
  static reflect::Ref<Component> FindObjectOfType(const reflect::TypeInfo& type,
                                                  bool include_inactive = false);
  static std::vector<reflect::Ref<Component>> FindObjectsOfType(const reflect::TypeInfo& type,
                                                                bool include_inactive = false);
  /// Every live (not destroyed) component of the class, in scenes or not (templates too), oldest first.
  static std::vector<reflect::Ref<Component>> FindObjectsOfTypeAll(const reflect::TypeInfo& type);

 protected:
  void on_destroyed() override;

 private:
  friend class World;
  friend class Transform;
  friend class RectTransform;
  friend class Scene;
  template <class Visit>
  void collect(const Visit& visit, bool include_inactive, std::vector<reflect::Ref<Component>>& out,
               bool first_only) const;
  void attach(reflect::Ref<Component> component);
  void release_parts();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroy_queued_ = false;
  bool tearing_down_ = false;
  Scene* scene_ = nullptr;  // roots only; children ask their root
  Transform* transform_ = nullptr;
  std::vector<reflect::Ref<Component>> components_;  // the transform first
};

/// Destroys an object or component at the end of the frame; it stays findable until then.
void Destroy(const reflect::Ref<reflect::Object>& target);
/// Destroys at once: hooks run (OnDisable, OnDestroy) inside the call and the object leaves its
/// parent and scene.
void DestroyImmediate(const reflect::Ref<reflect::Object>& target);

template <class T, class... A>
reflect::Ref<T> SceneObject::AddComponent(A&&... args) {
  if constexpr (std::is_base_of_v<Transform, T>) {
    return reflect::Ref<T>(static_cast<T*>(AddComponent(reflect::type_of<T>()).get()));
  } else {
    auto component = reflect::make<T>(std::forward<A>(args)...);
    attach(component);
    return component;
  }
}

template <class T>
reflect::Ref<T> SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending()) return reflect::Ref<T>(t);
  }
  return {};
}

template <class T>
std::vector<reflect::Ref<T>> SceneObject::GetComponents() const {
  std::vector<reflect::Ref<T>> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending()) out.emplace_back(t);
  }
  return out;
}

namespace detail {
/// Whether a component is a T; every component is a Component (a test the compiler would flag).
template <class T>
bool is_a(const Component& c) {
  if constexpr (std::is_base_of_v<T, Component>)
    return true;
  else
    return dynamic_cast<const T*>(&c) != nullptr;
}
}  // namespace detail

template <class T>
reflect::Ref<T> SceneObject::GetComponentInChildren(bool include_inactive) const {
  std::vector<reflect::Ref<Component>> out;
  collect(detail::is_a<T>, include_inactive, out, true);
  return out.empty() ? reflect::Ref<T>() : reflect::Ref<T>(dynamic_cast<T*>(out.front().get()));
}

template <class T>
std::vector<reflect::Ref<T>> SceneObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<reflect::Ref<Component>> found;
  collect(detail::is_a<T>, include_inactive, found, false);
  std::vector<reflect::Ref<T>> out;
  for (auto& c : found) out.emplace_back(dynamic_cast<T*>(c.get()));
  return out;
}

template <class T>
reflect::Ref<T> SceneObject::GetComponentInParent(bool include_inactive) const {
  for (const SceneObject* o = this; o; o = o->transform().parent_object()) {
    if (!include_inactive && !o->activeInHierarchy()) continue;
    if (auto found = o->GetComponent<T>()) return found;
  }
  return {};
}

template <class Visit>
void SceneObject::collect(const Visit& visit, bool include_inactive,
                          std::vector<reflect::Ref<Component>>& out, bool first_only) const {
  if (!include_inactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (!c->destroy_pending() && visit(*c)) {
      out.push_back(c);
      if (first_only) return;
    }
  }
  for (const auto& child : transform_->children()) {
    child->collect(visit, include_inactive, out, first_only);
    if (first_only && !out.empty()) return;
  }
}

}  // namespace engine
