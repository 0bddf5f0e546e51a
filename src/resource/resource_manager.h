#pragma once
// The door through which every subsystem and the scripts load and release assets by path, on
// behalf of an owner.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "host/events/events.h"
#include "host/logging/d.h"
#include "host/pools/simple_object_pool.h"
#include "host/promise/promise.h"
#include "reflect/object.h"
#include "resource/asset_bundle_cache.h"
#include "resource/promise_cache_manager.h"
#include "resource/resource_exceptions.h"
#include "resource/resource_owner.h"

namespace RoviraDezeri::Engine {

/// Written by a scene load: 0.4 to 0.6 while the scene loads.
class LoadingProgress : public reflect::Object {
 public:
  float m_progress = 0;
  float Progress() const { return m_progress; }
  void set_Progress(float value) { m_progress = value; }
};

/// Who asked for an asset. Nothing fills it in: every get stores none.
struct CallerInfo {
  std::string methodName;
  std::string fileName;
  int32_t lineNumber = 0;
  int32_t frameCount = 0;
  bool exclude = false;
  const std::type_info* type = nullptr;
};

/// Defined for listeners; the manager posts neither.
class ResourceRefIncreaseEvent : public GameEvent {
 public:
  std::string assetBundleName;
  ResourceOwner owner;
  std::string text() const;
};
class ResourceRefDecreaseEvent : public GameEvent {
 public:
  std::string assetBundleName;
  ResourceOwner owner;
  std::string text() const;
};

/// Every get that is not refused is matched by one release by the same owner and path; an owner
/// that got a path twice releases it twice. Until `Initialize(true)` every get is rejected and every
/// release fails, though gets are still recorded. Main thread only.
class ResourceManager : public reflect::Object {
 public:
  static ResourceManager& Instance();

  void Initialize(bool useAssetBundle);
  bool IsUseBundle();

  // Loading. T is the asset's class; a pooled kind (see promise_cache_manager.h).

  /// Pending while the bundle or asset loads; already settled when the asset is loaded. A missing
  /// path or owner gives a promise resolved with none and records nothing. A get released before
  /// its load ended rejects with a ResourceCancelException.
  template <class T>
  AssetPromise<T> GetAsset(const std::string& path, const ResourceOwner& owner);
  /// Calls back with the asset, or with none after logging a failure; a cancellation calls nothing.
  /// May call back inside the call.
  template <class T>
  void GetAsset(const std::string& path, const ResourceOwner& owner,
                std::function<void(const reflect::Ref<T>&)> onComplete);
  /// The asset at once, or none (logged). Fails to the caller when the bundle or the asset is loading
  /// asynchronously.
  template <class T>
  reflect::Ref<T> GetAssetSync(const std::string& path, const ResourceOwner& owner);

  // Releasing.
  /// One earlier get, finished or pending.
  void DestroyOrCancelAsset(const std::string& path, const ResourceOwner& owner);
  /// The same, with every complaint a warning.
  void DestroyOrCancelAssetIgnoreError(const std::string& path, const ResourceOwner& owner);
  /// Every get the owner still holds.
  void DestroyOrCancelAllAsset(const ResourceOwner& owner);

  /// For diagnostics: bundle name (or loader path outside bundle mode) to its (owner, id) pairs.
  std::map<std::string, std::vector<ResourceReference>> GetReferenceDict();

  // Paths.
  std::optional<std::string> UniformPath(const std::optional<std::string>& path);
  const std::string& FixFullPathAndLower(const std::string& path);
  /// Lower-cased; "assets/res/" is put in front of a path that does not begin with "assets/".
  static std::string FixFullPathAndLowerInternal(const std::string& path);
  const std::string& FixSABPath(const std::string& lowerFullPath) const;
  void RegisterSABRoutePath(const std::string& srcPath, const std::string& destPath);
  const std::string& GetAssetBundleName(const std::string& path);

  /// Drops cancellations silently and logs anything else; the rejection handler of promise chains.
  static void LogException(PromiseFailure failure);

  // Scenes: steps for the caller's runner.
  engine::Step LoadScene(std::string sceneName, reflect::Ref<LoadingProgress> progress);
  engine::Step UnLoadScene(std::string sceneName);
  void SetActiveScene(const std::string& sceneName);
  /// Starts the quit through the empty scene on the main-thread runner and returns at once.
  void SafeQuitApplication();
  /// LoadScene and UnLoadScene as scripts get them: unstarted, to start on a component.
  reflect::Ref<engine::StepHandle> LoadSceneForScripts(std::string sceneName,
                                                       reflect::Ref<LoadingProgress> progress);
  reflect::Ref<engine::StepHandle> UnLoadSceneForScripts(std::string sceneName);

  // Caller records: diagnostics that this client does not collect.
  std::optional<CallerInfo> GenerateCallerInfo(const std::string&, const std::string&, int32_t) {
    return std::nullopt;
  }
  bool IsExcludeMethod(const std::string&) const { return true; }
  void InitialzieExcludeSet() {}

  /// The paths each owner holds, in get order; for tests and diagnostics.
  struct OwnerData : IPoolable {
    std::vector<std::pair<std::string, std::optional<CallerInfo>>> list;
    void ResetObject() override { list.clear(); }
  };
  const OwnerData* FindOwner(const ResourceOwner& owner) const;

 private:
  template <class T>
  AssetPromise<T> GetAssetInternal(const std::string& path, const ResourceOwner& owner,
                                   const std::optional<CallerInfo>& callerInfo);
  template <class T>
  reflect::Ref<T> GetAssetSyncInternal(const std::string& path, const ResourceOwner& owner);
  /// `assetBundleName` is the lower-case asset path; the cache finds its bundle through the route.
  template <class T>
  AssetPromise<T> GetAssetFromAssetBundle(const std::string& assetBundleName, const std::string& assetName,
                                          const ResourceOwner& owner);
  template <class T>
  reflect::Ref<T> GetAssetFromAssetBundleSync(const std::string& assetBundleName,
                                              const std::string& assetName, const ResourceOwner& owner);
  bool Refused(const std::string& path, const ResourceOwner& owner) const;
  void AddReference(const std::string& path, const ResourceOwner& owner,
                    const std::optional<CallerInfo>& callerInfo);
  void RemoveReference(const std::string& path, const ResourceOwner& owner, bool ignoreError);
  void DestroyAssetInternal(const std::string& path, const ResourceOwner& owner, bool removeRef,
                            bool ignoreError);
  static std::string ScenePath(const std::string& sceneName);
  engine::Step SafeQuitApplicationInternal(std::string sceneName);
  engine::Step LoadSceneInternal(std::string sceneName, reflect::Ref<LoadingProgress> progress);
  static void CleanupDontDestroyOnLoad();

  std::unordered_map<std::string, std::string> _assetPathLowerDict;
  std::unordered_map<ResourceOwner, std::shared_ptr<OwnerData>> _ownerAssetPathDict;
  SimpleObjectPool<OwnerData> _refPool{[] {
    auto data = std::make_shared<OwnerData>();
    data->list.reserve(1);
    return data;
  }};
  std::unordered_map<std::string, std::string> _sabRouteDictionary;
  std::unordered_set<std::string> _excludeMethodSet;
  std::unordered_map<std::string, std::string> _pathCacheDict = [] {
    std::unordered_map<std::string, std::string> memo;
    memo.reserve(128);
    return memo;
  }();
  bool _useBundle = false;
};

// ---- templates ----

template <class T>
AssetPromise<T> ResourceManager::GetAsset(const std::string& path, const ResourceOwner& owner) {
  if (Refused(path, owner)) return Promise<reflect::Ref<T>>::Resolved(reflect::Ref<T>());
  return GetAssetInternal<T>(*UniformPath(path), owner, std::nullopt);
}

template <class T>
void ResourceManager::GetAsset(const std::string& path, const ResourceOwner& owner,
                               std::function<void(const reflect::Ref<T>&)> onComplete) {
  if (Refused(path, owner) || !onComplete) return;
  GetAsset<T>(*UniformPath(path), owner)
      ->Then([onComplete](const reflect::Ref<T>& asset) { onComplete(asset); })
      ->Catch([onComplete](PromiseFailure failure) {
        if (IsResourceCancel(failure)) return;
        LogException(failure);
        onComplete(reflect::Ref<T>());
      });
}

template <class T>
reflect::Ref<T> ResourceManager::GetAssetSync(const std::string& path, const ResourceOwner& owner) {
  if (Refused(path, owner)) return {};
  const std::string normal = *UniformPath(path);
  AddReference(normal, owner, std::nullopt);
  reflect::Ref<T> asset = GetAssetSyncInternal<T>(normal, owner);
  if (!asset) D::LogErrorFormat("GetAssetSync asset == null, path: {0}, owner: {1}", {normal, owner.text()});
  return asset;
}

template <class T>
AssetPromise<T> ResourceManager::GetAssetInternal(const std::string& path, const ResourceOwner& owner,
                                                  const std::optional<CallerInfo>& callerInfo) {
  AddReference(path, owner, callerInfo);
  if (!_useBundle)
    return Promise<reflect::Ref<T>>::Rejected(std::make_exception_ptr(
        base::Failure(base::FailureKind::InvalidOperation, "None Editor can't load Asset")));
  return GetAssetFromAssetBundle<T>(GetAssetBundleName(path), path, owner);
}

template <class T>
AssetPromise<T> ResourceManager::GetAssetFromAssetBundle(const std::string& assetBundleName,
                                                         const std::string& assetName,
                                                         const ResourceOwner& owner) {
  return ResourceManagerAssetBundle::Instance().GetAssetBundleAsset<T>(assetBundleName, assetName, owner);
}

template <class T>
reflect::Ref<T> ResourceManager::GetAssetFromAssetBundleSync(const std::string& assetBundleName,
                                                             const std::string& assetName,
                                                             const ResourceOwner& owner) {
  return ResourceManagerAssetBundle::Instance().GetAssetBundleAssetSync<T>(assetBundleName, assetName, owner);
}

template <class T>
reflect::Ref<T> ResourceManager::GetAssetSyncInternal(const std::string& path, const ResourceOwner& owner) {
  if (!_useBundle)
    throw base::Failure(base::FailureKind::NotSupported, "The method or operation is not implemented.");
  return GetAssetFromAssetBundleSync<T>(GetAssetBundleName(path), path, owner);
}

}  // namespace RoviraDezeri::Engine
