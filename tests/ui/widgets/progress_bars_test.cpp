// The three progress bars, driven from Lua: clamping, lengths along the bar's axis, the per-frame
// threshold, the frame layouts and the redraw switch.
#include "../../fx/parts/parts_fixture.h"
#include "../../scene/probe.h"
#include "engine/scene/rect_transform.h"
#include "host/lua/lumo_manager.h"
#include "ui/widgets/kagu_progress_bar.h"
#include "ui/widgets/kagu_sliced_progress_bar.h"

namespace {

using VUSK::UI::KAGUAdpterSlicedProgressBar;
using VUSK::UI::KAGUProgressBar;
using VUSK::UI::KAGUSlicedProgressBar;

// These tests run a script-driven progress write through each bar and then read back the resulting
// rect size, fill amount or event log. Every bar is built from small rects by the fixture and put
// into Lua globals, so that snippets passed to run() reach the same component the C++ side
// inspects. The filled bar picks a write up in the next frame, while the sliced and masked bars
// resize within the write itself. The redraw switches are static, so the fixture puts them back to
// true after each test, and the event record is emptied before each one.
struct ProgressBars : parts_test::PartsFixture {
  ProgressBars() { scenetest::record().lines.clear(); }
  ~ProgressBars() override {
    KAGUSlicedProgressBar::Fix_Progress_Update = KAGUAdpterSlicedProgressBar::Fix_Progress_Update = true;
  }
  reflect::Ref<engine::SceneObject> rect(const std::string& name, engine::SceneObject* parent = nullptr,
                                         glm::vec2 size = {50, 10}) {
    auto object = world.create_object(name);
    object->transform().upgrade().set_size_delta(size);
    // The false flag keeps the child's local values instead of its world placement, so the size
    // set above stays as given.
    if (parent) object->transform().SetParent(&parent->transform(), false);
    return object;
  }
  glm::vec2 size(const reflect::Ref<engine::SceneObject>& o) { return o->transform().upgrade().size_delta(); }
  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
};

// All three bars go through the same expectations: a write above 1 is stored as 1, one below 0 as
// 0. The value 0.25 is exact in binary, so it can be compared without a tolerance.
TEST_F(ProgressBars, EveryBarClampsItsProgressFromLua) {
  auto filled = rect("Filled")->AddComponent<KAGUProgressBar>();
  auto sliced = rect("Sliced")->AddComponent<KAGUSlicedProgressBar>();
  auto masked = rect("Masked")->AddComponent<KAGUAdpterSlicedProgressBar>();
  global("bars", reflect::Value(std::vector<reflect::Value>{reflect::Value(filled), reflect::Value(sliced),
                                                            reflect::Value(masked)}));
  for (int i = 1; i <= 3; ++i) {
    const std::string bar = "bars[" + std::to_string(i) + "]";
    for (auto [written, stored] : {std::pair{1.7, 1.0}, {-0.2, 0.0}, {0.25, 0.25}}) {
      run(bar + ".Progress = " + std::to_string(written));
      EXPECT_EQ(number(bar + ".Progress"), stored) << bar << " " << written;
    }
  }
}

TEST_F(ProgressBars, TheFilledBarCatchesUpInTheNextFrameOrAtOnceWhenForced) {
  auto object = rect("Filled");
  auto image = object->AddComponent<engine::Image>();
  auto bar = object->AddComponent<KAGUProgressBar>();
  bar->progressBar = image;
  global("bar", reflect::Value(bar));
  run("bar.Progress = 0.3");
  // The write alone leaves the image at its starting fill of 1; the new value reaches it in the
  // frame that follows.
  EXPECT_EQ(image->fillAmount(), 1.f);
  frame();
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
  // The forced update clamps as well, so 2 becomes a fill of 1, and no frame is run before the
  // check.
  run("bar:UpdateProgressForce(2)");
  EXPECT_EQ(image->fillAmount(), 1.f);
}

TEST_F(ProgressBars, TheSlicedBarAppliesBelowTheThresholdOnlyWhenWrittenAndKeepsToItsAxis) {
  auto grand = rect("Grand");
  auto parent = rect("Parent", grand.get());
  auto own = rect("Bar", parent.get());
  // The width of 999 is only there to be overwritten, while the height of 12 must survive as long
  // as the bar runs along its width.
  auto front = rect("Front", own.get(), {999, 12});
  auto bar = own->AddComponent<KAGUSlicedProgressBar>();
  global("bar", reflect::Value(bar));
  global("front", reflect::Value(front->AddComponent<engine::Image>()));
  run("bar:SetFrontImage(front); bar:SetMaxWidth(300); bar:SetMinWidth(20)");
  EXPECT_EQ(number("bar.MaxWidth"), 300);
  run("bar.Progress = 0.5");
  // The length is progress times the maximum, 0.5 * 300 = 150. The minimum of 20 is not blended
  // in, which would give 20 + 0.5 * 280 = 160.
  EXPECT_EQ(size(front), glm::vec2(150, 12));

  // The per-frame check lets a change below 0.000001 through only when an apply is due.
  bar->mProgress = 0.5000005f;
  // The field was changed behind the property by 0.0000005, half the threshold, so Update leaves
  // the front as it was. An apply would show, since 300 * 0.5000005 differs from 150 in a float.
  run("bar:Update()");
  EXPECT_EQ(size(front), glm::vec2(150, 12));
  run("bar.Progress = 0.8");
  EXPECT_EQ(size(front), glm::vec2(240, 12));
  bar->mProgress = 0.8000005f;
  // The same tiny difference goes through the property this time and is applied: 300 * 0.8000005
  // is about 240.00015.
  run("bar.Progress = bar.mProgress");
  EXPECT_NE(size(front).x, 240.f);

  run("bar:SetProgressWidth(1000)");  // never past the full length, progress left aside
  EXPECT_EQ(size(front), glm::vec2(300, 12));
  EXPECT_FLOAT_EQ(bar->mProgress, 0.8000005f);

  // The new length goes two levels up at full size, while the bar's own rect stays 2 shorter. The
  // front keeps its old length because changing the content does not apply the progress.
  run("bar:UpdateProgressContent(400)");
  EXPECT_EQ(size(grand), glm::vec2(400, 10));
  EXPECT_EQ(size(parent), glm::vec2(400, 10));
  EXPECT_EQ(size(own), glm::vec2(398, 10));
  EXPECT_EQ(size(front), glm::vec2(300, 12));  // until the next apply
  EXPECT_EQ(number("bar.MaxWidth"), 400);

  // With bWidth off the same calls work on the height. The maximum becomes 60, so progress 0.5
  // gives 30, and all widths stay as the horizontal steps left them.
  run("bar.bWidth = false; bar:UpdateProgressContent(60); bar.Progress = 0.5; ");
  EXPECT_EQ(size(grand), glm::vec2(400, 60));
  EXPECT_EQ(size(own), glm::vec2(398, 58));
  EXPECT_EQ(size(front), glm::vec2(300, 30));
  run("bar:SetProgressWidth(10)");
  // The 10 is taken as it is, although SetMinWidth(20) ran earlier.
  EXPECT_EQ(size(front), glm::vec2(300, 10));
  EXPECT_EQ(run("return bar:GetProgressBarImg()").at(0), reflect::Value(bar->progressBar));
}

TEST_F(ProgressBars, TheMaskedBarSizesItsMaskInsideTheEdgesAndIgnoresTheMinimum) {
  auto root = rect("Masked");
  auto bg = rect("Bg", root.get());
  auto mask = rect("Mask", root.get());
  auto front = rect("Front", mask.get());
  auto bar = root->AddComponent<KAGUAdpterSlicedProgressBar>();
  bar->Bg = reflect::Ref<engine::RectTransform>(&bg->transform().upgrade());
  bar->Mask = reflect::Ref<engine::RectTransform>(&mask->transform().upgrade());
  bar->progressBar = front->AddComponent<engine::Image>();
  global("bar", reflect::Value(bar));
  // The mask's full length is 196, the bar's 200 less 2 at each end, so 0.5 gives 98. Progress 0
  // gives 0 although MinWidth reads 200.
  for (auto [progress, width] : {std::pair{0.5f, 98.f}, {0.f, 0.f}, {1.f, 196.f}}) {
    run("bar.Progress = " + std::to_string(progress));
    EXPECT_EQ(size(mask), glm::vec2(width, 10)) << progress;
  }
  EXPECT_EQ(number("bar.MinWidth"), 200);

  // The front is moved away first, so that the zero position checked below can only come from the
  // content update.
  front->transform().upgrade().set_anchored_position({7, 7});
  run("bar:UpdateProgressContent(300)");
  EXPECT_EQ(number("bar.MaxWidth"), 300);
  EXPECT_EQ(size(bg), glm::vec2(300, 10));
  // Progress was last written as 1, so the mask fills the inner length of 300 - 4 = 296. It starts
  // 2 in from the edge, and the front is laid out to the same length at the mask's origin.
  EXPECT_EQ(size(mask), glm::vec2(296, 10));
  EXPECT_EQ(size(front), glm::vec2(296, 10));
  EXPECT_EQ(mask->transform().upgrade().anchored_position(), glm::vec2(2, 0));
  EXPECT_EQ(front->transform().upgrade().anchored_position(), glm::vec2(0, 0));
}

TEST_F(ProgressBars, TheRedrawSwitchTogglesTheFrontOrTheMaskOnlyWhileOn) {
  auto sliced_front = rect("SlicedFront");
  auto sliced = rect("Sliced")->AddComponent<KAGUSlicedProgressBar>();
  sliced->progressBar = sliced_front->AddComponent<engine::Image>();
  sliced_front->AddComponent<scenetest::Probe>();
  auto mask = rect("Mask");
  mask->AddComponent<scenetest::Probe>();
  auto masked = rect("Masked")->AddComponent<KAGUAdpterSlicedProgressBar>();
  // The masked bar gets neither a background nor a front image here; the mask alone is enough for
  // its toggle to be recorded.
  masked->Mask = reflect::Ref<engine::RectTransform>(&mask->transform().upgrade());
  global("sliced", reflect::Value(sliced));
  global("masked", reflect::Value(masked));
  // Building the objects may already have written probe events, so the record is emptied just
  // before the writes under test.
  scenetest::record().lines.clear();
  run("sliced.Progress = 0.5; masked.Progress = 0.5");
  EXPECT_EQ(scenetest::record().joined(),
            "SlicedFront.OnDisable SlicedFront.OnEnable Mask.OnDisable Mask.OnEnable");

  scenetest::record().lines.clear();
  // Each class has a switch of its own, so both have to be turned off.
  run("Host.VUSK.UI.KAGUSlicedProgressBar.Fix_Progress_Update = false");
  run("Host.VUSK.UI.KAGUAdpterSlicedProgressBar.Fix_Progress_Update = false");
  run("sliced.Progress = 0.7; masked.Progress = 0.7");
  EXPECT_EQ(scenetest::record().joined(), "");
  // Only the toggle is skipped with the switch off, as the size still follows the progress. No
  // maximum was set on this bar, and 0.7 gives a length of 0.7.
  EXPECT_EQ(sliced_front->transform().upgrade().size_delta().x, 0.7f);
}

}  // namespace
