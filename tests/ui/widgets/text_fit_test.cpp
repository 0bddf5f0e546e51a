// Fitting text with the real layout and font: the best-size search, the best-fit ellipsis, and the
// countdown text on the scaled game clock, from Lua where scripts reach them.
#include "ui/widgets/text_fit.h"
#include "../../engine_text/font_fixture.h"
#include "../../fx/parts/parts_fixture.h"
#include "engine/scene/rect_transform.h"
#include "ui/widgets/count_down_timer.h"

namespace {

using VUSK::UI::BestFontSizeManager;
using VUSK::UI::CountDownTimer;

// Checks font size fitting against real layouts instead of fixed sizes: the search proposes a
// size, and fits() lays the text out at that size and at the next one to prove it is the largest.
// The same search is then reached from Lua through a text component. The best-fit ellipsis and the
// countdown are checked by their visible strings, the countdown also by the callbacks it leaves in
// a Lua table. Times are given by frame(), so the number of frames decides which callbacks have
// run.
struct TextFit : parts_test::PartsFixture {
  reflect::Ref<engine::Font> font = text_test::dejavu();
  void SetUp() override { ASSERT_TRUE(font); }

  reflect::Ref<engine::Text> label(const std::string& text, glm::vec2 box) {
    auto object = world.create_object("Label");
    object->transform().upgrade().set_size_delta(box);
    auto t = object->AddComponent<engine::Text>();
    t->set_font(font);
    t->set_text(text);
    return t;
  }
  engine::TextGenerationSettings settings(glm::vec2 box) const {
    engine::TextGenerationSettings s;
    s.font = font;
    s.generationExtents = engine::Vector2(box);
    return s;
  }
  // Lays the text out at one fixed size with settings made by the manager itself. The text fits
  // when all its UTF-16 units are visible and the lines stay within the limit; a layout that fails
  // is reported as a test failure.
  bool fits(const std::string& text, glm::vec2 box, int32_t size, int32_t lines) {
    engine::TextGenerator g;
    EXPECT_TRUE(g.Populate(text, BestFontSizeManager::GenerateSettings(settings(box), size)));
    return g.characterCountVisible() >= int32_t(base::utf16_length(text)) && g.lineCount() <= lines;
  }
};

TEST_F(TextFit, TheSearchFindsTheLargestFittingSizeWithinTheBounds) {
  auto& best = *BestFontSizeManager::get_Instance();
  const glm::vec2 wide{2000, 2000}, narrow{160, 200};
  struct Case {
    std::string text;
    glm::vec2 box;
    int32_t min, max, lines, want;  // want -2: the largest size that fits, checked by layout
  };
  // The maximum is exclusive, hence 39 for a bound of 40. With zero lines allowed even one line is
  // too many, so the minimum comes back. In "<b>a</b>" one of eight units is visible, so no size
  // passes.
  const Case cases[] = {
      {"a", wide, 10, 40, 1, 39},                  // fits everywhere: just below the maximum
      {"a", wide, 10, 40, 0, 10},                  // fits nowhere: the minimum
      {"<b>a</b>", wide, 10, 40, 1, 10},           // hidden markup never counts as fitting
      {"Hello wide world", narrow, 8, 60, 1, -2},  // one line in a narrow box
      {"Hello wide world", narrow, 8, 60, 2, -2},
  };
  for (const Case& c : cases) {
    const int32_t got = best.GetBestSizeInternalOpt(c.text, settings(c.box), c.min, c.max, c.lines);
    if (c.want != -2) {
      EXPECT_EQ(got, c.want) << c.text;
      continue;
    }
    // Fitting at the found size rules out the fallback to a minimum that does not fit, and failing
    // one size higher proves that nothing larger was missed.
    EXPECT_TRUE(fits(c.text, c.box, got, c.lines)) << c.lines << " at " << got;
    EXPECT_FALSE(fits(c.text, c.box, got + 1, c.lines)) << c.lines << " at " << got + 1;
  }
  // Bounds with no size strictly inside answer at once: without a font a layout would fail.
  engine::TextGenerationSettings fontless;
  // The answers equal the halved sum of the bounds, rounded down: (20 + 21) / 2 = 20, (30 + 30) /
  // 2 = 30 and, for reversed bounds, (40 + 10) / 2 = 25.
  EXPECT_EQ(best.GetBestSizeInternalOpt("x", fontless, 20, 21, 1), 20);
  EXPECT_EQ(best.GetBestSizeInternalOpt("x", fontless, 30, 30, 1), 30);
  EXPECT_EQ(best.GetBestSizeInternalOpt("x", fontless, 40, 10, 1), 25);
  // Here there are sizes to try, so a layout is attempted, fails without a font and gives -1.
  EXPECT_EQ(best.GetBestSizeInternalOpt("x", fontless, 10, 40, 1), -1);
}

TEST_F(TextFit, ScriptsAskForTheBestSizeOfATextInItsOwnBox) {
  auto text = label("Hello wide world", {160, 200});
  // 17 is a size the search would hardly return by chance: an empty text gets its own font size
  // back, with no search. A nil text gives -1 and logs one exception.
  text->set_fontSize(17);
  VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global("label", reflect::Value(text));
  const double got = number("Host.VUSK.UI.BestFontSizeManager.Instance:GetBestSize(label, 8, 60, 1)");
  EXPECT_TRUE(fits("Hello wide world", {160, 200}, int32_t(got), 1)) << got;
  EXPECT_FALSE(fits("Hello wide world", {160, 200}, int32_t(got) + 1, 1)) << got;
  text->set_text("");
  EXPECT_EQ(number("Host.VUSK.UI.BestFontSizeManager.Instance:GetBestSize(label, 8, 60, 1)"), 17);
  EXPECT_EQ(number("Host.VUSK.UI.BestFontSizeManager.Instance:GetBestSize(nil, 8, 60, 1)"), -1);
  EXPECT_EQ(log.count(engine::LogType::Exception), 1u);
}

TEST_F(TextFit, BestFitBelowTheMinimumShowsTheEllipsis) {
  auto roomy = label("Fits", {400, 100});
  auto cramped = label("Far too long to fit", {40, 12});
  // Both labels go through the same steps, so the box and the length of the text decide which one
  // ends as an ellipsis.
  for (const auto& text : {roomy, cramped}) {
    text->set_resizeTextForBestFit(true);
    text->set_resizeTextMinSize(2);
    text->object()->AddComponent<VUSK::UI::BestfitEllipsisTextComponent>();
    text->set_text(text->get_text() + ".");  // the check runs when the mesh is due
  }
  EXPECT_EQ(roomy->get_text(), "Fits.");
  EXPECT_EQ(cramped->get_text(), "...");
  // With the best fit off the component leaves the text alone, although it is as long as before
  // and the box is unchanged.
  cramped->set_resizeTextForBestFit(false);
  cramped->set_text("Far too long to fit");
  EXPECT_EQ(cramped->get_text(), "Far too long to fit");

  world.create_object("Bare")->AddComponent<VUSK::UI::BestfitEllipsisTextComponent>();
  ASSERT_EQ(log.count(engine::LogType::Error), 1u);
  EXPECT_NE(log.entries().back().text.find("_targetText is nil"), std::string::npos);
}

TEST_F(TextFit, TheCountdownShowsEachFrameAndCallsBackOnceBelowZero) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Fractions are dropped, not rounded, so 59.99 stays "00:59", and negative times show zero.
  // Hours appear from 3600 s on: 3725 = 1 x 3600 + 2 x 60 + 5 gives "01:02:05".
  for (const Case& c : {Case{5.9f, "00:05"},
                        {65, "01:05"},
                        {3600, "01:00:00"},
                        {-1, "00:00"},
                        {59.99f, "00:59"},
                        {3725, "01:02:05"},
                        {0, "00:00"}})
    EXPECT_EQ(CountDownTimer::GetStandardTimeString(c.seconds), c.shown) << c.seconds;

  auto shown = label("", {100, 20});
  shown->object()->AddComponent<CountDownTimer>();
  VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(
      "timer", reflect::Value(shown->object()->GetComponent<CountDownTimer>()));
  frame(0.1);  // scripts start countdowns inside a frame
  // The text is set inside the call, but the callback waits for the time left to fall below zero,
  // which takes one more frame even from 0. The frame after that must not call it again.
  run("ended = {}; timer:StartCountDown(0, function() ended[#ended + 1] = 'first' end)");
  EXPECT_EQ(shown->get_text(), "00:00");
  frame(0.1);
  EXPECT_EQ(number("#ended"), 1);
  frame(0.1);
  EXPECT_EQ(number("#ended"), 1);

  // A second start replaces the first with its callback; a reset calls nobody.
  run("timer:StartCountDown(2.5, function() ended[#ended + 1] = 'old' end)");
  run("timer:StartCountDown(1.5, function() ended[#ended + 1] = 'new' end)");
  EXPECT_EQ(shown->get_text(), "00:01");
  // 8 x 0.25 = 2 s outlast the new 1.5 s but not the replaced 2.5 s. The last count in this test,
  // another 2 s later, also covers the moment when the old countdown would have ended.
  for (int i = 0; i < 8; ++i) frame(0.25);
  EXPECT_EQ(shown->get_text(), "00:00");
  EXPECT_EQ(text("ended[2]"), "new");
  EXPECT_EQ(number("#ended"), 2);
  // The reset comes in the same script as the start, so no frame passes between them.
  run("timer:StartCountDown(1, function() ended[#ended + 1] = 'reset' end); timer:Reset()");
  for (int i = 0; i < 8; ++i) frame(0.25);
  EXPECT_EQ(number("#ended"), 2);
}

}  // namespace
