// The bundle cache's start on the package, its re-pointing at the patch folder, and the game cache.
#include <optional>
#include <unordered_map>

#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/storage/folders.h"
#include "host/helpers/asset_records.h"
#include "host/logging/d.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/utilities.h"
#include "launch/patch_mgr.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"

namespace VUSK::Engine {

namespace {

// Opens the bundles that hold the asset manifest and the route data and starts the shared bundle
// cache from them, first on the packaged copies and later on those in the patch folder. Both
// starts use one opening routine and keep the bundles in the same two members, so a later start
// releases what an earlier one held. Re-pointing relies on the patched-file map, so GenPatchedDict
// has to fill it before GenerateNewRouteMap runs. The game cache is handled apart, by comparing a
// marker file with the current version text.
constexpr const char* kManifestAsset = "assetbundlemanifest";
// Serves both as the asset's name inside its bundle and, with ".assetbundle" added, as the
// bundle's path under the package or patch folder.
constexpr const char* kRouteAsset = "assets/res/core/assetbundleroutedata.asset";

reflect::Ref<::engine::AssetBundle> open_bundle(const std::string& path) {
  auto bundle = ::engine::AssetBundle::LoadFromFile(path);
  if (!bundle) D::LogError("Bootstrap Fatal Error not found assetBundle: " + path);
  return bundle;
}

}  // namespace

void PatchMgr::InitializeResourceManager() {
  RoviraDezeri::Engine::ResourceManager::Instance().Initialize(true);
  InitializeAssetBundleManager();
}

namespace {

// Handed out only with both references set, so callers test the optional and not the members.
struct OpenedBundles {
  reflect::Ref<::engine::AssetBundleManifest> manifest;
  reflect::Ref<AssetBundleRouteData> routeData;
};

// The manifest and route data from their bundles, held in `manifestBundle` and `routeBundle`; none
// (logged) when a bundle or asset is missing.
std::optional<OpenedBundles> open_manifest_and_route(const std::string& manifestPath,
                                                     const std::string& routePath,
                                                     reflect::Ref<::engine::AssetBundle>& manifestBundle,
                                                     reflect::Ref<::engine::AssetBundle>& routeBundle) {
  OpenedBundles opened;
  // The result goes straight into the caller's reference, so a failure further down still leaves
  // this bundle held there, and the next start unloads it.
  manifestBundle = open_bundle(manifestPath);
  if (!manifestBundle) return std::nullopt;
  opened.manifest = manifestBundle->LoadAsset<::engine::AssetBundleManifest>(kManifestAsset);
  if (!opened.manifest) {
    D::LogError(std::string("Bootstrap Fatal Error not Load manifest: ") + kManifestAsset);
    return std::nullopt;
  }
  routeBundle = open_bundle(routePath);
  if (!routeBundle) return std::nullopt;
  opened.routeData = routeBundle->LoadAsset<AssetBundleRouteData>(kRouteAsset);
  if (!opened.routeData) {
    D::LogError(std::string("Bootstrap Fatal Error not Load routeData: ") + kRouteAsset);
    return std::nullopt;
  }
  return opened;
}

}  // namespace

void PatchMgr::InitializeAssetBundleManager() {
  // Started again on another package: the names are opened anew.
  for (auto* held : {&manifestBundle, &routeAssetBundle}) {
    // Either reference can be null here, on the first start or after one that failed.
    if (*held) (*held)->Unload(true);
    *held = {};
  }
  const std::string packaged = ::engine::Folders::current().packaged();
  const auto opened = open_manifest_and_route(packaged + "/assetbundles/assetbundles",
                                              packaged + "/assetbundles/" + kRouteAsset + ".assetbundle",
                                              manifestBundle, routeAssetBundle);
  if (!opened) return;
  ResourceManagerAssetBundle::Instance().Initialize(
      opened->manifest, reflect::make<RoviraDezeri::Engine::AssetBundleRoute>(opened->routeData));
}

void PatchMgr::ReInitializeAssetBundleManager(const std::string& manifestPath, const std::string& routePath) {
  for (auto* held : {&manifestBundle, &routeAssetBundle}) {
    if (*held) (*held)->Unload(true);
    *held = {};
  }
  const auto opened = open_manifest_and_route(manifestPath, routePath, manifestBundle, routeAssetBundle);
  if (!opened) return;
  std::unordered_map<std::string, std::string> patchRoute;
  patchRoute.reserve(m_PatchedDict.size());
  const std::string folder = get_PatchPath();
  for (const auto& [name, status] : m_PatchedDict) {
    // Keys and paths both use the lowered name: "UI/Icon.ab" becomes the key "ui/icon.ab" with the
    // path get_PatchPath() + "ui/icon.ab".
    const std::string lower = base::ascii_lower(name);
    if (status == EnumFilePatchStatus::Deleted) {
      D::Log(reflect::Value("skip delete file: " + lower));
      continue;
    }
    patchRoute.emplace(lower, folder + lower);
  }
  auto route = reflect::make<RoviraDezeri::Engine::AssetBundleRoute>(opened->routeData);
  // The map is set before the cache receives the route, so the cache starts with the patched paths
  // already in it.
  route->SetPatchRouteMap(std::move(patchRoute));
  ResourceManagerAssetBundle::Instance().Initialize(opened->manifest, route);
}

void PatchMgr::GenPatchedDict() {
  TimeTracker::Instance()->TraceEvent("GenPatchedDict begin");
  // Cleared before the file checks, so a missing or unreadable list leaves an empty map, which
  // GenerateNewRouteMap takes as nothing to do.
  m_PatchedDict.clear();
  if (base::file_exists(get_PatchPath() + CHECKSUM_FILENAME)) {
    if (const auto list = read_local_patched_list()) {
      for (const auto& [name, record] : *list)
        m_PatchedDict[name] =
            record.IsDeleted() ? EnumFilePatchStatus::Deleted : EnumFilePatchStatus::Patched;
    }
  }
  TimeTracker::Instance()->TraceEvent("GenPatchedDict end");
}

void PatchMgr::GenerateNewRouteMap() {
  TimeTracker::Instance()->TraceEvent("GenerateNewRouteMap begin");
  if (m_PatchedDict.empty()) {
    D::Log(reflect::Value("!!! Skip GenerateNewRouteMap with no patch file"));
  } else {
    const std::string manifest = get_PatchPath() + "assetbundles";
    const std::string route = get_PatchPath() + kRouteAsset + ".assetbundle";
    // Both files are checked beforehand because ReInitializeAssetBundleManager unloads the current
    // bundles before it opens the new ones. With either file missing, the cache keeps its present
    // manifest and route.
    const bool hasManifest = base::file_exists(manifest), hasRoute = base::file_exists(route);
    if (hasManifest && hasRoute) {
      ReInitializeAssetBundleManager(manifest, route);
      D::Log(reflect::Value("!!! GenerateNewRouteMap success"));
    } else {
      D::LogErrorFormat("GenerateNewRouteMap Fail: {0}:{1}, {2}:{3}",
                        {reflect::Value(manifest), reflect::Value(hasManifest ? "True" : "False"),
                         reflect::Value(route), reflect::Value(hasRoute ? "True" : "False")});
    }
  }
  TimeTracker::Instance()->TraceEvent("GenerateNewRouteMap end");
}

std::string PatchMgr::get_GameCachePath() const {
  return ::engine::Folders::current().persistent() + "/GameCache/";
}

void PatchMgr::RemoveGameCacheIfNeeded() {
  const std::string folder = get_GameCachePath(), marker = folder + VERSION_FILENAME;
  const std::string version = get_GameVersion();
  try {
    // With version "12p3", a marker reading "12p3" keeps the cache, while "12p2" or no marker
    // empties it. A development build has no distinguishing version, so it empties the folder on
    // every call.
    if (version != "Development Build" && base::file_exists(marker) &&
        base::read_file_text(marker) == version)
      return;
  } catch (const base::Failure&) {
    // An unreadable marker counts as another version.
  }
  try {
    // The marker lies inside this folder and goes with it, and it is written again last. A run
    // stopped in between leaves no matching marker, so the next call empties the folder again.
    base::remove_tree(folder);
    Utilities::SafeCreateDirectory(marker);
    base::write_file_atomic(marker, std::string_view(version));
    SetFileNoBackup(marker);
  } catch (const std::exception& failure) {
    // A failure ends here in the log, so the caller carries on without learning of it.
    D::LogException(failure);
  }
}

}  // namespace VUSK::Engine
