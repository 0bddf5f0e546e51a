#pragma once
// Instances of effect templates by effect path. Instances of the paths the scripts list are parked
// switched off when given back and handed out again for the same template; the ten touched last are
// remembered, and one that drops out of that memory while parked is destroyed. Other paths are
// loaded, created and destroyed each time. Main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/scene_object.h"
#include "host/caching/lru_cache.h"
#include "host/promise/promise.h"
#include "reflect/object.h"
#include "reflect/table.h"
#include "resource/resource_owner.h"

class EffectPoolManager : public reflect::Object {
 public:
  using Owner = RoviraDezeri::Engine::ResourceOwner;
  using Instance_t = reflect::Ref<engine::SceneObject>;
  using SpawnPromise = std::shared_ptr<Promise<Instance_t>>;
  static constexpr int32_t kLruCapacity = 10;

  static EffectPoolManager& Instance();

  /// Re-reads the pooled paths from the script table GameSetting_ResPreLoad (the Fxpath of each
  /// entry) and starts a fresh memory of recent instances. Parked instances stay parked.
  void InitializePoolData();

  /// Settles once the template has loaded, possibly inside the call: a parked instance of it switched
  /// on, or a new instance without a parent. Every instance holds one reference on its template for
  /// an owner until it is destroyed. Rejects with the load's failure.
  SpawnPromise New_SpawnEffect(const std::string& fxPath, const Owner& owner);
  /// Parks an instance of a pooled path under the effect root, switched off; destroys any other and
  /// gives its template reference back for `owner`. Nothing for a none instance or owner, or an owner
  /// that has been destroyed.
  void New_DespawnEffect(const Instance_t& instance, const Owner& owner);

  // For the scripts.
  void AddPoolSet(const std::string& path) { _poolSets.insert(path); }
  void RemovePoolSet(const std::string& path) { _poolSets.erase(path); }
  void AddLruBlackList(const std::string& path) { _lruBlackList.insert(path); }
  void RemoveLruBlackList(const std::string& path) { _lruBlackList.erase(path); }
  /// Replaces the paths that are never pooled by the text values under the table's numeric keys.
  void InitializeLRUBlackList(const reflect::Ref<reflect::Table>& table);
  /// Lets go of every remembered instance: the parked ones are destroyed.
  void ClearPoolEffect();

  bool IsPoolable(const std::string& path) const {
    return Enable_CACHE && _poolSets.contains(path) && !_lruBlackList.contains(path);
  }

  bool Enable_CACHE = true;
  std::unordered_set<std::string> _poolSets;
  /// Never taken from the script table: the countdowns.
  const std::unordered_set<std::string> _blackList{
      "fx/ui/prefab/daojishi.prefab", "fx/ui/prefab/daojishi02.prefab", "fx/ui/prefab/daojishi03.prefab"};
  std::unordered_set<std::string> _lruBlackList{"fx/ui/prefab/taizhongyangxuanzhuan_you_hong.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_you_huang.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_you_lan.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_you_lv.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_zuo_hong.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_zuo_huang.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_zuo_lan.prefab",
                                                "fx/ui/prefab/taizhongyangxuanzhuan_zuo_lv.prefab",
                                                "fx/ui/prefab/vyk_kechu.prefab",
                                                "fx/ui/prefab/zhiyi_vyk.prefab",
                                                "fx/ui/prefab/vyk_touxianshang.prefab"};
  std::unordered_map<Instance_t, std::string> _instancePathDict;
  std::unordered_map<Instance_t, Instance_t> _instanceAssetDict;
  /// Parked instances per template, a stack.
  std::unordered_map<Instance_t, std::vector<Instance_t>> _assetInstanceCacheDict;
  /// The owner whose template reference each instance holds: the one of the spawn that handed it out
  /// last, so that a reuse swaps references instead of piling them up.
  std::unordered_map<Instance_t, Owner> _instanceOwnerDict;
  std::unique_ptr<Caching::LRUCache<Instance_t, Owner>> _lruCache;

 private:
  void OnTemplateLoaded(const SpawnPromise& promise, const std::string& fxPath, const Owner& owner,
                        const Instance_t& prefab);
  /// The last parked instance of the template that is still alive; destroyed ones are let go.
  Instance_t TakeParked(const Instance_t& prefab);
  Instance_t Create(const Instance_t& prefab, const std::string& fxPath, const Owner& owner);
  void Touch(const Instance_t& instance, const std::string& fxPath, const Owner& owner);
  /// The LRU's removal: destroys a parked instance and gives its template reference back.
  void OnLRUCacheRemove(const Instance_t& instance, const Owner& owner);
  /// Drops every record of the instance (parked or not) and gives its template reference back.
  void LetGo(const Instance_t& instance, const Owner& owner);
  bool IsParked(const Instance_t& instance, const Instance_t& prefab) const;
};
