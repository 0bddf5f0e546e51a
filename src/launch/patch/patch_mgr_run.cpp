// The content patch run: the published version against the device's, the checksum lists, the
// packages to fetch, and the verified files written into the patch folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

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
#include "launch/patch_mgr.h"
#include "net/http_helper.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

namespace {

namespace fs = std::filesystem;
using Body = EventPostManager::Body;

// Every published level sits in the folder of this one platform.
constexpr const char* kPlatform = "android";
constexpr const char* kRefused = "refused: content is fetched over https only";

using launch_events::post;
using launch_events::trace;
Body& fresh_body() { return EventPostManager::Inst().GetCacheDict(); }

std::string setting(const std::string& key) {
  const Settings& settings = Settings::current();
  return settings.has(key) ? settings.get_string(key) : std::string();
}

std::string build_config(const std::string& key) { return PatchMgr::Inst().GetBuildConfig(key); }

int32_t saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

std::string speed_text(uint64_t bytes, float seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f kb/s",
                seconds > 0 ? static_cast<double>(bytes) / 1024.0 / seconds : 0.0);
  return text;
}

// A list handed to the run: unsafe or repeated names are refused with the list.
std::optional<std::string> fault_of(const ChecksumMap& map) {
  CResourceCheckSumData list;
  for (const auto& [name, record] : map) list.GlobalData.push_back(record);
  return patch_format::list_fault(list);
}

}  // namespace

// ---- Addresses ----

std::string PatchMgr::GetRemoteVersionURL(const std::string& urlTemplate) {
  return base::replace_all(urlTemplate, "{0}", kPlatform);
}

std::string PatchMgr::GetRemoteVersionURL(bool backup) const {
  const std::string configured = build_config(backup ? "backup_version_url" : "version_url");
  if (!configured.empty()) return configured;
  return GetRemoteVersionURL(setting(backup ? "patch.backup_version_url" : "patch.version_url"));
}

std::string PatchMgr::GetRemoteGameBaseURL() const {
  std::string root = build_config("game_url");
  if (root.empty()) root = setting("patch.base_url");
  return root + std::to_string(m_RemoteGameVersion) + "/" + kPlatform + "/";
}

std::string PatchMgr::GetBackupRemoteGameBaseURL() const {
  std::string root = build_config("backup_game_url");
  if (root.empty()) root = setting("patch.backup_base_url");
  return root + std::to_string(m_RemoteGameVersion) + "/" + kPlatform + "/";
}

std::string PatchMgr::GetRemotePatchBaseURL() const {
  std::string root = build_config("patch_url");
  if (root.empty()) root = setting("patch.base_url");
  return root + patch_format::local_version_text(m_RemoteGameVersion, m_RemotePatchVersion) + "/" +
         kPlatform + "/";
}

std::string PatchMgr::GetBackupRemotePatchBaseURL() const {
  std::string root = build_config("backup_patch_url");
  if (root.empty()) root = setting("patch.backup_base_url");
  return root + patch_format::local_version_text(m_RemoteGameVersion, m_RemotePatchVersion) + "/" +
         kPlatform + "/";
}

bool PatchMgr::IsContentAddressAllowed(const std::string& url) {
  const std::string lower = base::ascii_lower(url);
  if (lower.starts_with("https://")) return lower.size() > 8;
  if (!lower.starts_with("http://")) return false;
  std::string authority = lower.substr(7, lower.find_first_of("/?#", 7) - 7);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host;
  if (authority.starts_with("[")) {
    host = authority.substr(0, authority.find(']') + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  const bool loopbackV4 =
      host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host == "[::1]" || loopbackV4;
}

// ---- The polled state ----

bool PatchMgr::NeedDownLoadResource() const {
  return m_RemoteGameVersion > m_LocalGameVersion ||
         (m_RemoteGameVersion == m_LocalGameVersion && m_LocalPatchVersion < m_RemotePatchVersion);
}

bool PatchMgr::CheckError(EnumPatchResult result) {
  if (!m_Error) return false;
  m_Result = result;
  m_Status = EnumPatchStatus::Done;
  Reset();
  return true;
}

void PatchMgr::Reset() {
  if (m_WWW) m_WWW->Dispose();
  m_WWW = {};
  m_LocalChecksumInfo.clear();
  m_LocalPatchedChecksumInfo.clear();
  m_RemoteChecksumInfo.clear();
  m_RemotePatchedChecksumInfo.clear();
  m_RemoteFinalChecksumInfo.clear();
  m_NeedDownloadPackageSize.clear();
  m_NeedDownloadPackage2FileInfo.clear();
}

// ---- The run ----

reflect::Ref<::engine::StepHandle> PatchMgr::StartUp(::engine::Component* host) {
  return start_up(host).unstarted();
}

::engine::Step PatchMgr::start_up(::engine::Component* host) {
  trace("StartUp begin");
  try {
    co_await run_content_patch(host);
  } catch (const std::exception& failure) {
    // The launch window waits for Done: an unforeseen failure still ends the run.
    D::LogException(failure);
    m_Error = true;
    CheckError(EnumPatchResult::FailedUnknown);
  }
  trace("StartUp end");
}

::engine::Step PatchMgr::run_content_patch(::engine::Component* host) {
  // Versions come from the version files only, never from a stale build configuration.
  if (m_BuildConfig)
    for (const std::string key : {"IsTesting", "EngineVersion", "GameVersion", "PatchVersion"})
      std::erase_if(*m_BuildConfig, [&](const auto& entry) { return entry.first == key; });
  if (get_EngineVersion() < 0) {
    m_Result = EnumPatchResult::Succeeded;
    m_Status = EnumPatchStatus::Done;
    Reset();
    co_return;
  }
  m_Error = false;
  m_Status = EnumPatchStatus::CheckVersion;
  LoadLocalVersion();
  co_await download_remote_version(EnumDownloadRemoteVersionReason::StartUp);
  {
    Body& body = fresh_body();
    body["LocalEngineVersion"] = reflect::Value(m_LocalEngineVersion);
    body["RemoteMinEngineVersion"] = reflect::Value(m_RemoteMinEngineVersion);
    post("client_app_checkpatch_step_2", body);
  }
  if (CheckError(EnumPatchResult::FailedDownloadRemoteVersion)) {
    Body& body = fresh_body();
    body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
    post("client_app_checkpatch_error_1", body);
    co_return;
  }
  SafePrintAppChanelCN();

  if (m_LocalEngineVersion < m_RemoteMinEngineVersion) {
    Body& body = fresh_body();
    body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
    body["RemoteVersion"] = reflect::Value(m_RemoteMinEngineVersion);
    post("client_app_checkpatch_error_2", body);
    co_await download_jump_to_appstore_info();
    m_Result = EnumPatchResult::FailedNeedReinstall;
    m_Status = EnumPatchStatus::Done;
    Reset();
    D::LogFormat("quit for LocalEngineVersion:{0} < RemoteMinEngineVersion:{1}",
                 {reflect::Value(m_LocalEngineVersion), reflect::Value(m_RemoteMinEngineVersion)});
    co_return;
  }

  if (!NeedDownLoadResource()) {
    // A device that counts as unpatched keeps nothing of an earlier patch.
    if (m_LocalGameVersion < m_LocalEngineVersion ||
        (m_LocalGameVersion == m_LocalEngineVersion && m_LocalPatchVersion == 0))
      RemoveDir("patch");
    m_Result = EnumPatchResult::Succeeded;
    m_Status = EnumPatchStatus::Done;
    GenPatchedDict();
    GenerateNewRouteMap();
    Reset();
    D::LogFormat("quit for LocalGameVersion:{0} > RemoteGameVersion:{1}",
                 {reflect::Value(m_LocalGameVersion), reflect::Value(m_RemoteGameVersion)});
    co_return;
  }

  m_Status = EnumPatchStatus::CheckPatchList;
  co_await LoadLocalChecksumFile(host);
  co_await DownloadRemoteChecksumFileCoroutine();
  post("client_app_checkpatch_step_3");
  if (CheckError(EnumPatchResult::FailedDownloadPatchList)) {
    D::Log(reflect::Value("quit for loading local or remote check sum file!"));
    co_return;
  }
  GenPatchList();
  if (CheckError(EnumPatchResult::FailedDownloadPatchList)) {
    D::Log(reflect::Value("quit for gen patch file list!"));
    co_return;
  }

  if (!m_NeedDownloadPackageSize.empty() || m_NeedDownloadCode) {
    m_DownloadConfirmed = false;
    m_Status = EnumPatchStatus::ConfirmDownloadPatch;
    while (!m_DownloadConfirmed) co_await ::engine::NextFrame{};

    m_Status = EnumPatchStatus::DownloadPatch;
    set_StartUpdateTime(::engine::local_now());
    post_update_report(0, GetStartUpdateTime(), 0);
    co_await DownloadPatchCoroutine();
    if (CheckError(EnumPatchResult::FailedDownloadPatch)) {
      D::Log(reflect::Value("quit for failed download patch files!"));
      const uint32_t failed = GetCurrentTimestamp();
      post_update_report(-1, failed, failed - GetStartUpdateTime());
      post("client_app_downloadpatch_fail", GetEventPostData());
      co_return;
    }
    set_EndUpdateTime(::engine::local_now());
    post_update_report(1, GetEndUpdateTime(), GetUpdateUseTime());
  }

  // A list or version that cannot be recorded is no success: the next run finds the files again.
  if (!UpdateVersion()) {
    m_Error = true;
    CheckError(EnumPatchResult::FailedDownloadPatch);
    D::Log(reflect::Value("quit for failed recording the patch version!"));
    co_return;
  }
  GenPatchedDict();
  GenerateNewRouteMap();
  Reset();
  Body& body = fresh_body();
  body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
  post("client_app_checkpatch_finish", body);
  m_Result = EnumPatchResult::Succeeded;
  m_Status = EnumPatchStatus::Done;
}

void PatchMgr::post_update_report(int32_t status, uint32_t time, uint32_t useTime) {
  CAppClient::ReportBody body;
  body["update_status"] = reflect::Value(status);
  body["update_time"] = reflect::Value(int64_t{time});
  body["use_time"] = reflect::Value(int64_t{useTime});
  CAppClient::PostHubSDKQMTR("Update", &body);
}

// ---- Versions ----

std::optional<ChecksumMap> PatchMgr::read_local_patched_list() const {
  try {
    ChecksumMap list = ParseChecksumFile(get_PatchPath() + CHECKSUM_FILENAME);
    if (const auto fault = fault_of(list)) {
      D::LogError(reflect::Value("the local checksum file is refused: " + *fault));
      return std::nullopt;
    }
    return list;
  } catch (const base::Failure& failure) {
    D::LogException(failure);
    return std::nullopt;
  }
}

void PatchMgr::LoadLocalVersion() {
  trace("LoadLocalVersion begin");
  m_LocalEngineVersion = get_EngineVersion();
  m_LocalGameVersion = m_LocalEngineVersion;
  m_LocalPatchVersion = 0;
  D::LogFormat("Apk Local version:{0}:{1}p{2}",
               {reflect::Value(m_LocalEngineVersion), reflect::Value(m_LocalGameVersion),
                reflect::Value(m_LocalPatchVersion)});
  const std::string path = get_PatchPath() + VERSION_FILENAME;
  if (base::file_exists(path)) {
    const auto lines = ReadFileLines(path);
    if (lines && !lines->empty()) {
      D::LogFormat("{0} content:{1}", {reflect::Value(path), reflect::Value(lines->front())});
      const LocalVersion local = patch_format::parse_local_version(lines->front(), m_LocalEngineVersion);
      const bool holdsPatch = local.patched && (local.game > m_LocalEngineVersion || local.patch > 0);
      // A version without the list of its patch would run shipped content under the patched name.
      if (holdsPatch && !read_local_patched_list()) {
        D::LogError(
            reflect::Value(path + " names a patch whose checksum file is missing or torn: unpatched"));
      } else if (local.patched) {
        m_LocalGameVersion = local.game;
        m_LocalPatchVersion = local.patch;
      }
    }
  }
  D::LogFormat("Patched Local version:{0}:{1}p{2}",
               {reflect::Value(m_LocalEngineVersion), reflect::Value(m_LocalGameVersion),
                reflect::Value(m_LocalPatchVersion)});
  trace("LoadLocalVersion end");
}

reflect::Ref<::engine::StepHandle> PatchMgr::DownloadRemoteVersionCoroutine(
    EnumDownloadRemoteVersionReason reason) {
  return download_remote_version(reason).unstarted();
}

::engine::Step PatchMgr::download_remote_version(EnumDownloadRemoteVersionReason) {
  trace("DownloadRemoteVersionCoroutine begin");
  m_RemoteMinEngineVersion = -1;
  m_RemoteGameVersion = -1;
  const std::string primary = GetRemoteVersionURL(false);
  D::LogFormat("remote version url:{0}", {reflect::Value(primary)});
  {
    Body& body = fresh_body();
    body["url"] = reflect::Value(primary);
    post("client_app_downloadversion_start", body);
  }
  std::string text;
  bool fetched = false;
  for (const bool backup : {false, true}) {
    const std::string url = backup ? GetRemoteVersionURL(true) : primary;
    const std::string stamped = Extensions::MakeTimestampURL(url).value_or(std::string());
    for (int32_t attempt = 0; attempt < 3 && !fetched; ++attempt) {
      std::string error = kRefused;
      int64_t status = 0;
      if (IsContentAddressAllowed(url)) {
        auto request = ::engine::WebRequest::Get(stamped);
        request->timeout = Network::HTTPHelper::DOWNLOAD_FILE_TIMEOUT;
        request->SendWebRequest();
        const ::engine::WaitUntil done([request] { return request->isDone(); });
        co_await done;
        status = request->responseCode();
        fetched = !request->error;
        if (fetched) text = request->text();
        error = request->error.value_or(std::string());
        request->Dispose();
      }
      if (fetched) break;
      Body& body = GetEventPostData();
      body[backup ? "backup_url" : "url"] = reflect::Value(url);
      body["error"] = reflect::Value(error);
      body["responseCode"] = reflect::Value(std::to_string(status));
      post("client_app_downloadversion_fail", body);
    }
    if (fetched) break;
  }
  post(fetched ? "client_app_downloadversion_downloadfinal_ok"
               : "client_app_downloadversion_downloadfinal_fail");
  if (!text.empty()) D::LogFormat("remote version string:{0}", {reflect::Value(text)});
  int32_t engine = 0, game = 0, patch = 0;
  if (ParseVersion(text, engine, game, patch)) {
    m_RemoteMinEngineVersion = engine;
    m_RemoteGameVersion = game;
    m_RemotePatchVersion = patch;
    D::LogFormat("Remote version:{0}:{1}p{2}",
                 {reflect::Value(engine), reflect::Value(game), reflect::Value(patch)});
  } else {
    m_Error = true;
  }
  trace("DownloadRemoteVersionCoroutine end");
}

// ---- Lists ----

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
  const std::string folder = get_PatchPath();
  std::vector<std::pair<std::string, int64_t>> packages;
  std::map<std::string, std::vector<DownloadFileInfo>> files;
  bool code = false;
  int64_t total = 0;
  for (const auto& [name, record] : remote) {
    const auto held = local.find(name);
    if (held != local.end() && held->second.checksum1 == record.checksum1 &&
        held->second.checksum2 == record.checksum2)
      continue;
    const std::string path = folder + base::ascii_lower(name);
    try {
      if (base::file_exists(path) && base::file_size(path) == static_cast<uint64_t>(record.filesize) &&
          CalculateChecksum(base::ByteView(base::read_file_bytes(path))) ==
              FileChecksum{record.checksum1, record.checksum2})
        continue;
    } catch (const base::Failure&) {
      // Unreadable counts as different.
    }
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
  for (const auto& [name, record] : local)
    if (!remote.count(name) && !DeletePatchFile(folder + base::ascii_lower(name)))
      D::LogError(reflect::Value("cannot delete the stale patch file " + name));
  m_RemoteFinalChecksumInfo = remote;
  m_NeedDownloadPackageSize = std::move(packages);
  m_NeedDownloadPackage2FileInfo = std::move(files);
  m_NeedDownloadCode = code;
  m_NeedDownloadTotalSize = saturated(total);  // summed in 64 bits; shown as at most 2^31 - 1
  trace("GenPatchList end");
}

// ---- Fetching and writing ----

::engine::Step PatchMgr::DownloadFile(std::string url, std::string backupUrl, int64_t size) {
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    const bool backup = attempt == 3;
    const std::string& address = backup ? backupUrl : url;
    std::string error = kRefused;
    float seconds = 0;
    bool ok = false;
    if (IsContentAddressAllowed(address)) {
      m_WWW = ::engine::WebRequest::Get(address);
      // What arrives stays in a chunk file, so a stopped run fetches only the rest next time.
      const auto handler = reflect::make<RangeDownloadHandler>(m_WWW, size);
      m_WWW->SendWebRequest();
      auto request = m_WWW;
      float sinceDetail = 0;
      while (!request->isDone()) {
        co_await ::engine::NextFrame{};
        const float delta = ::engine::Time::current().delta_time();
        seconds += delta;
        sinceDetail += delta;
        if (sinceDetail >= 0.5f) {
          sinceDetail -= 0.5f;
          Body& body = fresh_body();
          body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
          body["url"] = reflect::Value(address);
          body["speed"] = reflect::Value(speed_text(request->downloadedBytes(), seconds));
          post("client_app_checkpatch_download_file_detail", body);
        }
      }
      ok = !request->error && (request->responseCode() == 200 || request->responseCode() == 206);
      error = request->error.value_or("HTTP " + std::to_string(request->responseCode()));
    }
    if (ok) {
      D::Log(
          reflect::Value(backup ? "download file url2:" + address : "success download file url:" + address));
      Body& body = fresh_body();
      body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
      body["url"] = reflect::Value(address);
      body["speed"] = reflect::Value(speed_text(m_WWW->downloadedBytes(), seconds));
      post("client_app_checkpatch_download_file_success", body);
      co_return;
    }
    if (backup) D::Log(reflect::Value("failed download file:" + address));
    Body& body = fresh_body();
    body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
    body["url"] = reflect::Value(address);
    body["error"] = reflect::Value(error);
    post("client_app_checkpatch_download_file_failed", body);
    if (!backup) co_await WaitForHalfSeconds;
    if (m_WWW) m_WWW->Dispose();
    m_WWW = {};
  }
  m_Error = true;
}

::engine::Step PatchMgr::write_with_retries(std::string path, base::ByteView bytes,
                                            std::shared_ptr<bool> written) {
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    try {
      if (WriteAllBytes(path, bytes)) {
        *written = true;
        co_return;
      }
    } catch (const std::exception& failure) {
      D::LogException(failure);
    }
    D::LogErrorFormat("write file fail, wait 0.5 second: {0}", {reflect::Value(path)});
    co_await WaitForHalfSeconds;
  }
}

namespace {

// The downloaded bytes, the request let go and its chunk file removed: a bad package is fetched
// afresh next time, a good one is written by then.
base::Bytes take_download(reflect::Ref<::engine::WebRequest>& request) {
  base::Bytes bytes = request->downloadHandler ? request->downloadHandler->GetData() : base::Bytes();
  const std::string url = request->url;
  request->Dispose();
  request = {};
  RangeDownloadHandler::RemoveCacheFile(url);
  return bytes;
}

}  // namespace

::engine::Step PatchMgr::DownloadPatchCoroutine() {
  trace("DownloadPatchCoroutine begin");
  m_DownloadedSize = 0;
  int64_t downloaded = 0;
  const std::string folder = get_PatchPath();
  for (const auto& [package, size] : m_NeedDownloadPackageSize) {
    std::string url, backup;
    if (package.starts_with("release-")) {
      url = GetRemoteGameBaseURL() + package;
      backup = GetBackupRemoteGameBaseURL() + package;
    } else if (package.starts_with("patch-")) {
      url = GetRemotePatchBaseURL() + package;
      backup = GetBackupRemotePatchBaseURL() + package;
    } else {
      D::LogError(reflect::Value("download key illegal:" + package));
      m_Error = true;
      co_return;
    }
    m_CurrentDownloadSize = saturated(size);
    co_await DownloadFile(url, backup, size);
    if (m_Error) co_return;
    const base::Bytes bytes = take_download(m_WWW);
    if (static_cast<int64_t>(bytes.size()) != size) {
      D::LogError(reflect::Value("download resource file size not equal to expect size"));
      m_Error = true;
      co_return;
    }
    for (const DownloadFileInfo& file : m_NeedDownloadPackage2FileInfo.at(package)) {
      const auto content = patch_format::file_in_package(base::ByteView(bytes), file);
      if (!content) {
        D::LogError(reflect::Value("download resource file check sum not equal to expect value"));
        m_Error = true;
        co_return;
      }
      auto written = std::make_shared<bool>(false);
      co_await write_with_retries(folder + base::ascii_lower(file.fileinfo.filename), *content, written);
      if (!*written) {
        D::LogError(reflect::Value("write res patch file failed!"));
        post("client_app_write_patchfile_fail_finally");
        m_Error = true;
        co_return;
      }
    }
    downloaded += size;
    m_DownloadedSize = saturated(downloaded);
  }

  if (m_NeedDownloadCode) {
    D::Log(reflect::Value("need to download code bytes"));
    CheckSumData record;
    std::string url, backup;
    if (const auto found = m_RemotePatchedChecksumInfo.find(CODE_BUNDLE_PATH);
        found != m_RemotePatchedChecksumInfo.end()) {
      record = found->second;
      url = GetRemotePatchBaseURL() + CODE_BUNDLE_NAME;
      backup = GetBackupRemotePatchBaseURL() + CODE_BUNDLE_NAME;
    } else if (const auto base = m_RemoteChecksumInfo.find(CODE_BUNDLE_PATH);
               base != m_RemoteChecksumInfo.end()) {
      record = base->second;
      url = GetRemoteGameBaseURL() + CODE_BUNDLE_NAME;
      backup = GetBackupRemoteGameBaseURL() + CODE_BUNDLE_NAME;
    } else {
      D::LogError(reflect::Value("remote client check sum not contain code bytes"));
      m_Error = true;
      co_return;
    }
    m_CurrentDownloadSize = record.filesize;
    co_await DownloadFile(url, backup, record.filesize);
    if (m_Error) co_return;
    const base::Bytes bytes = take_download(m_WWW);
    if (bytes.size() != static_cast<size_t>(record.filesize)) {
      D::LogError(reflect::Value("download code file size not equal to expect size"));
      m_Error = true;
      co_return;
    }
    if (CalculateChecksum(base::ByteView(bytes)) != FileChecksum{record.checksum1, record.checksum2}) {
      D::LogError(reflect::Value("download code file check sum not equal to expect value"));
      m_Error = true;
      co_return;
    }
    auto written = std::make_shared<bool>(false);
    co_await write_with_retries(folder + CODE_BUNDLE_PATH, base::ByteView(bytes), written);
    if (!*written) {
      D::LogError(reflect::Value("write code patch file failed!"));
      m_Error = true;
      co_return;
    }
    downloaded += record.filesize;
    m_DownloadedSize = saturated(downloaded);
  }
  trace("DownloadPatchCoroutine end");
}

bool PatchMgr::UpdateVersion() {
  trace("UpdateVersion begin");
  const std::string folder = get_PatchPath();
  const ChecksumMap records = patch_format::patched_against(m_LocalChecksumInfo, m_RemoteFinalChecksumInfo);
  const std::string version = patch_format::local_version_text(m_RemoteGameVersion, m_RemotePatchVersion);
  try {
    CreateDirIfNotExist(folder);
    // The list before the version: a version file names a patch only once its list is in place.
    const base::Bytes list = patch_format::encode_checksum_file(records);
    if (!WriteAllBytes(folder + CHECKSUM_FILENAME, base::ByteView(list))) return false;
    if (!WriteAllBytes(folder + VERSION_FILENAME, base::as_bytes(version))) return false;
  } catch (const base::Failure& failure) {
    D::LogException(failure);
    return false;
  }
  D::Log(reflect::Value("patch version file content:" + version));
  m_LocalGameVersion = m_RemoteGameVersion;
  m_LocalPatchVersion = m_RemotePatchVersion;
  trace("UpdateVersion end");
  return true;
}

}  // namespace VUSK::Engine

VUSK_ENUM(VUSK::Engine::EnumPatchStatus) {
  using E = VUSK::Engine::EnumPatchStatus;
  type.value("CheckVersion", E::CheckVersion);
  type.value("CheckPatchList", E::CheckPatchList);
  type.value("ConfirmDownloadPatch", E::ConfirmDownloadPatch);
  type.value("DownloadPatch", E::DownloadPatch);
  type.value("Done", E::Done);
}

VUSK_ENUM(VUSK::Engine::EnumPatchResult) {
  using E = VUSK::Engine::EnumPatchResult;
  type.value("Succeeded", E::Succeeded);
  type.value("FailedDownloadRemoteVersion", E::FailedDownloadRemoteVersion);
  type.value("FailedNeedReinstall", E::FailedNeedReinstall);
  type.value("FailedDownloadPatchList", E::FailedDownloadPatchList);
  type.value("FailedParsePatchList", E::FailedParsePatchList);
  type.value("FailedDownloadPatch", E::FailedDownloadPatch);
  type.value("FailedUnknown", E::FailedUnknown);
  type.value("FailedNewPatch", E::FailedNewPatch);
  type.value("FailedNeedTransfer", E::FailedNeedTransfer);
}
