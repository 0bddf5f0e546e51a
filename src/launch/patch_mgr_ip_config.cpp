// The local IP configuration: the persistent copy when there is one, else the packaged one.
#include <nlohmann/json.hpp>

#include "base/file.h"
#include "engine/storage/folders.h"
#include "engine/web/web_request.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"

namespace VUSK::Engine {

namespace {
// Loads a JSON map of IP settings, answers lookups from it and writes a changed map back to disk.
// Loading prefers the persistent file and turns to the packaged one when the first gives no text.
// Lookups read only the map in memory, and saving touches only the file, so saved values become
// visible to them after another load.
constexpr const char* kIPConfigFile = "IPConfig.txt";

std::string persistent_ip_config() { return ::engine::Folders::current().persistent() + "/" + kIPConfigFile; }
}  // namespace

reflect::Ref<::engine::StepHandle> PatchMgr::LoadLocalIPConfig() {
  return load_local_ip_config().unstarted();
}

::engine::Step PatchMgr::load_local_ip_config() {
  // The old values are dropped at once, so lookups during a reload give empty strings rather than
  // stale data.
  m_IPConfig.emplace();
  std::string text;
  const std::string persistent = persistent_ip_config();
  if (base::file_exists(persistent)) {
    try {
      text = base::read_file_text(persistent);
    } catch (const std::exception& failure) {
      D::LogException(failure);
    }
  }
  // A missing, unreadable or empty persistent file leads here. One that has text but does not
  // parse does not: the choice of source is already made by then.
  if (text.empty()) {
    auto request = ::engine::WebRequest::Get(::engine::Folders::current().packaged() + "/" + kIPConfigFile);
    request->SendWebRequest();
    const ::engine::WaitUntil done([request] { return request->isDone(); });
    co_await done;
    if (request->downloadHandler && !request->error) text = request->text();
    request->Dispose();
  }
  // The empty map from the start of the load stays in place.
  if (text.empty()) co_return;
  try {
    m_IPConfig = base::json_to_text_map(base::parse_json(text));
  } catch (const std::exception& failure) {
    D::LogException(failure);
    m_IPConfig.emplace();
  }
}

std::string PatchMgr::GetLocalIPConfigData(const std::string& key) const {
  if (!m_IPConfig) return {};
  // An unknown key and a null value both give an empty string, and neither is logged.
  for (const auto& [name, value] : *m_IPConfig)
    if (name == key) return value.value_or(std::string());
  return {};
}

void PatchMgr::SaveIPConfig(const base::TextMap& config) {
  const std::string persistent = persistent_ip_config();
  // Saving only replaces an existing persistent copy; while the packaged file is the one in use,
  // this call changes nothing.
  if (!base::file_exists(persistent)) return;
  try {
    base::Json object = base::Json::object();
    // A missing value is written as JSON null rather than as an empty string, which keeps the two
    // apart in the file.
    for (const auto& [name, value] : config) object[name] = value ? base::Json(*value) : base::Json();
    // The atomic write keeps an interrupted save from leaving a truncated file for the next load.
    base::write_file_atomic(persistent, base::dump_json(object));
  } catch (const std::exception& failure) {
    D::LogException(failure);
    PRAXSDKController::SetSentryTag("client_app_checkipconfig_SaveIPConfig_fail");
    auto& events = EventPostManager::Inst();
    events.RequestWriteClientPlayerEventForHosk("client_app_checkipconfig_SaveIPConfig_fail",
                                                events.GetCacheDict());
  }
}

}  // namespace VUSK::Engine
