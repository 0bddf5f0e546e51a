// The checksum lists of the patch run: read from the device and the site, and compared into the
// packages to fetch.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>

#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/assets/bundle_format.h"
#include "engine/scene/component.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "launch/download/range_download_handler.h"
#include "launch/launch_events.h"
#include "launch/patch/patch_run.h"
#include "launch/patch_mgr.h"
#include "net/http_helper.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

using namespace patch_run;

reflect::Ref<::engine::StepHandle> PatchMgr::LoadChecksumAssetFromPath(std::string path,
                                                                       ChecksumLoaded success,
                                                                       ChecksumFailed failure) {
  return load_checksum_from_path(std::move(path), std::move(success), std::move(failure)).unstarted();
}

::engine::Step PatchMgr::load_checksum_from_path(std::string path, ChecksumLoaded success,
                                                 ChecksumFailed failure) {
  auto request = ::engine::AssetBundle::LoadFromFileAsync(path);
  const ::engine::WaitUntil done([request] { return request->isDone(); });
  co_await done;
  const reflect::Ref<::engine::AssetBundle> bundle = request->assetBundle;
  if (!bundle) {
    if (failure) failure("bundle == null");
    D::Log(reflect::Value("LoadChecksumAssetFromPath:" + path + " failed, bundle is empty!"));
    co_return;
  }
  const auto list = bundle->LoadAsset<CResourceCheckSumData>(CHECKSUM_ASSET_PATH);
  bundle->Unload(false);
  if (!list) {
    if (failure) failure("asset == null");
    D::Log(reflect::Value("LoadChecksumAssetFromPath:" + path + " failed, asset is empty!"));
    co_return;
  }
  if (const auto fault = patch_format::list_fault(*list)) {
    if (failure) failure(*fault);
    D::LogError(reflect::Value("LoadChecksumAssetFromPath:" + path + " refused: " + *fault));
    co_return;
  }
  const ChecksumMap map = ParseChecksumAsset(list.get());
  D::LogFormat("LoadChecksumAssetFromPath:{0} successfully, check sum count:{1}!",
               {reflect::Value(path), reflect::Value(static_cast<int64_t>(map.size()))});
  if (success) success(map, list->packageMetaInfo);
}

::engine::Step PatchMgr::LoadLocalChecksumFile(::engine::Component*) {
  trace("LoadLocalChecksumFile begin");
  co_await load_checksum_from_path(
      Utilities::GetStreamingAssetsPath() + "/" + CHECKSUM_BUNDLE_NAME,
      [this](const ChecksumMap& map, const PackageMetaInfo&) { m_LocalChecksumInfo = map; },
      [this](const std::string&) { m_LocalChecksumInfo.clear(); });
  if (m_Error) co_return;
  const bool holdsPatch = m_LocalEngineVersion < m_LocalGameVersion ||
                          (m_LocalEngineVersion == m_LocalGameVersion && m_LocalPatchVersion > 0);
  m_LocalPatchedChecksumInfo.clear();
  if (holdsPatch) {
    if (auto list = read_local_patched_list()) {
      m_LocalPatchedChecksumInfo = std::move(*list);
    } else {
      m_Error = true;
    }
  }
  trace("LoadLocalChecksumFile end");
}

reflect::Ref<CResourceCheckSumData> PatchMgr::AssetBundleFromWWW(
    const reflect::Ref<::engine::WebRequest>& request) {
  // The list's bundle is decoded straight from the answer's bytes: it is never opened by name.
  const base::Bytes bytes = request->data();
  try {
    return patch_format::read_checksum_bundle(base::ByteView(bytes));
  } catch (const base::Failure& failure) {
    D::LogException(failure);
    return {};
  }
}

::engine::Step PatchMgr::LoadChecksumAssetFromURL(std::string url, ChecksumLoaded success,
                                                  ChecksumFailed failure) {
  if (!IsContentAddressAllowed(url)) {
    D::LogError(reflect::Value("LoadChecksumAssetFromURL:" + url + " " + kRefused));
    if (failure) failure(kRefused);
    co_return;
  }
  m_WWW = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(url).value_or(std::string()));
  m_WWW->SendWebRequest();
  {
    auto request = m_WWW;
    const ::engine::WaitUntil done([request] { return request->isDone(); });
    co_await done;
  }
  co_await ::engine::NextFrame{};
  auto request = m_WWW;
  if (request->error || request->responseCode() != 200) {
    const std::string error = request->error.value_or("HTTP " + std::to_string(request->responseCode()));
    request->Dispose();
    m_WWW = {};
    if (failure) failure(error);
    co_return;
  }
  const reflect::Ref<CResourceCheckSumData> list = AssetBundleFromWWW(request);
  request->Dispose();
  m_WWW = {};
  if (!list) {
    if (failure) failure("bundle == null");
    D::Log(reflect::Value("LoadChecksumAssetFromURL:" + url + " failed, bundle is empty!"));
    co_return;
  }
  if (const auto fault = patch_format::list_fault(*list)) {
    D::LogError(reflect::Value("LoadChecksumAssetFromURL:" + url + " refused: " + *fault));
    if (failure) failure(*fault);
    co_return;
  }
  const ChecksumMap map = ParseChecksumAsset(list.get());
  D::LogFormat("LoadChecksumAssetFromURL:{0} successfully, check sum count:{1}!",
               {reflect::Value(url), reflect::Value(static_cast<int64_t>(map.size()))});
  if (success) success(map, list->packageMetaInfo);
}

::engine::Step PatchMgr::DownloadRemoteChecksumFileCoroutine() {
  trace("DownloadRemoteChecksumFileCoroutine begin");
  std::string failed;
  const auto loaded = [](ChecksumMap& list, PackageMetaInfo& limits) {
    return [&list, &limits](const ChecksumMap& map, const PackageMetaInfo& meta) {
      list = map;
      limits = meta;
    };
  };
  const auto failure = [this, &failed](const std::string& error) {
    m_Error = true;
    failed = error;
  };
  for (const bool patched : {false, true}) {
    if (patched && m_RemotePatchVersion <= 0) {
      m_RemotePatchedChecksumInfo.clear();
      break;
    }
    const std::string event = patched ? "client_app_checkpatch_load_remotechecksum_patch"
                                      : "client_app_checkpatch_load_remotechecksum_base";
    const std::string url =
        (patched ? GetRemotePatchBaseURL() : GetRemoteGameBaseURL()) + CHECKSUM_BUNDLE_NAME;
    const auto body = [&url]() -> Body& {
      Body& fresh = fresh_body();
      fresh["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
      fresh["url"] = reflect::Value(url);
      return fresh;
    };
    post(event, body());
    const bool before = m_Error;
    m_Error = false;
    co_await LoadChecksumAssetFromURL(
        url,
        patched ? loaded(m_RemotePatchedChecksumInfo, m_RemotePatchedPackageMetaInfo)
                : loaded(m_RemoteChecksumInfo, m_RemotePackageMetaInfo),
        failure);
    if (m_Error) {
      Body& failedBody = body();
      failedBody["error"] = reflect::Value(failed);
      post(event + "_error", failedBody);
      break;
    }
    m_Error = before;
    post(event + "_success", body());
  }
  trace("DownloadRemoteChecksumFileCoroutine end");
}

// ---- What to fetch ----

void PatchMgr::GenPatchList() {
  trace("GenPatchList begin");
  sweep_partial_writes();
  const ChecksumMap local = MergeChecksumInfo(m_LocalChecksumInfo, m_LocalPatchedChecksumInfo);
  const ChecksumMap remote = MergeChecksumInfo(m_RemoteChecksumInfo, m_RemotePatchedChecksumInfo);
  PackageSizes sizes;
  FilePlaces places;
  auto fault = patch_format::BuildPackageInfo(m_RemoteChecksumInfo, m_RemotePackageMetaInfo, false,
                                              m_RemoteGameVersion, sizes, places);
  if (!fault)
    fault = patch_format::BuildPackageInfo(m_RemotePatchedChecksumInfo, m_RemotePatchedPackageMetaInfo, true,
                                           m_RemoteGameVersion, sizes, places);
  if (fault) {
    D::LogError(reflect::Value("the published layout cannot be used: " + *fault));
    m_Error = true;
    return;
  }
  const std::string folder = get_PatchPath(), staging = get_PatchStagingPath();
  const auto holds = [](const std::string& path, const CheckSumData& record) {
    try {
      return base::file_exists(path) && base::file_size(path) == static_cast<uint64_t>(record.filesize) &&
             CalculateChecksum(base::ByteView(base::read_file_bytes(path))) ==
                 FileChecksum{record.checksum1, record.checksum2};
    } catch (const base::Failure&) {
      return false;  // unreadable counts as different
    }
  };
  std::vector<std::pair<std::string, int64_t>> packages;
  std::map<std::string, std::vector<DownloadFileInfo>> files;
  std::set<std::string> staged;
  bool code = false;
  int64_t total = 0;
  // In the published list's order, so that packages are fetched in the order their files are met.
  for (const auto& [name, record] : remote) {
    const auto held = local.find(name);
    if (held != local.end() && held->second.checksum1 == record.checksum1 &&
        held->second.checksum2 == record.checksum2)
      continue;
    // Already downloaded: staged by a run that stopped, or in the patch folder itself.
    const std::string relative = base::ascii_lower(name);
    if (holds(staging + relative, record)) {
      staged.insert(relative);
      continue;
    }
    if (holds(folder + relative, record)) continue;
    if (name == CODE_BUNDLE_PATH) {
      code = true;
      total += record.filesize;
      continue;
    }
    const auto place = places.find(name);
    const auto size = place == places.end() ? sizes.end() : sizes.find(place->second.package);
    if (size == sizes.end() || place->second.offset < PACKAGE_HEADER_SIZE ||
        int64_t{place->second.offset} + record.filesize > size->second) {
      D::LogError(reflect::Value("no package holds " + name));
      m_Error = true;
      return;
    }
    auto& list = files[place->second.package];
    if (list.empty()) {
      packages.emplace_back(place->second.package, size->second);
      total += size->second;
    }
    list.push_back({record, place->second.offset});
  }
  // Stale patch files stay until the new patch lands without them: the patch in place must still run
  // whole if this one never finishes.
  prune_staging(staged);
  m_RemoteFinalChecksumInfo = remote;
  m_NeedDownloadPackageSize = std::move(packages);
  m_NeedDownloadPackage2FileInfo = std::move(files);
  m_NeedDownloadCode = code;
  m_NeedDownloadTotalSize = saturated(total);  // summed in 64 bits; shown as at most 2^31 - 1
  trace("GenPatchList end");
}

}  // namespace VUSK::Engine
