#include "launch/patch_wnd/launch_patch_wnd.h"

#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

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

VUSK_CLASS(VUSK::Engine::CLaunchPatchWnd, engine::Component) {
  type.field("m_MessageBox", &Self::m_MessageBox);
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
