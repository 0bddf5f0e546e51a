/*
 * Hands out row objects by pool name and takes them back, so that lists reuse rows instead of
 * creating and destroying them. A take goes through the source to the singleton, which finds or
 * makes the named pool, pops an idle row and instantiates a new one only when none is left. Each
 * instantiated row is also recorded in a table by address, and a return consults that table before
 * the name it was given. Both maps depend on the hidden root: when it is gone, the next access to
 * it empties them and makes a new one.
 */
#include "engine/canvas/loop_scroll_pool.h"

#include <algorithm>

#include "engine/scene/instantiate.h"
#include "engine/scene/json_stack.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

namespace engine {

LoopScrollPool& LoopScrollPool::Instance() {
  static LoopScrollPool pool;
  return pool;
}

Transform& LoopScrollPool::root() {
  if (!root_) {
    // The old root went with its world: its rows did too.
    pools_.clear();
    origin_.clear();
    root_ = World::get().create_object("LoopScrollPool");
    root_->SetActive(false);
    DontDestroyOnLoad(root_.get());
  }
  return root_->transform();
}

void LoopScrollPool::forget_dead() {
  std::erase_if(origin_, [](const auto& entry) { return !entry.second.first; });
  // The threshold doubles with the survivors, so sweeps stay rare as the table grows: 300 live
  // rows put the next sweep at 600, 100 leave it at 256.
  prune_at_ = std::max<size_t>(256, origin_.size() * 2);
}

LoopScrollPool::Pool& LoopScrollPool::pool(const std::string& name, const SceneObject* prefab, int32_t warm) {
  // Must come before the lookup: making a new root clears the map and would invalidate the
  // iterator.
  Transform& parent = root();
  auto [it, made] = pools_.try_emplace(name);
  // Warming happens only when the entry is created with a prefab. A pool first made by a return is
  // not warmed by later takes.
  if (made && prefab) {
    for (int32_t i = 0; i < warm; ++i) {
      auto copy = Instantiate(*prefab, &parent, false);
      origin_[copy.get()] = {copy, name};
      it->second.idle.push_back(std::move(copy));
    }
  }
  return it->second;
}

reflect::Ref<SceneObject> LoopScrollPool::GetObjectFromPool(const std::string& poolName,
                                                            const SceneObject& prefab, int32_t warm) {
  Pool& p = pool(poolName, &prefab, warm);
  // With `warm` 5, the first take leaves 4 idle; a sixth row out at once is instantiated below.
  while (!p.idle.empty()) {
    auto row = std::move(p.idle.back());
    p.idle.pop_back();
    if (row) return row;  // one destroyed by someone else is dropped
  }
  if (origin_.size() >= prune_at_) forget_dead();
  auto copy = Instantiate(prefab, &root(), false);
  copy->SetActive(false);
  // Assignment also overwrites a stale entry if the new row reuses a destroyed row's address.
  origin_[copy.get()] = {copy, poolName};
  return copy;
}

void LoopScrollPool::ReturnObjectToPool(const std::string& poolName, SceneObject& row) {
  if (row.destroyed()) return;
  const auto found = origin_.find(&row);
  const std::string& name = found != origin_.end() ? found->second.second : poolName;
  Pool& p = pool(name, nullptr, 0);
  row.SetActive(false);
  row.transform().SetParent(&root(), false);
  p.idle.emplace_back(&row);
}

void LoopScrollPool::DeletePool(const std::string& poolName) {
  const auto it = pools_.find(poolName);
  if (it == pools_.end()) return;
  for (const auto& row : it->second.idle) {
    if (!row) continue;
    // Only idle rows lose their record. One still in use keeps its own, so returning it creates
    // the pool again.
    origin_.erase(row.get());
    Destroy(row);
  }
  pools_.erase(it);
}

int32_t LoopScrollPool::PooledCount(const std::string& poolName) const {
  if (!root_) return 0;
  const auto it = pools_.find(poolName);
  if (it == pools_.end()) return 0;
  // Destroyed rows stay in the vector until a take pops them, so its size could overstate the
  // count.
  return static_cast<int32_t>(std::count_if(it->second.idle.begin(), it->second.idle.end(),
                                            [](const auto& row) { return static_cast<bool>(row); }));
}

std::string LoopScrollPrefabSource::PoolName() const {
  return templateGo ? templateGo->name() : std::string();
}

reflect::Ref<SceneObject> LoopScrollPrefabSource::GetObject() const {
  if (!templateGo) return {};
  return LoopScrollPool::Instance().GetObjectFromPool(templateGo->name(), *templateGo, poolSize);
}

void LoopScrollPrefabSource::ReturnObject(SceneObject& row) const {
  LoopScrollPool::Instance().ReturnObjectToPool(PoolName(), row);
}

namespace {
// Templates write a list's source in place: `"prefabSource": {"templateGo": {"ref": "Row"}}`.
[[maybe_unused]] const bool kSourcesInPlace =
    (JsonStack::write_in_place(
         &reflect::type_of<LoopScrollPrefabSource>,
         [] { return reflect::Ref<reflect::Object>(reflect::make<LoopScrollPrefabSource>()); }),
     true);
}  // namespace

}  // namespace engine

VUSK_CLASS(engine::LoopScrollCell, engine::Component) {
  type.field("id", &Self::id);
  type.method("ResetID", &Self::ResetID);
}

VUSK_CLASS(engine::LoopScrollPrefabSource, reflect::Object) {
  type.constructor<>();
  type.field("templateGo", &Self::templateGo);
  type.field("poolSize", &Self::poolSize);
}
