// Fetching the packages of the patch run and writing their verified files into the patch folder.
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
#include "launch/patch/patch_run.h"
#include "launch/patch_mgr.h"
#include "net/http_helper.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

using namespace patch_run;

namespace {

std::string speed_text(uint64_t bytes, float seconds) {
  char text[64];
  // Counts 1024 bytes to the kb, so 1048576 bytes in 2 seconds give "512.000 kb/s". A download
  // done before any frame has passed has 0 seconds and reports 0 instead of dividing by it.
  std::snprintf(text, sizeof text, "%.3f kb/s",
                seconds > 0 ? static_cast<double>(bytes) / 1024.0 / seconds : 0.0);
  return text;
}

}  // namespace

::engine::Step PatchMgr::DownloadFile(std::string url, std::string backupUrl, int64_t size) {
  // Attempts 0 to 2 use the main address and attempt 3 the backup. The coroutine returns no value:
  // on success m_WWW still holds the finished request for take_download, after four failures m_WWW
  // is empty and m_Error is set, so callers must test m_Error first.
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    const bool backup = attempt == 3;
    const std::string& address = backup ? backupUrl : url;
    // This text is what the failure event reports when the address check refuses the address and
    // no request is made.
    std::string error = kRefused;
    float seconds = 0;
    bool ok = false;
    if (IsContentAddressAllowed(address)) {
      m_WWW = ::engine::WebRequest::Get(address);
      // What arrives stays in a chunk file, so a stopped run fetches only the rest next time.
      const auto handler = reflect::make<RangeDownloadHandler>(m_WWW, size);
      m_WWW->SendWebRequest();
      // The loop polls through its own reference, so it stays on one request across the frames it
      // gives up.
      auto request = m_WWW;
      float sinceDetail = 0;
      while (!request->isDone()) {
        co_await ::engine::NextFrame{};
        const float delta = ::engine::Time::current().delta_time();
        seconds += delta;
        sinceDetail += delta;
        if (sinceDetail >= 0.5f) {
          // Subtracting keeps the surplus, so reports hold an average pace of one each half
          // second: at 0.6 the event is sent and 0.1 carries over.
          sinceDetail -= 0.5f;
          Body& body = fresh_body();
          body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
          body["url"] = reflect::Value(address);
          body["speed"] = reflect::Value(speed_text(request->downloadedBytes(), seconds));
          post("client_app_checkpatch_download_file_detail", body);
        }
      }
      // 206 is the answer to a range request, which a resumed download makes, so it counts as
      // success beside 200.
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
    // Only the three main-address attempts are followed by a pause; after the backup there is
    // nothing left to wait for.
    if (!backup) co_await WaitForHalfSeconds;
    // The request is null here when the address was refused, hence the test.
    if (m_WWW) m_WWW->Dispose();
    m_WWW = {};
  }
  m_Error = true;
}

::engine::Step PatchMgr::write_with_retries(std::string path, base::ByteView bytes,
                                            std::shared_ptr<bool> written) {
  // Each attempt writes the whole file again. The bytes are only a view, so the caller must keep
  // their buffer alive until this coroutine ends, pauses included. The caller learns the outcome
  // from the shared flag, which stays false when all four attempts fail.
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    try {
      // WriteAllBytes returns false when the file cannot be opened and throws for other failures;
      // both end in a retry. The pause stands after the catch block because a coroutine may not
      // co_await inside a handler.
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
  // The bytes and the address are both taken before Dispose and before the reference is cleared,
  // as each is read through the request. Without a handler the result is empty, which the callers'
  // size checks reject unless the expected size is 0.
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
  // The running total is kept in 64 bits and only its saturated value goes into the progress
  // field.
  int64_t downloaded = 0;
  // Every file waits in the staging folder until the whole patch lands.
  const std::string folder = get_PatchStagingPath();
  for (const auto& [package, size] : m_NeedDownloadPackageSize) {
    std::string url, backup;
    // The prefix decides which published folder holds the package. A name with neither prefix has
    // no address, so the whole run stops with m_Error set.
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
    // The length is checked before any file is cut out, so a short or overlong package writes
    // nothing to the staging folder.
    if (static_cast<int64_t>(bytes.size()) != size) {
      D::LogError(reflect::Value("download resource file size not equal to expect size"));
      m_Error = true;
      co_return;
    }
    // Files are checked and written one by one, so a fault in the third leaves the first two in
    // staging. That does not touch the live folder, which changes only in UpdateVersion.
    for (const DownloadFileInfo& file : m_NeedDownloadPackage2FileInfo.at(package)) {
      const auto content = patch_format::file_in_package(base::ByteView(bytes), file);
      if (!content) {
        D::LogError(reflect::Value("download resource file check sum not equal to expect value"));
        m_Error = true;
        co_return;
      }
      auto written = std::make_shared<bool>(false);
      // The name is lowered because UpdateVersion looks for staged files under the lowered name;
      // with another spelling it would not find the file on a case-sensitive file system.
      co_await write_with_retries(folder + base::ascii_lower(file.fileinfo.filename), *content, written);
      if (!*written) {
        D::LogError(reflect::Value("write res patch file failed!"));
        post("client_app_write_patchfile_fail_finally");
        m_Error = true;
        co_return;
      }
    }
    // A package counts only once all its files are written, so the progress total moves in whole
    // packages.
    downloaded += size;
    m_DownloadedSize = saturated(downloaded);
  }

  if (m_NeedDownloadCode) {
    D::Log(reflect::Value("need to download code bytes"));
    CheckSumData record;
    std::string url, backup;
    // The patch's record is looked up first and the base game's only when the patch has none. The
    // record and the address are chosen together, because the size and checksum must describe the
    // bundle in that very folder.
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
    // A negative recorded size turns into a huge unsigned number here and so matches no download.
    if (bytes.size() != static_cast<size_t>(record.filesize)) {
      D::LogError(reflect::Value("download code file size not equal to expect size"));
      m_Error = true;
      co_return;
    }
    // The bundle is published on its own and has no package step to verify it, so its checksum is
    // compared here, before anything is written.
    if (CalculateChecksum(base::ByteView(bytes)) != FileChecksum{record.checksum1, record.checksum2}) {
      D::LogError(reflect::Value("download code file check sum not equal to expect value"));
      m_Error = true;
      co_return;
    }
    auto written = std::make_shared<bool>(false);
    // The path constant is already lower case, so it agrees with the lowered name UpdateVersion
    // looks up in staging.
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

}  // namespace VUSK::Engine
