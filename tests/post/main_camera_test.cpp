// The main camera component as the scripts drive it: the camera to use, its start-up state, the
// card-play move, the bloom switches and shakes; and the texture helpers.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "fx/quality/fast_mobile_bloom.h"
#include "host/config/global_switch_manager.h"
#include "host/lua/lumo_manager.h"
#include "scene/c_texture_utility.h"
#include "scene/main_camera.h"

namespace {

using VUSK::Engine::Common::LumoManager;

// The fixture builds a camera object with the main-camera component and drives it from Lua, then
// steps the world and reads the results in C++. The camera gets a solid-colour clear flag, mask
// 0x55 and a 1280 by 720 screen before the component is added, since these are the start values
// the tests expect to return. Moves, shakes and the render switch take effect as frames run, so
// most checks follow a call to `frames`.
struct MainCamera : ::testing::Test {
  engine::World world{"Table"};
  reflect::Ref<engine::SceneObject> object = world.create_object("Main Camera");
  reflect::Ref<engine::Camera> camera = object->AddComponent<engine::Camera>();
  reflect::Ref<CMainCamera> main;
  MainCamera() {
    engine::Screen::set_size(1280, 720);
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->cullingMask = 0x55;
    main = object->AddComponent<CMainCamera>();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
  }
  ~MainCamera() override {
    // The switch is global, so it is turned on again even if a test stops while it is off.
    GlobalSwitchManager::TURN_ON_MODULE_RENDERSCENE_SWITCHER = true;
    LumoManager::DisposeLuaEnv();
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  // At the default step ten frames make one second.
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
};

TEST_F(MainCamera, TheCameraToUseIsTheARCameraWhileOneIsSet) {
  EXPECT_EQ(run("return Host.CMainCamera.Main")[0].as_object().get(), camera.get());
  EXPECT_EQ(run("return Host.CMainCamera.CamGo")[0].as_object().get(), object.get());
  auto ar = world.create_object("AR")->AddComponent<engine::Camera>();
  CMainCamera::set_ARMainCamera(ar);
  EXPECT_EQ(CMainCamera::get_Main(), ar);
  // Clearing the AR camera makes the object's own camera the main one again.
  run("Host.CMainCamera.ARMainCamera = nil");
  EXPECT_EQ(CMainCamera::get_Main(), camera);
  run("Host.CMainCamera.Inst.CameraEnable = false");
  EXPECT_FALSE(camera->enabled());
  // Without its instance the class has no main camera, even though the camera component still
  // exists.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(main));
  EXPECT_TRUE(run("return Host.CMainCamera.Main == nil")[0].as_bool());
  CMainCamera::set_ARMainCamera(ar);  // no instance: nothing
}

TEST_F(MainCamera, HeightsClearFlagsAndTheRenderSwitchComeBackToTheirStartValues) {
  run("Host.CMainCamera.Inst:Init()");
  EXPECT_EQ(main->m_OriScreenHeight, 720);
  // A negative height, one above the original and the original itself all lead back to 720. Each
  // round first goes to 400 and changes the clear flags, so the return is visible every time.
  for (int height : {-5, 900, 720}) {
    main->SetResolution(400);
    EXPECT_EQ(main->m_CurrentScreenHeight, 400);
    camera->clearFlags = engine::CameraClearFlags::Depth;
    main->SetResolution(height);
    EXPECT_EQ(main->m_CurrentScreenHeight, 720) << height;
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  }
  camera->clearFlags = engine::CameraClearFlags::Nothing;
  frames(1);  // restored before the camera draws
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);

  // While the switch is off the mask is 0 and nothing is drawn; turning it on brings back the
  // remembered 0x55, not a default.
  run("Host.GlobalSwitchManager.TURN_ON_MODULE_RENDERSCENE_SWITCHER = false");
  frames(1);
  EXPECT_EQ(camera->cullingMask, 0);
  run("Host.GlobalSwitchManager.TURN_ON_MODULE_RENDERSCENE_SWITCHER = true");
  frames(1);
  EXPECT_EQ(camera->cullingMask, 0x55);
}

// Compares each axis with a tolerance of 0.001, since a finished move may carry rounding errors.
bool at(const engine::Transform& t, glm::vec3 position) {
  return glm::all(glm::epsilonEqual(t.position(), position, 1e-3f));
}

TEST_F(MainCamera, TheCardPlayMoveGoesNearFarAndBackToItsStart) {
  engine::Transform& t = object->transform();
  // Set before the first move, because the way back ends at the position the camera had when that
  // move was made.
  t.set_position(glm::vec3(0, 10, -10));
  run("Host.CMainCamera.Inst:DoCameraPlayCardAniMoveFar()");  // no move yet: nothing
  run("Host.CMainCamera.Inst:DoCameraPlayCardAniMoveNear(0, 5, -4, 30, 0, 0, 1, 1)");
  // Twelve frames are 1.2 seconds, enough for the move to finish.
  frames(12);
  EXPECT_TRUE(at(t, {0, 5, -4}));
  EXPECT_NEAR(t.local_euler().x, 30, 0.01f);
  run("Host.CMainCamera.Inst:DoCameraPlayCardAniMoveFar()");
  frames(12);
  EXPECT_TRUE(at(t, {0, 10, -10}));
  // Another destination replays the first move.
  run("Host.CMainCamera.Inst:DoCameraPlayCardAniMoveNear(9, 9, 9, 0, 90, 0, 5, 1)");
  frames(12);
  EXPECT_TRUE(at(t, {0, 5, -4}));
  // The six numbers do not decide where the camera goes: it returns to the start of the first
  // move, with its rotation back at 0.
  run("Host.CMainCamera.Inst:DoCameraAniReset(1, 2, 3, 4, 5, 6)");
  frames(3);
  EXPECT_TRUE(at(t, {0, 10, -10}));
  EXPECT_NEAR(t.local_euler().x, 0, 0.01f);
  EXPECT_FALSE(main->playCardPosTweener->IsPlaying());
}

TEST_F(MainCamera, BloomSwitchesActOnTheComponentsOfTheCameraObject) {
  // Neither component exists yet, so both calls must pass without effect.
  run("Host.CMainCamera.Inst:SetEnableFastBloom(false) Host.CMainCamera.Inst:SetEnableVelloBloom(false)");
  auto fast = object->AddComponent<FastMobileBloom>();
  auto vello = object->AddComponent<Bloom>();
  // The parameters are written while the effects are disabled, so a later switch-on uses them.
  run(R"(local c = Host.CMainCamera.Inst
    c:SetEnableFastBloom(false) c:ModifyFastBloomParam(0.5, 2, 3, 4)
    c:SetEnableVelloBloom(false) c:ModifyVelloBloomParam(0.6, 1.5, 2, 3))");
  EXPECT_FALSE(fast->enabled());
  EXPECT_FLOAT_EQ(fast->threshold, 0.5f);
  EXPECT_FLOAT_EQ(fast->intensity, 2);
  EXPECT_FLOAT_EQ(fast->blurSize, 3);
  EXPECT_EQ(fast->blurIterations, 4);
  EXPECT_FALSE(vello->enabled());
  EXPECT_FLOAT_EQ(vello->threshold, 0.6f);
  EXPECT_EQ(vello->blurIterations, 3);
  run("Host.CMainCamera.Inst:SetEnableFastBloom(true)");
  EXPECT_TRUE(fast->enabled());
}

TEST_F(MainCamera, AShakeMovesTheCameraWhileItIsDrawnAndLeavesItWhereItWas) {
  engine::Transform& t = object->transform();
  t.set_position(glm::vec3(1, 2, 3));
  run("Host.CMainCamera.Inst:DoCameraShake(2, 10, 0.2, 0.5, 1, 1, 1, 0, 0, 0)");  // no shaker: nothing
  frames(2);
  EXPECT_TRUE(at(t, {1, 2, 3}));

  auto shaker = object->AddComponent<engine::CameraShaker>();
  std::vector<float> seen;  // distance from rest while the frame is drawn
  // The offset exists only during drawing and is gone once the frame ends, so it has to be sampled
  // from inside the frame.
  const int probe =
      world.add_render_callback([&] { seen.push_back(glm::length(t.position() - glm::vec3(1, 2, 3))); }, 1);
  run("Host.CMainCamera.Inst:DoCameraShake(2, 10, 0.2, 0.5, 1, 1, 1, 0, 0, 0)");
  EXPECT_EQ(shaker->ShakeCount(), 1);
  frames(4);
  EXPECT_TRUE(at(t, {1, 2, 3}));  // between frames the camera is at rest
  // Four and six frames make one second, longer than the 0.2 fade-in and 0.5 fade-out together.
  frames(6);
  // The probe refers to local variables and must go before they do.
  world.remove_render_callback(probe);
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.05f);
  EXPECT_EQ(shaker->ShakeCount(), 0);  // faded in and out within 0.7 s
  EXPECT_TRUE(at(t, {1, 2, 3}));
  EXPECT_FLOAT_EQ(main->posInfluence.x, 1);
}

TEST(TextureUtility, AlphaBlendAndTheCaptchaRecolouring) {
  engine::World world{"Tex"};
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
  // The first colour is weighted by alpha / 255 and the second by the rest: 255 * 128 / 255 = 128
  // for red, 255 * 127 / 255 = 127 for green, and equal blues stay 10. The alpha itself is
  // returned as the fourth value.
  const auto blend = LumoManager::DoLuaScript(
      "local c = Host.CTextureUtility.AlphaBlend({255, 0, 10}, {0, 255, 10}, 128) return c[1], c[2], c[3], "
      "c[4]");
  EXPECT_EQ(blend[0].as_int(), 128);
  EXPECT_EQ(blend[1].as_int(), 127);
  EXPECT_EQ(blend[2].as_int(), 10);
  EXPECT_EQ(blend[3].as_int(), 128);

  auto tex = reflect::make<engine::Texture2D>(2, 1, engine::TextureFormat::ARGB32);
  tex->SetPixel(0, 0, engine::Color(0, 0, 0, 1));
  tex->SetPixel(1, 0, engine::Color(1, 1, 1, 1));
  EXPECT_TRUE(CTextureUtility::DisturbCaptchaImage(tex, 0xFFFFFF, 0));
  EXPECT_EQ(tex->GetPixel(0, 0), engine::Color(1, 1, 1, 1));  // a dark stroke: opaque white
  EXPECT_EQ(tex->GetPixel(1, 0), engine::Color(0, 0, 0, 0));  // the light ground: transparent
  // Another pixel format is refused, and the picture is left as it was.
  auto other = reflect::make<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32);
  other->SetPixel(0, 0, engine::Color(0, 0, 0, 1));
  EXPECT_FALSE(CTextureUtility::DisturbCaptchaImage(other, 0xFFFFFF, 0));
  EXPECT_EQ(other->GetPixel(0, 0), engine::Color(0, 0, 0, 1));

  auto picture = reflect::make<engine::Texture2D>(2, 1, engine::TextureFormat::RGBA32);
  picture->SetPixel(0, 0, engine::Color(1, 0, 0, 0.6f));
  picture->SetPixel(1, 0, engine::Color(0, 1, 0, 1));
  // Starts empty; the call creates the alpha texture and hands it back through this reference.
  reflect::Ref<engine::Texture2D> alpha;
  CTextureUtility::SplitToRGBAndAlpha(picture, alpha);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->format(), engine::TextureFormat::Alpha8);
  EXPECT_NEAR(alpha->GetPixel(0, 0).a, 0.6f, 0.01f);
  EXPECT_EQ(alpha->GetPixel(1, 0).a, 1);
  // The split also changes the source: the colour stays, its alpha becomes 0.
  EXPECT_EQ(picture->GetPixel(0, 0), engine::Color(1, 0, 0, 0));
  LumoManager::DisposeLuaEnv();
}

}  // namespace
