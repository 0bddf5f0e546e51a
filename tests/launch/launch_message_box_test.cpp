// The launch message box on real frames: labels from the launch texts in the player's language,
// buttons shown by their actions, real taps that close the box before the action runs, and the box
// drawn in English, Chinese and Russian.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/file.h"
#include "engine/assets/texture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/gl/device.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_message_box.h"
#include "launch/texts/launch_texts.h"
#include "script/state.h"
#include "support/render_fixture.h"

namespace {

using VUSK::Engine::CLaunchMessageBox;
using VUSK::Engine::PatchMgr;
using Action = CLaunchMessageBox::Action;

// The ink rectangles of the drawing test are offsets from the centre of this frame, (480, 270), so
// a change of size moves them along with the box only while the box stays centred.
constexpr int kWidth = 960, kHeight = 540;

// Each test gets a new scene with its own box, while the input state and PatchMgr are shared by
// the whole process. That is why setup and teardown reset the input and put the language back.
struct MessageBox : ::testing::Test {
  render_test::RenderFixture f{kWidth, kHeight};
  reflect::Ref<CLaunchMessageBox> box;

  MessageBox() {
    engine::Input::reset();
    engine::Screen::set_size(kWidth, kHeight);
    auto events = f.world.create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    auto canvas = f.world.create_object("Canvas");
    canvas->transform().upgrade();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    box = CLaunchMessageBox::Create(*canvas);
    // The texts go into PatchMgr before any box is shown, because labels are looked up there by
    // key. The local data is then loaded by a coroutine, which gets three frames to run before
    // language() writes through GetLocalData().
    PatchMgr::Inst().SetLanguageDictionary(VUSK::Engine::ParseLaunchTexts(VUSK::Engine::kLaunchTextBlock));
    auto host = f.world.create_object("Host")->AddComponent<engine::Component>();
    host->StartCoroutine(PatchMgr::Inst().LoadLocalData({}));
    for (int i = 0; i < 3; ++i) f.frame();
    language("EN");
  }
  ~MessageBox() override {
    // The language lives in the PatchMgr singleton and outlives the fixture, so a test that ended
    // in RU, XX or CN would otherwise hand it on to the next one.
    language("EN");
    engine::Input::reset();
  }

  static void language(const std::string& code) { PatchMgr::Inst().GetLocalData()->set_Language(code); }
  // Asks for the state in the hierarchy, not the button's own flag, so a button inside a closed
  // box counts as hidden too.
  bool shown(const reflect::Ref<VUSK::Engine::CLaunchButton>& button) const {
    return button->object()->activeInHierarchy();
  }
  // Plays one finger pressing and lifting at the button's position. Press and release each get
  // their own frame, so the input module sees them as two separate steps, and both use touch id 1
  // so that they belong to one tap.
  void tap(const reflect::Ref<VUSK::Engine::CLaunchButton>& button) {
    f.frame();  // lays the row out again after a button came or went
    const glm::vec3 at = button->object()->transform().position();
    engine::Input::inject_touch(1, engine::TouchPhase::Began, {at.x, at.y});
    f.frame();
    engine::Input::inject_touch(1, engine::TouchPhase::Ended, {at.x, at.y});
    f.frame();
  }
  // The action keeps a reference to the counter, so the counter has to live as long as the action
  // can still run.
  static Action count(int& n) {
    return Action::from([&n] { ++n; });
  }
};

TEST_F(MessageBox, KeysAreLookedUpInThePlayersLanguageAndEmptyKeysTakeTheDefaults) {
  language("RU");
  int ok = 0, cancel = 0;
  // The empty title and the empty OK key fall back to default keys, which read "ЗАГРУЗКА" and
  // "Скачать" in Russian; the cancel key is given and reads "Повторить".
  box->ShowMessage("", "Готово?", "", "MSG_HOTFIX_PATCH_BUTTON_RETRY", count(ok), count(cancel),
                   engine::TextAnchor::MiddleLeft);
  EXPECT_TRUE(box->object()->activeSelf());
  EXPECT_EQ(box->m_TitleText->get_text(), "ЗАГРУЗКА");
  EXPECT_EQ(box->m_MessageText->get_text(), "Готово?");  // the message is shown as given
  EXPECT_EQ(box->m_MessageText->alignment(), engine::TextAnchor::MiddleLeft);
  EXPECT_EQ(box->m_OkText->get_text(), "Скачать");
  EXPECT_EQ(box->m_CancelText->get_text(), "Повторить");
  EXPECT_TRUE(shown(box->m_OkButton));
  EXPECT_TRUE(shown(box->m_CancelButton));

  language("XX");  // a language the texts lack reads English
  box->ShowMessageCancel("MSG_HOTFIX_PATCH_TITLE_UPDATE", "m", "", count(cancel),
                         engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(box->m_TitleText->get_text(), "UPDATE");
  EXPECT_EQ(box->m_CancelText->get_text(), "Exit");
  EXPECT_EQ(box->m_OkText->get_text(), "");
  EXPECT_FALSE(shown(box->m_OkButton));
  EXPECT_TRUE(shown(box->m_CancelButton));
  // The first message had set an OK action on this same box. Finding it empty shows that a message
  // with one button drops the other button's old action as well as its label.
  EXPECT_FALSE(box->OnOkButtonClick);

  box->ShowMessageOK("", "m", "OK", count(ok), engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(box->m_OkText->get_text(), "OK");
  EXPECT_EQ(box->m_CancelText->get_text(), "");
  EXPECT_TRUE(shown(box->m_OkButton));
  EXPECT_FALSE(shown(box->m_CancelButton));
  box->Close();
  EXPECT_FALSE(box->object()->activeSelf());
  // Close() dismisses the box without running either action. Both counters can only grow, so a sum
  // of 0 proves that neither ran.
  EXPECT_EQ(ok + cancel, 0);
}

TEST_F(MessageBox, ATapClosesTheBoxBeforeItsActionSoThatANewMessageStays) {
  int retried = 0, cancelled = 0;
  // This action shows a new message on the box that is running it. If the box closed itself after
  // the action instead of before, it would hide "second" at once, and the activeSelf check after
  // the tap would fail.
  const Action second = Action::from([&] {
    ++retried;
    box->ShowMessageCancel("", "second", "MSG_HOTFIX_PATCH_BUTTON_CANCEL", count(cancelled),
                           engine::TextAnchor::MiddleCenter);
  });
  box->ShowMessage("", "first", "MSG_HOTFIX_PATCH_BUTTON_RETRY", "", second, count(cancelled),
                   engine::TextAnchor::MiddleCenter);
  f.frame();
  tap(box->m_OkButton);
  EXPECT_EQ(retried, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(box->object()->activeSelf());
  EXPECT_EQ(box->m_MessageText->get_text(), "second");
  EXPECT_FALSE(shown(box->m_OkButton));

  tap(box->m_CancelButton);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(box->object()->activeSelf());
  // A closed box no longer listens: a click raised on its button runs nothing.
  box->m_CancelButton->m_Button->onClick()->Invoke();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(retried, 1);

  // A script shows the box with its own function as the action.
  script::ScriptState state;
  state.set_global("box", reflect::Value(box));
  // The Lua function becomes the OK action and runs later, on the tap, so the script state must
  // still be alive then. The alignment is passed as a plain number.
  state.run(R"(
    tapped = 0
    box:ShowMessageOK("", "from a script", "OK", function() tapped = tapped + 1 end, 4)
  )");
  EXPECT_EQ(box->m_MessageText->get_text(), "from a script");
  EXPECT_FALSE(shown(box->m_CancelButton));
  tap(box->m_OkButton);
  // The counter is a Lua global, which is how a second run() on the same state can read what the
  // tap changed.
  EXPECT_EQ(state.run("return tapped")[0].as_int(), 1);
  EXPECT_FALSE(box->object()->activeSelf());
}

TEST_F(MessageBox, IsDrawnWithItsGlyphsInEnglishChineseAndRussian) {
  // Set VUSK_LAUNCH_SHOTS to a folder to keep the frames as pictures.
  const char* shots = std::getenv("VUSK_LAUNCH_SHOTS");
  std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
  for (const char* code : {"EN", "CN", "RU"}) {
    SCOPED_TRACE(code);
    language(code);
    // The text is looked up here because ShowMessage takes the message literally, while its title
    // and button arguments are keys.
    const std::string message = PatchMgr::Inst().GetLanguage_String(code, "MSG_HOTFIX_PATCH_DOWNLOAD_FALSE");
    box->ShowMessage("MSG_HOTFIX_PATCH_TITLE_UPDATE", message, "MSG_HOTFIX_PATCH_BUTTON_RETRY",
                     "MSG_HOTFIX_PATCH_BUTTON_CANCEL", Action::from([] {}), Action::from([] {}),
                     engine::TextAnchor::MiddleCenter);
    f.frame();
    f.display->device().bind_target(nullptr);
    f.display->device().read_pixels(0, 0, kWidth, kHeight, rgba.data());
    // White ink in the title band, the message and each button; none outside the box.
    auto ink = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          // Four bytes per pixel, row after row: x = 1, y = 2 starts at (2 * 960 + 1) * 4 = 7684.
          // The cast makes the whole product size_t.
          const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
          // A pixel counts as ink only when red, green and blue are all above 200, so a bright but
          // coloured pixel adds 0.
          n += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
      return n;
    };
    const int cx = kWidth / 2, cy = kHeight / 2;
    // Rows count upwards from the bottom of the frame, so the title lies above cy and the buttons
    // below it. This band covers x 130 to 829 and y 416 to 499. The limits are minimums because
    // the glyphs differ between the languages.
    EXPECT_GT(ink(cx - 350, cy + 146, cx + 350, cy + 230), 100);  // title
    EXPECT_GT(ink(cx - 340, cy - 110, cx + 340, cy + 126), 300);  // message
    EXPECT_GT(ink(cx - 290, cy - 206, cx - 30, cy - 134), 50);    // OK label
    EXPECT_GT(ink(cx + 30, cy - 206, cx + 290, cy - 134), 50);    // cancel label
    // The strip left of the box, x 0 to 89 over the full height, must hold no ink at all; text
    // running out of the box on that side would show up here.
    EXPECT_EQ(ink(0, 0, cx - 390, kHeight), 0);
    if (shots) {
      auto picture = reflect::make<engine::Texture2D>(kWidth, kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
          // Bytes become 0 to 1 channels and alpha is fixed at 1, so the picture is opaque
          // whatever alpha was read back. Rows are copied in the order they were read, without a
          // flip.
          picture->SetPixel(x, y, engine::Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1));
        }
      base::write_file_atomic(std::filesystem::path(shots) / (std::string("box_") + code + ".png"),
                              base::ByteView(picture->EncodeToPNG()));
    }
  }
}

}  // namespace
