/*
 * Carries script commands down from VQSdkManager through AndroidVQSdk to the device gateway, and
 * SDK answers back up to the notification slots. Awake comes first: it publishes the instance and
 * tells the SDK which object to answer. Commands let a gateway failure reach their caller, while
 * Awake and OnVQCallback log theirs.
 */
#include "platform/vqsdk/vq_sdk.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

void AndroidVQSdk::callRawSdkApi(const std::string& apiName, const device::Arguments& args) {
  device::Gateway::current().call(SDK_CLASS, apiName, args);
}

void AndroidVQSdk::VQStartAudioSvc() { callRawSdkApi("__vqStartAudioSvc", {}); }
void AndroidVQSdk::VQStopAudioSvc() { callRawSdkApi("__vqStopAudioSvc", {}); }
void AndroidVQSdk::VQSetCallbackModule(const std::string& module) {
  callRawSdkApi("__vqSetCallbackModule", {reflect::Value(module)});
}
void AndroidVQSdk::VQGetJsonData() { callRawSdkApi("__vqGetJsonData", {}); }
void AndroidVQSdk::VQControlAudioSvc(const std::string& json) {
  callRawSdkApi("__vqControlAudioSvc", {reflect::Value(json)});
}

void VQSdkManager::Awake() {
  // Set before the SDK is called, so get_Inst() works even when that call fails.
  _instance = reflect::Ref<VQSdkManager>(this);
  engine::World::get().dont_destroy_on_load(*object());
  try {
    // Must match the name of the scene object carrying this component, or the answers find no
    // receiver.
    SetCallbackModule("VQSdkManager");
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

void VQSdkManager::OnDestroy() {
  // If a newer component has taken over the instance, destroying the older one must not clear it.
  if (_instance.get() == this) _instance = nullptr;
}

void VQSdkManager::SetCallbackModule(const std::string& module) { AndroidVQSdk::VQSetCallbackModule(module); }
void VQSdkManager::VQStartAudioSvc() { AndroidVQSdk::VQStartAudioSvc(); }
void VQSdkManager::VQStopAudioSvc() { AndroidVQSdk::VQStopAudioSvc(); }
void VQSdkManager::VQGetJsonData() { AndroidVQSdk::VQGetJsonData(); }
void VQSdkManager::VQControlAudioSvc(const std::string& json) { AndroidVQSdk::VQControlAudioSvc(json); }

void VQSdkManager::OnVQCallback(const std::string& json) {
  // With exceptions turned off, malformed text gives a discarded value, which is no object and so
  // leaves at the next line along with arrays and plain values.
  const base::Json answer = base::Json::parse(json, nullptr, false);
  if (!answer.is_object()) return;
  const auto type = answer.find("callType");
  if (type == answer.end() || !type->is_string()) return;
  const auto& slots = VUSK::Engine::Common::LumoManager::m_notifyCallback;
  if (!slots) return;
  const std::string& callType = type->get_ref<const std::string&>();
  try {
    // A callType of "ControlCallback" calls onControlCallback with the unparsed text; an unset
    // slot is skipped.
    if (callType == VQControlCallback && slots->onControlCallback) slots->onControlCallback(json);
    if (callType == VQGetJsonDataCallback && slots->onGetJsonDataCallback) slots->onGetJsonDataCallback(json);
  } catch (const std::exception& failure) {
    // A throwing script callback is logged here and does not travel back into the message
    // delivery.
    D::LogException(failure);
  }
}

VUSK_CLASS(VQSdkManager, engine::Component) {
  type.static_field("VQControlCallback", &Self::VQControlCallback);
  type.static_field("VQGetJsonDataCallback", &Self::VQGetJsonDataCallback);
  type.static_property("Inst", &Self::get_Inst);
  type.method("VQStartAudioSvc", &Self::VQStartAudioSvc);
  type.method("VQStopAudioSvc", &Self::VQStopAudioSvc);
  type.method("VQGetJsonData", &Self::VQGetJsonData);
  type.method("VQControlAudioSvc", &Self::VQControlAudioSvc);
  type.method("OnVQCallback", &Self::OnVQCallback);
}
