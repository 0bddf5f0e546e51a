#pragma once
// The pool of render-object instances by template: cards and the special card effects. Instances
// wait, inactive, under one persistent root between uses. Main thread only.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/scene_object.h"
#include "reflect/object.h"

class RenderObjectPoolManager : public reflect::Object {
 public:
  /// Made on first use, and again once the world that held its root is gone.
  static RenderObjectPoolManager& Instance();
  static reflect::Ref<RenderObjectPoolManager> get_Instance();

  /// An inactive instance of the template, activated, or a new one at position zero.
  reflect::Ref<engine::SceneObject> Spawn(const reflect::Ref<engine::SceneObject>& prefab);
  /// Back under the pool root, inactive. An object the pool did not make is destroyed; returning an
  /// idle one again changes nothing.
  void Despawn(const reflect::Ref<engine::SceneObject>& instance);
  bool IsPoolInstance(const reflect::Ref<engine::SceneObject>& go) const;

  reflect::Ref<engine::Transform> _poolRootTransform;
  std::unordered_set<reflect::Ref<engine::SceneObject>> _instanceSets;

 private:
  void MakeRoot();
  std::unordered_map<reflect::Ref<engine::SceneObject>, reflect::Ref<engine::SceneObject>> template_of_;
  std::unordered_map<reflect::Ref<engine::SceneObject>, std::vector<reflect::Ref<engine::SceneObject>>> idle_;
};
