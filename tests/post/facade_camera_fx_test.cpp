// The UI facade's bloom and blur switches on cameras, from the scripts.
#include <gtest/gtest.h>

#include "../engine_core/support.h"
#include "engine/scene/world.h"
#include "fx/quality/fast_mobile_bloom.h"
#include "fx/quality/vyk_blur_command_buffer.h"
#include "host/lua/lumo_manager.h"
#include "ui/facade/ui_manager.h"

namespace {

using VUSK::Engine::Common::LumoManager;
using VUSK::UI::UIManager;

// One test walks the facade's static camera switches from Lua through growing set-ups: no facade,
// a facade with a blur on its world camera, then a null camera, a camera without bloom and one
// with it. Missing pieces are expected to leave a log line or do nothing, which this helper finds
// by substring. The order of the steps matters, because each check relies on what has not been
// added yet.
bool logged(core_test::LogCapture& log, const std::string& text) {
  for (const auto& entry : log.entries())
    if (entry.text.find(text) != std::string::npos) return true;
  return false;
}

TEST(FacadeCameraFx, BloomAndWorldBlurSwitchesReachTheCameras) {
  core_test::LogCapture log;
  engine::World world{"Main"};
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
  auto run = [](const std::string& code) { return LumoManager::DoLuaScript(code); };

  run("Host.UIManager.Vello_EnableMainCameraBlur(true)");  // no facade: nothing
  auto world_camera = world.create_object("World Camera");
  auto camera = world_camera->AddComponent<engine::Camera>();
  auto blur = world_camera->AddComponent<VykBlurCommandBuffer>();
  auto holder = world.create_object("UIManager");
  // Kept inactive so that the facade wakes only after WorldCamera is set; on activation it picks
  // up the blur component from that camera.
  holder->SetActive(false);
  auto ui = holder->AddComponent<UIManager>();
  ui->WorldCamera = camera;
  holder->SetActive(true);
  ASSERT_EQ(ui->_worldBlurCommandBuffer, blur);
  run("Host.UIManager.Vello_EnableMainCameraBlur(true)");
  EXPECT_TRUE(blur->get_EnabledBlur());
  run("Host.UIManager.Vello_EnableMainCameraBlur(false)");
  EXPECT_FALSE(blur->get_EnabledBlur());

  run("Host.UIManager.EnableBloom(nil, true)");
  EXPECT_TRUE(logged(log, "camera is null"));
  // A Lua local ends with its script, so the lookup is put in front of each one.
  const std::string find = "local cam = Host.Engine.SceneObject.Find('World Camera'):GetComponent('Camera') ";
  run(find + "Host.UIManager.EnableBloom(cam, true)");
  EXPECT_TRUE(logged(log, "bloom is null"));
  run(find + "Host.UIManager.SetCameraBloom(cam, 0.2, 0.3, 0.4, 2, 1.5, 3)");
  EXPECT_TRUE(logged(log, "FastMobileBloom is null"));
  auto bloom = world_camera->AddComponent<FastMobileBloom>();
  // Switching the bloom off does not stop its parameters from being written.
  run(find +
      "Host.UIManager.EnableBloom(cam, false) Host.UIManager.SetCameraBloom(cam, 0.2, 0.3, 0.4, 2, 1.5, 3)");
  EXPECT_FALSE(bloom->enabled());
  EXPECT_FLOAT_EQ(bloom->lumilimit, 0.2f);
  EXPECT_FLOAT_EQ(bloom->bloomfactor, 0.3f);
  EXPECT_FLOAT_EQ(bloom->threshold, 0.4f);
  EXPECT_FLOAT_EQ(bloom->intensity, 2);
  EXPECT_FLOAT_EQ(bloom->blurSize, 1.5f);
  EXPECT_EQ(bloom->blurIterations, 3);
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(holder));
  LumoManager::DisposeLuaEnv();
}

}  // namespace
