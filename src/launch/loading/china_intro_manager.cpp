#include "launch/loading/china_intro_manager.h"

#include "engine/storage/preferences.h"
#include "reflect/builder.h"

ChinaIntroManager& ChinaIntroManager::Instance() {
  static const reflect::Ref<ChinaIntroManager> _instance = reflect::make<ChinaIntroManager>();
  return *_instance;
}

bool ChinaIntroManager::NeedPlayIntro() const { return GetLastPlayIntroVersion().empty(); }

std::string ChinaIntroManager::GetLastPlayIntroVersion() const {
  return engine::Preferences::current().get_string(KEY_LAST_PLAY_INTRO_VERSION);
}

void ChinaIntroManager::SetLastPlayIntroVersion(const std::string& version) {
  engine::Preferences::current().set_string(KEY_LAST_PLAY_INTRO_VERSION, version);
}

VUSK_CLASS(ChinaIntroManager, reflect::Object) {
  type.static_field("KEY_LAST_PLAY_INTRO_VERSION", &Self::KEY_LAST_PLAY_INTRO_VERSION);
  type.static_property(
      "Instance", +[] { return reflect::Ref<ChinaIntroManager>(&ChinaIntroManager::Instance()); });
  type.method("NeedPlayIntro", &Self::NeedPlayIntro);
  type.method("GetLastPlayIntroVersion", &Self::GetLastPlayIntroVersion);
  type.method("SetLastPlayIntroVersion", &Self::SetLastPlayIntroVersion);
}
