// The engine patch: the published build number, the archive's size and the consent, the download
// with its signature check, and the unpacking on a worker that ends by choosing the new build for
// the next start.
#include <charconv>
#include <filesystem>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "base/zip.h"
#include "device/desktop/bootstrap_loader.h"
#include "device/gateway.h"
#include "engine/storage/folders.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/build/app_global_define.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "launch/archive/zip_helper.h"
#include "launch/engine_patch/engine_archive.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "platform/native/native_utility.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace VUSK::Engine {

namespace fs = std::filesystem;

namespace {

using Body = EventPostManager::Body;
using Status = EnumEnginePatchStatus;
using Result = EnumEnginePatchResult;

constexpr int32_t kRequestTimeout = 30;
constexpr int32_t kArchiveTries = 3;
constexpr double kSpareMegabytes = 200;

using launch_events::post;

void info(const std::string& text) { D::Log(reflect::Value(text)); }

// A decimal integer with white space around it, as version bodies come (they end in a newline).
template <class T>
std::optional<T> decimal(std::string_view text) {
  text = base::trim(text);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string arch_abi() {
  return device::Gateway::current().call_as<std::string>(device::bootstrap::kClass, "get_arch_abi", {});
}

std::string use_data_dir(const std::string& library, const std::string& metadata) {
  return device::Gateway::current().call_as<std::string>(device::bootstrap::kClass, "use_data_dir",
                                                         {reflect::Value(library), reflect::Value(metadata)});
}

int64_t timestamp() { return static_cast<int64_t>(Utilities::GetClientUTCTimeSecond()); }

::engine::WaitUntil finished(const reflect::Ref<::engine::WebRequest>& request) {
  return ::engine::WaitUntil([request] { return request->isDone(); });
}

bool answered_ok(const ::engine::WebRequest& request) {
  return !request.error && request.responseCode() == 200;
}

}  // namespace

std::string PatchMgr::get_EnginePatchPath() const {
  return ::engine::Folders::current().persistent() + "/patch_engine/";
}

void PatchMgr::CheckEngineEnd() {
  VUSK_HOTFIX(&PatchMgr::CheckEngineEnd);
  m_EngineResult = Result::Succeeded;
  m_EngineStatus = Status::Done;
}

std::string PatchMgr::GetEnginePatchURL() const {
  VUSK_HOTFIX(&PatchMgr::GetEnginePatchURL);
  const std::string format = PatchMgr::Inst().GetBuildConfig("engine_patch_url");
  const int64_t published = m_EnginPatchVersion ? decimal<int64_t>(*m_EnginPatchVersion).value_or(0) : 0;
  try {
    return base::compose(format, arch_abi(), published);
  } catch (const std::exception& e) {
    // A broken format gives no address, and the request of it fails as any bad address does.
    D::LogException(e);
    return {};
  }
}

reflect::Ref<::engine::StepHandle> PatchMgr::StartProccessEnginePatch(::engine::Component* host) {
  VUSK_HOTFIX(&PatchMgr::StartProccessEnginePatch, host);
  return start_engine_patch().unstarted();
}

reflect::Ref<::engine::StepHandle> PatchMgr::DownloadRemoteEngineVersionCoroutine(::engine::Component* host) {
  VUSK_HOTFIX(&PatchMgr::DownloadRemoteEngineVersionCoroutine, host);
  return download_remote_engine_version().unstarted();
}

reflect::Ref<::engine::StepHandle> PatchMgr::DownloadEnginePatch(::engine::Component* host) {
  VUSK_HOTFIX(&PatchMgr::DownloadEnginePatch, host);
  return download_engine_patch().unstarted();
}

reflect::Ref<::engine::StepHandle> PatchMgr::ConfirmEngineDownLoad() {
  VUSK_HOTFIX(&PatchMgr::ConfirmEngineDownLoad);
  return confirm_engine_download().unstarted();
}

::engine::Step PatchMgr::start_engine_patch() {
  if (!AppGlobalDefine::APP_CHINESE_VER()) {
    CheckEngineEnd();
    co_return;
  }
  co_await download_remote_engine_version();
}

::engine::Step PatchMgr::download_remote_engine_version() {
  m_EngineStatus = Status::CheckEngineVersion;
  const std::string url = PatchMgr::Inst().GetBuildConfig("engine_patch_version_url");
  D::LogFormat("remote version url:{0}", {reflect::Value(url)});
  {
    Body& body = EventPostManager::Inst().GetCacheDict();
    body["url"] = reflect::Value(url);
    post("client_app_download_engineversion_start", body);
  }
  auto request = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(url).value_or(std::string()));
  request->timeout = kRequestTimeout;
  request->SendWebRequest();
  co_await finished(request);
  co_await ::engine::NextFrame{};

  if (!answered_ok(*request)) {
    Body& body = GetEventPostData();
    body["url"] = reflect::Value(url);
    body["error"] = reflect::Value(request->error.value_or(std::string()));
    body["responseCode"] = reflect::Value(std::to_string(request->responseCode()));
    post("client_app_download_engineversion_fail", body);
    request->Dispose();
    m_EngineResult = Result::FailedDownloadEngineVersion;
    m_EngineStatus = Status::Done;
    co_return;
  }
  const std::string text = request->text();
  {
    Body& body = EventPostManager::Inst().GetCacheDict();
    body["download_text"] = reflect::Value(text);
    post("client_app_download_engineversion_ok", body);
  }
  if (text.empty()) {
    info("remote version string empty!");
    post("client_app_download_engineversion_no_need_update1");
    request->Dispose();
    CheckEngineEnd();
    co_return;
  }
  D::LogFormat("remote version string:{0}", {reflect::Value(text)});
  const int64_t codeVersion = decimal<int64_t>(CClientVersion::g_CodeVersionInfo).value_or(0);
  const std::optional<int64_t> published = decimal<int64_t>(text);
  m_EnginPatchVersion = text;
  info("codeVersion: " + std::to_string(codeVersion) + "\t" +
       " remoteCodeVersion: " + (published ? std::to_string(*published) : text));
  request->Dispose();
  if (!published) {
    // Not a number: nothing to compare, so nothing is known to be newer.
    D::LogError(reflect::Value("the published engine version is not a number: " + text));
    m_EngineResult = Result::FailedDownloadEngineVersion;
    m_EngineStatus = Status::Done;
    co_return;
  }
  if (codeVersion < *published) {
    co_await download_engine_patch();
    co_return;
  }
  post("client_app_download_engineversion_no_need_update2");
  CheckEngineEnd();
}

::engine::Step PatchMgr::download_engine_patch() {
  m_EngineStatus = Status::DownloadEngine;
  if (PatchMgr::Inst().GetBuildConfig("engine_patch_url").empty()) {
    info("engine patch download url not found!!!!!!!!!!");
    post("client_app_enginepatch_url_getfail");
    m_EngineStatus = Status::Done;
    m_EngineResult = Result::FailedDownloadEngine;
    co_return;
  }
  const std::string url = GetEnginePatchURL();
  auto head = ::engine::WebRequest::Head(url);
  head->timeout = kRequestTimeout;
  head->SendWebRequest();
  co_await finished(head);

  const auto precheck_failed = [&](const std::string& error) {
    info("Error While Getting engine Length: " + error);
    Body& body = EventPostManager::Inst().GetCacheDict();
    body["error"] = reflect::Value(error);
    body["engineurl"] = reflect::Value(url);
    post("client_app_enginepatch_precheckfail", body);
    head->Dispose();
    m_EngineStatus = Status::Done;
    m_EngineResult = Result::FailedDownloadEngine;
  };
  if (head->error) {
    precheck_failed(*head->error);
    co_return;
  }
  // An absent or unreadable length says nothing of the size: both count as 0.
  const uint64_t size =
      decimal<uint64_t>(head->GetResponseHeader("Content-Length").value_or("0")).value_or(0);
  if (size == 0) {
    precheck_failed("file lenght is 0");
    co_return;
  }
  m_EngineTotalSize = size;
  m_CurEngineDownloadSize = 0;  // nothing of this archive yet, whatever an earlier run received
  head->Dispose();
  const int32_t freeMegabytes = NativeUtility::GetFreeDiskSpace();
  if (freeMegabytes >= 0 && static_cast<double>(size) / 1048576.0 + kSpareMegabytes > freeMegabytes) {
    m_EngineStatus = Status::Done;
    m_EngineResult = Result::NoMoreDiskSpace;
    co_return;
  }
  if (NativeUtility::GetNetworkInfo() == 1 || m_DownloadConfirmed) {
    co_await ::engine::NextFrame{};
    post("client_app_enginepatch_wifi_download", GetEventPostData());
    co_await confirm_engine_download();
    co_return;
  }
  m_EngineResult = Result::ConfirmDownload;
  m_EngineStatus = Status::Done;
}

::engine::Step PatchMgr::confirm_engine_download() {
  m_EngineStatus = Status::DownloadEngine;
  const std::string url = GetEnginePatchURL();
  D::LogFormat("engine patch download url {0} {1} begin!!!!!!!!!!",
               {reflect::Value(url), reflect::Value(timestamp())});
  post("client_app_enginepatch_download_begin");

  base::Bytes archive;
  bool downloaded = false;
  for (int32_t retryCount = 0; !downloaded && retryCount < kArchiveTries;) {
    float elapsed = 0;
    m_EngineDownloadRequest = ::engine::WebRequest::Get(url);
    const auto request = m_EngineDownloadRequest;
    request->SendWebRequest();
    while (!request->isDone()) {
      m_CurEngineDownloadSize = request->downloadedBytes();
      co_await ::engine::NextFrame{};
      elapsed += ::engine::Time::current().delta_time();
    }
    m_CurEngineDownloadSize = request->downloadedBytes();
    if (answered_ok(*request)) {
      const double seconds = elapsed > 0 ? elapsed : 1;
      const std::string speed =
          base::compose("{0:0.000} kb/s", static_cast<double>(request->downloadedBytes()) / 1024.0 / seconds);
      Body& body = EventPostManager::Inst().GetCacheDict();
      body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
      body["url"] = reflect::Value(url);
      body["speed"] = reflect::Value(speed);
      post("client_app_checkpatch_download_enginefile_success", body);
      D::LogFormat("engine patch download url {0} {1} success!!!!!!!!!!",
                   {reflect::Value(url), reflect::Value(timestamp())});
      post("client_app_enginepatch_download_succ");
      archive = request->data();
      downloaded = true;
    } else {
      ++retryCount;
      D::LogFormat("engine patch download url {0} error!!!!!!!!!!", {reflect::Value(url)});
      Body& body = EventPostManager::Inst().GetCacheDict();
      body["retryCount"] = reflect::Value(retryCount);
      body["error"] = reflect::Value(request->error.value_or(std::string()));
      body["responseCode"] = reflect::Value(request->responseCode());
      body["m_CurEngineDownloadSize"] = reflect::Value(m_CurEngineDownloadSize);
      body["EngineTotalSize"] = reflect::Value(m_EngineTotalSize);
      post("client_app_enginepatch_download_error", body);
    }
    request->Dispose();
  }
  m_EngineDownloadRequest = {};
  if (!downloaded) {
    m_EngineStatus = Status::Done;
    m_EngineResult = Result::FailedDownloadEngine;
    co_return;
  }

  // Code from the network runs only when it is what the publisher signed.
  auto signature = ::engine::WebRequest::Get(EngineArchive::SignatureAddress(url));
  signature->timeout = kRequestTimeout;
  signature->SendWebRequest();
  co_await finished(signature);
  std::string refusal;
  if (!answered_ok(*signature)) {
    refusal =
        "no signature: " + signature->error.value_or("status " + std::to_string(signature->responseCode()));
  } else {
    const fs::path keyFile = fs::path(::engine::Folders::current().packaged()) / ENGINE_PATCH_KEY_FILE;
    const std::string key = base::file_exists(keyFile) ? base::read_file_text(keyFile) : std::string();
    refusal = EngineArchive::Refusal(archive, signature->text(), key);
  }
  signature->Dispose();
  if (!refusal.empty()) {
    D::LogError(reflect::Value("engine patch archive " + url + " refused: " + refusal));
    m_EngineStatus = Status::Done;
    m_EngineResult = Result::FailedDownloadEngine;
    co_return;
  }
  // From here the earlier engine patch is gone: a failure leaves the shipped build.
  CleanEnginePatch();
  co_await ::engine::NextFrame{};

  m_EngineStatus = Status::UnzipEngine;
  base::create_folders(get_EnginePatchPath());
  set_EnginePatchErrorMsg({});
  set_EngineUnZipProcess(0);
  m_EngineUnzipWorker = UnZipPatch(std::move(archive));
  while (get_EngineUnZipProcess() < 1 && get_EnginePatchErrorMsg().empty()) co_await ::engine::NextFrame{};
  m_EngineUnzipWorker.join();  // it has reported, so it has nothing left to do

  const std::string error = get_EnginePatchErrorMsg();
  if (!error.empty()) {
    info("UnZip Failed!!!!!!!!!!!" + error);
    Body& body = EventPostManager::Inst().GetCacheDict();
    body["error"] = reflect::Value(error);
    post("client_app_enginepatch_unzip_fail", body);
    m_EngineResult = Result::FailedUnzipEngine;
  } else {
    info("UnZip Process End !!!");
    post("client_app_enginepatch_unzip_succ");
    m_EngineResult = Result::SuccUnzipEngine;
  }
  m_EngineStatus = Status::Done;
}

std::jthread PatchMgr::UnZipPatch(base::Bytes bytes) {
  // Everything the worker needs is taken here, on the main thread.
  const std::string folder = get_EnginePatchPath();
  const std::string libraryArchive = EngineArchive::LibraryArchiveName(arch_abi());
  const std::string metadataArchive = EngineArchive::MetadataArchiveName();
  return std::jthread([this, bytes = std::move(bytes), folder, libraryArchive, metadataArchive] {
    const auto unpack = [&](const std::string& archive, float progress) {
      const std::string path = folder + "/" + archive;
      if (!base::file_exists(path)) {
        set_EnginePatchErrorMsg("no " + archive);
        return false;
      }
      set_EngineUnZipProcess(progress);
      ZipHelper::UnZip(path, folder, "", true);
      return true;
    };
    try {
      ZipHelper::UnZipBytes(bytes, folder, "", true);
      if (!unpack(libraryArchive, 0.2f) || !unpack(metadataArchive, 0.8f)) return;
      const std::string answer = use_data_dir(folder, folder);
      if (!answer.empty()) {
        set_EnginePatchErrorMsg("use data error " + answer);
        return;
      }
      set_EngineUnZipProcess(0.9f);
      // The test is on names: the folder's own path may hold ".dat" anywhere.
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_directory() && !EngineArchive::IsKeptFileName(entry.path().filename().string()))
          fs::remove(entry.path());
      }
      set_EngineUnZipProcess(1);
    } catch (const std::exception& e) {
      set_EnginePatchErrorMsg(e.what());
    }
  });
}

void PatchMgr::CleanEnginePatch() {
  VUSK_HOTFIX(&PatchMgr::CleanEnginePatch);
  const std::string folder = get_EnginePatchPath();
  if (base::folder_exists(folder)) DeleteFileContent(folder);
  use_data_dir("", "");
}

}  // namespace VUSK::Engine

VUSK_ENUM(VUSK::Engine::EnumEnginePatchStatus) {
  using E = VUSK::Engine::EnumEnginePatchStatus;
  type.value("None", E::None);
  type.value("CheckEngineVersion", E::CheckEngineVersion);
  type.value("DownloadEngine", E::DownloadEngine);
  type.value("UnzipEngine", E::UnzipEngine);
  type.value("Done", E::Done);
}

VUSK_ENUM(VUSK::Engine::EnumEnginePatchResult) {
  using E = VUSK::Engine::EnumEnginePatchResult;
  type.value("None", E::None);
  type.value("Succeeded", E::Succeeded);
  type.value("ConfirmDownload", E::ConfirmDownload);
  type.value("FailedDownloadEngineVersion", E::FailedDownloadEngineVersion);
  type.value("FailedDownloadEngine", E::FailedDownloadEngine);
  type.value("FailedUnzipEngine", E::FailedUnzipEngine);
  type.value("SuccUnzipEngine", E::SuccUnzipEngine);
  type.value("NoMoreDiskSpace", E::NoMoreDiskSpace);
}
