#pragma once
// Single assets that come from no bundle: each is made by a pluggable loader and kept under its
// path (for the loaders here, a web address), with references counted per owner and id as the
// bundle cache counts them. One load per path; requests during it wait on pooled promises; later
// ones share one settled promise; the loader destroys the asset when the last reference goes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/pools/simple_object_pool.h"
#include "host/promise/promise.h"
#include "reflect/object.h"
#include "reflect/value.h"
#include "resource/asset_bundle_cache.h"
#include "resource/promise_cache_manager.h"
#include "resource/reference_list.h"
#include "resource/resource_exceptions.h"
#include "resource/resource_owner.h"

/// Where a loader reports, on the main thread.
class IResourceLoadFinish {
 public:
  virtual ~IResourceLoadFinish() = default;
  /// Once per load. A report without an asset carries the failure.
  virtual void OnResourceLoadFinish(const std::string& path, const reflect::Ref<reflect::Object>& asset,
                                    PromiseFailure failure) = 0;
};

/// Makes and destroys the assets of one kind of source. Loaders live for the whole process. The
/// cache gives the asset its requested class afterwards, so loaders are not told it.
class IResourceLoader {
 public:
  virtual ~IResourceLoader() = default;
  /// Starts loading `path`; reports exactly once, later (never inside this call), to `caller`.
  /// `param` is the loader's own (the web loaders take an analytics event name).
  virtual void BrandNewLoadAsset(const std::string& path, const reflect::Value& param,
                                 IResourceLoadFinish& caller) = 0;
  /// Loads at once; none when it cannot.
  virtual reflect::Ref<reflect::Object> BrandNewLoadAssetSync(const std::string& path,
                                                              const reflect::Value& param) = 0;
  /// Destroys an asset this loader made; `asset` may be none.
  virtual void DestroyAsset(const reflect::Ref<reflect::Object>& asset) = 0;
};

/// The entry of one path, loading or loaded. Pooled.
class AssetWrapper : public IPoolable {
 public:
  using Owner = RoviraDezeri::Engine::ResourceOwner;
  struct Pending {
    int32_t id = 0;
    Owner owner;
    AnyAssetPromise promise;
  };

  std::string path;
  IResourceLoader* loader = nullptr;  ///< the first request's, for the entry's whole life
  reflect::Ref<reflect::Object> _asset;
  bool loadDone = false;
  AnyAssetPromise _promise;  ///< settled, shared by the requests after the load
  ReferenceList _referenceList;
  std::vector<Pending> _promiseDict;  ///< requests waiting for the load, in arrival order
  std::vector<Pending> _promiseDictBackup;
  int settling = 0;  ///< while requests are settled the entry is not destroyed

  void AddReference(const Owner& owner, int32_t id) { _referenceList.Add(owner, id); }
  /// Removes the owner's oldest id; false (logged) when it holds none.
  bool DestroyReference(const Owner& owner, bool ignoreError);
  RefData* FindRefData(const Owner& owner) { return _referenceList.Find(owner); }
  bool IsContainTarget(const Owner& owner, int32_t id) { return _referenceList.Contains(owner, id); }
  bool IsAllDestroyed() const { return _referenceList.empty(); }
  bool CanDestroy() const { return loadDone && settling == 0; }
  template <class T>
  reflect::Ref<T> GetAsset() const {
    return _asset.as<T>();
  }
  void SetAsset(reflect::Ref<reflect::Object> asset) { _asset = std::move(asset); }
  /// The shared settled promise; a request of another class than the first gets one of its own.
  template <class T>
  AssetPromise<T> GetAssetPromise();
  void AddPendingPromise(const Owner& owner, int32_t id, AnyAssetPromise promise);
  void OnAssetLoadFinish(const reflect::Ref<reflect::Object>& asset, PromiseFailure failure);
  void ResolvePendingPromise(PromiseFailure failure);
  const std::vector<std::shared_ptr<RefData>>& GetReferenceList() const { return _referenceList.list(); }
  void ResetObject() override;
};

/// One instance for the process; main thread only.
class ResourceManagerAsset final : public IResourceLoadFinish {
 public:
  using Owner = RoviraDezeri::Engine::ResourceOwner;
  static ResourceManagerAsset& Instance();

  /// One reference of `owner` on `path`. A new path starts `loader`; a known one is served by the
  /// loader that started it, whatever this request names.
  template <class T>
  AssetPromise<T> GetAsset(IResourceLoader& loader, const std::string& path, const Owner& owner,
                           const reflect::Value& param);
  /// Fails with "GetAssetAssetSync got async loading. path: " while the path loads.
  template <class T>
  reflect::Ref<T> GetAssetSync(IResourceLoader& loader, const std::string& path, const Owner& owner,
                               const reflect::Value& param);
  /// Releases the owner's oldest reference; an unknown path fails ("DestroyAsset path: {0}
  /// owner: {1}") unless `ignoreError`, which only warns.
  void DestroyAsset(const std::string& path, const Owner& owner, bool ignoreError);
  void OnResourceLoadFinish(const std::string& path, const reflect::Ref<reflect::Object>& asset,
                            PromiseFailure failure) override;
  std::map<std::string, std::vector<RoviraDezeri::Engine::ResourceReference>> GetReferenceDict() const;

  static int32_t GetNextId() { return ++AssetId; }
  /// The entry of a path, or null.
  AssetWrapper* Find(const std::string& path) const;

  static inline SimpleObjectPool<AssetWrapper> _assetWrapperPool{
      [] { return std::make_shared<AssetWrapper>(); }};

 private:
  using Entry = std::shared_ptr<AssetWrapper>;
  ResourceManagerAsset() = default;

  template <class T>
  AssetPromise<T> BrandNewLoadAsset(IResourceLoader& loader, const std::string& path, const Owner& owner,
                                    const reflect::Value& param);
  template <class T>
  AssetPromise<T> DelayRetrieveAsset(AssetWrapper& entry, const Owner& owner);
  template <class T>
  AssetPromise<T> RetrieveAsset(AssetWrapper& entry, const Owner& owner);
  void TryDestroyWrapper(const Entry& entry);
  void DestroyWrapper(const Entry& entry);
  Entry FindEntry(const std::string& path) const;

  std::unordered_map<std::string, Entry> _assetWrappers;
  static inline int32_t AssetId = 0;
};

// ---- templates ----

template <class T>
AssetPromise<T> AssetWrapper::GetAssetPromise() {
  if (!_promise) {
    auto promise = PromiseCacheManager::Instance().Get<T>();
    if (_asset) {
      promise->Resolve(_asset.as<T>());
    } else {
      promise->Reject(std::make_exception_ptr(base::Failure("asset == null")));
    }
    _promise = AnyAssetPromise::of<T>(std::move(promise));
  }
  if (auto shared = _promise.get<T>()) return shared;
  // Another class than the first request's: a settled promise of its own, outside the pools.
  if (_asset) return Promise<reflect::Ref<T>>::Resolved(_asset.as<T>());
  return Promise<reflect::Ref<T>>::Rejected(std::make_exception_ptr(base::Failure("asset == null")));
}

template <class T>
AssetPromise<T> ResourceManagerAsset::GetAsset(IResourceLoader& loader, const std::string& path,
                                               const Owner& owner, const reflect::Value& param) {
  const Entry entry = FindEntry(path);
  if (!entry) return BrandNewLoadAsset<T>(loader, path, owner, param);
  if (!entry->loadDone) return DelayRetrieveAsset<T>(*entry, owner);
  return RetrieveAsset<T>(*entry, owner);
}

template <class T>
AssetPromise<T> ResourceManagerAsset::BrandNewLoadAsset(IResourceLoader& loader, const std::string& path,
                                                        const Owner& owner, const reflect::Value& param) {
  auto promise = PromiseCacheManager::Instance().Get<T>();
  loader.BrandNewLoadAsset(path, param, *this);
  auto entry = _assetWrapperPool.Get();
  entry->path = path;
  entry->loader = &loader;
  entry->loadDone = false;
  const int32_t id = GetNextId();
  entry->AddReference(owner, id);
  entry->AddPendingPromise(owner, id, AnyAssetPromise::of<T>(promise));
  _assetWrappers[path] = std::move(entry);
  return promise;
}

template <class T>
AssetPromise<T> ResourceManagerAsset::DelayRetrieveAsset(AssetWrapper& entry, const Owner& owner) {
  auto promise = PromiseCacheManager::Instance().Get<T>();
  const int32_t id = GetNextId();
  entry.AddReference(owner, id);
  entry.AddPendingPromise(owner, id, AnyAssetPromise::of<T>(promise));
  return promise;
}

template <class T>
AssetPromise<T> ResourceManagerAsset::RetrieveAsset(AssetWrapper& entry, const Owner& owner) {
  auto promise = entry.GetAssetPromise<T>();
  entry.AddReference(owner, GetNextId());
  return promise;
}

template <class T>
reflect::Ref<T> ResourceManagerAsset::GetAssetSync(IResourceLoader& loader, const std::string& path,
                                                   const Owner& owner, const reflect::Value& param) {
  const int32_t id = GetNextId();
  if (const Entry entry = FindEntry(path)) {
    if (!entry->loadDone)
      throw base::Failure(base::FailureKind::InvalidOperation,
                          "GetAssetAssetSync got async loading. path: " + path);
    entry->AddReference(owner, id);
    return entry->GetAsset<T>();
  }
  reflect::Ref<reflect::Object> asset = loader.BrandNewLoadAssetSync(path, param);
  auto entry = _assetWrapperPool.Get();
  entry->path = path;
  entry->loader = &loader;
  entry->SetAsset(asset);
  entry->loadDone = true;
  entry->AddReference(owner, id);
  _assetWrappers[path] = std::move(entry);
  return asset.as<T>();
}
