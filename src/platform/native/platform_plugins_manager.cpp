#include "platform/native/platform_plugins_manager.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/pools/persistent_component.h"
#include "reflect/builder.h"

reflect::Ref<PlatformPluginsManager> PlatformPluginsManager::Instance() {
  return persistent_component(_instance, "PlatformPluginsManager");
}

// The world that held it is going: the next world gets a new one.
void PlatformPluginsManager::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void PlatformPluginsManager::PickDate(const std::string&, reflect::Delegate<void(std::string)>) {}

void PlatformPluginsManager::OnRecieveDateTime(const std::string& args) {
  if (args.empty() || !m_DatePickerCallback) return;
  // Cleared before the call, so that a callback asking for another date keeps its new request.
  auto callback = std::move(m_DatePickerCallback);
  m_DatePickerCallback = {};
  callback(args);
}

VUSK_CLASS(PlatformPluginsManager, engine::Component) {
  type.static_property("Instance", &Self::Instance);
  type.field("m_DatePickerCallback", &Self::m_DatePickerCallback);
  type.method("PickDate", &Self::PickDate);
  type.method("OnRecieveDateTime", &Self::OnRecieveDateTime);
  type.method("GetNativeCountryCode", &Self::GetNativeCountryCode);
}
