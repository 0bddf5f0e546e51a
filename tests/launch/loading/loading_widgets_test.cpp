// The parts of the loading windows on real frames and the injected clock: the typed dots, the
// sliced bar and the weighted window over the event bus.
#include <gtest/gtest.h>

#include "../../engine_core/support.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "launch/loading/loading_process_mgr.h"
#include "launch/loading/uni_loading_wnd.h"
#include "ui/widgets/kagu_sliced_progress_bar.h"
#include "ui/widgets/text_typer.h"

namespace {

using VUSK::UI::CLoadingProcessMgr;
using VUSK::UI::EnumLoadingType;
using VUSK::UI::KAGUSlicedProgressBar;
using VUSK::UI::UniLoadingWnd;

// The members build on each other in declaration order: the time reads the clock, the scope makes
// that time current, and the world comes last. Destruction runs in reverse, so the world goes
// while its time is still current.
struct LoadingWidgets : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  engine::World world;

  // The clock moves before the world runs, so components updated in this frame already see the new
  // time. Both get the same step; advancing just one would let time and frame length drift apart.
  void frame(double seconds) {
    clock.advance(seconds);
    world.frame(seconds);
  }
  void frames(double seconds, int n) {
    for (int i = 0; i < n; ++i) frame(seconds);
  }
  // The upgrade gives the object a rect transform in place of its plain one, which the bar tests
  // need for their size deltas.
  reflect::Ref<engine::SceneObject> rect_object(const std::string& name) {
    auto object = world.create_object(name);
    object->transform().upgrade();
    return object;
  }
};

TEST_F(LoadingWidgets, TheTyperTypesOneCharacterPerDelayPausesAfterPunctuationAndLoops) {
  auto object = rect_object("Dots");
  auto text = object->AddComponent<engine::Text>();
  auto typer = object->AddComponent<TextTyper>();
  // The first character is typed inside this call, before any frame, so the list below starts with
  // "." rather than an empty string.
  typer->TypeText("...", true, 0.5f);
  std::vector<std::string> shown{text->get_text()};
  for (int i = 0; i < 8; ++i) {
    frame(0.25);
    // Only changes are recorded, since the quarter-second frames see each half-second state about
    // twice.
    if (shown.back() != text->get_text()) shown.push_back(text->get_text());
  }
  // Two seconds: a character each half second, then the dots start again.
  EXPECT_EQ(shown, (std::vector<std::string>{".", "..", "...", ".", ".."}));

  typer->TypeText("a,b", false, 0.1f);  // replaces the running one, once
  EXPECT_EQ(text->get_text(), "a");
  frame(0.1);
  EXPECT_EQ(text->get_text(), "a,");
  // The pause after the comma is 8 × 0.1 = 0.8 s. Three frames reach 0.75 s and still show "a,";
  // the next reaches 0.85 s and types the "b".
  frames(0.25, 3);
  EXPECT_EQ(text->get_text(), "a,");  // eight delays after a comma
  frames(0.1, 1);
  EXPECT_EQ(text->get_text(), "a,b");
  frames(0.25, 4);
  EXPECT_EQ(text->get_text(), "a,b");
  // Without looping the coroutine reference is cleared at the end, so it tells whether typing is
  // still under way.
  EXPECT_FALSE(typer->typeTextCoroutine);

  typer->TypeText("xy", false, 0);  // 0.02 s when not positive
  frame(0.02);
  EXPECT_EQ(text->get_text(), "xy");
  // An empty text has no character to wait on, even when looping; the frames must still return and
  // leave the label empty.
  typer->TypeText("", true, 0.5f);
  EXPECT_EQ(text->get_text(), "");
  frames(0.25, 4);
  EXPECT_EQ(text->get_text(), "");
}

TEST_F(LoadingWidgets, TheSlicedBarSizesItsFrontImageAtOnceClampedAndNeverBelowTheMinimum) {
  auto bar_object = rect_object("Bar");
  auto front = rect_object("Front");
  front->transform().SetParent(&bar_object->transform(), false);
  auto image = front->AddComponent<engine::Image>();
  // The odd width of 999 shows that the bar overwrites the width, while the 12 must survive as the
  // axis it leaves alone.
  front->transform().upgrade().set_size_delta({999, 12});
  auto bar = bar_object->AddComponent<KAGUSlicedProgressBar>();
  bar->progressBar = image;
  bar->mMaxWidth = 300;
  bar->mMinWidth = 20;
  struct Case {
    float progress, shown, width;
  };
  // The width is the clamped progress times 300, but at least 20: 0.5 gives 150, 2 counts as 1 and
  // gives 300, and -1 counts as 0 and gives 20. The minimum affects only the image; the stored
  // progress stays 0.
  for (const Case& c : {Case{0, 0, 20}, Case{0.5f, 0.5f, 150}, Case{2, 1, 300}, Case{-1, 0, 20}}) {
    bar->set_Progress(c.progress);
    EXPECT_EQ(bar->get_Progress(), c.shown) << c.progress;
    EXPECT_EQ(front->transform().upgrade().size_delta(), glm::vec2(c.width, 12)) << c.progress;
  }
  // The bar now sizes the height instead. The width keeps the 20 left by the last case, and 0.5 ×
  // 300 gives the height of 150.
  bar->bWidth = false;
  bar->set_Progress(0.5f);
  EXPECT_EQ(front->transform().upgrade().size_delta(), glm::vec2(20, 150));
}

struct WeightedWindow : LoadingWidgets {
  reflect::Ref<UniLoadingWnd> window;
  reflect::Ref<KAGUSlicedProgressBar> bar;
  WeightedWindow() {
    auto root = rect_object("UniLoading");
    auto front = rect_object("Front");
    front->transform().SetParent(&root->transform(), false);
    bar = root->AddComponent<KAGUSlicedProgressBar>();
    bar->progressBar = front->AddComponent<engine::Image>();
    bar->mMaxWidth = 100;
    window = root->AddComponent<UniLoadingWnd>();
    window->progressBar = bar;
    // Hidden last, so that the active state checked after StartLoading can only come from that
    // call.
    root->SetActive(false);
  }
  ~WeightedWindow() override {
    // The listener and the loading state are held outside the window, so both are put back here;
    // otherwise a later test would start with the last case's state.
    window->RemoveProgressListener();
    CLoadingProcessMgr::SetState(int32_t(EnumLoadingType::OneLoad));
  }
};

TEST_F(WeightedWindow, TheBarIsTheStartPlusTheRestTimesTheWeightedReports) {
  EXPECT_EQ(UniLoadingWnd::Inst, window);
  struct Case {
    EnumLoadingType state;
    float start;
    std::vector<std::pair<EnumEventType, float>> reports;
    float shown;
  };
  const Case cases[] = {
      {EnumLoadingType::OneLoad,
       0.1f,
       {{EnumEventType::OnExtractABBProcess, 0.5f}, {EnumEventType::OnCopyResourceProcess, 1}},
       0.37f},
      {EnumLoadingType::OneLoad,
       1,
       {{EnumEventType::OnExtractABBProcess, 1}, {EnumEventType::OnLoadingSceneProces, 0.5f}},
       1},
      {EnumLoadingType::SceneLoad, -0.5f, {{EnumEventType::OnLoadingSceneProces, 0.5f}}, 0.5f},
      // A module outside this load's weights is not listened to.
      {EnumLoadingType::SceneLoad, 0.2f, {{EnumEventType::OnExtractABBProcess, 1}}, 0.2f},
  };
  // The cases share one window, so each StartLoading must discard the reports of the case before.
  // In the first, the reports weigh in at 0.3, giving 0.1 + 0.9 × 0.3 = 0.37. A start of -0.5
  // counts as 0.
  for (const Case& c : cases) {
    CLoadingProcessMgr::SetState(int32_t(c.state));
    CLoadingProcessMgr::StartLoading(c.start);
    EXPECT_TRUE(window->object()->activeSelf());
    for (const auto& [module, value] : c.reports) UniLoadingWnd::BroadCastProgress(int32_t(module), value);
    EXPECT_NEAR(window->get_m_CurProgress(), c.shown, 1e-6) << c.start;
    EXPECT_NEAR(bar->get_Progress(), c.shown, 1e-6) << c.start;
  }
  // The state is still SceneLoad with a start of 0.2, so a heard report of 1 would fill the bar.
  // Staying at 0.2 proves that hiding removed the listener.
  window->HideView();
  EXPECT_FALSE(window->object()->activeSelf());
  UniLoadingWnd::BroadCastProgress(int32_t(EnumEventType::OnLoadingSceneProces), 1);  // nobody listens now
  EXPECT_NEAR(bar->get_Progress(), 0.2f, 1e-6);
}

TEST_F(WeightedWindow, TheSplashShowsForItsWaitThenTheBackground) {
  auto splash = rect_object("Splash");
  auto background = rect_object("Background");
  splash->SetActive(false);
  background->SetActive(false);
  window->m_SplashRoot = splash;
  window->m_NewLoading = background;
  window->object()->SetActive(true);
  auto showing =
      window->StartCoroutine(window->StartShowLoading_Splash(CLoadingProcessMgr::get_OneLoadProgress(), 0));
  EXPECT_TRUE(splash->activeSelf());
  // Five frames make 1.25 s with the splash still up; the sixth, at 1.5 s, finds it gone and the
  // background in its place.
  frames(0.25, 5);
  EXPECT_TRUE(splash->activeSelf());
  frames(0.25, 1);
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_TRUE(background->activeSelf());
  frames(0.25, 1);  // the outer step wakes when the splash has ended
  EXPECT_TRUE(showing->done());

  // The label is assigned only now, so the handler must read the field when the event arrives.
  window->tipsLabel = world.create_object("Tip")->AddComponent<engine::Text>();
  EventManager::Broadcast(EnumEventType::OnLoadingTextChange, std::string("Patching"));
  EXPECT_EQ(window->tipsLabel->get_text(), "Patching");
}

}  // namespace
