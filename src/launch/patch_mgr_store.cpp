// The reinstall information and the jump to the store page of this application's channel, for a
// client too old to patch.
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "device/desktop/url_opener.h"
#include "engine/app/application.h"
#include "engine/web/web_request.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "launch/patch_mgr.h"
#include "platform/native/native_utility.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "platform/sdk/sdk_v3d.h"

namespace VUSK::Engine {

namespace {

using Body = std::map<std::string, reflect::Value>;

// Downloads a table of store addresses by channel, picks the entry for this application's channel
// and hands an accepted address to the native side. The download tries a main address and then a
// backup, and keeps the raw text in m_JumpToAppstoreInfo, so it must have finished before
// ParseAndroidApkUrlCN can find anything. Each stage is reported through one helper, which sets
// the Sentry tag, replaces the contents of the shared event dictionary and sends it.
void post(const std::string& name, const Body& values) {
  PRAXSDKController::SetSentryTag(name);
  auto& events = EventPostManager::Inst();
  auto& body = events.GetCacheDict();
  body.clear();
  for (const auto& [key, value] : values) body[key] = value;
  events.RequestWriteClientPlayerEventForHosk(name, body);
}

std::string app_channel() { return CvHubSdk::Vello3d::SdkV3d::getAppChannel(); }

}  // namespace

reflect::Ref<::engine::StepHandle> PatchMgr::DownloadJump2AppstoreInfoIfNeeded() {
  return download_jump_to_appstore_info().unstarted();
}

::engine::Step PatchMgr::download_jump_to_appstore_info() {
  // Dropping the earlier answer first means that two failed requests leave no information instead
  // of an outdated one.
  m_JumpToAppstoreInfo.reset();
  const auto fetch = [](const std::string& url) {
    // Each call builds a fresh timestamped address; if none can be made, the request gets an empty
    // one.
    auto request = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(url).value_or(std::string()));
    request->SendWebRequest();
    return request;
  };
  const auto ok = [](const reflect::Ref<::engine::WebRequest>& request) {
    return !request->error && request->downloadHandler;
  };

  const std::string url = GetBuildConfig("android_reinstall_url");
  post("client_app_download_androidreinstall_start", {{"url", reflect::Value(url)}});
  auto request = fetch(url);
  // The condition captures the request reference, which keeps the request alive while the
  // coroutine is suspended.
  const ::engine::WaitUntil done([request] { return request->isDone(); });
  co_await done;
  co_await ::engine::NextFrame{};
  if (ok(request)) {
    // The text is taken before Dispose, and success here skips the backup entirely.
    m_JumpToAppstoreInfo = request->text();
    request->Dispose();
    co_return;
  }

  // The first failure is reported before the backup starts, so a run in which both fail sends two
  // start events and two failure events.
  post("client_app_androidreinstall_fail", {{"url", reflect::Value(url)}});
  const std::string backupUrl = GetBuildConfig("backup_android_reinstall_url");
  post("client_app_download_androidreinstall_start", {{"urlBackup", reflect::Value(backupUrl)}});
  auto backup = fetch(backupUrl);
  const ::engine::WaitUntil backupDone([backup] { return backup->isDone(); });
  co_await backupDone;
  co_await ::engine::NextFrame{};
  if (ok(backup)) {
    m_JumpToAppstoreInfo = backup->text();
  } else {
    post("client_app_androidreinstall_fail", {{"backup_url", reflect::Value(backupUrl)}});
  }
  // Both requests are released here on the backup path, whether the second one succeeded or not.
  request->Dispose();
  backup->Dispose();
}

std::optional<std::string> PatchMgr::ParseAndroidApkUrlCN() const {
  // No download and an empty answer are treated alike, before the channel is asked for.
  if (!m_JumpToAppstoreInfo || m_JumpToAppstoreInfo->empty()) return std::nullopt;
  try {
    const std::string channel = app_channel();
    for (const auto& [name, address] : base::json_to_text_map(base::parse_json(*m_JumpToAppstoreInfo))) {
      // The channel name must match exactly, including its case.
      if (name != channel) continue;
      const std::string url = address.value_or(std::string());
      D::LogFormat("!!! appChannel: {0}, url: {1}", {reflect::Value(channel), reflect::Value(url)});
      // The optional itself is returned, so a channel listed with null gives no address, although
      // the log shows an empty one.
      return address;
    }
    D::LogFormat("!!! appChannel: {0}, EMPTY url", {reflect::Value(channel)});
  } catch (const std::exception& failure) {
    // Malformed JSON or a failing channel lookup ends as no address, so callers need not catch
    // anything from these.
    D::LogException(failure);
  }
  return std::nullopt;
}

bool PatchMgr::TryJump2AppStore() {
  const std::optional<std::string> address = GetJumpAppstoreExtraInfo();
  // The channel is read anew for each report, and the events differ only in their status text.
  const auto report = [](const char* status) {
    post("client_app_reinstall_cn",
         {{"channel", reflect::Value(app_channel())},
          {"system", reflect::Value("android")},
          {"status", reflect::Value(status)},
          {"bundleId", reflect::Value(::engine::Application::current().identifier)}});
  };
  report("success");
  // The address was downloaded: only what the device's opener accepts is handed on, and a refused
  // one is a failed jump rather than a silent success.
  if (address && !address->empty() && device::UrlOpener::allowed(*address)) {
    // True means that the address was handed to the native side, not that a store page was seen to
    // open.
    NativeUtility::TryJump2AppStore(*address);
    return true;
  }
  if (address && !address->empty())
    D::LogErrorFormat("TryJump2AppStore: the device refuses to open {0}", {reflect::Value(*address)});
  report("failed");
  return false;
}

}  // namespace VUSK::Engine
