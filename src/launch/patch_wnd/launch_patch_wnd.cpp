#include "launch/patch_wnd/launch_patch_wnd.h"

#include "base/format.h"
#include "engine/app/application.h"
#include "engine/canvas/layout_group.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "host/build/app_global_define.h"
#include "host/logging/d.h"
#include "host/timing/client_version.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

std::string CLaunchPatchWnd::one_decimal(double value) {
  return base::format_value(base::FormatArg(value), "0.0");
}

void CLaunchPatchWnd::Start() {
  _instance = reflect::Ref<CLaunchPatchWnd>(this);
  engine::Input::gyro().enabled = true;
  engine::Input::gyro().updateInterval = 0.05f;
}

void CLaunchPatchWnd::OnDestroy() {
  if (m_PatchMessageText) m_PatchMessageText->set_font({});
  m_MessageBox = {};
  if (_instance.get() == this) _instance = {};
}

void CLaunchPatchWnd::Init() {
  if (m_PatchMessageText) m_PatchMessageText->set_text(std::string());
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::WarmUpBackground() {
  return warm_up_background().unstarted();
}

::engine::Step CLaunchPatchWnd::warm_up_background() {
  // Started on the controller: this window's own steps would end as it hides itself.
  object()->SetActive(true);
  if (m_NewLoading) m_NewLoading->SetActive(true);
  co_await ::engine::NextFrame{};
  object()->SetActive(false);
}

std::string CLaunchPatchWnd::Text(const std::string& key) const {
  const std::string language = m_LocalData ? m_LocalData->get_Language() : std::string("EN");
  return GetLanguage_String(language, key);
}

void CLaunchPatchWnd::ShowMessageBox(const std::string& message, Action onOk, Action onCancel,
                                     const std::string& titleKey, engine::TextAnchor alignment,
                                     const std::string& okKey, const std::string& cancelKey) {
  if (!m_MessageBox) return;
  if (onOk && onCancel) {
    m_MessageBox->ShowMessage(titleKey, message, okKey, cancelKey, std::move(onOk), std::move(onCancel),
                              alignment);
  } else if (onOk) {
    m_MessageBox->ShowMessageOK(titleKey, message, okKey, std::move(onOk), alignment);
  } else if (onCancel) {
    m_MessageBox->ShowMessageCancel(titleKey, message, cancelKey, std::move(onCancel), alignment);
  } else {
    D::LogError(reflect::Value(std::string("!!! ShowMessageBox both action null, skip")));
  }
}

void CLaunchPatchWnd::CloseMessageBox() {
  if (m_MessageBox) m_MessageBox->Close();
}

void CLaunchPatchWnd::SetPatchMessage(const std::string& text) {
  if (AppGlobalDefine::APP_OVERSEA_VER()) {
    EventManager::Broadcast(EnumEventType::OnLoadingTextChange, text);
    return;
  }
  if (!m_PatchMessageText) return;
  m_PatchMessageText->object()->SetActive(!text.empty());
  if (!text.empty()) m_PatchMessageText->set_text(text);
}

void CLaunchPatchWnd::SetProgress(float value) {
  if (m_ProgressBar) m_ProgressBar->SetProgress(value);
}

void CLaunchPatchWnd::SetProgress(EnumLaunchModule module, float value) {
  if (AppGlobalDefine::APP_OVERSEA_VER()) {
    EventManager::Broadcast(refrectDic.at(module), value);
    return;
  }
  m_CurProgressDic[module] = value;
  SetProgress(GetOverallProgress());
}

float CLaunchPatchWnd::GetOverallProgress() const {
  float sum = 0;
  for (const auto& [module, progress] : m_CurProgressDic) {
    const auto weight = m_ModuleProgressDic.find(module);
    if (weight != m_ModuleProgressDic.end()) sum += progress * weight->second;
  }
  return sum;
}

void CLaunchPatchWnd::Quit() { engine::Application::current().quit(0); }

CLaunchPatchWnd::Action CLaunchPatchWnd::quit_action() {
  return Action::from([this] { Quit(); });
}

bool CLaunchPatchWnd::IsDevelopmentBuild() { return CClientVersion::VersionInfo() == "Development Build"; }

void CLaunchPatchWnd::CreateEventSystem() {
  auto object = engine::World::get().create_object("EventSystem");
  engine::World::get().dont_destroy_on_load(*object);
  object->AddComponent<engine::EventSystem>();
  object->AddComponent<engine::StandaloneInputModule>();
}

bool CLaunchPatchWnd::PreventPlayerLogin() {
  if (!m_NoticeWnd || !m_NoticeWnd->GetComponent<engine::LayoutGroup>()) return false;
  engine::Transform* content = m_NoticeWnd->transform().Find("ContentText");
  if (!content) return false;
  auto text = content->object()->GetComponent<engine::Text>();
  if (!text) return false;
  m_NoticeWnd->SetActive(true);
  const std::string language = m_LocalData ? m_LocalData->get_Language() : std::string("EN");
  text->set_text(PatchMgr::Inst().GetLanguage_String(language, "NOT_PASSAUDIT"));
  return true;
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::LoadLanguagesData(reflect::Delegate<void()> callback) {
  return load_languages_data(std::move(callback)).unstarted();
}

::engine::Step CLaunchPatchWnd::load_languages_data(reflect::Delegate<void()> callback) {
  m_LanguageDictionary = std::make_shared<const LaunchTextTable>();
  try {
    auto table = ParseLaunchTexts(kLaunchTextBlock);
    m_LanguageDictionary = table;
    PatchMgr::Inst().SetLanguageDictionary(std::move(table));
  } catch (const std::exception&) {
    // Without texts the window still runs, with empty lines and labels.
  }
  if (callback) callback();
  co_await ::engine::NextFrame{};
}

std::string CLaunchPatchWnd::GetLanguage_String(const std::string& language, const std::string& key) const {
  return LookUpLaunchText(m_LanguageDictionary.get(), language, key);
}

}  // namespace VUSK::Engine

using VUSK::Engine::CLaunchPatchWnd;
using VUSK::Engine::EnumLaunchModule;

VUSK_ENUM(VUSK::Engine::EnumLaunchModule) {
  type.value("ExtractABB", EnumLaunchModule::ExtractABB);
  type.value("CopyResource", EnumLaunchModule::CopyResource);
  type.value("PatchStartUp", EnumLaunchModule::PatchStartUp);
  type.value("LaunchGame", EnumLaunchModule::LaunchGame);
}

VUSK_ENUM(VUSK::Engine::EnumABBCheckStatus) {
  using VUSK::Engine::EnumABBCheckStatus;
  type.value("Starting", EnumABBCheckStatus::Starting);
  type.value("Downloading", EnumABBCheckStatus::Downloading);
  type.value("Fail", EnumABBCheckStatus::Fail);
  type.value("Done", EnumABBCheckStatus::Done);
}

VUSK_CLASS(VUSK::Engine::CLaunchPatchWnd, engine::Component) {
  type.static_property("Inst", &CLaunchPatchWnd::Inst);
  type.field("m_NewLoading", &Self::m_NewLoading);
  type.field("m_PatchMessageText", &Self::m_PatchMessageText);
  type.field("m_MessageBox", &Self::m_MessageBox);
  type.field("m_ProgressBar", &Self::m_ProgressBar);
  type.field("m_Root", &Self::m_Root);
  type.field("m_NoticeWnd", &Self::m_NoticeWnd);
  type.field("m_LoadBuildConfigCo", &Self::m_LoadBuildConfigCo);
  type.field("m_PreventLogin", &Self::m_PreventLogin);
  type.property("LocalData", &Self::get_LocalData, &Self::set_LocalData);
  type.method("GetLocalData", &Self::GetLocalData);
  type.property("ABBCheckStatus", &Self::get_ABBCheckStatus);
  type.method("Init", &Self::Init);
  type.method("WarmUpBackground", &Self::WarmUpBackground);
  type.method("StartLaunch", &Self::StartLaunch);
  type.method("ShowMessageBox", &Self::ShowMessageBox);
  type.method("CloseMessageBox", &Self::CloseMessageBox);
  type.method("SetPatchMessage", &Self::SetPatchMessage);
  type.method("SetProgress", static_cast<void (Self::*)(float)>(&Self::SetProgress));
  type.method("SetProgress", static_cast<void (Self::*)(EnumLaunchModule, float)>(&Self::SetProgress));
  type.method("CheckPatch", &Self::CheckPatch);
  type.method("SyncPatchProgress", &Self::SyncPatchProgress);
  type.method("CheckEnginePatch", &Self::CheckEnginePatch);
  type.method("SyncEnginePatchProgress", &Self::SyncEnginePatchProgress);
  type.method("ReDownLoadEngineVersion", &Self::ReDownLoadEngineVersion);
  type.method("ReDownLoadEngine", &Self::ReDownLoadEngine);
  type.method("ConfirmEngineDownload", &Self::ConfirmEngineDownload);
  type.method("LaunchGame", &Self::LaunchGame);
  type.method("TryJump2AppStore", &Self::TryJump2AppStore);
  type.method("TryDownLoadNewVersion", &Self::TryDownLoadNewVersion);
  type.method("Quit", &Self::Quit);
  type.method("IsDevelopmentBuild", &Self::IsDevelopmentBuild);
  type.method("IsMiniClientPatched", &Self::IsMiniClientPatched);
  type.method("SetMiniClientPatched", &Self::SetMiniClientPatched);
  type.method("GetChannelName", &Self::GetChannelName);
  type.method("CreateEventSystem", &Self::CreateEventSystem);
  type.method("PreventPlayerLogin", &Self::PreventPlayerLogin);
  type.method("LoadLanguagesData", &Self::LoadLanguagesData);
  type.method("GetLanguage_String", &Self::GetLanguage_String);
  type.method("CheckIPConfigVersion", &Self::CheckIPConfigVersion);
  type.method("GetIPConfigURL", &Self::GetIPConfigURL);
  type.method("CheckServerGroupIP", &Self::CheckServerGroupIP);
  type.method("GetServerListURLFormat", &Self::GetServerListURLFormat);
  type.method("GetServerListURLFormatOverCN", &Self::GetServerListURLFormatOverCN);
  type.method("GetServerListURLFormatOverSea", &Self::GetServerListURLFormatOverSea);
  type.method("ResolveServerIP", &Self::ResolveServerIP);
}
