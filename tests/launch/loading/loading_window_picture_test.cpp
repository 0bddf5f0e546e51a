// The client's loading window template drawn over a scene, as a player sees it during a load.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../engine_core/support.h"
#include "base/file.h"
#include "engine/assets/asset_bundle.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "host/launcher/game_launcher.h"
#include "launch/loading_mgr.h"
#include "launch/loading_wnd.h"
#include "resource/resource_manager.h"
#include "support/frame_driver.h"
#include "support/package.h"
#include "support/render_fixture.h"

namespace {

using render_test::near;
using VUSK::UI::CLoadingMgr;
using VUSK::UI::CLoadingWnd;

constexpr int kWidth = 960, kHeight = 540;

TEST(LoadingWindowPicture, TheWindowCoversTheSceneWithItsBackgroundBarAndTipIcon) {
  render_test::RenderFixture f{kWidth, kHeight};
  engine::Screen::set_size(kWidth, kHeight);
  core_test::LogCapture log;
  const test_support::BackgroundJobs jobs;  // kept from running: the loads here are synchronous
  test_support::PackagedContent content;
  content.put("assets/Res/UI/Prefab/Loading.prefab",
              base::read_file_text(VUSK_SOURCE_DIR "/content/base/assets/Res/UI/Prefab/Loading.prefab"));
  content.install();
  auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
  const auto window_asset = resources.GetAssetSync<engine::SceneObject>(
      "Assets/Res/UI/Prefab/Loading.prefab", VUSK::Engine::GameLauncher::GameLauncher_OWNER);
  ASSERT_TRUE(window_asset);
  // Without the facade's load root the window is a canvas of its own, one unit a pixel.
  auto object = VUSK::Engine::GameLauncher::PlaceLoadingWindow(*window_asset);
  const auto window = object->GetComponent<CLoadingWnd>();
  ASSERT_TRUE(window);

  // A second load: the first frame of a window hides its tip icon.
  CLoadingMgr::isLoadingScene = true;
  window->UpdateComponent(0);
  f.frame();
  CLoadingWnd::set_Tip("Shuffling the deck");
  window->UpdateComponent(0);
  CLoadingMgr::mLoading->set_Progress(0.45f);
  f.frame();
  f.frame();
  if (const char* folder = std::getenv("VUSK_LOADING_SHOTS"))
    f.save_png(std::filesystem::path(folder) / "loading_window.png");

  // The bar spans the width less 80 pixels a side, 64 pixels up; it is filled to 45 %.
  const engine::Color32 amber(242, 171, 46, 255), track(41, 46, 61, 255);
  EXPECT_TRUE(near(f.pixel(200, 64), amber, 3));
  EXPECT_TRUE(near(f.pixel(700, 64), track, 3));
  EXPECT_TRUE(near(f.pixel(480, 500), engine::Color32(20, 26, 38, 255), 3));  // the background's sky
  EXPECT_TRUE(near(f.pixel(40, 150), engine::Color32(26, 61, 51, 255), 3));   // the table below it
  EXPECT_TRUE(near(f.pixel(94, 104), amber, 3));                              // the tip icon

  CLoadingMgr::isLoadingScene = false;
  window->HideLoadingView();
  EXPECT_FALSE(object->activeSelf());
  CLoadingWnd::Inst = nullptr;
  CLoadingWnd::set_Tip("");
  resources.DestroyOrCancelAllAsset(VUSK::Engine::GameLauncher::GameLauncher_OWNER);
}

}  // namespace
