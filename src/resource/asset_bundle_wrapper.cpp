/*
 * Keeps the state of one cached bundle: who refers to it, who waits for it or its assets, what has
 * been loaded, and which bundles it is linked to. Requests queue as pending promises with an owner
 * and an id; when a load ends, the resolve methods settle them, rejecting those whose reference
 * has been released meanwhile. CanDestroySelf and IsChildrenCanDestroy tell whether an entry and
 * its linked children are idle, and ResetObject empties the entry for reuse.
 */
#include "resource/asset_bundle_cache.h"

std::unordered_set<AssetBundleWrapper*> AssetBundleWrapper::_hashSetCache;

void AssetData::ResetObject() {
  if (promise) PromiseCacheManager::Instance().TryReturnPromise(promise);
  promise.reset();
  owner = {};
  id = 0;
}

void AssetDataList::ResetObject() {
  for (auto& data : list) ResourceManagerAssetBundle::_assetDataPool.Return(std::move(data));
  list.clear();
}

bool AssetBundleWrapper::DestroyReference(const Owner& owner, bool ignoreError,
                                          const std::string* assetPath) {
  const ReleaseOf release{this, assetPath};
  const auto removal = _referenceList.Remove(owner, assetPath ? &ChooseReleasedId : nullptr, &release);
  if (removal == ReferenceList::Removal::Removed) return true;
  const std::string text = base::compose(removal == ReferenceList::Removal::NoOwner
                                             ? "Destroy NO refs assetBundle: {0}, owner: {1}"
                                             : "Destroy NO refs count == 0 assetBundle: {0}, owner: {1}",
                                         assetBundleName, owner.text());
  ignoreError ? D::LogWarning(text) : D::LogError(text);
  return false;
}

// One owner may hold several ids, so the release has to pick one. First choice is an id whose
// request for this path is still in flight, then an id with no request in flight, then simply the
// first. With ids 4, 7, 9 and requests 7 for "a" and 9 for "b", releasing "b" picks 9 and
// releasing "c" picks 4. Request paths are stored in lower case, so the given path must be in
// lower case to match.
std::vector<int32_t>::iterator AssetBundleWrapper::ChooseReleasedId(std::vector<int32_t>& ids,
                                                                    const void* context) {
  const auto& [entry, assetPath] = *static_cast<const ReleaseOf*>(context);
  const auto request_of = [entry](int32_t id) -> const std::string* {
    for (const auto& [requestId, path] : entry->_assetRequestIds)
      if (requestId == id) return &path;
    return nullptr;
  };
  for (auto it = ids.begin(); it != ids.end(); ++it) {
    const std::string* path = request_of(*it);
    if (path && *path == *assetPath) return it;
  }
  for (auto it = ids.begin(); it != ids.end(); ++it)
    if (!request_of(*it)) return it;
  return ids.begin();
}

bool AssetBundleWrapper::CanDestroySelf() const {
  // All four have to hold: an unfinished bundle load, a reference, a waiting asset request or a
  // settle loop in progress each keep the entry alive.
  return loadDone && IsAllDestroyed() && _assetPendingPromiseDict.empty() && settling == 0;
}

void AssetBundleWrapper::CollectAllChildWrapper(const std::string& rootName,
                                                std::unordered_set<AssetBundleWrapper*>& collected,
                                                const std::unordered_set<AssetBundleWrapper*>& children) {
  for (AssetBundleWrapper* child : children) {
    // Links may form cycles: the root is skipped by name and a child already collected is not
    // entered again, so the recursion ends.
    if (child->assetBundleName == rootName || !collected.insert(child).second) continue;
    CollectAllChildWrapper(rootName, collected, child->_childSet);
  }
}

bool AssetBundleWrapper::IsChildrenCanDestroy() {
  // The set is static and thus shared by all entries: one walk must not start inside another, and
  // it is cleared afterwards so that no pointers to entries stay behind.
  _hashSetCache.clear();
  CollectAllChildWrapper(assetBundleName, _hashSetCache, _childSet);
  const bool all = std::all_of(_hashSetCache.begin(), _hashSetCache.end(),
                               [](const AssetBundleWrapper* child) { return child->CanDestroySelf(); });
  _hashSetCache.clear();
  return all;
}

void AssetBundleWrapper::LinkChildAssetBundleWrapper(AssetBundleWrapper* child) {
  // Both sides are written together and hold plain pointers, so an entry must be unlinked before
  // it goes away.
  _childSet.insert(child);
  child->_parentSet.insert(this);
}

void AssetBundleWrapper::UnLinkChildAssetBundleWrapper(AssetBundleWrapper* child) {
  _childSet.erase(child);
  child->_parentSet.erase(this);
}

void AssetBundleWrapper::AddPendingAssetBundlePromise(const Owner& owner, int32_t id, BundlePromise promise) {
  _assetBundlePendingPromiseDict.emplace_back(id, std::make_pair(owner, std::move(promise)));
}

void AssetBundleWrapper::ResolvePendingAssetBundlePromise(PromiseFailure failure) {
  // Handlers may get or release this bundle again: new gets join a fresh list, and the entry is not
  // destroyed before the loop ends.
  auto pending = std::move(_assetBundlePendingPromiseDict);
  _assetBundlePendingPromiseDict.clear();
  ++settling;
  for (auto& [id, request] : pending) {
    auto& [owner, promise] = request;
    if (!IsContainTarget(owner, id)) {
      promise->Reject(std::make_exception_ptr(
          RoviraDezeri::Engine::AssetBundleNoRefException(assetBundleName, owner, id)));
    } else if (assetBundle) {
      promise->Resolve(assetBundle);
    } else {
      promise->Reject(failure);
    }
    PromiseCacheManager::Instance().Return<engine::AssetBundle>(std::move(promise));
  }
  --settling;
}

void AssetBundleWrapper::InitializeCachedAssetBundlePromise() {
  // Made once from the state of that moment: called before the bundle has loaded, it would keep a
  // rejected promise until ResetObject.
  if (_cachedPromise) return;
  _cachedPromise = PromiseCacheManager::Instance().Get<engine::AssetBundle>();
  if (assetBundle) {
    _cachedPromise->Resolve(assetBundle);
  } else {
    _cachedPromise->Reject(
        std::make_exception_ptr(base::Failure("assetBundle == null, assetBundleName: " + assetBundleName)));
  }
}

AssetBundleWrapper::BundlePromise AssetBundleWrapper::GetAssetBundlePromise() {
  InitializeCachedAssetBundlePromise();
  return _cachedPromise;
}

void AssetBundleWrapper::AddPendingAssetPromise(const AssetKey& key, const Owner& owner, int32_t id,
                                                AnyAssetPromise promise) {
  auto& list = _assetPendingPromiseDict[key];
  if (!list) list = ResourceManagerAssetBundle::_assetDataListPool.Get();
  auto data = ResourceManagerAssetBundle::_assetDataPool.Get();
  data->owner = owner;
  data->id = id;
  data->promise = std::move(promise);
  list->list.push_back(std::move(data));
}

void AssetBundleWrapper::ResolvePendingAssetPromise(const AssetKey& key,
                                                    const reflect::Ref<reflect::Object>& asset,
                                                    PromiseFailure failure) {
  // Recorded before any handler runs, so a handler that asks for the same asset again finds the
  // result. The first result for a key stays, and a null is recorded as well.
  _assetDict.try_emplace(key, asset);
  const auto found = _assetPendingPromiseDict.find(key);
  if (found == _assetPendingPromiseDict.end()) return;
  auto list = std::move(found->second);
  _assetPendingPromiseDict.erase(found);
  ++settling;
  for (const auto& request : list->list) {
    // Dropped before the promise settles, so a release made inside its handler treats the id as
    // delivered.
    ForgetAssetRequest(request->id);
    if (!IsContainTarget(request->owner, request->id)) {
      request->promise.Reject(std::make_exception_ptr(
          RoviraDezeri::Engine::AssetBundleNoRefException(assetBundleName, request->owner, request->id)));
    } else if (asset) {
      request->promise.Resolve(asset);
    } else {
      request->promise.Reject(failure);
    }
  }
  --settling;
  ResourceManagerAssetBundle::_assetDataListPool.Return(std::move(list));
}

bool AssetBundleWrapper::IsAssetLoading(const AssetKey& key) const {
  const auto found = _assetPendingPromiseDict.find(key);
  return found != _assetPendingPromiseDict.end() && !found->second->list.empty();
}

void AssetBundleWrapper::ResetObject() {
  _referenceList.Clear();
  assetBundleName.clear();
  assetBundle = {};
  loadDone = false;
  if (_cachedPromise) PromiseCacheManager::Instance().Return<engine::AssetBundle>(std::move(_cachedPromise));
  _cachedPromise = nullptr;
  _assetBundlePendingPromiseDict.clear();
  _assetRequestIds.clear();
  _assetDict.clear();
  for (auto& [key, promise] : _cachedAssetPromiseDict)
    PromiseCacheManager::Instance().TryReturnPromise(promise);
  _cachedAssetPromiseDict.clear();
  _assetPendingPromiseDict.clear();
  UnLinkChildren();
  ++generation;
}

void AssetBundleWrapper::UnLinkChildren() {
  // Clears the links from the other side too; otherwise the neighbours would keep pointers to an
  // entry that may next stand for another bundle.
  for (AssetBundleWrapper* child : _childSet) child->_parentSet.erase(this);
  for (AssetBundleWrapper* parent : _parentSet) parent->_childSet.erase(this);
  _childSet.clear();
  _parentSet.clear();
}
