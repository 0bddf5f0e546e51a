// The launch controller of the client's own scene on injected frames: the two logos' fades and
// hold, the window shown only after them, the first activation recorded on the first start only,
// and the in-game version check of a development build.
#include "launch/window/launch_scene_fixture.h"

#include <cmath>

#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"
#include "engine/time/clock.h"
#include "host/app/app_client.h"
#include "host/launcher/launcher.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "host/timing/client_version.h"
#include "launch/ctrl/launch_ctrl.h"
#include "launch/ctrl/version_check_manager.h"
#include "support/package.h"

namespace {

using launch_test::CLaunchPatchWnd;
using launch_test::LaunchScene;
using launch_test::PatchMgr;
using VUSK::Engine::CLaunchCtrl;
using VUSK::Engine::VersionCheckManager;

struct LaunchCtrl : LaunchScene {
  std::filesystem::path file =
      std::filesystem::path(engine::Folders::current().persistent()) / "ctrl-prefs.json";
  std::optional<engine::Preferences> preferences;
  std::optional<engine::Current<engine::Preferences>::Scope> scope;

  LaunchCtrl() {
    std::filesystem::remove(file);
    fresh_preferences();
    VUSK::Engine::CClientVersion::set_development(true);  // no patch run after the splash
  }
  ~LaunchCtrl() override {
    VUSK::Engine::CClientVersion::set_development(false);
    VUSK::Engine::Launcher::Inst().SkipCodePath = false;
    VUSK::Engine::Launcher::Inst().DevelopmentBuild = false;
  }
  /// Preferences as the next start reads them from the file.
  void fresh_preferences() {
    scope.reset();
    preferences.emplace(file);
    scope.emplace(*preferences);
  }
};

TEST_F(LaunchCtrl, EachLogoFadesInOverTenFramesHoldsForShortWaitAndFadesOutBeforeTheWindowShows) {
  build(true);
  const auto controller = CLaunchCtrl::Inst();
  ASSERT_TRUE(controller);
  // The window and its loading background warm up for one frame before the logos.
  EXPECT_TRUE(window->object()->activeSelf());
  EXPECT_TRUE(window->m_NewLoading->activeSelf());
  EXPECT_FALSE(controller->m_FirstLogo->object()->activeSelf());
  f.world.frame(1.0 / 30);
  f.world.frame(1.0 / 30);
  EXPECT_FALSE(window->object()->activeSelf());

  struct Seen {
    int logo;  // 0 none, 1 first, 2 second
    float alpha;
  };
  std::vector<Seen> seen;
  int frame = 0, windowAt = -1;
  for (; frame < 400 && windowAt < 0; ++frame) {
    f.world.frame(1.0 / 30);
    const auto& first = controller->m_FirstLogo;
    const auto& second = controller->m_SecLogo;
    if (first->object()->activeSelf()) {
      seen.push_back({1, first->color().a});
    } else if (second->object()->activeSelf()) {
      seen.push_back({2, second->color().a});
    } else if (!seen.empty() && seen.back().logo != 0) {
      seen.push_back({0, 0});
    }
    if (window->object()->activeSelf() && seen.size() > 2) windowAt = frame;
  }
  ASSERT_GT(windowAt, 0) << "the window never showed";
  EXPECT_EQ(CLaunchPatchWnd::Inst(), window);  // registered when its component started

  for (int logo : {1, 2}) {
    SCOPED_TRACE(logo);
    std::vector<float> alphas;
    for (const auto& s : seen)
      if (s.logo == logo) alphas.push_back(s.alpha);
    ASSERT_GT(alphas.size(), 20u);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(alphas[i], 0.1f * i, 1e-5f) << i;
    int held = 0;
    while (10 + held < int(alphas.size()) && alphas[10 + held] == 1) ++held;
    EXPECT_NEAR(held, 45, 1);  // 1.5 s at 30 frames a second
    const size_t out = alphas.size() - 10 - held;
    EXPECT_EQ(out, 10u);
    for (size_t i = 0; i < out; ++i) EXPECT_NEAR(alphas[10 + held + i], 0.9f - 0.1f * i, 1e-5f);
  }
  // The second logo follows the first at once, and the window the second.
  size_t firstEnd = 0;
  while (seen[firstEnd].logo == 1) ++firstEnd;
  EXPECT_EQ(seen[firstEnd].logo, 2);
  EXPECT_EQ(seen.back().logo, 0);
  EXPECT_TRUE(window->m_ProgressBar->object()->activeInHierarchy());
  EXPECT_EQ(window->get_LocalData(), PatchMgr::Inst().GetLocalData());
  EXPECT_FALSE(window->get_LocalData()->get_Language().empty());
  EXPECT_TRUE(launch_test::posted("client_app_all_start_point"));
}

TEST_F(LaunchCtrl, ADevelopmentBuildSkipsThePatchAndTheLoginAddressesAndAFailedLaunchKeepsTheWindow) {
  // A package with nothing to launch: the launcher fails on its first load.
  const std::string packaged = engine::Folders::current().packaged();
  test_support::PackagedContent content;
  content.put("package/Image_list.txt", "");
  content.install();
  build(true);
  for (int frame = 0; frame < 600 && !box_shown(); ++frame) f.world.frame(1.0 / 30);
  engine::Folders::current().set_packaged(packaged);

  ASSERT_TRUE(box_shown());
  EXPECT_EQ(box_message(), text("LAUNCH_PATCH_LOAD_GAME_FAIL"));
  EXPECT_FALSE(shown(window->m_MessageBox->m_OkButton));
  EXPECT_TRUE(window->object()->activeInHierarchy());  // the root goes only on success
  const auto& launcher = VUSK::Engine::Launcher::Inst();
  EXPECT_TRUE(launcher.SkipCodePath);
  EXPECT_TRUE(launcher.DevelopmentBuild);
  for (const char* event :
       {"client_app_startlaunch_step_1", "client_app_startlaunch_step_2", "client_app_CopySyncLoadRes_end",
        "client_app_checkpatch_step_1", "client_app_launchgame_step_1"})
    EXPECT_TRUE(launch_test::posted(event)) << event;
  for (const char* event : {"client_app_downloadversion_start", "client_app_checkipconfig_start"})
    EXPECT_FALSE(launch_test::posted(event)) << event;
  // Extraction, copy and patch are full; the launch quarter stopped where the launcher failed.
  EXPECT_GE(bar(), 0.75f);
  EXPECT_LT(bar(), 1.0f);
  tap_cancel();
  EXPECT_TRUE(application.is_quitting());
}

TEST_F(LaunchCtrl, TheFirstActivationIsRecordedOnTheFirstStartOnly) {
  PatchMgr& patch = PatchMgr::Inst();
  patch.StartGameTime = base::DateTime::from_parts(2026, 3, 1, 12, 30, 5, 0, base::DateKind::Local);
  patch.StartActivateTime = 0;
  CLaunchCtrl::StartActivatGame();
  EXPECT_EQ(patch.StartActivateTime, VUSK::Engine::CAppClient::ConvertToTimestamp(patch.StartGameTime));
  EXPECT_GT(patch.StartActivateTime, 1700000000u);
  EXPECT_EQ(engine::Preferences::current().get_int("activated"), 1);

  fresh_preferences();  // the second start reads what the first stored
  patch.StartActivateTime = 0;
  CLaunchCtrl::StartActivatGame();
  EXPECT_EQ(patch.StartActivateTime, 0u);

  // A start without a time does not count as the first.
  std::filesystem::remove(file);
  fresh_preferences();
  patch.StartGameTime = base::DateTime();
  CLaunchCtrl::StartActivatGame();
  EXPECT_EQ(patch.StartActivateTime, 0u);
  EXPECT_EQ(engine::Preferences::current().get_int("activated"), 0);
}

TEST_F(LaunchCtrl, ADevelopmentVersionCheckAnswersSucceededAtOnceAndNobodyListeningIsFine) {
  auto manager = f.world.create_object("VersionCheck")->AddComponent<VersionCheckManager>();
  EXPECT_EQ(VersionCheckManager::Inst(), manager);
  manager->OnVersionCheckFinish(VUSK::Engine::EnumPatchResult::FailedNewPatch);  // no callback set

  auto& notify = VUSK::Engine::Common::LumoManager::m_notifyCallback;
  if (!notify) notify = reflect::make<VUSK::Engine::Common::LuaNotifyHandler>();
  std::vector<int32_t> answers;
  notify->VersionCheckManager_OnVersionCheckCallback =
      reflect::Delegate<void(int32_t)>::from([&](int32_t result) { answers.push_back(result); });
  VUSK::Engine::Launcher::Inst().SkipCodePath = true;
  manager->CheckMinEngineVersion();
  EXPECT_EQ(answers, std::vector<int32_t>{0});
  EXPECT_TRUE(site.seen().empty());
  notify->VersionCheckManager_OnVersionCheckCallback = {};
}

}  // namespace
