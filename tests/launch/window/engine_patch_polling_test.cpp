// The launch window following the engine patch: the status line and the bar for each polled
// state, and what each result leaves on screen, with the box's buttons pressed by real taps.
#include "launch/window/launch_scene_fixture.h"

namespace {

using launch_test::EnumLaunchModule;
using launch_test::LaunchScene;
using launch_test::PatchMgr;
using VUSK::Engine::EnumEnginePatchResult;
using VUSK::Engine::EnumEnginePatchStatus;

// Drives the window's engine-patch poller by writing status, result and unzip progress straight
// into the PatchMgr singleton, then steps frames and reads back the status line, the bar and the
// message box. A test starts the poller once through poll; after that it can change the singleton
// alone, and the running coroutine picks the change up on a following frame. That state outlives a
// test, so the destructor puts it back to None and 0.
struct EnginePolling : LaunchScene {
  EnginePolling() {
    build();
    window->object()->SetActive(true);
    // Two full quarters put the bar at 0.5, the offset that patch_share takes off again: a bar of
    // 0.675 reads as (0.675 - 0.5) / 0.25 = 0.7.
    window->SetProgress(EnumLaunchModule::ExtractABB, 1);
    window->SetProgress(EnumLaunchModule::CopyResource, 1);
    frames(1);
  }
  ~EnginePolling() override {
    PatchMgr::Inst().set_EngineStatus(EnumEnginePatchStatus::None);
    PatchMgr::Inst().set_EngineResult(EnumEnginePatchResult::None);
    PatchMgr::Inst().set_EngineUnZipProcess(0);
  }
  /// The bar's patch quarter, as the module's share of the bar.
  float patch_share() const { return (bar() - 0.5f) / 0.25f; }
  // Leaving the result out resets it to None, so nothing from an earlier poll reaches the new
  // coroutine.
  void poll(EnumEnginePatchStatus status, EnumEnginePatchResult result = EnumEnginePatchResult::None) {
    PatchMgr::Inst().set_EngineStatus(status);
    PatchMgr::Inst().set_EngineResult(result);
    window->StartCoroutine(window->SyncEnginePatchProgress());
  }
};

TEST_F(EnginePolling, EachStateSetsItsLineAndItsShareOfThePatchQuarter) {
  // A line and a share that no patch state produces, so a poller that wrote anything for None
  // would show.
  window->SetPatchMessage("before");
  window->SetProgress(EnumLaunchModule::PatchStartUp, 0.3f);
  poll(EnumEnginePatchStatus::None);
  frames(2);
  EXPECT_EQ(status_line(), "before");  // None changes nothing
  EXPECT_NEAR(patch_share(), 0.3f, 1e-5f);

  PatchMgr::Inst().set_EngineStatus(EnumEnginePatchStatus::CheckEngineVersion);
  frames(1);
  EXPECT_EQ(status_line(), text("LAUNCH_PATCH_DOWNLOADING_UPDATE_LIST"));
  EXPECT_NEAR(patch_share(), 0.7f, 1e-5f);

  PatchMgr::Inst().set_EngineUnZipProcess(0.5f);
  PatchMgr::Inst().set_EngineStatus(EnumEnginePatchStatus::UnzipEngine);
  frames(1);
  EXPECT_EQ(status_line(), text("LAUNCH_PATCH_DOWNLOADING_UNZIP"));
  EXPECT_NEAR(patch_share(), 0.95f, 1e-5f);

  PatchMgr::Inst().set_EngineStatus(EnumEnginePatchStatus::Done);  // with the result None
  frames(3);
  EXPECT_FALSE(box_shown());
  EXPECT_EQ(status_line(), text("LAUNCH_PATCH_DOWNLOADING_UNZIP"));
}

TEST_F(EnginePolling, EveryResultWithAWayOutShowsItsBoxAndCancelQuits) {
  struct Case {
    EnumEnginePatchResult result;
    // A text key, or null where the message is worked out from the engine's size.
    const char* message;
    const char* ok;      // null: no OK button
    const char* cancel;  // the cancel label's key
    const char* event;   // posted when the box shows, or null
  } cases[] = {
      {EnumEnginePatchResult::FailedDownloadEngineVersion, "MSG_HOTFIX_PATCH_CHECKUPDATE_FALSE",
       "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL", nullptr},
      {EnumEnginePatchResult::FailedDownloadEngine, "LAUNCH_PATCH_GET_VERSION_DATA_FAIL",
       "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL", nullptr},
      {EnumEnginePatchResult::FailedUnzipEngine, "LAUNCH_PATCH_GET_VERSION_DATA_FAIL",
       "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL", nullptr},
      {EnumEnginePatchResult::SuccUnzipEngine, "LAUNCH_PATCH_DOWNLOADING_REBOOT", nullptr, "OK", nullptr},
      {EnumEnginePatchResult::NoMoreDiskSpace, "LAUNCH_NOT_ENOUGH_SPACE", nullptr, "PATCH_WND_BTN_EXIT",
       "client_app_enginepatch_nospace"},
      {EnumEnginePatchResult::ConfirmDownload, nullptr, "PATCH_WND_BTN_DOWNLOAD", "PATCH_WND_BTN_EXIT",
       "client_app_enginepatch_none_wifi_dailog"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // Each case quits an application of its own; with a shared one, the first Cancel would satisfy
    // the check of every later case.
    engine::Application quitting;
    engine::Current<engine::Application>::Scope scope(quitting);
    // posted searches the whole list and cannot tell which case added an event, so the list starts
    // empty each time.
    HubSdkManager::CacheQMTRList.clear();
    poll(EnumEnginePatchStatus::Done, c.result);
    frames(1);
    ASSERT_TRUE(box_shown());
    const std::string message =
        c.message ? text(c.message)
                  : window->ParsePromptMessageNotWifi(int64_t(PatchMgr::Inst().get_EngineTotalSize()));
    EXPECT_EQ(box_message(), message);
    const auto& box = window->m_MessageBox;
    EXPECT_EQ(shown(box->m_OkButton), c.ok != nullptr);
    if (c.ok) {
      EXPECT_EQ(box->m_OkText->get_text(), text(c.ok));
    }
    EXPECT_EQ(box->m_CancelText->get_text(), text(c.cancel));
    if (c.event) {
      EXPECT_TRUE(launch_test::posted(c.event));
    }
    // Running out of space also fills the patch quarter, which puts the bar at 0.75, and repeats
    // the box's message on the status line.
    if (c.result == EnumEnginePatchResult::NoMoreDiskSpace) {
      EXPECT_EQ(status_line(), text("LAUNCH_NOT_ENOUGH_SPACE"));
      EXPECT_NEAR(patch_share(), 1, 1e-5f);
    }
    // The tap runs three frames, for layout, touch down and touch up, so the box has closed and
    // the quit is recorded when it returns.
    tap_cancel();
    EXPECT_FALSE(box_shown());
    EXPECT_TRUE(quitting.is_quitting());
    if (c.result == EnumEnginePatchResult::ConfirmDownload) {
      EXPECT_TRUE(launch_test::posted("client_app_enginepatch_none_wifi_exit"));
    }
  }
}

}  // namespace
