// The launch window following the content patch: status lines and bar values for each polled
// state, the download confirmation on and off Wi-Fi with the prompt or the publisher's notice, and
// the box each result leaves, with Retry, Cancel and carrying on pressed by real taps.
#include "launch/window/launch_scene_fixture.h"

#include "base/file.h"
#include "base/format.h"
#include "launch/patch/patch_format.h"
#include "support/frame_driver.h"

namespace {

using launch_test::EnumLaunchModule;
using launch_test::LaunchScene;
using launch_test::PatchMgr;
using VUSK::Engine::EnumPatchResult;
using VUSK::Engine::EnumPatchStatus;

// Feeds the window's content-patch poller through PatchMgr::SetPatchState, checks the line, bar
// and box it makes of each state, and follows what the box's buttons set going. Tests put the
// state in place, start SyncPatchProgress on the window and then step frames, or wait with until
// where the loopback site has to answer first. The connection kind comes from the settings and the
// addresses from the build config. Patch state and build config live in the PatchMgr singleton and
// outlast a test, so the fixture resets both.
constexpr int32_t kMB = 1048576;

struct PatchPolling : LaunchScene {
  int notices = 0;
  PatchPolling() {
    build();
    window->object()->SetActive(true);
    window->SetProgress(EnumLaunchModule::ExtractABB, 1);
    window->SetProgress(EnumLaunchModule::CopyResource, 1);
    frames(1);
  }
  // Runs before the base destructor, which puts the language and the settings back; the patch
  // state and the build config are left to this one.
  ~PatchPolling() override {
    state(EnumPatchStatus::CheckVersion);
    PatchMgr::Inst().m_BuildConfig.reset();
  }
  // need and done are byte counts: 10240 and 5120 are shown as 10.0 and 5.0 KB.
  static void state(EnumPatchStatus status, EnumPatchResult result = EnumPatchResult::Succeeded,
                    int32_t need = 0, int32_t done = 0) {
    PatchMgr::Inst().SetPatchState(status, result, need, done);
  }
  // In these tests 1 takes the Wi-Fi path and 2 the one that asks the player. The build config is
  // replaced as a whole, so keys set before the call are gone. An address may hold {0}, which the
  // window fills with the language code: notice_{0}.txt is requested as notice_RU.txt.
  void network(int info, const std::string& notice_url = "", const std::string& backup_url = "") {
    Settings::current().load_text(R"({"device": {"network_info": )" + std::to_string(info) + "}}");
    PatchMgr::Inst().m_BuildConfig =
        base::TextMap{{"patch_content_url", notice_url}, {"backup_patch_content_url", backup_url}};
  }
  float patch_share() const { return (bar() - 0.5f) / 0.25f; }
  /// Frames until the condition holds, as the loopback site answers.
  template <class F>
  bool until(F condition) {
    return test_support::frames_until_settled([&] { f.frame(); }, condition);
  }
};

TEST_F(PatchPolling, EachStateSetsItsLineAndItsShareOfThePatchQuarter) {
  network(1);
  struct Case {
    EnumPatchStatus status;
    // One byte under a megabyte is still shown in kilobytes, and 1048575 / 1024 rounds to 1024.0.
    // A quarter of a megabyte, 0.25, is shown as 0.3.
    int32_t need, done;
    std::string line;
    // While downloading, the share is 0.1 + 0.5 x done / need: half done gives 0.35 and a quarter
    // done 0.225. A need of 0 counts as complete and gives 0.6, with no division by zero.
    float share;
  } cases[] = {
      {EnumPatchStatus::CheckVersion, 0, 0, text("LAUNCH_PATCH_CHECKING_UPDATE"), 0},
      {EnumPatchStatus::CheckPatchList, 0, 0, text("LAUNCH_PATCH_DOWNLOADING_UPDATE_LIST"), 0},
      {EnumPatchStatus::DownloadPatch, 10240, 5120,
       base::compose(text("LAUNCH_PATCH_DOWNLOADING_KB"), "5.0", "10.0"), 0.35f},
      {EnumPatchStatus::DownloadPatch, kMB - 1, 0,
       base::compose(text("LAUNCH_PATCH_DOWNLOADING_KB"), "0.0", "1024.0"), 0.1f},
      // Exactly one megabyte is shown in megabytes while downloading.
      {EnumPatchStatus::DownloadPatch, kMB, kMB / 4,
       base::compose(text("LAUNCH_PATCH_DOWNLOADING_MB"), "0.3", "1.0"), 0.225f},
      {EnumPatchStatus::DownloadPatch, 0, 0, base::compose(text("LAUNCH_PATCH_DOWNLOADING_KB"), "0.0", "0.0"),
       0.6f},
  };
  state(EnumPatchStatus::CheckVersion);
  // One poller serves all the cases; each case changes the state under it and gives it a frame.
  window->StartCoroutine(window->SyncPatchProgress());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    state(c.status, EnumPatchResult::Succeeded, c.need, c.done);
    frames(1);
    EXPECT_EQ(status_line(), c.line);
    EXPECT_NEAR(patch_share(), c.share, 1e-5f);
  }
  EXPECT_FALSE(box_shown());
}

TEST_F(PatchPolling, OnWifiTheDownloadIsConfirmedOneFrameLaterWithoutAPromptOrANotice) {
  // The route is there to be counted: on Wi-Fi the notice must not be requested, though its
  // address is configured.
  site.routes().Get("/notice_EN.txt", [&](const httplib::Request&, httplib::Response& res) {
    ++notices;
    res.set_content("notice", "text/plain");
  });
  network(1, site.url("/notice_{0}.txt"));
  state(EnumPatchStatus::ConfirmDownloadPatch, EnumPatchResult::Succeeded, 5 * kMB);
  window->StartCoroutine(window->SyncPatchProgress());
  // Starting the poller does not confirm by itself; the event comes with the next frame.
  EXPECT_FALSE(launch_test::posted("client_app_patch_wifi_download"));
  frames(1);
  EXPECT_TRUE(launch_test::posted("client_app_patch_wifi_download"));
  // 0.5 for the two full modules and 0.25 x 0.1 for the patch.
  EXPECT_NEAR(bar(), 0.525f, 1e-5f);
  EXPECT_FALSE(box_shown());
  EXPECT_EQ(notices, 0);
}

TEST_F(PatchPolling, OffWifiTheNoticeOrElseThePromptAsksAndOkConfirmsWhileTheBarWaitsAt0525) {
  site.routes().Get("/notice_RU.txt", [&](const httplib::Request&, httplib::Response& res) {
    ++notices;
    res.set_content("Скачать {0} МБ?", "text/plain");
  });
  site.routes().Get("/missing_RU.txt",
                    [&](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  language("RU");
  // The primary address fails and the backup's notice is taken, with the size at least 0.1 MB.
  network(2, site.url("/missing_{0}.txt"), site.url("/notice_{0}.txt"));
  // 10000 / 1048576 is about 0.0095 MB, which one decimal would show as 0.0; the lower bound is
  // what puts 0.1 into the notice.
  state(EnumPatchStatus::ConfirmDownloadPatch, EnumPatchResult::Succeeded, 10000);
  window->StartCoroutine(window->SyncPatchProgress());
  // Two requests have to be answered before the box can show, the 404 and then the backup, so the
  // number of frames is not fixed.
  ASSERT_TRUE(until([&] { return box_shown(); }));
  EXPECT_EQ(box_message(), "Скачать 0.1 МБ?");
  // The alignment tells the two texts apart: a publisher's notice is set to the left, the built-in
  // prompt is centred.
  EXPECT_EQ(window->m_MessageBox->m_MessageText->alignment(), engine::TextAnchor::MiddleLeft);
  EXPECT_EQ(window->m_MessageBox->m_TitleText->get_text(), text("MSG_HOTFIX_PATCH_TITLE_UPDATE"));
  EXPECT_TRUE(launch_test::posted("client_app_patch_none_wifi_dailog"));
  EXPECT_NEAR(bar(), 0.525f, 1e-5f);
  frames(3);
  EXPECT_TRUE(box_shown());  // the patch waits for the player

  tap_ok();
  EXPECT_TRUE(launch_test::posted("client_app_patch_none_wifi_ok"));
  EXPECT_FALSE(application.is_quitting());
  // The run answers the consent by leaving the state; the poller goes on with it.
  state(EnumPatchStatus::DownloadPatch, EnumPatchResult::Succeeded, 10000, 5000);
  frames(1);
  // 5000 / 1024 = 4.88 and 10000 / 1024 = 9.77, each rounded to one decimal.
  EXPECT_EQ(status_line(), base::compose(text("LAUNCH_PATCH_DOWNLOADING_KB"), "4.9", "9.8"));

  // Without any notice the prompt for the size is shown, centred; Cancel quits.
  network(2, site.url("/missing_{0}.txt"), site.url("/missing_{0}.txt"));
  // Emptied so that the events checked below can only come from the second question.
  HubSdkManager::CacheQMTRList.clear();
  // The same poller meets the confirmation state again and asks anew; the earlier OK does not
  // carry over. The size is one byte past 20 MB, so the prompt is the one with the warning.
  state(EnumPatchStatus::ConfirmDownloadPatch, EnumPatchResult::Succeeded, 20971521);
  ASSERT_TRUE(until([&] { return box_shown(); }));
  EXPECT_EQ(box_message(), window->ParsePromptMessageNotWifi(20971521));
  EXPECT_EQ(window->m_MessageBox->m_MessageText->alignment(), engine::TextAnchor::MiddleCenter);
  tap_cancel();
  EXPECT_TRUE(launch_test::posted("client_app_patch_none_wifi_exit"));
  EXPECT_TRUE(application.is_quitting());
}

TEST_F(PatchPolling, EachFailedResultShowsItsBoxAndCancelQuits) {
  struct Case {
    EnumPatchResult result;
    const char* message;
    const char* ok;
    const char* cancel;
  } cases[] = {
      {EnumPatchResult::FailedDownloadRemoteVersion, "MSG_HOTFIX_PATCH_CHECKUPDATE_FALSE",
       "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL"},
      {EnumPatchResult::FailedNeedReinstall, "LAUNCH_PATCH_NEW_VERSION_AVAILABLE", "PATCH_WND_BTN_DOWNLOAD",
       "PATCH_WND_BTN_EXIT"},
      {EnumPatchResult::FailedDownloadPatchList, "LAUNCH_PATCH_GET_VERSION_DATA_FAIL",
       "PATCH_WND_BTN_DOWNLOAD", "PATCH_WND_BTN_EXIT"},
      {EnumPatchResult::FailedParsePatchList, "LAUNCH_PATCH_GET_VERSION_DATA_FAIL", "PATCH_WND_BTN_DOWNLOAD",
       "PATCH_WND_BTN_EXIT"},
      {EnumPatchResult::FailedDownloadPatch, "MSG_HOTFIX_PATCH_DOWNLOAD_FALSE",
       "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL"},
      {EnumPatchResult::FailedUnknown, "LAUNCH_PATCH_UNKNOWN_ERROR", "PATCH_WND_BTN_DOWNLOAD",
       "PATCH_WND_BTN_EXIT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A new application for each case, so that one case's quit cannot pass for the next one's.
    engine::Application quitting;
    engine::Current<engine::Application>::Scope scope(quitting);
    // The state is already Done when this case's poller starts, so one frame is enough to bring up
    // the box.
    state(EnumPatchStatus::Done, c.result);
    window->StartCoroutine(window->SyncPatchProgress());
    frames(1);
    ASSERT_TRUE(box_shown());
    EXPECT_EQ(box_message(), text(c.message));
    EXPECT_EQ(window->m_MessageBox->m_OkText->get_text(), text(c.ok));
    EXPECT_EQ(window->m_MessageBox->m_CancelText->get_text(), text(c.cancel));
    tap_cancel();
    EXPECT_TRUE(quitting.is_quitting());
    EXPECT_FALSE(box_shown());
  }
  // These two results are not answered by this poller with a box or a line; the marker text set
  // beforehand would show any rewrite.
  for (const auto result : {EnumPatchResult::FailedNewPatch, EnumPatchResult::FailedNeedTransfer}) {
    window->SetPatchMessage("unchanged");
    state(EnumPatchStatus::Done, result);
    window->StartCoroutine(window->SyncPatchProgress());
    frames(2);
    EXPECT_FALSE(box_shown());
    EXPECT_EQ(status_line(), "unchanged");
  }
}

TEST_F(PatchPolling, RetryRunsThePatchCheckAgainWithAFreshPoller) {
  // The site refuses every request, so the retried check ends in the same result as the one set by
  // hand below.
  site.routes().Get("/version.txt",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  PatchMgr::Inst().m_BuildConfig = base::TextMap{{"version_url", site.url("/version.txt")}};
  state(EnumPatchStatus::Done, EnumPatchResult::FailedDownloadRemoteVersion);
  window->StartCoroutine(window->SyncPatchProgress());
  frames(1);
  ASSERT_TRUE(box_shown());
  // Emptied before the tap, so that the check's first step can only have been posted by the retry.
  HubSdkManager::CacheQMTRList.clear();
  // Moved away from 0 on purpose: the share of 0 at the end then shows that the retry took the bar
  // back.
  window->SetProgress(EnumLaunchModule::PatchStartUp, 0.6f);
  tap_ok();
  EXPECT_TRUE(launch_test::posted("client_app_checkpatch_step_1"));
  EXPECT_FALSE(application.is_quitting());
  // The run asks the site again, fails again, and the new poller shows the same box.
  ASSERT_TRUE(until([&] { return box_shown(); }));
  // The first failure was only written into the state, without a request, so any hit comes from
  // the retry.
  EXPECT_GT(site.hits("/version.txt"), 0);
  EXPECT_EQ(box_message(), text("MSG_HOTFIX_PATCH_CHECKUPDATE_FALSE"));
  EXPECT_NEAR(patch_share(), 0, 1e-5f);
  PatchMgr::Inst().m_BuildConfig.reset();
}

TEST_F(PatchPolling, GoingOnWithoutTheListUsesThePatchedFilesTheDeviceHoldsAndStillFetchesTheLoginAddresses) {
  const std::string patched = "assets/res/ui/prefab/login.prefab";
  const std::string bytes = "{}";
  VUSK::Engine::ChecksumMap list;
  // The list holds a record for the prefab, but the prefab itself is not written to disk; the
  // Patched status checked later comes from the list alone.
  list[patched] = VUSK::Engine::patch_format::record_of(patched, base::as_bytes(bytes), 1, 1);
  base::create_folders(PatchMgr::Inst().get_PatchPath());
  // Puts the list where the device keeps its record of patched files, as if an earlier patch had
  // stored it.
  base::write_file_atomic(PatchMgr::Inst().get_PatchPath() + "checksum.asset",
                          base::ByteView(VUSK::Engine::patch_format::encode_checksum_file(list)));
  // With the dictionary in memory empty, Patched can only be the answer if going on reads the file
  // again.
  PatchMgr::Inst().m_PatchedDict.clear();

  state(EnumPatchStatus::Done, EnumPatchResult::FailedDownloadPatchList);
  window->StartCoroutine(window->SyncPatchProgress());
  frames(1);
  ASSERT_TRUE(box_shown());
  EXPECT_EQ(box_message(), text("LAUNCH_PATCH_GET_VERSION_DATA_FAIL"));
  // For this result OK does not retry the download: it loads the list on the device and carries on
  // to the launch.
  tap_ok();
  EXPECT_EQ(PatchMgr::Inst().GetFilePatchStatus(patched), VUSK::Engine::EnumFilePatchStatus::Patched);
  // The launch step comes some frames after the tap, so it is waited for; the login address step
  // must have been posted by then.
  EXPECT_TRUE(until([] { return launch_test::posted("client_app_launchgame_step_1"); }));
  EXPECT_TRUE(launch_test::posted("client_app_checkipconfig_start"));
  EXPECT_FALSE(application.is_quitting());

  // The fixture's destructor removes neither the file nor the dictionary's entries, and a later
  // test would take the prefab for patched.
  std::filesystem::remove(PatchMgr::Inst().get_PatchPath() + "checksum.asset");
  PatchMgr::Inst().m_PatchedDict.clear();
}

}  // namespace
