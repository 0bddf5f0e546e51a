// The start of the launch sequence: the device facts event, the first-run extraction and copy, the
// review check of the China edition, then the patch check.
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "device/facts.h"
#include "engine/app/application.h"
#include "engine/storage/folders.h"
#include "engine/web/web_request.h"
#include "host/app/app_client.h"
#include "host/build/app_global_define.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "net/ip_country_service_mgr.h"

namespace VUSK::Engine {

namespace {

using launch_events::post;
using launch_events::trace;

// Whole megabytes, rounded down: 1572864 bytes give "1".
std::string megabytes(int64_t bytes) { return std::to_string(bytes / (1024 * 1024)); }

int64_t system_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  // sysconf answers -1 for a value it cannot tell, which becomes 0 here. The page count is widened
  // before the multiplication, so the product does not overflow where long has 32 bits: 2097152
  // pages of 4096 bytes are 8589934592 bytes, reported as 8192 megabytes.
  return pages > 0 && size > 0 ? int64_t(pages) * size : 0;
}

/// An integer text, 0 when it is missing or not a number.
int32_t version_of(const std::string& text) {
  try {
    size_t used = 0;
    const int32_t value = std::stoi(text, &used);
    // The whole text has to be a number: "12" gives 12, but in "12a" the reading stops after two
    // characters, so the result is 0.
    return used == text.size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// A number may be written either way in the file: 12 and "12" both give "12". A missing member or
// another type, such as a fraction or true, gives an empty text, which version_of turns into 0.
std::string string_member(const base::Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return {};
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number_integer()) return std::to_string(found->get<int64_t>());
  return {};
}

}  // namespace

void CLaunchPatchWnd::StartLaunch() {
  trace("StartLaunch begin");
  // Without a persistent folder the launch stops before anything is extracted, copied or patched,
  // and both actions of the box quit.
  if (::engine::Folders::current().persistent().empty()) {
    ShowMessageBox(Text("LAUNCH_PATCH_REBOOT_DEVICE"), quit_action(), quit_action(), "",
                   engine::TextAnchor::MiddleCenter, "", "");
    return;
  }
  StartCoroutine(start_launch_coroutine());
  trace("StartLaunch end");
}

void CLaunchPatchWnd::show_no_space_box() {
  ShowMessageBox(Text("LAUNCH_NOT_ENOUGH_SPACE"), {}, quit_action(), "", engine::TextAnchor::MiddleCenter, "",
                 "");
}

void CLaunchPatchWnd::show_setup_again_box() {
  ShowMessageBox(Text("LAUNCH_PATCH_SETUP_GAME_AGAIN"), Action::from([this] { TryDownLoadNewVersion(); }),
                 quit_action(), "", engine::TextAnchor::MiddleCenter, "", "");
}

::engine::Step CLaunchPatchWnd::start_launch_coroutine() {
  trace("StartLaunchCoroutine begin");
  {
    const device::Facts& facts = device::Facts::current();
    auto& body = EventPostManager::Inst().GetCacheDict();
    body["uuid"] = reflect::Value(CAppClient::LoadUUIDFromLocal());
    body["device_model"] = reflect::Value(facts.text("model"));
    body["networkinfo"] = reflect::Value(std::to_string(CAppClient::GetNetworkState()));
    body["identifier"] = reflect::Value(engine::Application::current().identifier);
    body["graphicsDeviceName"] = reflect::Value(facts.text("graphics_device_name"));
    body["systemMemorySize"] = reflect::Value(megabytes(system_memory_bytes()));
    body["graphicsMemorySize"] = reflect::Value(std::to_string(facts.integer("graphics_memory_mb")));
    body["graphicsDeviceVersion"] = reflect::Value(facts.text("graphics_device_version"));
    post("client_app_startlaunch_step_1", body);
  }

  PatchMgr& patch = PatchMgr::Inst();
  if (patch.NeedExtractABBResources()) {
    post("client_app_startlaunch_abb_enter");
    SetPatchMessage(Text("LAUNCH_PATCH_PREPARING_DATA"));
    D::Log(reflect::Value(std::string("!!! Begin copy extract abb file....")));
    SetProgress(EnumLaunchModule::ExtractABB, 0);
    StartCoroutine(patch.ExtractABBResources());
    // The frame wait is the loop's step expression, so continue passes through it too. Any status
    // but CopyFile counts as finished and has its result read, so CopyFile has to be set by the
    // first look.
    for (;; co_await ::engine::NextFrame{}) {
      if (patch.get_ExtractABBFileStatus() == EnumExtractABBFileStatus::CopyFile) {
        SetProgress(EnumLaunchModule::ExtractABB, patch.ExtractaABBFileProgress);
        continue;
      }
      const EnumExtractABBFileResult result = patch.get_ExtractABBFileResult();
      if (result == EnumExtractABBFileResult::Succeeded) {
        post("client_app_startlaunch_abb_end");
        SetProgress(EnumLaunchModule::ExtractABB, 1);
        break;
      }
      if (result == EnumExtractABBFileResult::NoMoreDiskSpace) {
        post("client_app_startlaunch_abb_nospace");
        show_no_space_box();
      } else {
        post("client_app_startlaunch_abb_failed");
        show_setup_again_box();
      }
      co_return;
    }
  }
  SetProgress(EnumLaunchModule::ExtractABB, 1);
  // check_audit and the patch notice read addresses from the build configuration, so its load has
  // to be over before the launch goes on.
  if (m_LoadBuildConfigCo) {
    const reflect::Ref<::engine::StepHandle> load = m_LoadBuildConfigCo;
    co_await load;
  }

  IPCountryServiceMgr::Instance()->StartLoadIPInfo();
  post("client_app_startlaunch_step_2");

  if (patch.NeedCopySyncLoadResource()) {
    SetPatchMessage(Text("LAUNCH_PATCH_PREPARING_DATA"));
    D::Log(reflect::Value(std::string("Begin copy syncload file....")));
    SetProgress(EnumLaunchModule::CopyResource, 0);
    StartCoroutine(patch.CopySyncLoadResource_New(reflect::Ref<engine::Component>(this)));
    for (;; co_await ::engine::NextFrame{}) {
      // Here only Done counts as finished, unlike in the extraction above. Other statuses wait,
      // and the bar moves only during CopyFile.
      if (patch.CopySyncLoadFileStatus != EnumCopySyncLoadFileStatus::Done) {
        if (patch.CopySyncLoadFileStatus == EnumCopySyncLoadFileStatus::CopyFile)
          SetProgress(EnumLaunchModule::CopyResource, patch.CopySyncLoadFileProgress);
        continue;
      }
      const EnumCopySyncLoadFileResult result = patch.CopySyncLoadFileResult;
      if (result == EnumCopySyncLoadFileResult::Succeeded) {
        SetProgress(EnumLaunchModule::CopyResource, 1);
        break;
      }
      if (result == EnumCopySyncLoadFileResult::NoMoreDiskSpace) {
        post("client_app_startlaunch_synccopy_nospace");
        show_no_space_box();
      } else {
        post("client_app_startlaunch_synccopy_failed");
        show_setup_again_box();
      }
      // Ending the step here keeps the patch check from starting over an incomplete copy; the box
      // is the only way on.
      co_return;
    }
  }
  SetProgress(EnumLaunchModule::CopyResource, 1);
  post("client_app_CopySyncLoadRes_end");

  if (AppGlobalDefine::APP_CHINESE_VER()) {
    co_await check_audit();
    // With the flag set, the launch ends in PreventPlayerLogin and CheckPatch is not reached.
    if (m_PreventLogin) {
      PreventPlayerLogin();
      trace("StartLaunchCoroutine end");
      co_return;
    }
  }
  CheckPatch();
  trace("StartLaunchCoroutine end");
}

::engine::Step CLaunchPatchWnd::check_audit() {
  trace("CheckAudit begin");
  PatchMgr& patch = PatchMgr::Inst();
  {
    const reflect::Ref<::engine::StepHandle> load = patch.LoadLocalIPConfig();
    StartCoroutine(load);
    co_await load;
  }
  const int32_t localVersion = version_of(patch.GetLocalIPConfigData("version"));
  const std::string url = patch.GetBuildConfigWithDefaultValue("ipconfig_url", "");
  // Without an address there is nothing to check: m_PreventLogin stays as it is and the launch
  // goes on.
  if (url.empty()) {
    trace("CheckAudit end");
    co_return;
  }
  // Shared by the main and the backup address. The request is returned while still running, so the
  // caller has to wait for it and dispose of it.
  auto fetch = [](const std::string& address) {
    auto request = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(address).value_or(address));
    request->timeout = kRequestTimeout;
    request->SendWebRequest();
    return request;
  };
  auto request = fetch(url);
  {
    const ::engine::WaitUntil done([request] { return request->isDone(); });
    co_await done;
  }
  // The backup is asked only after a request error, and only if one is configured. The first
  // request is disposed before its variable is reused; whichever remains is disposed at the end.
  if (request->error) {
    const std::string backup = patch.GetBuildConfigWithDefaultValue("ipconfig_url_backup", "");
    if (!backup.empty()) {
      request->Dispose();
      request = fetch(backup);
      const ::engine::WaitUntil done([request] { return request->isDone(); });
      co_await done;
    }
  }
  if (!request->error && request->responseCode() == 200) {
    const std::string body = request->text();
    try {
      const base::Json remote = base::parse_json(body);
      // A text that parses to something other than an object would read as if its members were
      // missing. Throwing gets the body into the log instead.
      if (!remote.is_object()) throw std::runtime_error("the configuration is not an object");
      const int32_t remoteVersion = version_of(string_member(remote, "version"));
      // Login is barred only by status 2 in a file no older than the local one: with local version
      // 5, remote 5 or 6 bars it and 4 does not. This step sets the flag but does not clear it.
      if (version_of(string_member(remote, "audit_status")) == 2 && remoteVersion >= localVersion)
        m_PreventLogin = true;
    } catch (const std::exception& failure) {
      // A file that cannot be read is logged and does not keep the player out.
      D::LogErrorFormat("CheckAudit Error text: {0}, e.Message: {1}",
                        {reflect::Value(body), reflect::Value(std::string(failure.what()))});
    }
  }
  request->Dispose();
  trace("CheckAudit end");
}

}  // namespace VUSK::Engine
