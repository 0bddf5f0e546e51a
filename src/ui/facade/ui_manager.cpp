#include "ui/facade/ui_manager.h"

#include "host/lua/lumo_manager.h"
#include "net/http_helper.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

bool UIManager::IsLoaded(int wndid) { return instance.alive() && instance->m_LoadedWnds.count(wndid) > 0; }

void UIManager::ModifyReferenceSize(int newWidth, int newHeight) {
  referenceWidth = newWidth;
  referenceHeight = newHeight;
}

void UIManager::RegLuaGlobalFunctions(VUSK::Engine::Common::LuaEnv& environment) {
  auto fetch = [&](const char* name) {
    const reflect::Value value = environment.state().global(name);
    return value.kind() == reflect::Value::Kind::Callable ? value.as_callable()
                                                          : reflect::Ref<reflect::Callable>();
  };
  VUSK::Engine::Network::HTTPHelper::m_ServerListDownloadOk = fetch("ServerListDownloadOk");
  VUSK::Engine::Network::HTTPHelper::m_ServerListDownloadFailed = fetch("ServerListDownloadFailed");
  const std::pair<const char*, reflect::Ref<reflect::Callable>*> fields[] = {
      {"LoadWidgetOkCallback", &LoadWidgetOkCallback},
      {"LoadWidgetFailCallback", &LoadWidgetFailCallback},
      {"ShowWndCallFromHosk", &ShowWndCallFromHosk},
      {"ShowSimpleMessageFromHosk", &ShowSimpleMessageFromHosk},
      {"SendVoiceMessageFromHosk", &SendVoiceMessageFromHosk},
      {"UpdateRecordPermissionState", &UpdateRecordPermissionState},
      {"traceback", &traceback},
      {"LoadCompOkCallback", &LoadCompOkCallback},
      {"LoadCompFailCallback", &LoadCompFailCallback},
  };
  for (const auto& [name, field] : fields) *field = fetch(name);
}

void UIManager::SendVoiceMsg(int32_t channelId, const std::string& msg) {
  if (!SendVoiceMessageFromHosk) return;
  const reflect::Delegate<void(int32_t, std::string)> send(SendVoiceMessageFromHosk);
  send(channelId, msg);
}

void UIManager::Awake() { instance = reflect::Ref<UIManager>(this); }

void UIManager::OnDestroy() {
  VUSK::Engine::Common::LumoManager::OnDestroyGameMainWindow();
  if (instance.get() == this) instance = nullptr;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::UIManager, engine::Component) {
  type.constructor<>();
  type.method("IsLoaded", &Self::IsLoaded);
  type.method("ModifyReferenceSize", &Self::ModifyReferenceSize);
  type.method("SendVoiceMsg", &Self::SendVoiceMsg);
  type.static_field("s_TimeScale", &Self::s_TimeScale);
  type.static_field("referenceWidth", &Self::referenceWidth);
  type.static_field("referenceHeight", &Self::referenceHeight);
  type.static_field("instance", &Self::instance);
  type.field("ResourceLoadRoot", &Self::ResourceLoadRoot);
}
