#include "host/scene/core_scene.h"

#include <filesystem>

#include "host/core/engine_object_mgr.h"
#include "host/lua/lumo_manager.h"
#include "launch/loading_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine::Scene {

using Common::LumoManager;

void CoreScene::CreateLocalScene(int32_t scene_id, const std::string& scene_name, int32_t scene_type, bool) {
  const std::string name = std::filesystem::path(scene_name).stem().string();
  LoadCoreScene(name);
  VUSK::UI::CLoadingMgr::LoadLevel(scene_id, name, scene_type, false, false);
}

void CoreScene::LoadCoreScene(const std::string& sceneName) {
  DestroyMainScene();
  MainCoreScene = reflect::make<CoreScene>();
  MainCoreScene->SceneName = sceneName;
  const auto& slots = LumoManager::m_notifyCallback;
  if (slots && slots->CCoreSceneMgrHandler_OnMainSceneCreated) {
    slots->CCoreSceneMgrHandler_OnMainSceneCreated(MainCoreScene);
  }
}

void CoreScene::DestroyMainScene() {
  if (!MainCoreScene) return;
  const auto& slots = LumoManager::m_notifyCallback;
  if (slots && slots->CCoreSceneMgrHandler_OnDestroyMainScene) {
    slots->CCoreSceneMgrHandler_OnDestroyMainScene(MainCoreScene);
  }
  CEngineObjectMgr::Inst().DestroyAllObjects();
  MainCoreScene = nullptr;
}

void CoreScene::DestroyLocalScene() {
  DestroyMainScene();
  VUSK::UI::CLoadingMgr::LoadLevel(-1, "", -1, false, false);
}

}  // namespace VUSK::Engine::Scene

VUSK_CLASS(VUSK::Engine::Scene::CoreScene, reflect::Object) {
  type.field("SceneName", &Self::SceneName);
  type.field("IsLocalScene", &Self::IsLocalScene);
  type.static_property("MainCoreScene", &Self::get_MainCoreScene);
  type.method("CreateLocalScene", &Self::CreateLocalScene);
  type.method("LoadCoreScene", &Self::LoadCoreScene);
  type.method("DestroyMainScene", &Self::DestroyMainScene);
  type.method("DestroyLocalScene", &Self::DestroyLocalScene);
}
