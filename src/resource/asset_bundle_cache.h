#pragma once
// The cache of loaded and loading asset bundles, and of the assets loaded from them. Every hold is a
// reference of an owner with a fresh id; a get takes one on the bundle and one on each bundle it
// depends on, and a release gives one back everywhere and unloads what became free.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/step/step.h"
#include "engine/step/step_runner.h"
#include "host/logging/d.h"
#include "host/pools/simple_object_pool.h"
#include "resource/asset_bundle_manifest_cache.h"
#include "resource/asset_bundle_route.h"
#include "resource/promise_cache_manager.h"
#include "resource/reference_list.h"
#include "resource/resource_exceptions.h"
#include "resource/resource_owner.h"

namespace RoviraDezeri::Engine {

/// One hold, as diagnostics list it.
struct ResourceReference {
  using IsReflectedValue = void;
  ResourceOwner owner;
  int32_t id = 0;
};

}  // namespace RoviraDezeri::Engine

/// A request for an asset that waits for its load.
struct AssetData : IPoolable {
  RoviraDezeri::Engine::ResourceOwner owner;
  int32_t id = 0;
  AnyAssetPromise promise;
  void ResetObject() override;
};

struct AssetDataList : IPoolable {
  std::vector<std::shared_ptr<AssetData>> list;
  void ResetObject() override;
};

class AssetBundleWrapper;

/// The dependency entries a loading bundle waits for.
struct AssetBundleWrapperList : IPoolable {
  struct Item {
    std::shared_ptr<AssetBundleWrapper> entry;
    uint32_t generation = 0;  ///< the entry's use when it was listed: a recycled entry counts as done
  };
  std::vector<Item> list;
  void ResetObject() override { list.clear(); }
};

/// The entry of one bundle that is loading or loaded. Pooled.
class AssetBundleWrapper : public IPoolable {
 public:
  using Owner = RoviraDezeri::Engine::ResourceOwner;
  using BundlePromise = AssetPromise<engine::AssetBundle>;
  /// An asset is kept per name and kind: one picture may be asked as a texture and as a sprite.
  struct AssetKey {
    std::string name;
    const reflect::TypeInfo* type = nullptr;
    bool operator==(const AssetKey&) const = default;
  };
  struct AssetKeyHash {
    size_t operator()(const AssetKey& key) const {
      return std::hash<std::string>{}(key.name) ^ std::hash<const void*>{}(key.type);
    }
  };

  ReferenceList _referenceList;
  std::string assetBundleName;
  reflect::Ref<engine::AssetBundle> assetBundle;
  bool loadDone = false;
  BundlePromise _cachedPromise;
  /// Gets waiting for the load, in arrival order.
  std::vector<std::pair<int32_t, std::pair<Owner, BundlePromise>>> _assetBundlePendingPromiseDict;
  std::unordered_map<AssetKey, reflect::Ref<reflect::Object>, AssetKeyHash> _assetDict;
  std::unordered_map<AssetKey, AnyAssetPromise, AssetKeyHash> _cachedAssetPromiseDict;
  std::unordered_map<AssetKey, std::shared_ptr<AssetDataList>, AssetKeyHash> _assetPendingPromiseDict;
  /// Entries of bundles that depend on this one and were got with their dependencies.
  std::unordered_set<AssetBundleWrapper*> _childSet;
  /// The entries whose child sets hold this one, so that a destroyed entry leaves them all.
  std::unordered_set<AssetBundleWrapper*> _parentSet;
  /// Asset requests in flight: the id of each, with its asset path.
  std::vector<std::pair<int32_t, std::string>> _assetRequestIds;
  void ForgetAssetRequest(int32_t id) {
    std::erase_if(_assetRequestIds, [id](const auto& request) { return request.first == id; });
  }
  /// Counts the entry's uses; a recycled entry is not the one a waiting load listed.
  uint32_t generation = 0;
  /// While pending requests are settled the entry is not destroyed; the caller tests afterwards.
  int settling = 0;

  void AddReference(const Owner& owner, int32_t id) { _referenceList.Add(owner, id); }
  /// Removes the owner's oldest id. Releasing an asset path (`assetPath`) removes instead the id of
  /// the owner's oldest request for that path still in flight, or else its oldest id that is no
  /// other path's request in flight, so that the release cancels its own request and no other.
  bool DestroyReference(const Owner& owner, bool ignoreError, const std::string* assetPath = nullptr);
  RefData* FindRefData(const Owner& owner) { return _referenceList.Find(owner); }
  bool IsContainTarget(const Owner& owner, int32_t id) { return _referenceList.Contains(owner, id); }
  bool IsAllDestroyed() const { return _referenceList.empty(); }
  bool CanDestroySelf() const;
  bool IsChildrenCanDestroy();
  bool CanDestroy() { return CanDestroySelf() && IsChildrenCanDestroy(); }
  void LinkChildAssetBundleWrapper(AssetBundleWrapper* child);
  void UnLinkChildAssetBundleWrapper(AssetBundleWrapper* child);
  void AddPendingAssetBundlePromise(const Owner& owner, int32_t id, BundlePromise promise);
  void ResolvePendingAssetBundlePromise(PromiseFailure failure);
  void InitializeCachedAssetBundlePromise();
  BundlePromise GetAssetBundlePromise();
  const std::vector<std::shared_ptr<RefData>>& GetReferenceList() const { return _referenceList.list(); }

  // The assets of the bundle.
  template <class T>
  void InitializeAssetPromise(const std::string& assetName);
  template <class T>
  AssetPromise<T> GetAssetPromiseCached(const std::string& assetName);
  void AddPendingAssetPromise(const AssetKey& key, const Owner& owner, int32_t id, AnyAssetPromise promise);
  void ResolvePendingAssetPromise(const AssetKey& key, const reflect::Ref<reflect::Object>& asset,
                                  PromiseFailure failure);
  bool IsAssetLoading(const AssetKey& key) const;
  template <class T>
  reflect::Ref<T> GetAsset(const std::string& assetName) const;

  /// Leaves every child set that holds this entry, and forgets its own children.
  void UnLinkChildren();
  void ResetObject() override;

 private:
  struct ReleaseOf {
    const AssetBundleWrapper* entry;
    const std::string* assetPath;
  };
  /// `context` is a ReleaseOf.
  static std::vector<int32_t>::iterator ChooseReleasedId(std::vector<int32_t>& ids, const void* context);
  static std::unordered_set<AssetBundleWrapper*> _hashSetCache;
  static void CollectAllChildWrapper(const std::string& rootName,
                                     std::unordered_set<AssetBundleWrapper*>& collected,
                                     const std::unordered_set<AssetBundleWrapper*>& children);
};

/// One instance for the process. Main thread only: loads run as steps on the global step runner
/// and promise handlers run inside the settling loops.
class ResourceManagerAssetBundle {
 public:
  using Owner = RoviraDezeri::Engine::ResourceOwner;
  static ResourceManagerAssetBundle& Instance();

  /// Replaces the dependency lists and the route; existing entries stay, and are released with
  /// the new lists from now on.
  void Initialize(reflect::Ref<engine::AssetBundleManifest> manifest,
                  reflect::Ref<RoviraDezeri::Engine::IAssetBundleRoute> route);
  RoviraDezeri::Engine::IAssetBundleRoute* RouteData() const { return _route.get(); }

  /// A reference on the bundle and each dependency; the promise settles in a later frame, or at
  /// once (shared) when the bundle is loaded.
  AssetPromise<engine::AssetBundle> GetAssetBundle(const std::string& assetBundleName, const Owner& owner);
  /// Fails when the bundle or one of its dependencies is loading asynchronously.
  reflect::Ref<engine::AssetBundle> GetAssetBundleSync(const std::string& assetBundleName,
                                                       const Owner& owner);
  /// Releases one reference of the owner on the bundle holding `assetPath` and on its dependencies.
  void DestroyAssetBundle(const std::string& assetPath, const Owner& owner, bool ignoreError);
  std::map<std::string, std::vector<RoviraDezeri::Engine::ResourceReference>> GetReferenceDict() const;

  // Assets inside cached bundles; `assetPath` is the lower-case asset path, `assetName` the path too.
  template <class T>
  AssetPromise<T> GetAssetBundleAsset(const std::string& assetPath, const std::string& assetName,
                                      const Owner& owner);
  template <class T>
  AssetPromise<T> GetAssetBundleAssetFromCache(const std::string& assetBundleName,
                                               const std::string& assetName);
  template <class T>
  AssetPromise<T> GetAssetBundleAssetNoCache(const std::string& assetBundleName, const std::string& assetName,
                                             const Owner& owner);
  template <class T>
  reflect::Ref<T> GetAssetBundleAssetSync(const std::string& assetPath, const std::string& assetName,
                                          const Owner& owner);

  static int32_t GetNextId() { return ++AssetBundleId; }
  /// The entry of a bundle name, or null.
  AssetBundleWrapper* Find(const std::string& assetBundleName) const;
  size_t EntryCount() const { return _assetBundleWrappers.size(); }

  static inline SimpleObjectPool<AssetData> _assetDataPool{[] { return std::make_shared<AssetData>(); }};
  static inline SimpleObjectPool<AssetDataList> _assetDataListPool{
      [] { return std::make_shared<AssetDataList>(); }};
  static inline SimpleObjectPool<AssetBundleWrapper> _assetBundleWrapperPool{
      [] { return std::make_shared<AssetBundleWrapper>(); }};
  static inline SimpleObjectPool<AssetBundleWrapperList> _assetBundleWrapperListPool{
      [] { return std::make_shared<AssetBundleWrapperList>(); }};

 private:
  friend class AssetBundleWrapper;
  using Entry = std::shared_ptr<AssetBundleWrapper>;

  AssetPromise<engine::AssetBundle> GetAssetBundleInternal(const std::string& name, const Owner& owner,
                                                           int32_t ownerId, bool includeDep);
  AssetPromise<engine::AssetBundle> BrandNewLoadAssetBundle(const std::string& name, const Owner& owner,
                                                            int32_t ownerId, bool includeDep);
  AssetPromise<engine::AssetBundle> DelayRetrieveAssetBundle(const Entry& entry, const Owner& owner,
                                                             int32_t ownerId, bool includeDep);
  AssetPromise<engine::AssetBundle> RetrieveAssetBundle(const Entry& entry, const Owner& owner,
                                                        int32_t ownerId, bool includeDep);
  /// One reference of the owner on each dependency entry, linked as this entry's parents; an
  /// absent dependency (a newer manifest lists it) is loaded.
  void ReferenceDependencies(const Entry& entry, const Owner& owner);
  engine::Step LoadAssetBundleSolo(std::string name);
  engine::Step LoadAssetBundleWithDependency(Entry entry, std::string name,
                                             std::shared_ptr<AssetBundleWrapperList> list);
  engine::Step LoadBundleFile(Entry entry, std::string name, PromiseFailure& failure);
  static bool IsAllPromisesFinish(const AssetBundleWrapperList& list);
  void DestroyAssetBundleInternal(const std::string& name, const Owner& owner, bool ignoreError,
                                  const std::string* assetPath = nullptr);
  void TryDestroyWrapper(const std::string& name, bool includeDep);
  void TryDestroyWrapperInternal(const Entry& entry);
  void DestroyWrapper(const Entry& entry);

  bool IsDependenciesStillLoading(const std::string& name);
  [[noreturn]] static void RefuseSync(const std::string& name, const Owner& owner);
  reflect::Ref<engine::AssetBundle> BrandNewLoadAssetBundleSync(const std::string& name, const Owner& owner);
  Entry BrandNewLoadAssetBundleSyncInternal(const std::string& name, const Owner& owner);
  void AddDependencyOwner(const std::string& name, const Owner& owner, const std::string& errorIdentify);
  /// A memoised list, kept alive while a caller walks it, though a handler replaces the manifest.
  struct DependencyList {
    reflect::Ref<RoviraDezeri::Engine::AssetBundleManifestCache> keep;
    const std::vector<std::string>* list = nullptr;
    auto begin() const { return list->begin(); }
    auto end() const { return list->end(); }
  };
  DependencyList Dependencies(const std::string& name);
  Entry FindEntry(const std::string& name) const;
  static PromiseFailure Failure(const std::string& message);

  template <class T>
  engine::Step LoadAssetFromBundle(reflect::Ref<engine::AssetBundle> assetBundle, Entry wrapper,
                                   std::string assetBundleName, std::string assetName);

  reflect::Ref<RoviraDezeri::Engine::AssetBundleManifestCache> _manifest;
  reflect::Ref<RoviraDezeri::Engine::IAssetBundleRoute> _route;
  std::unordered_map<std::string, Entry> _assetBundleWrappers;
  static inline int32_t AssetBundleId = 0;
};

#include "resource/asset_bundle_cache_assets.h"
