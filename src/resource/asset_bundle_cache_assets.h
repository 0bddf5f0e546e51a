/*
 * Serves typed assets out of cached bundles, by promise or synchronously. An asynchronous request
 * turns the asset path into a bundle name, answers from the bundle's settled promises when it can,
 * and otherwise loads the bundle, queues a pending promise on its entry and starts one load per
 * asset name and type. The result goes through ResolvePendingAssetPromise, which records it and
 * settles everyone waiting; later requests are answered from that record. A synchronous request
 * shares the same entries and throws while an asynchronous load it depends on is still running.
 */
#pragma once
// The typed half of the bundle cache: assets loaded from cached bundles, once per name and kind,
// held by the bundle's references and destroyed with the bundle.
#include "base/format.h"
#include "base/text.h"
#include "resource/asset_bundle_cache.h"

// Turns a recorded load result into a settled promise, once per key. Nothing happens while no load
// has finished for the key, so the caller finds no promise and goes on to load.
template <class T>
void AssetBundleWrapper::InitializeAssetPromise(const std::string& assetName) {
  const AssetKey key{assetName, &reflect::type_of<T>()};
  const auto record = _assetDict.find(key);
  if (record == _assetDict.end() || _cachedAssetPromiseDict.contains(key)) return;
  auto promise = PromiseCacheManager::Instance().Get<T>();
  // A recorded null means the load ended without an asset; it gives a rejected promise, so later
  // requests fail at once instead of loading again.
  if (record->second) {
    promise->Resolve(record->second.template as<T>());
  } else {
    promise->Reject(std::make_exception_ptr(base::Failure("asset == null")));
  }
  _cachedAssetPromiseDict.emplace(key, AnyAssetPromise::of<T>(std::move(promise)));
}

template <class T>
AssetPromise<T> AssetBundleWrapper::GetAssetPromiseCached(const std::string& assetName) {
  InitializeAssetPromise<T>(assetName);
  const auto cached = _cachedAssetPromiseDict.find(AssetKey{assetName, &reflect::type_of<T>()});
  // Null means not loaded yet, which is different from a rejected promise.
  return cached == _cachedAssetPromiseDict.end() ? nullptr : cached->second.template get<T>();
}

template <class T>
reflect::Ref<T> AssetBundleWrapper::GetAsset(const std::string& assetName) const {
  const auto record = _assetDict.find(AssetKey{assetName, &reflect::type_of<T>()});
  return record == _assetDict.end() ? reflect::Ref<T>() : record->second.template as<T>();
}

template <class T>
AssetPromise<T> ResourceManagerAssetBundle::GetAssetBundleAsset(const std::string& assetPath,
                                                                const std::string& assetName,
                                                                const Owner& owner) {
  const std::string name = _route->LookupAssetBundleName(assetPath);
  // The cached promise is shared by its callers, so the reference is added here under a fresh id;
  // the uncached path passes its own id along with the load.
  if (auto cached = GetAssetBundleAssetFromCache<T>(name, assetName)) {
    const Entry entry = FindEntry(name);
    entry->AddReference(owner, GetNextId());
    ReferenceDependencies(entry, owner);
    return cached;
  }
  return GetAssetBundleAssetNoCache<T>(name, assetName, owner);
}

template <class T>
AssetPromise<T> ResourceManagerAssetBundle::GetAssetBundleAssetFromCache(const std::string& assetBundleName,
                                                                         const std::string& assetName) {
  const Entry entry = FindEntry(assetBundleName);
  // A bundle still loading counts as a miss, and the request then joins the load.
  if (!entry || !entry->loadDone) return nullptr;
  return entry->GetAssetPromiseCached<T>(assetName);
}

template <class T>
AssetPromise<T> ResourceManagerAssetBundle::GetAssetBundleAssetNoCache(const std::string& assetBundleName,
                                                                       const std::string& assetName,
                                                                       const Owner& owner) {
  auto promise = PromiseCacheManager::Instance().Get<T>();
  const int32_t id = GetNextId();
  GetAssetBundleInternal(assetBundleName, owner, id, true)
      ->OnPromiseEvent(
          [this, promise, assetBundleName, assetName, owner,
           id](const reflect::Ref<engine::AssetBundle>& bundle) {
            const Entry entry = FindEntry(assetBundleName);
            const AssetBundleWrapper::AssetKey key{assetName, &reflect::type_of<T>()};
            // Asked before the pending promise is added, since adding it makes the key count as
            // loading. Two requests for one key thus queue two promises but start a single load.
            const bool loading = entry->IsAssetLoading(key);
            entry->AddPendingAssetPromise(key, owner, id, AnyAssetPromise::of<T>(promise));
            if (!loading)
              engine::StepRunner::global().start(
                  LoadAssetFromBundle<T>(bundle, entry, assetBundleName, assetName));
          },
          [this, promise, assetBundleName, id](PromiseFailure failure) {
            if (const Entry entry = FindEntry(assetBundleName)) entry->ForgetAssetRequest(id);
            promise->Reject(failure);
          });
  // In flight until its asset arrives: a release of this path cancels this request.
  if (promise->State() == PromiseState::Pending)
    FindEntry(assetBundleName)->_assetRequestIds.emplace_back(id, base::ascii_lower(assetName));
  return promise;
}

// The parameters are taken by value because the coroutine's frame must hold them across the await,
// when the caller's arguments may be gone.
template <class T>
engine::Step ResourceManagerAssetBundle::LoadAssetFromBundle(reflect::Ref<engine::AssetBundle> assetBundle,
                                                             Entry wrapper, std::string assetBundleName,
                                                             std::string assetName) {
  reflect::Ref<reflect::Object> asset;
  if (assetBundle) {
    const auto request = assetBundle->LoadAssetAsync(assetName, reflect::type_of<T>());
    const engine::WaitUntil done = request->wait();
    co_await done;
    asset = request->asset.template as<T>();
  }
  PromiseFailure failure;
  if (!asset)
    failure = Failure(base::compose("Fail to LoadBundleAsset asestBundle: {0}, assetName: {1}",
                                    assetBundle ? assetBundle->text() : std::string("null"), assetName));
  wrapper->ResolvePendingAssetPromise(AssetBundleWrapper::AssetKey{assetName, &reflect::type_of<T>()}, asset,
                                      failure);
  // Pending promises keep an entry from being destroyed, so a release during the load left it
  // standing; it is tried again now that they are settled.
  TryDestroyWrapper(assetBundleName, true);
}

template <class T>
reflect::Ref<T> ResourceManagerAssetBundle::GetAssetBundleAssetSync(const std::string& assetPath,
                                                                    const std::string& assetName,
                                                                    const Owner& owner) {
  const std::string name = _route->LookupAssetBundleName(assetPath);
  const AssetBundleWrapper::AssetKey key{assetName, &reflect::type_of<T>()};
  if (const Entry entry = FindEntry(name)) {
    // Either case means an asynchronous load still owes the result, and this call cannot wait for
    // it. It throws before any reference is taken.
    if (!entry->loadDone || entry->IsAssetLoading(key))
      throw base::Failure(base::FailureKind::InvalidOperation, "Try Sync load AssetBundle assetBundleName: " +
                                                                   name + " but got async loading pending");
    entry->AddReference(owner, GetNextId());
    AddDependencyOwner(name, owner, "GetAssetBundleAssetSync");
    // An asset of a loaded bundle that nothing loaded yet is loaded now, as for a bundle loaded here.
    if (!entry->_assetDict.contains(key) && entry->assetBundle) {
      reflect::Ref<reflect::Object> asset = entry->assetBundle->template LoadAsset<T>(assetName);
      // No promise waits on this key, as IsAssetLoading was false above, so the call only records
      // the result and the null failure is never used.
      entry->ResolvePendingAssetPromise(key, asset, nullptr);
    }
    return entry->GetAsset<T>(assetName);
  }
  const reflect::Ref<engine::AssetBundle> bundle = GetAssetBundleSync(name, owner);
  reflect::Ref<reflect::Object> asset;
  if (bundle) asset = bundle->template LoadAsset<T>(assetName);
  PromiseFailure failure;
  if (!asset)
    failure = Failure(base::compose("Fail to LoadBundleAsset asestBundle: {0}, assetName: {1}",
                                    bundle ? bundle->text() : std::string("null"), assetName));
  FindEntry(name)->ResolvePendingAssetPromise(key, asset, failure);
  return asset.template as<T>();
}
