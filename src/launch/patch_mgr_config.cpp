// The build configuration shipped in the package, the notice addresses read from it, and the records
// of when the client started and when its last content download ran.
#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "engine/web/web_request.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/sdk_v3d.h"

namespace VUSK::Engine {

// Loads the packaged JSON build configuration into a key-to-text map, answers lookups from it, and
// keeps the start and end times of an update. The public method hands back an unstarted handle, so
// nothing is read until a caller runs it, and lookups made before the first load find no key.
// Notice addresses come from this map first and from a settings template second. Times are stored
// as given and become whole seconds on reading, while the two setters also switch the flag that
// the duration depends on.
reflect::Ref<::engine::StepHandle> PatchMgr::LoadBuildConfig(reflect::Delegate<void(bool)> callback) {
  return load_build_config(std::move(callback)).unstarted();
}

::engine::Step PatchMgr::load_build_config(reflect::Delegate<void(bool)> callback) {
  // The map exists before the first wait, and a repeated load keeps the earlier values readable
  // until the new text has been parsed.
  if (!m_BuildConfig) m_BuildConfig.emplace();
  auto request = ::engine::WebRequest::Get(::engine::Folders::current().packaged() + "/" + BuildConfigPath);
  request->SendWebRequest();
  const ::engine::WaitUntil done([request] { return request->isDone(); });
  co_await done;
  std::string text;
  // A failed request leaves the text empty, so it takes the same path below as an empty file.
  if (request->downloadHandler && !request->error) text = request->text();
  request->Dispose();
  if (text.empty()) {
    D::LogError("~~~~LoadBuildConfig Fail!");
    if (callback) callback(false);
    co_return;
  }
  try {
    // Parsing finishes before the assignment, so an exception cannot leave a half-filled map.
    m_BuildConfig = base::json_to_text_map(base::parse_json(text));
  } catch (const std::exception& failure) {
    D::LogException(failure);  // the values held so far stay in use
  }
  // True tells the listener that the file gave some text; the map may still hold earlier values if
  // that text did not parse.
  if (callback) callback(true);
}

std::string PatchMgr::GetBuildConfig(const std::string& key) const {
  if (m_BuildConfig) {
    // A key that is present with a null value gives an empty string without the log entry that a
    // missing key causes.
    for (const auto& [name, value] : *m_BuildConfig)
      if (name == key) return value.value_or(std::string());
  }
  D::LogErrorFormat("buildConfig has no this key:{0}", {reflect::Value(key)});
  return {};
}

std::string PatchMgr::GetBuildConfigWithDefaultValue(const std::string& key,
                                                     const std::string& defaultValue) const {
  // An empty value counts as missing here, and a missing key is still logged although the default
  // then covers it.
  std::string value = GetBuildConfig(key);
  return value.empty() ? defaultValue : value;
}

std::string PatchMgr::_GetPublicNoticeURL(const std::string& urlTemplate) {
  // The placeholder is dropped rather than filled: "notice{0}.json" becomes "notice.json".
  return base::replace_all(urlTemplate, "{0}", "");
}

std::string PatchMgr::GetPublicNoticeURL(bool backup, const std::string& backupKey,
                                         const std::string& key) const {
  std::string url = GetBuildConfig(backup ? backupKey : key);
  if (!url.empty()) return url;
  // The built-in fallback is a setting, so that no host name lives in the code.
  const Settings& settings = Settings::current();
  const char* templateKey = backup ? "notice.backup_url_template" : "notice.url_template";
  // With neither a configured address nor a template the result is empty, so callers must be ready
  // for that.
  if (!settings.has(templateKey)) return {};
  return _GetPublicNoticeURL(settings.get_string(templateKey));
}

void PatchMgr::SafePrintAppChanelCN() {
  try {
    D::LogFormat("!!! appChannel: {0}", {reflect::Value(CvHubSdk::Vello3d::SdkV3d::getAppChannel())});
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

uint32_t PatchMgr::ConvertToTimestamp(const base::DateTime& time) {
  const auto& zone = ::engine::Current<::engine::TimeZone>::get();
  // The epoch is moved into the local zone because the argument must be a local time too. In a
  // zone eight hours ahead the epoch reads 08:00:00, so a local 08:00:10 on that day gives 10.
  const base::DateTime epoch =
      base::DateTime::from_parts(1970, 1, 1, 0, 0, 0, 0, base::DateKind::Utc).to_local(zone);
  const int64_t seconds = (time.ticks() - epoch.ticks()) / base::kTicksPerSecond;
  // Clamping comes before the narrowing cast: -5 becomes 0 instead of wrapping to a huge number,
  // and values past the 32-bit range stay at its maximum.
  return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<uint32_t>::max()));
}

uint32_t PatchMgr::GetCurrentTimestamp() { return ConvertToTimestamp(::engine::local_now()); }

void PatchMgr::set_StartUpdateTime(const base::DateTime& time) {
  m_StartUpdateTime = time;
  // Clearing the flag makes GetUpdateUseTime give 0 until an end is set, so a new start is never
  // paired with the previous end.
  m_IsUpdateSucceeded = false;
}

void PatchMgr::set_EndUpdateTime(const base::DateTime& time) {
  m_EndUpdateTime = time;
  m_IsUpdateSucceeded = true;
}

uint32_t PatchMgr::GetStartUpdateTime() const {
  return m_StartUpdateTime == base::DateTime() ? 0 : ConvertToTimestamp(m_StartUpdateTime);
}

uint32_t PatchMgr::GetEndUpdateTime() const {
  return m_EndUpdateTime == base::DateTime() ? 0 : ConvertToTimestamp(m_EndUpdateTime);
}

uint32_t PatchMgr::GetUpdateUseTime() const {
  if (!m_IsUpdateSucceeded) return 0;
  // An end set before its start (a clock moved back) took no time rather than four billion seconds.
  const uint32_t start = ConvertToTimestamp(m_StartUpdateTime), end = ConvertToTimestamp(m_EndUpdateTime);
  // A start of 1000 and an end of 1060 give 60; equal times give 0.
  return end > start ? end - start : 0;
}

}  // namespace VUSK::Engine
