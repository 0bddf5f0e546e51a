// The launch window of the client's own scene: the bar made up of four quarters, the status line,
// the box's buttons chosen by their actions, the download prompts by size, the review notice, a
// device without a data folder, and the window drawn in English, Chinese and Russian.
#include "launch/window/launch_scene_fixture.h"

#include "engine/storage/folders.h"

namespace {

using launch_test::CLaunchPatchWnd;
using launch_test::EnumLaunchModule;
using launch_test::LaunchScene;
using launch_test::PatchMgr;
using Action = CLaunchPatchWnd::Action;

// Calls the launch window's own methods on a built scene, without a controller or a patch run, and
// checks what a player would see, down to the pixels of a drawn frame. The fixture leaves the
// texts loaded and the language at English; tests that switch it rely on the base destructor to
// switch it back. Tests that read the message box activate the window first, because box_shown and
// shown ask whether an object is active together with its parents.
struct LaunchWindow : LaunchScene {
  LaunchWindow() { build(); }
};

TEST_F(LaunchWindow, TheBarIsTheWeightedSumOfTheModulesSetAndTheStatusLineHidesWhenEmpty) {
  window->object()->SetActive(true);
  window->SetProgress(EnumLaunchModule::PatchStartUp, 0.4f);
  // One quarter at 0.4 gives 0.25 x 0.4 = 0.1.
  EXPECT_FLOAT_EQ(bar(), 0.1f);  // modules never set count 0
  window->SetProgress(EnumLaunchModule::ExtractABB, 1);
  window->SetProgress(EnumLaunchModule::CopyResource, 1);
  window->SetProgress(EnumLaunchModule::PatchStartUp, 0.1f);
  // 0.25 + 0.25 + 0.25 x 0.1 = 0.525: a module's new value replaces its old one, even when it is
  // lower.
  EXPECT_FLOAT_EQ(bar(), 0.525f);  // as while an off-Wi-Fi prompt is shown
  window->SetProgress(EnumLaunchModule::LaunchGame, 1);
  window->SetProgress(EnumLaunchModule::PatchStartUp, 1);
  EXPECT_FLOAT_EQ(bar(), 1);
  window->SetProgress(0.3f);  // directly, until a module moves it again
  EXPECT_FLOAT_EQ(bar(), 0.3f);
  window->m_ProgressBar->Init({});
  EXPECT_FLOAT_EQ(bar(), 0);

  window->SetPatchMessage("checking");
  EXPECT_EQ(status_line(), "checking");
  window->SetPatchMessage("");
  EXPECT_EQ(status_line(), "<hidden>");
  window->SetPatchMessage("again");
  window->Init();
  // Read from the text component itself, since status_line would answer "<hidden>" for an inactive
  // line whatever text it still held.
  EXPECT_EQ(window->m_PatchMessageText->get_text(), "");
}

TEST_F(LaunchWindow, TheBoxShowsTheButtonsWhoseActionsAreGivenAndNothingWithoutAny) {
  window->object()->SetActive(true);
  const auto& box = window->m_MessageBox;
  int ok = 0, cancel = 0;
  const auto count = [](int& n) { return Action::from([&n] { ++n; }); };
  // The two actions decide which buttons appear; the last two strings are their labels. The cancel
  // label is empty here, and the button falls back to "Exit".
  window->ShowMessageBox("both", count(ok), count(cancel), "", engine::TextAnchor::MiddleLeft, "OK", "");
  EXPECT_TRUE(box_shown());
  EXPECT_TRUE(shown(box->m_OkButton));
  EXPECT_TRUE(shown(box->m_CancelButton));
  EXPECT_EQ(box->m_OkText->get_text(), "OK");
  EXPECT_EQ(box->m_CancelText->get_text(), "Exit");
  EXPECT_EQ(box->m_MessageText->alignment(), engine::TextAnchor::MiddleLeft);
  tap_cancel();
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(box_shown());

  window->ShowMessageBox("ok alone", count(ok), {}, "", engine::TextAnchor::MiddleCenter, "", "");
  EXPECT_TRUE(shown(box->m_OkButton));
  EXPECT_FALSE(shown(box->m_CancelButton));
  tap_ok();
  EXPECT_EQ(ok, 1);

  window->ShowMessageBox("cancel alone", {}, count(cancel), "", engine::TextAnchor::MiddleCenter, "", "");
  EXPECT_FALSE(shown(box->m_OkButton));
  EXPECT_TRUE(shown(box->m_CancelButton));
  // Closing from code runs neither action, which the total at the end confirms.
  window->CloseMessageBox();
  EXPECT_FALSE(box_shown());

  // With no action there would be no button to close the box with, so the call leaves it hidden
  // and does not even write the message.
  window->ShowMessageBox("neither", {}, {}, "", engine::TextAnchor::MiddleCenter, "", "");
  EXPECT_FALSE(box_shown());
  EXPECT_NE(box_message(), "neither");
  // One tap on OK and one on Cancel; showing and closing the box added nothing.
  EXPECT_EQ(ok + cancel, 2);
}

TEST_F(LaunchWindow, TheOffWifiPromptNamesTheSizeInKilobytesUpToOneMegabyteAndWarnsPastTwenty) {
  // Both limits belong to the smaller side. 10000 / 1024 gives 9.8 KB, 1048576 bytes still read
  // 1024.0 KB, and one byte more turns to 1.0 MB. 20971520 is exactly 20 MB and gets the plain
  // text; the next byte still reads 20.0 but gets the warning. The last size, 12884901888 bytes or
  // 12288 MB, has its low 32 bits all zero, so a size cut to 32 bits would read as 0.
  struct Case {
    int64_t size;
    const char* key;
    const char* amount;
  } cases[] = {
      {0, "LAUNCH_PATCH_NEED_DOWNLOAD_KB", "0.0"},
      {10000, "LAUNCH_PATCH_NEED_DOWNLOAD_KB", "9.8"},
      {1048576, "LAUNCH_PATCH_NEED_DOWNLOAD_KB", "1024.0"},
      {1048577, "LAUNCH_PATCH_NEED_DOWNLOAD_MB", "1.0"},
      {20971520, "LAUNCH_PATCH_NEED_DOWNLOAD_MB", "20.0"},
      {20971521, "LAUNCH_NO_WIFI_DOWNLOAD_TIP", "20.0"},
      {int64_t(3) << 32, "LAUNCH_NO_WIFI_DOWNLOAD_TIP", "12288.0"},
  };
  for (const char* code : {"EN", "CN"}) {
    language(code);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(code) + " " + std::to_string(c.size));
      EXPECT_EQ(window->ParsePromptMessageNotWifi(c.size), base::replace_all(text(c.key), "{0}", c.amount));
    }
  }
}

TEST_F(LaunchWindow, TheReviewNoticeShowsItsTextAndNeedsItsContentText) {
  language("CN");
  ASSERT_FALSE(window->m_NoticeWnd->activeSelf());
  ASSERT_TRUE(window->PreventPlayerLogin());
  EXPECT_TRUE(window->m_NoticeWnd->activeSelf());
  const auto content =
      window->m_NoticeWnd->transform().Find("ContentText")->object()->GetComponent<engine::Text>();
  EXPECT_EQ(content->get_text(), PatchMgr::Inst().GetLanguage_String("CN", "NOT_PASSAUDIT"));
  EXPECT_FALSE(content->get_text().empty());

  // Hidden again, so that the last check shows the failing call did not bring the notice up.
  window->m_NoticeWnd->SetActive(false);
  // Destroyed at once rather than at the end of a frame, so the very next call already finds no
  // ContentText.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(content->gameObject()));
  EXPECT_FALSE(window->PreventPlayerLogin());
  EXPECT_FALSE(window->m_NoticeWnd->activeSelf());
}

TEST_F(LaunchWindow, ADeviceWithoutADataFolderIsOfferedOnlyQuitting) {
  // The scope makes a set of folders with an empty persistent path the current one for the rest of
  // the test. It comes after the scene was built with the usual folders, so only StartLaunch meets
  // the empty path.
  engine::Folders empty;
  empty.set_persistent("");
  engine::Current<engine::Folders>::Scope scope(empty);
  window->object()->SetActive(true);
  window->StartLaunch();
  frames(3);
  ASSERT_TRUE(box_shown());
  EXPECT_EQ(box_message(), text("LAUNCH_PATCH_REBOOT_DEVICE"));
  EXPECT_TRUE(launch_test::events().empty());  // nothing started
  // Here quitting sits on the OK button, not on Cancel as in the patch boxes.
  tap_ok();
  EXPECT_TRUE(application.is_quitting());
}

TEST_F(LaunchWindow, IsDrawnWithItsBarStatusLineAndBoxInEnglishChineseAndRussian) {
  // Set VUSK_LAUNCH_SHOTS to a folder to keep the frames as pictures.
  window->object()->SetActive(true);
  window->m_NewLoading->SetActive(true);
  for (const char* code : {"EN", "CN", "RU"}) {
    SCOPED_TRACE(code);
    language(code);
    window->SetProgress(EnumLaunchModule::ExtractABB, 1);
    window->SetProgress(EnumLaunchModule::CopyResource, 1);
    window->SetProgress(EnumLaunchModule::PatchStartUp, 0.1f);
    window->SetPatchMessage(text("LAUNCH_PATCH_CHECKING_UPDATE"));
    // 5 MB lies between the two limits, so this is the plain megabyte prompt. The actions do
    // nothing but must be given, or their buttons would not be drawn.
    window->ShowMessageBox(window->ParsePromptMessageNotWifi(5 * 1048576), Action::from([] {}),
                           Action::from([] {}), "MSG_HOTFIX_PATCH_TITLE_UPDATE",
                           engine::TextAnchor::MiddleCenter, "", "");
    frames(2);
    const auto rgba = shot(std::string("launch_window_") + code);
    // Four bytes a pixel, row after row. Row 0 is the bottom of the picture: the bar at 42 and the
    // status line at 72 lie below the box, which is centred on 270.
    auto pixel = [&](int x, int y) { return &rgba[(size_t(y) * kWidth + x) * 4]; };
    // Counts the pixels that pass the test in a rectangle whose right and far edges, x1 and y1,
    // are left out.
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(pixel(x, y));
      return n;
    };
    // Amber needs blue under 90 and ink needs it over 200, so no pixel counts as both.
    const auto amber = [](const uint8_t* p) { return p[0] > 200 && p[1] > 130 && p[1] < 200 && p[2] < 90; };
    const auto ink = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // The bar is filled to 0.525 of its track: amber to just past the middle, none near its end.
    const int barY = 56 * kHeight / 720;
    // The area is 400 pixels wide and 6 high, 2400 in all, of which more than 240 must be amber.
    EXPECT_GT(count(80, barY - 3, kWidth / 2, barY + 3, amber), kWidth / 4);
    // From 720 to 880 across, well past where a bar at 0.525 ends.
    EXPECT_EQ(count(kWidth * 3 / 4, barY - 3, kWidth - 80, barY + 3, amber), 0);
    // The status line under the box and the box's message both carry glyphs.
    const int lineY = 96 * kHeight / 720;
    EXPECT_GT(count(60, lineY - 14, kWidth - 60, lineY + 14, ink), 40);
    EXPECT_GT(count(kWidth / 2 - 240, kHeight / 2 - 60, kWidth / 2 + 240, kHeight / 2 + 60, ink), 200);
  }
}

}  // namespace
