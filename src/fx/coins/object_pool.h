#pragma once
// A pool of copies of one template. Idle copies wait under the pool's parent, hidden either by
// deactivation or, for copies that must keep running, by an invisible and inert canvas group.
#include <cstdint>
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class ObjectPool;

/// Marks a copy made by an ObjectPool; the pool keeps its fields.
class PoolObject final : public engine::Component {
 public:
  bool isInPool = false;
  reflect::Ref<ObjectPool> pool;
  reflect::Ref<engine::CanvasGroup> canvasGroup;

 protected:
  void on_destroyed() override;
};

enum class PoolBehaviour : int32_t { GameObject = 0, CanvasGroup = 1 };

class ObjectPool final : public reflect::Object {
 public:
  ObjectPool(const reflect::Ref<engine::SceneObject>& objectPrefab, int32_t initialSize,
             const reflect::Ref<engine::Transform>& parent = {},
             PoolBehaviour poolBehaviour = PoolBehaviour::GameObject);

  /// A new copy, parked in the pool.
  reflect::Ref<PoolObject> CreateObject();
  /// The first idle copy in creation order, or a new one (`instantiated` then set), shown.
  reflect::Ref<engine::SceneObject> GetObject();
  reflect::Ref<engine::SceneObject> GetObject(bool& instantiated);
  /// As above, then moved under `parent` keeping its local values.
  reflect::Ref<engine::SceneObject> GetObject(engine::Transform* parent);
  reflect::Ref<engine::SceneObject> GetObject(engine::Transform* parent, bool& instantiated);
  template <class T>
  reflect::Ref<T> GetObject(engine::Transform* parent = nullptr) {
    bool instantiated = false;
    return component<T>(GetObject(parent, instantiated));
  }
  template <class T>
  reflect::Ref<T> GetObject(engine::Transform* parent, bool& instantiated) {
    return component<T>(GetObject(parent, instantiated));
  }
  /// Parks the copy under this pool's parent, hidden.
  void ReturnObjectToPool(const reflect::Ref<PoolObject>& poolObject);
  /// Parks the object in the pool that made it, which need not be this one.
  void ReturnObjectToPool(const reflect::Ref<engine::SceneObject>& go);
  void ReturnAllObjectsToPool();
  void DestroyAllObjects();

  reflect::Ref<engine::SceneObject> objectPrefab;
  std::vector<reflect::Ref<PoolObject>> poolObjects;  ///< every live copy, in creation order
  reflect::Ref<engine::Transform> parent;
  PoolBehaviour poolBehaviour = PoolBehaviour::GameObject;

 protected:
  void on_destroyed() override;

 private:
  template <class T>
  static reflect::Ref<T> component(const reflect::Ref<engine::SceneObject>& go) {
    return go ? go->GetComponent<T>() : reflect::Ref<T>();
  }
  /// Forgets copies that something else destroyed.
  void drop_dead();
  void show(PoolObject& poolObject) const;
};
