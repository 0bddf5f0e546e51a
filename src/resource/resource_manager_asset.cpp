/*
 * Settles the requests that waited for a load, takes references away and gives an asset nobody
 * holds back to its loader. A loader's report and a release follow the same path: find the entry,
 * change it, then test whether it can go. An entry leaves the map only when it has no references,
 * its load has reported and no settling loop is running on it. A release during a load therefore
 * only drops the reference, and the later report destroys the entry.
 */
#include "resource/resource_manager_asset.h"

#include <algorithm>

#include "base/format.h"
#include "host/logging/d.h"

using RoviraDezeri::Engine::EditorAssetNoRefException;
using RoviraDezeri::Engine::ResourceReference;

// ---- entries ----

bool AssetWrapper::DestroyReference(const Owner& owner, bool ignoreError) {
  if (_referenceList.Remove(owner) == ReferenceList::Removal::Removed) return true;
  const std::string text = base::compose("Destroy NO refs assetBundle: {0}, owner: {1}", path, owner.text());
  ignoreError ? D::LogWarning(text) : D::LogError(text);
  return false;
}

void AssetWrapper::AddPendingPromise(const Owner& owner, int32_t id, AnyAssetPromise promise) {
  _promiseDict.push_back({id, owner, std::move(promise)});
}

void AssetWrapper::OnAssetLoadFinish(const reflect::Ref<reflect::Object>& asset, PromiseFailure failure) {
  SetAsset(asset);
  // Set before the requests are settled, so a handler that gets this path again is served as
  // loaded and does not join the waiting list.
  loadDone = true;
  if (!asset && !failure) failure = std::make_exception_ptr(base::Failure("asset == null"));
  ResolvePendingPromise(failure);
}

void AssetWrapper::ResolvePendingPromise(PromiseFailure failure) {
  // Handlers run inside this loop and may get or release this very path.
  _promiseDictBackup.swap(_promiseDict);
  _promiseDict.clear();
  ++settling;
  for (const Pending& request : _promiseDictBackup) {
    // The id is tested as well as the owner: if an owner waits with ids 5 and 6 and releases once,
    // 5 is gone, so that request is rejected and 6 still gets the asset. The test is made per
    // turn, so a release by an earlier handler counts too.
    if (!IsContainTarget(request.owner, request.id)) {
      request.promise.Reject(
          std::make_exception_ptr(EditorAssetNoRefException(path, request.owner, request.id)));
    } else if (_asset) {
      request.promise.Resolve(_asset);
    } else {
      request.promise.Reject(failure);
    }
    PromiseCacheManager::Instance().TryReturnPromise(request.promise);
  }
  --settling;
  _promiseDictBackup.clear();
}

void AssetWrapper::ResetObject() {
  path.clear();
  loader = nullptr;
  _asset = nullptr;
  loadDone = false;
  if (_promise) PromiseCacheManager::Instance().TryReturnPromise(_promise);
  _promise.reset();
  _referenceList.Clear();
  _promiseDict.clear();
  _promiseDictBackup.clear();
  settling = 0;
}

// ---- the cache ----

ResourceManagerAsset& ResourceManagerAsset::Instance() {
  static ResourceManagerAsset* instance = new ResourceManagerAsset();  // for the process
  return *instance;
}

ResourceManagerAsset::Entry ResourceManagerAsset::FindEntry(const std::string& path) const {
  const auto found = _assetWrappers.find(path);
  return found == _assetWrappers.end() ? nullptr : found->second;
}

AssetWrapper* ResourceManagerAsset::Find(const std::string& path) const { return FindEntry(path).get(); }

void ResourceManagerAsset::OnResourceLoadFinish(const std::string& path,
                                                const reflect::Ref<reflect::Object>& asset,
                                                PromiseFailure failure) {
  // This copy of the shared pointer keeps the entry alive while handlers run and while it is
  // erased from the map.
  const Entry entry = FindEntry(path);
  if (!entry) {
    D::LogError("OnBrandNewLoadAsset not found: " + path);
    return;
  }
  entry->OnAssetLoadFinish(asset, failure);
  TryDestroyWrapper(entry);
}

void ResourceManagerAsset::DestroyAsset(const std::string& path, const Owner& owner, bool ignoreError) {
  const Entry entry = FindEntry(path);
  if (!entry) {
    const std::string text = base::compose("DestroyAsset path: {0} owner: {1}", path, owner.text());
    if (!ignoreError) throw base::Failure(base::FailureKind::InvalidOperation, text);
    D::LogWarning(text);
    return;
  }
  entry->DestroyReference(owner, ignoreError);
  TryDestroyWrapper(entry);
}

void ResourceManagerAsset::TryDestroyWrapper(const Entry& entry) {
  if (entry->IsAllDestroyed()) DestroyWrapper(entry);
}

void ResourceManagerAsset::DestroyWrapper(const Entry& entry) {
  // A loading entry waits for its loader; a settling one is tested again when the loop ends.
  if (!entry->CanDestroy()) return;
  // ResetObject wipes the loader, path and asset, so they are used before the entry returns to the
  // pool.
  entry->loader->DestroyAsset(entry->_asset);
  const auto found = _assetWrappers.find(entry->path);
  if (found != _assetWrappers.end() && found->second == entry) _assetWrappers.erase(found);
  _assetWrapperPool.Return(entry);
}

std::map<std::string, std::vector<ResourceReference>> ResourceManagerAsset::GetReferenceDict() const {
  std::map<std::string, std::vector<ResourceReference>> dict;
  // An owner with ids 3 and 4 gives two pairs; a loading path whose references are all released is
  // listed with none.
  for (const auto& [path, entry] : _assetWrappers) {
    auto& list = dict[path];
    for (const auto& data : entry->GetReferenceList())
      for (int32_t id : data->internalRefList) list.push_back({data->owner, id});
  }
  return dict;
}
