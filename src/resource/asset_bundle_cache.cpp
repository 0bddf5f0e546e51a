/*
 * Keeps one entry per bundle name in a map and decides from its state whether a get starts a load,
 * joins one or answers at once. An asynchronous load runs as a step that reads the file, waits for
 * the dependencies if asked to, marks the entry done, settles the waiting promises and then tests
 * whether the entry can go. The synchronous path fills the same map but refuses to mix with a load
 * in progress. Releases remove references first and test for destruction afterwards, and
 * destroying one entry makes its parents be tested again.
 */
#include "resource/asset_bundle_cache.h"

#include "reflect/builder.h"

using RoviraDezeri::Engine::AssetBundleManifestCache;
using RoviraDezeri::Engine::IAssetBundleRoute;
using RoviraDezeri::Engine::ResourceReference;

namespace {

// ignoreError only lowers the level to a warning; the message is logged either way.
void complain(bool ignoreError, const std::string& text) {
  if (ignoreError) {
    D::LogWarning(text);
  } else {
    D::LogError(text);
  }
}

}  // namespace

ResourceManagerAssetBundle& ResourceManagerAssetBundle::Instance() {
  static ResourceManagerAssetBundle* instance = new ResourceManagerAssetBundle();  // lives for the process
  return *instance;
}

void ResourceManagerAssetBundle::Initialize(reflect::Ref<engine::AssetBundleManifest> manifest,
                                            reflect::Ref<IAssetBundleRoute> route) {
  // A new cache drops the lists memoised from the old manifest. A DependencyList already being
  // walked keeps the old cache alive through its own reference.
  _manifest = reflect::make<AssetBundleManifestCache>(std::move(manifest));
  _route = std::move(route);
}

// Builds the exception without throwing it, so a step can carry it to the promises. A
// PromiseFailure left default-constructed means the load succeeded.
PromiseFailure ResourceManagerAssetBundle::Failure(const std::string& message) {
  return std::make_exception_ptr(base::Failure(message));
}

ResourceManagerAssetBundle::DependencyList ResourceManagerAssetBundle::Dependencies(const std::string& name) {
  // Gives callers a valid empty range to walk before a manifest is set.
  static const std::vector<std::string> none;
  if (!_manifest) return {{}, &none};
  return {_manifest, &_manifest->GetAllDependencies(name)};
}

ResourceManagerAssetBundle::Entry ResourceManagerAssetBundle::FindEntry(const std::string& name) const {
  // The result shares ownership, so the entry object outlives its removal from the map. It may
  // still have been reset and reused by the pool by then.
  const auto found = _assetBundleWrappers.find(name);
  return found == _assetBundleWrappers.end() ? nullptr : found->second;
}

AssetBundleWrapper* ResourceManagerAssetBundle::Find(const std::string& assetBundleName) const {
  // A bare pointer that holds nothing: it takes no reference and does not keep the entry in the
  // map.
  return FindEntry(assetBundleName).get();
}

AssetPromise<engine::AssetBundle> ResourceManagerAssetBundle::GetAssetBundle(
    const std::string& assetBundleName, const Owner& owner) {
  // Only the requested bundle passes includeDep as true. Its dependencies are got with false, so
  // their own lists are not walked in turn.
  return GetAssetBundleInternal(assetBundleName, owner, GetNextId(), true);
}

AssetPromise<engine::AssetBundle> ResourceManagerAssetBundle::GetAssetBundleInternal(const std::string& name,
                                                                                     const Owner& owner,
                                                                                     int32_t ownerId,
                                                                                     bool includeDep) {
  const Entry entry = FindEntry(name);
  if (!entry) return BrandNewLoadAssetBundle(name, owner, ownerId, includeDep);
  // loadDone is also set after a failed load, so a failed entry still in the map is answered here
  // and not loaded again.
  if (entry->loadDone) return RetrieveAssetBundle(entry, owner, ownerId, includeDep);
  return DelayRetrieveAssetBundle(entry, owner, ownerId, includeDep);
}

AssetPromise<engine::AssetBundle> ResourceManagerAssetBundle::BrandNewLoadAssetBundle(const std::string& name,
                                                                                      const Owner& owner,
                                                                                      int32_t ownerId,
                                                                                      bool includeDep) {
  auto promise = PromiseCacheManager::Instance().Get<engine::AssetBundle>();
  Entry entry = _assetBundleWrapperPool.Get();
  entry->assetBundleName = name;
  entry->loadDone = false;
  entry->AddReference(owner, ownerId);
  entry->AddPendingAssetBundlePromise(owner, ownerId, promise);
  // Must come before the load starts, because LoadAssetBundleSolo looks its entry up by name. The
  // reference and the pending promise are in place by then too, for the load to settle and test.
  _assetBundleWrappers.emplace(name, entry);
  if (includeDep) {
    auto list = _assetBundleWrapperListPool.Get();
    const DependencyList dependencies = Dependencies(name);
    // Each dependency gets its own id for the same owner. If the first get of the process asks for
    // A, which depends on B and C, A holds id 1, B id 2 and C id 3.
    for (const std::string& dependency : dependencies) {
      GetAssetBundleInternal(dependency, owner, GetNextId(), false);
      const Entry dep = FindEntry(dependency);
      // The dependent bundle is the child here: B's child set holds A, and B cannot be destroyed
      // while A cannot.
      dep->LinkChildAssetBundleWrapper(entry.get());
      // The generation pins this use of the entry, so the wait can tell a recycled entry from the
      // listed one.
      list->list.push_back({dep, dep->generation});
    }
    engine::StepRunner::global().start(LoadAssetBundleWithDependency(entry, name, std::move(list)));
  } else {
    engine::StepRunner::global().start(LoadAssetBundleSolo(name));
  }
  return promise;
}

void ResourceManagerAssetBundle::ReferenceDependencies(const Entry& entry, const Owner& owner) {
  const DependencyList dependencies = Dependencies(entry->assetBundleName);
  for (const std::string& dependency : dependencies) {
    // Drawn before the branch, so a dependency costs one id whether it is present or has to be
    // loaded.
    const int32_t id = GetNextId();
    if (const Entry dep = FindEntry(dependency)) {
      dep->LinkChildAssetBundleWrapper(entry.get());
      dep->AddReference(owner, id);
    } else {
      // Listed by a newer manifest than the entry's load: load it rather than skip it.
      GetAssetBundleInternal(dependency, owner, id, false);
      FindEntry(dependency)->LinkChildAssetBundleWrapper(entry.get());
    }
  }
}

AssetPromise<engine::AssetBundle> ResourceManagerAssetBundle::DelayRetrieveAssetBundle(const Entry& entry,
                                                                                       const Owner& owner,
                                                                                       int32_t ownerId,
                                                                                       bool includeDep) {
  auto promise = PromiseCacheManager::Instance().Get<engine::AssetBundle>();
  entry->AddReference(owner, ownerId);
  // Joins the load already running: the promise settles with the others when that load ends, and
  // no second file request is made.
  entry->AddPendingAssetBundlePromise(owner, ownerId, promise);
  if (includeDep) ReferenceDependencies(entry, owner);
  return promise;
}

AssetPromise<engine::AssetBundle> ResourceManagerAssetBundle::RetrieveAssetBundle(const Entry& entry,
                                                                                  const Owner& owner,
                                                                                  int32_t ownerId,
                                                                                  bool includeDep) {
  entry->AddReference(owner, ownerId);
  if (includeDep) ReferenceDependencies(entry, owner);
  return entry->GetAssetBundlePromise();
}

// The entry and name are taken by value because they must survive suspension. The failure is a
// reference into the calling step's frame, which stays valid because that step awaits this one.
engine::Step ResourceManagerAssetBundle::LoadBundleFile(Entry entry, std::string name,
                                                        PromiseFailure& failure) {
  uint64_t offset = 0;
  const std::string path = _route ? _route->LookupAssetBundlePath(name, offset) : std::string();
  const auto request = engine::AssetBundle::LoadFromFileAsync(path);
  const engine::WaitUntil done = request->wait();
  co_await done;
  entry->assetBundle = request->assetBundle;
  // Reported through the reference and not thrown, so the calling step still marks the entry done
  // and settles its promises.
  if (!entry->assetBundle)
    failure = Failure("Failed to load AssetBundle, assetBundleName: " + name + ", path: " + path);
}

engine::Step ResourceManagerAssetBundle::LoadAssetBundleSolo(std::string name) {
  const Entry entry = FindEntry(name);
  PromiseFailure failure;
  engine::Step load = LoadBundleFile(entry, name, failure);
  co_await std::move(load);
  // Set before settling, because promise handlers run inside it: a handler that gets this bundle
  // again must find it loaded and not join the pending list.
  entry->loadDone = true;
  entry->ResolvePendingAssetBundlePromise(failure);
  // The last reference may have been released during the load. The test comes after settling
  // because an entry is not destroyed while it settles.
  TryDestroyWrapper(name, false);
}

bool ResourceManagerAssetBundle::IsAllPromisesFinish(const AssetBundleWrapperList& list) {
  return std::all_of(list.list.begin(), list.list.end(), [](const AssetBundleWrapperList::Item& item) {
    // An item listed at generation 4 whose entry is now at 5 counts as done, even if the new use
    // is still loading. An empty list is finished at once, so a bundle without dependencies waits
    // no extra frame.
    return item.entry->generation != item.generation || item.entry->loadDone;
  });
}

engine::Step ResourceManagerAssetBundle::LoadAssetBundleWithDependency(
    Entry entry, std::string name, std::shared_ptr<AssetBundleWrapperList> list) {
  PromiseFailure failure;
  engine::Step load = LoadBundleFile(entry, name, failure);
  co_await std::move(load);
  // The dependency loads were started before this step, so they run alongside the bundle's own
  // file. This polls once a frame, and a dependency whose load failed also ends the wait, since it
  // sets loadDone too.
  while (!IsAllPromisesFinish(*list)) {
    const engine::NextFrame next;
    co_await next;
  }
  entry->loadDone = true;
  entry->ResolvePendingAssetBundlePromise(failure);
  _assetBundleWrapperListPool.Return(std::move(list));
  // Includes the dependencies, since one released during the load may have been held back only by
  // this entry as its child.
  TryDestroyWrapper(name, true);
}

void ResourceManagerAssetBundle::DestroyAssetBundle(const std::string& assetPath, const Owner& owner,
                                                    bool ignoreError) {
  // Without a route the asset path itself is used as the bundle name.
  DestroyAssetBundleInternal(_route ? _route->LookupAssetBundleName(assetPath) : assetPath, owner,
                             ignoreError, &assetPath);
}

void ResourceManagerAssetBundle::DestroyAssetBundleInternal(const std::string& name, const Owner& owner,
                                                            bool ignoreError, const std::string* assetPath) {
  const Entry entry = FindEntry(name);
  if (!entry) {
    complain(ignoreError, base::compose("Destroy Not Loaded AssetBundle assetBundleName: {0} owner: {1}",
                                        name, owner.text()));
    return;
  }
  const bool removed = entry->DestroyReference(owner, ignoreError, assetPath);
  // The entry may be back in the pool after this call, so the code below works with name and not
  // with the entry's fields.
  TryDestroyWrapperInternal(entry);
  if (!removed) {
    complain(ignoreError, base::compose("Destroy self AssetBundle Failed, assetBundleName: {0} owner: {1}",
                                        name, owner.text()));
    // Stops before the dependencies: an owner without a hold on this bundle must not use up
    // dependency references that belong to its other holds.
    return;
  }
  const DependencyList dependencies = Dependencies(name);
  for (const std::string& dependency : dependencies) {
    const Entry dep = FindEntry(dependency);
    if (!dep) {
      complain(ignoreError,
               base::compose("Destroy Not Loaded Dependencies AssetBundle assetBundleName: {0} depName: "
                             "{1} owner: {2}",
                             name, dependency, owner.text()));
      continue;
    }
    // Mirrors the get, one reference per dependency. If an owner gets A twice with dependency B, A
    // holds ids 1 and 3 and B holds 2 and 4; the first release, with no asset request in flight,
    // removes 1 and 2, and both bundles stay until the second.
    const bool depRemoved = dep->DestroyReference(owner, ignoreError);
    TryDestroyWrapperInternal(dep);
    if (!depRemoved)
      complain(ignoreError,
               base::compose("Destroy dep AssetBundle Failed, assetBundleName: {0} depName: {1} owner: {2}",
                             name, dependency, owner.text()));
  }
}

void ResourceManagerAssetBundle::TryDestroyWrapper(const std::string& name, bool includeDep) {
  // The entry may already be gone; the dependencies are tested regardless.
  if (const Entry entry = FindEntry(name)) TryDestroyWrapperInternal(entry);
  if (!includeDep) return;
  const DependencyList dependencies = Dependencies(name);
  for (const std::string& dependency : dependencies)
    if (const Entry dep = FindEntry(dependency)) TryDestroyWrapperInternal(dep);
}

void ResourceManagerAssetBundle::TryDestroyWrapperInternal(const Entry& entry) {
  if (entry->CanDestroy()) DestroyWrapper(entry);
}

// Pass a pointer of your own, as the callers here do. A reference to the map's slot would dangle
// after the erase, while the pool still needs the entry.
void ResourceManagerAssetBundle::DestroyWrapper(const Entry& entry) {
  // The entries that held this one as a child may be free now: with cyclic dependencies nothing
  // else would test them again.
  std::vector<std::string> parents;
  // Names are copied because the reset clears the parent set, and because destroying one parent
  // may destroy another. Looking each up again by name skips those already gone.
  for (const AssetBundleWrapper* parent : entry->_parentSet) parents.push_back(parent->assetBundleName);
  // Null when the load failed.
  if (entry->assetBundle) entry->assetBundle->Unload(true);
  // Erased before the parents are tested, so the recursion ends even in a cycle: each level
  // removes one entry from the map.
  _assetBundleWrappers.erase(entry->assetBundleName);
  // The reset takes the entry out of every child set that still holds it.
  _assetBundleWrapperPool.Return(entry);
  for (const std::string& parent : parents)
    if (const Entry free = FindEntry(parent)) TryDestroyWrapperInternal(free);
}

// ---- synchronous loading ----

reflect::Ref<engine::AssetBundle> ResourceManagerAssetBundle::GetAssetBundleSync(
    const std::string& assetBundleName, const Owner& owner) {
  const std::string& name = assetBundleName;
  if (const Entry entry = FindEntry(name)) {
    // Refused before a reference is taken, so a failed call leaves the counts as they were.
    if (!entry->loadDone) RefuseSync(name, owner);
    entry->AddReference(owner, GetNextId());
    AddDependencyOwner(name, owner, "GetAssetBundleSync");
    return entry->assetBundle;
  }
  return BrandNewLoadAssetBundleSync(name, owner);
}

reflect::Ref<engine::AssetBundle> ResourceManagerAssetBundle::BrandNewLoadAssetBundleSync(
    const std::string& name, const Owner& owner) {
  // Checked before anything is created, so a refusal leaves no entry or reference behind. Past
  // this point, a dependency found in the map has finished loading.
  if (IsDependenciesStillLoading(name)) RefuseSync(name, owner);
  const Entry entry = BrandNewLoadAssetBundleSyncInternal(name, owner);
  const DependencyList dependencies = Dependencies(name);
  for (const std::string& dependency : dependencies) {
    Entry dep = FindEntry(dependency);
    if (dep) {
      dep->AddReference(owner, GetNextId());
    } else {
      // Takes the owner's reference itself, so only an entry found in the map needs one added
      // here.
      dep = BrandNewLoadAssetBundleSyncInternal(dependency, owner);
    }
    dep->LinkChildAssetBundleWrapper(entry.get());
  }
  return entry->assetBundle;
}

void ResourceManagerAssetBundle::RefuseSync(const std::string& name, const Owner& owner) {
  // Does not return, so callers go straight on to the case where nothing is loading.
  throw base::Failure(base::FailureKind::InvalidOperation,
                      base::compose("Fail to LoaAssetSync assetBundle: {0}, owner: {1}", name, owner.text()));
}

bool ResourceManagerAssetBundle::IsDependenciesStillLoading(const std::string& name) {
  const DependencyList dependencies = Dependencies(name);
  return std::any_of(dependencies.begin(), dependencies.end(), [this](const std::string& dependency) {
    const Entry dep = FindEntry(dependency);
    // An absent dependency does not count as loading; the synchronous path loads it itself.
    return dep && !dep->loadDone;
  });
}

ResourceManagerAssetBundle::Entry ResourceManagerAssetBundle::BrandNewLoadAssetBundleSyncInternal(
    const std::string& name, const Owner& owner) {
  Entry entry = _assetBundleWrapperPool.Get();
  entry->assetBundleName = name;
  entry->AddReference(owner, GetNextId());
  _assetBundleWrappers.emplace(name, entry);
  uint64_t offset = 0;
  const std::string path = _route ? _route->LookupAssetBundlePath(name, offset) : std::string();
  // An empty path, as when there is no route, skips the file call and leaves the bundle null. The
  // entry is still marked done, and the caller receives null and no exception.
  entry->assetBundle =
      path.empty() ? reflect::Ref<engine::AssetBundle>() : engine::AssetBundle::LoadFromFile(path);
  entry->loadDone = true;
  return entry;
}

void ResourceManagerAssetBundle::AddDependencyOwner(const std::string& name, const Owner& owner,
                                                    const std::string& errorIdentify) {
  const DependencyList dependencies = Dependencies(name);
  for (const std::string& dependency : dependencies) {
    // Loads nothing: a missing dependency is logged and skipped, and the rest still get their
    // references.
    if (const Entry dep = FindEntry(dependency)) {
      dep->AddReference(owner, GetNextId());
    } else {
      D::LogError("!!! " + errorIdentify + " fail to locate: " + dependency);
    }
  }
}

std::map<std::string, std::vector<ResourceReference>> ResourceManagerAssetBundle::GetReferenceDict() const {
  std::map<std::string, std::vector<ResourceReference>> dict;
  for (const auto& [name, entry] : _assetBundleWrappers) {
    // Creates the row even when the entry has no references, so such a bundle shows up with an
    // empty list. An owner holding ids 4 and 9 yields two records.
    auto& references = dict[name];
    for (const auto& data : entry->GetReferenceList())
      for (const int32_t id : data->internalRefList) references.push_back({data->owner, id});
  }
  return dict;
}

VUSK_CLASS(ResourceReference, void) {
  type.field("owner", &Self::owner);
  type.field("id", &Self::id);
}
