/*
 * Hands out copies of a template and takes them back, making a new one only when no idle copy is
 * left. Each copy carries a PoolObject whose isInPool flag decides whether it may be handed out
 * and whose pool reference leads it home. Taking a copy shows it and clears the flag; returning it
 * moves it under the pool's parent, hides it and sets the flag. Dead entries are dropped before
 * the list is searched.
 */
#include "fx/coins/object_pool.h"

#include <algorithm>

#include "engine/scene/instantiate.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

// The pool lists its marks and each mark refers back to the pool; this drops the mark's side.
void PoolObject::on_destroyed() {
  pool = nullptr;
  canvasGroup = nullptr;
  engine::Component::on_destroyed();
}

ObjectPool::ObjectPool(const reflect::Ref<engine::SceneObject>& objectPrefab, int32_t initialSize,
                       const reflect::Ref<engine::Transform>& parent, PoolBehaviour poolBehaviour)
    : objectPrefab(objectPrefab), parent(parent), poolBehaviour(poolBehaviour) {
  for (int32_t i = 0; i < initialSize; ++i) CreateObject();
}

// The mark and, if used, the canvas group must be in place before the copy is parked, since
// parking hides it through them. The new copy is therefore idle until GetObject shows it.
reflect::Ref<PoolObject> ObjectPool::CreateObject() {
  const auto copy = engine::Instantiate(objectPrefab.live());
  auto poolObject = copy->AddComponent<PoolObject>();
  poolObject->pool = reflect::Ref<ObjectPool>(this);
  if (poolBehaviour == PoolBehaviour::CanvasGroup) {
    poolObject->canvasGroup = copy->GetComponent<engine::CanvasGroup>();
    if (!poolObject->canvasGroup) poolObject->canvasGroup = copy->AddComponent<engine::CanvasGroup>();
  }
  poolObjects.push_back(poolObject);
  ReturnObjectToPool(poolObject);
  return poolObject;
}

reflect::Ref<engine::SceneObject> ObjectPool::GetObject() {
  bool instantiated = false;
  return GetObject(instantiated);
}

reflect::Ref<engine::SceneObject> ObjectPool::GetObject(bool& instantiated) {
  // The search below dereferences each entry, so dead ones must go first. With two copies both in
  // use, the search finds nothing, a third is created and instantiated becomes true.
  drop_dead();
  instantiated = false;
  auto found = std::find_if(poolObjects.begin(), poolObjects.end(),
                            [](const reflect::Ref<PoolObject>& p) { return p->isInPool; });
  reflect::Ref<PoolObject> poolObject;
  if (found != poolObjects.end()) {
    poolObject = *found;
  } else {
    poolObject = CreateObject();
    instantiated = true;
  }
  show(*poolObject);
  poolObject->isInPool = false;
  return poolObject->gameObject();
}

reflect::Ref<engine::SceneObject> ObjectPool::GetObject(engine::Transform* parent) {
  bool instantiated = false;
  return GetObject(parent, instantiated);
}

reflect::Ref<engine::SceneObject> ObjectPool::GetObject(engine::Transform* parent, bool& instantiated) {
  auto go = GetObject(instantiated);
  // With a null parent the copy stays under the pool's own parent, where parking put it.
  if (parent) go->transform().SetParent(parent, false);
  return go;
}

// Undoes what ReturnObjectToPool does to hide a copy; a change to one needs the matching change in
// the other.
void ObjectPool::show(PoolObject& poolObject) const {
  if (poolBehaviour == PoolBehaviour::GameObject) {
    poolObject.object()->SetActive(true);
  } else if (const auto& group = poolObject.canvasGroup) {
    group->set_alpha(1);
    group->set_interactable(true);
    group->set_blocksRaycasts(true);
  }
}

// Ignores null and copies whose object is gone. A copy that is already idle may be returned again:
// the same values are set and no second entry is made.
void ObjectPool::ReturnObjectToPool(const reflect::Ref<PoolObject>& poolObject) {
  if (!poolObject || !poolObject->object()) return;
  engine::SceneObject& go = *poolObject->object();
  go.transform().SetParent(parent.get(), false);
  if (poolBehaviour == PoolBehaviour::GameObject) {
    go.SetActive(false);
  } else if (const auto& group = poolObject->canvasGroup) {
    group->set_alpha(0);
    group->set_interactable(false);
    group->set_blocksRaycasts(false);
  }
  poolObject->isInPool = true;
}

void ObjectPool::ReturnObjectToPool(const reflect::Ref<engine::SceneObject>& go) {
  const auto poolObject = go ? go->GetComponent<PoolObject>() : reflect::Ref<PoolObject>();
  if (!poolObject) {
    D::LogWarning(reflect::Value("[ObjectPool] ReturnToPool: The gameObject " + (go ? go->name() : "null") +
                                 " does not belong to any pool."));
    return;
  }
  // Goes through the mark's own pool, so that the copy lands under the right parent and is hidden
  // in that pool's way.
  if (poolObject->pool) poolObject->pool->ReturnObjectToPool(poolObject);
}

void ObjectPool::ReturnAllObjectsToPool() {
  drop_dead();
  // Walks a copy of the list, so the loop stays valid even if parking an object leads to a change
  // in poolObjects.
  for (const auto& poolObject : std::vector(poolObjects)) ReturnObjectToPool(poolObject);
}

// Takes copies in use as well as idle ones. The template is kept, so the next GetObject simply
// creates a copy again.
void ObjectPool::DestroyAllObjects() {
  for (const auto& poolObject : poolObjects)
    if (poolObject && poolObject->object()) engine::Destroy(poolObject->gameObject());
  poolObjects.clear();
}

void ObjectPool::drop_dead() {
  std::erase_if(poolObjects, [](const reflect::Ref<PoolObject>& p) { return !p || !p->object(); });
}

void ObjectPool::on_destroyed() {
  poolObjects.clear();
  objectPrefab = nullptr;
  parent = nullptr;
}

VUSK_ENUM(PoolBehaviour) {
  type.value("GameObject", PoolBehaviour::GameObject);
  type.value("CanvasGroup", PoolBehaviour::CanvasGroup);
}

VUSK_CLASS(PoolObject, engine::Component) {
  type.field("isInPool", &Self::isInPool);
  type.field("pool", &Self::pool);
  type.field("canvasGroup", &Self::canvasGroup);
}

VUSK_CLASS(ObjectPool, reflect::Object) {
  // Scripts may leave out the last two arguments: copies then get no parent and are hidden by
  // deactivation.
  type.constructor<reflect::Ref<engine::SceneObject>, int32_t, reflect::Ref<engine::Transform>,
                   PoolBehaviour>()
      .defaults(nullptr, static_cast<int64_t>(PoolBehaviour::GameObject));
  type.field("objectPrefab", &Self::objectPrefab);
  type.field("poolObjects", &Self::poolObjects);
  type.field("parent", &Self::parent);
  type.field("poolBehaviour", &Self::poolBehaviour);
  type.method("CreateObject", &Self::CreateObject);
  type.method("GetObject", static_cast<reflect::Ref<engine::SceneObject> (Self::*)(bool&)>(&Self::GetObject));
  type.method(
      "GetObject",
      static_cast<reflect::Ref<engine::SceneObject> (Self::*)(engine::Transform*, bool&)>(&Self::GetObject));
  // The cast picks the overload that takes a scene object, so a script returns what GetObject gave
  // it and needs no PoolObject.
  type.method("ReturnObjectToPool", static_cast<void (Self::*)(const reflect::Ref<engine::SceneObject>&)>(
                                        &Self::ReturnObjectToPool));
  type.method("ReturnAllObjectsToPool", &Self::ReturnAllObjectsToPool);
  type.method("DestroyAllObjects", &Self::DestroyAllObjects);
}
