/*
 * Gives scripts a flat set of static functions that forward to the scene, client and utility
 * classes. No state is kept here, so each answer comes straight from the class that is called.
 * Just the post-processing switch has logic of its own, acting on components of the main camera.
 */
#include "host/lua/reg_core_client.h"

#include "host/app/app_client.h"
#include "host/scene/core_scene.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"
#include "scene/main_camera.h"

namespace VUSK::Engine::Common {

void RegCoreClient::LoadLocalScene(int32_t scene_id, const std::string& scene_name, int32_t scene_type) {
  // The caller picks the id, name and type; the last argument is fixed here.
  Scene::CoreScene::CreateLocalScene(scene_id, scene_name, scene_type, true);
}

void RegCoreClient::Vello_DestroyLocalScene() { Scene::CoreScene::DestroyLocalScene(); }

void RegCoreClient::Vello_SetPostProcessState(int32_t ppType, bool bEnable) {
  const reflect::Ref<engine::SceneObject> camera = CMainCamera::get_CamGo();
  if (!camera.alive() || ppType == 1) return;
  if (ppType == 4) {
    // The component stays enabled either way and only its saturation changes, whereas bloom below
    // is switched as a whole component. A camera without the component is left alone.
    if (auto correction = camera->GetComponent<ColorCorrection>())
      correction->saturation = bEnable ? 0.1f : 1.0f;
  } else if (ppType == 2) {
    if (auto bloom = camera->GetComponent<Bloom>()) bloom->set_enabled(bEnable);
  }
}

void RegCoreClient::AppSetLastReachability() { CAppClient::SetLastReachability(); }
bool RegCoreClient::AppNetworkNotReachable() { return CAppClient::NetworkNotReachable(); }
int32_t RegCoreClient::GetLastNetworkState() { return CAppClient::GetLastNetworkState(); }
int32_t RegCoreClient::GetNetworkState() { return CAppClient::GetNetworkState(); }
std::string RegCoreClient::Vello_GetLocalIp_lua() { return Extensions::GetLocalIp(); }

}  // namespace VUSK::Engine::Common

// The members are all static, so no constructor is registered.
VUSK_CLASS(VUSK::Engine::Common::RegCoreClient, void) {
  type.method("LoadLocalScene", &Self::LoadLocalScene);
  type.method("Vello_DestroyLocalScene", &Self::Vello_DestroyLocalScene);
  type.method("Vello_SetPostProcessState", &Self::Vello_SetPostProcessState);
  type.method("AppSetLastReachability", &Self::AppSetLastReachability);
  type.method("AppNetworkNotReachable", &Self::AppNetworkNotReachable);
  type.method("GetLastNetworkState", &Self::GetLastNetworkState);
  type.method("GetNetworkState", &Self::GetNetworkState);
  type.method("Vello_GetLocalIp_lua", &Self::Vello_GetLocalIp_lua);
}
