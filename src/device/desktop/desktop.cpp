#include "device/desktop/desktop.h"

#include "device/desktop/bootstrap_loader.h"
#include "device/desktop/crash_log_plugin.h"
#include "device/desktop/permission_plugin.h"
#include "device/desktop/tools_utility.h"
#include "device/desktop/video_plugin.h"
#include "device/desktop/voice_service_plugin.h"
#include "device/desktop/vq_sdk_plugin.h"
#include "device/gateway.h"
#include "device/sdk/sdk_stand_in.h"

namespace device {

void install_desktop_plugins() {
  auto& gateway = Gateway::current();
  gateway.install(kToolsUtilityClass, make_tools_utility());
  gateway.install(kBuildVersionClass, make_build_version());
  gateway.install(kPlayerClass, make_player());
  gateway.install("com.corvane.tools.PermissionProvider", make_permission_plugin());
  gateway.install("com.belkor808.vyk.crashlog.Utils", make_crash_log_plugin());
  gateway.install(bootstrap::kClass, bootstrap::make_plugin());
  gateway.install("com.corvane.tools.VideoPlayer", make_video_plugin());
  gateway.install(kVoiceServiceClass, make_voice_service_plugin());
  gateway.install("com.corvane.toolsdk.vqsdk.VQSdkWrapper", make_vq_sdk_plugin());
  install_sdk_stand_in();
}

}  // namespace device
