/*
 * Sends named events with a body of key-value pairs to the SDK, for native callers and for Lua.
 * Both entry points end in post, which adds the standard keys and hands the body on. A standard
 * exception thrown on the way is logged and goes no further, so a failed report does not interrupt
 * the caller.
 */
#include "host/analytics/event_post_manager.h"

#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "reflect/builder.h"

// AppRunTime is measured from here, which is the first call of Inst. An event posted 5000 ms later
// carries 5000.
EventPostManager::EventPostManager() { APP_START_TIME_STAMP = Utilities::GetClientUTCTimeMillisecond(); }

EventPostManager& EventPostManager::Inst() {
  static const reflect::Ref<EventPostManager> inst = reflect::make<EventPostManager>();  // for the process
  return *inst;
}

EventPostManager::Body& EventPostManager::GetCacheDict() {
  _cacheBodyDict.clear();
  return _cacheBodyDict;
}

// The standard keys are written last, into the caller's own map, so an entry of the same name is
// overwritten.
void EventPostManager::post(const std::string& eventName, Body& body) {
  body["VersionName"] = reflect::Value(Extensions::GetVersionName());
  body["UUID"] = reflect::Value(VUSK::Engine::CAppClient::LoadUUIDFromLocal());
  body["_roleId"] = reflect::Value(GetRoleId());
  body["AppRunTime"] = reflect::Value(Utilities::GetClientUTCTimeMillisecond() - APP_START_TIME_STAMP);
  body["RequestServerTime"] = reflect::Value(int64_t{VUSK::Game::GameMain::g_App_GetGlobalTime()});
  body["eventName"] = reflect::Value(eventName);
  VUSK::Engine::CAppClient::PostHubSDKQMTR("PlayFab", &body);
}

void EventPostManager::RequestWriteClientPlayerEventForHosk(const std::string& eventName, Body& body) {
  try {
    // A map other than the cached one is only reported; the event is still posted with it.
    if (&body != &_cacheBodyDict) {
      D::LogError(
          reflect::Value("RequestWriteClientPlayerEventForHosk use not cached dict eventName: " + eventName));
    }
    // Logged before post runs, so the text shows the caller's entries without the standard keys.
    if (!Utilities::IsQmtr() && !DISABLE_LOG) {
      D::LogFormat("WritePlayerEvent {0}\t{1}",
                   {reflect::Value(eventName), reflect::Value(HubSdkManager::BodyText(body))});
    }
    post(eventName, body);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

void EventPostManager::RequestWriteClientPlayerEventForLua(const std::string& eventName,
                                                           const reflect::Ref<reflect::Table>& table) {
  try {
    // Lua events use a map of their own and leave a native body that is still being filled intact.
    // A null table sends the standard keys alone.
    _cacheDict.clear();
    if (table) {
      table->for_each([this](const reflect::Value& key, const reflect::Value& value) {
        // Entries with keys that are not text, such as array indices, are left out.
        if (key.kind() == reflect::Value::Kind::Text) _cacheDict[key.as_text()] = value;
      });
    }
    post(eventName, _cacheDict);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

std::string EventPostManager::GetMemoryTimeUUID() {
  if (_memoryTimeUUID.empty()) _memoryTimeUUID = Utilities::GetSafeUUID();
  return _memoryTimeUUID;
}

std::string EventPostManager::GetRoleId() {
  const auto& slots = VUSK::Engine::Common::LumoManager::m_notifyCallback;
  if (!slots || !slots->GameMain_GetMainPlayerId) return {};
  // An error in the script callback gives an empty id instead of losing the whole event.
  try {
    return slots->GameMain_GetMainPlayerId();
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return {};
  }
}

VUSK_CLASS(EventPostManager, reflect::Object) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<EventPostManager>(&EventPostManager::Inst()); });
  type.method("RequestWriteClientPlayerEventForLua", &Self::RequestWriteClientPlayerEventForLua);
  type.method("GetMemoryTimeUUID", &Self::GetMemoryTimeUUID);
  type.method("GetRoleId", &Self::GetRoleId);
  type.static_field("APP_START_TIME_STAMP", &Self::APP_START_TIME_STAMP);
  type.static_field("DISABLE_LOG", &Self::DISABLE_LOG);
  type.static_field("ENABLE_PRAX_BI", &Self::ENABLE_PRAX_BI);
}
