#include "launch/ctrl/version_check_manager.h"

#include "host/launcher/launcher.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void VersionCheckManager::Awake() { s_Inst = reflect::Ref<VersionCheckManager>(this); }

void VersionCheckManager::OnDestroy() {
  if (s_Inst.get() == this) s_Inst = {};
}

void VersionCheckManager::CheckMinEngineVersion() {
  if (Launcher::Inst().SkipCodePath) {
    OnVersionCheckFinish(EnumPatchResult::Succeeded);
    return;
  }
  StartCoroutine(PatchMgr::Inst().CheckMinEngineVersion(reflect::Ref<VersionCheckManager>(this)));
}

void VersionCheckManager::OnVersionCheckFinish(EnumPatchResult result) {
  const auto& notify = Common::LumoManager::get_notifyCallback();
  if (notify && notify->VersionCheckManager_OnVersionCheckCallback)
    notify->VersionCheckManager_OnVersionCheckCallback(static_cast<int32_t>(result));
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::VersionCheckManager, engine::Component) {
  type.static_property("Inst", &VUSK::Engine::VersionCheckManager::Inst);
  type.method("Initialize", &Self::Initialize);
  type.method("CheckMinEngineVersion", &Self::CheckMinEngineVersion);
  type.method("OnVersionCheckFinish", &Self::OnVersionCheckFinish);
}
