#pragma once
// Script-callable functions for scenes, post-processing and network state.
#include <cstdint>
#include <string>

namespace VUSK::Engine::Common {

class RegCoreClient {
 public:
  static void LoadLocalScene(int32_t scene_id, const std::string& scene_name, int32_t scene_type);
  static void Vello_DestroyLocalScene();
  /// Type 4: colour correction faded (saturation 0.1) or restored (1.0); type 2: bloom on or off.
  /// Any other type, or no main camera, changes nothing.
  static void Vello_SetPostProcessState(int32_t ppType, bool bEnable);
  static void AppSetLastReachability();
  static bool AppNetworkNotReachable();
  static int32_t GetLastNetworkState();
  static int32_t GetNetworkState();
  static std::string Vello_GetLocalIp_lua();
};

}  // namespace VUSK::Engine::Common
