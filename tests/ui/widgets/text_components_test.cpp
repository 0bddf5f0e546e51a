// The text components on real texts with the real font and the injected clock: typing with its
// events from Lua, the growing ellipsis, the fitter, the pop-in, no-break spaces, the animated
// size, outline alphas under a canvas group, and the cut with a suffix.
#include <cmath>

#include "../../engine_text/font_fixture.h"
#include "../../fx/parts/parts_fixture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/vertex_helper.h"
#include "engine/render/mesh.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/utf16_walk.h"
#include "ui/widgets/text_effects.h"
#include "ui/widgets/text_fit.h"
#include "ui/widgets/text_typer.h"
#include "ui/widgets/truncate_with_suffix_text.h"

namespace {

// Drives the text widgets the way the game does: a label is built on a canvas, a widget component
// is added to it or is the text itself, time moves by explicit frame() steps, and the visible
// string, size, colour or mesh is read back. Lua reaches a component through global(), which
// publishes it under a name that run(), text() and number() scripts then use. Expected values come
// from arithmetic on the frame times or from the font's own measurements, so the frame lengths are
// part of each expectation. The canvas is a member initialiser because label() parents its objects
// to it.
struct TextComponents : parts_test::PartsFixture {
  reflect::Ref<engine::Font> font = text_test::dejavu();
  void SetUp() override { ASSERT_TRUE(font); }

  reflect::Ref<engine::SceneObject> canvas = [this] {
    auto root = world.create_object("Canvas");
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    return root;
  }();

  // Box, font and size are set before the text, so a component that works on the text as it is
  // assigned, such as the cut with a suffix, already has the measures it needs. T may be any
  // component with the setters of engine::Text.
  template <class T = engine::Text>
  reflect::Ref<T> label(const std::string& text, glm::vec2 box = {300, 60}) {
    auto object = world.create_object("Label");
    object->transform().upgrade().set_size_delta(box);
    object->transform().SetParent(&canvas->transform(), false);
    auto t = object->AddComponent<T>();
    t->set_font(font);
    t->set_fontSize(20);
    t->set_text(text);
    return t;
  }
  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
};

// The first character appears inside the call itself, so the list starts from the text read before
// any frame. A tag takes no step and raises no event. While a tag is open its closing half is
// appended, giving "> a<b>b</b>" before "c" is typed.
TEST_F(TextComponents, TheTyperTypesWithItsPrefixKeepsTagsBalancedAndRaisesItsEvents) {
  auto typed = label("");
  global("typer", reflect::Value(typed->object()->AddComponent<TextTyper>()));
  run(R"(
    printed, completed = {}, 0
    typer.CharacterPrinted:AddListener(function(c) printed[#printed + 1] = c end)
    typer.PrintCompleted:AddListener(function() completed = completed + 1 end)
    typer:TypeTextWithPre("> ", "a<b>bc</b>!d", false, 0)
  )");
  std::vector<std::string> shown{typed->get_text()};
  // 30 frames of 0.01 s make 0.3 s. The text needs 0.02 s for each of a, b, c and d and 0.16 s for
  // "!", 0.24 s in all, so typing and completion are both over when the loop ends.
  for (int i = 0; i < 30; ++i) {
    frame(0.01);
    // Recording changes alone keeps the expected list independent of how many frames a character
    // stays.
    if (shown.back() != typed->get_text()) shown.push_back(typed->get_text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"> a", "> a<b>b</b>", "> a<b>bc</b>", "> a<b>bc</b>!",
                                             "> a<b>bc</b>!d"}));
  EXPECT_EQ(text("table.concat(printed, ' ')"), "a b c ! d");
  EXPECT_EQ(number("completed"), 1);
  EXPECT_FALSE(run("return typer:IsSkippable()").at(0).as_bool());

  // 0.02 s a character, eight times as long after "!"; completion waits out the last one.
  run("completed = 0; typer:TypeText('!x', false, 0)");
  // "!" shows at once and holds for 8 x 0.02 = 0.16 s. At 0.15 s nothing has followed it; at 0.17
  // s "x" is there; its own 0.02 s end at 0.18 s, so completion is still missing at 0.17 s and has
  // come at 0.19 s.
  frame(0.15);
  EXPECT_EQ(typed->get_text(), "!");
  frame(0.02);
  EXPECT_EQ(typed->get_text(), "!x");
  EXPECT_EQ(number("completed"), 0);
  frame(0.02);
  EXPECT_EQ(number("completed"), 1);

  // Skipping shows the whole text without the prefix and ends a loop.
  run("completed = 0; typer:TypeTextWithPre('> ', 'long text', true, 1)");
  EXPECT_TRUE(run("return typer:IsSkippable()").at(0).as_bool());
  run("typer:Skip()");
  EXPECT_EQ(typed->get_text(), "long text");
  EXPECT_EQ(number("completed"), 1);
  // The typing was started as a loop, so a long frame after the skip would show the text changing
  // if the loop were still alive.
  frame(5);
  EXPECT_EQ(typed->get_text(), "long text");
  EXPECT_FALSE(run("return typer:IsSkippable()").at(0).as_bool());

  run("typer:TypeText('', true, 1)");  // empty: empties the text and completes at once
  EXPECT_EQ(typed->get_text(), "");
  EXPECT_EQ(number("completed"), 2);
}

TEST_F(TextComponents, TheEllipsisGrowsInStepsOnceOrLooping) {
  auto text = label("old");
  auto typer = text->object()->AddComponent<SimpleTextTyper>();
  EXPECT_EQ(text->get_text(), "");
  global("typer", reflect::Value(typer));
  // Both runs use the same component, so the looping start also shows that a new start begins
  // again from one dot after a finished run.
  for (bool loop : {false, true}) {
    run(std::string("typer:StartTyperEffect(") + (loop ? "true" : "false") + ", 0.5)");
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
      frame(0.25);
      shown.push_back(text->get_text());
    }
    const std::vector<std::string> once{".", "..", "..", "...", "...", "...", "...", "..."};
    const std::vector<std::string> looping{".", "..", "..", "...", "...", ".", ".", ".."};
    EXPECT_EQ(shown, loop ? looping : once);
    // After 2 s the single run has stopped ticking by itself, while the loop goes on until
    // something disables it.
    EXPECT_EQ(typer->_ticking, loop);
  }
  text->object()->SetActive(false);  // disabling resets
  EXPECT_FALSE(typer->_ticking);
  EXPECT_EQ(text->get_text(), "");
}

// The label starts with the best fit on and bounds 8 to 60, which the fitter picks up when it is
// added and has to give back later. While the text wraps and truncates, the fitter sets the size
// found for at most two lines and turns the best fit off.
TEST_F(TextComponents, TheFitterTakesTheBestSizeOnlyWhileWrappingAndTruncating) {
  auto text = label("A heading that needs two lines", {200, 80});
  text->set_resizeTextForBestFit(true);
  text->set_resizeTextMinSize(8);
  text->set_resizeTextMaxSize(60);
  auto fitter = text->object()->AddComponent<TextFontSizeFitter>();
  fitter->_maxLines = 2;
  frame();
  const int32_t best = VUSK::UI::BestFontSizeManager::get_Instance()->GetBestSize(text, 8, 60, 2);
  // Being above the minimum shows that the search found a fitting size and did not fall back to
  // the lower bound.
  EXPECT_GT(best, 8);
  EXPECT_EQ(text->fontSize(), best);
  EXPECT_FALSE(text->resizeTextForBestFit());

  text->set_horizontalOverflow(engine::HorizontalWrapMode::Overflow);
  // 30 differs from the remembered 60, so the later check can tell bounds that were put back from
  // bounds that were never touched.
  text->set_resizeTextMaxSize(30);
  frame();
  EXPECT_EQ(text->resizeTextMaxSize(), 30);  // nothing until the content changes
  text->set_text("Another heading");
  frame();
  EXPECT_TRUE(text->resizeTextForBestFit());
  EXPECT_EQ(text->resizeTextMinSize(), 8);
  EXPECT_EQ(text->resizeTextMaxSize(), 60);
}

// The spaces are replaced within set_text, so no frame is needed before reading. The animated size
// works the other way round: the field takes the label's size when the component is added, and a
// value written to it reaches the label on the next frame.
TEST_F(TextComponents, SpacesBecomeNoBreakSpacesAndAnimatedSizesReachTheText) {
  auto spaced = label("");
  spaced->object()->AddComponent<TextSpaceReplacementUtil>();
  spaced->set_text("two words");
  EXPECT_EQ(spaced->get_text(), "two\u00A0words");
  spaced->set_text("single");
  EXPECT_EQ(spaced->get_text(), "single");

  auto sized = label("Size");
  // 24 differs from the 20 that label() sets, so the field must have read the size from this
  // label.
  sized->set_fontSize(24);
  auto anim = sized->object()->AddComponent<KAGUTextSizeAnimation>();
  EXPECT_EQ(anim->TextSize, 24);
  anim->TextSize = 33;
  frame();
  EXPECT_EQ(sized->fontSize(), 33);
}

TEST_F(TextComponents, ThePopInSizesAlongTheFirstCurveThenScalesAlongTheSecond) {
  auto text = label("Pop");
  auto outline = text->object()->AddComponent<engine::Outline>();
  auto anim = text->object()->AddComponent<TextSizeAnim>();
  // The first curve reaches 1 after one second. The second ends at 2 on purpose, so that the scale
  // passes its limit and the clamp shows.
  anim->FirstCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  anim->SecondCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
  frame(0.25);  // frames stay below the longest frame the clock allows
  frame(0.25);
  EXPECT_EQ(text->fontSize(), 50);  // lerp(1, 100, 0.5) = 50.5, truncated
  EXPECT_EQ(outline->effectDistance(), engine::Vector2(4, 4));
  EXPECT_EQ(text->transform().local_scale(), glm::vec3(1));
  // Five frames make 1.25 s: the first curve ends with the fourth, and the fifth puts the second
  // at 0.25 s, where it is worth 2 x 0.25 = 0.5.
  for (int i = 0; i < 3; ++i) frame(0.25);
  EXPECT_EQ(text->fontSize(), 100);
  EXPECT_EQ(outline->effectDistance(), engine::Vector2(6, 6));
  EXPECT_FLOAT_EQ(text->transform().local_scale().x, 0.5f);
  for (int i = 0; i < 4; ++i) frame(0.25);
  EXPECT_FLOAT_EQ(text->transform().local_scale().x, 1);  // clamped
}

TEST_F(TextComponents, OutlineAndShadowAlphasFollowTheGroupAndOutlinesTakeTheSecondPass) {
  auto group = world.create_object("Group")->AddComponent<engine::CanvasGroup>();
  auto text = label("Faded");
  auto outline = text->object()->AddComponent<engine::Outline>();
  outline->set_effectColor({0, 0, 0, 0.8f});
  auto helper = text->object()->AddComponent<KAGUAnimatorHelper4Text>();
  helper->ParentCanvasGroup = group;
  // 0.75 leaves 0.25, whose square root is 0.5. Two layers of alpha 0.5 laid over each other cover
  // 1 - 0.5 x 0.5 = 0.75, the alpha of the group, which is why a root is taken.
  group->set_alpha(0.75f);
  frame();
  EXPECT_NEAR(outline->effectColor().a, 0.5f * 0.8f, 1e-5);  // (1 - 0.25^(1/2)) x 0.8

  // With a shadow too the outline is in both lists, so the second pass, over two effects, counts.
  auto shadowed = label("Shadowed");
  auto outline2 = shadowed->object()->AddComponent<engine::Outline>();
  auto shadow = shadowed->object()->AddComponent<engine::Shadow>();
  outline2->set_effectColor({0, 0, 0, 1});
  shadow->set_effectColor({0, 0, 0, 0.5f});
  auto helper2 = shadowed->object()->AddComponent<KAGUAnimatorHelper4Text>();
  helper2->ParentCanvasGroup = group;
  frame();
  // About 0.293. Four layers of it cover 0.75 again; the shadow then gets 0.293 x 0.5, about
  // 0.146, because each effect keeps its own alpha as a factor.
  const double b = 1 - std::pow(0.25, 1.0 / 4);
  EXPECT_NEAR(outline2->effectColor().a, b * 1, 1e-5);
  EXPECT_NEAR(shadow->effectColor().a, b * 0.5, 1e-5);

  outline->set_effectColor({0, 0, 0, 1});  // an unchanged group leaves the effects alone
  frame();
  EXPECT_EQ(outline->effectColor().a, 1);
}

struct Truncated : TextComponents {
  /// The sum of glyph advances, as the cut measures.
  int32_t advances(const std::string& text) {
    // Glyphs have to be requested at a size before their metrics can be read at it. The 20 matches
    // the size label() sets, and a character without a glyph adds nothing to the sum.
    font->RequestCharactersInTexture(text, 20);
    int32_t sum = 0;
    engine::walk_utf16(text, [&](char32_t c, size_t, size_t, size_t) {
      engine::CharacterInfo info;
      if (font->GetCharacterInfo(int32_t(c), info, 20)) sum += info.advance;
    });
    return sum;
  }
};

TEST_F(Truncated, TheLastLineEndsWithTheSuffixAndTheRestAreCutAtTheWidth) {
  const std::string text = "Every card in the deck was shuffled twice";
  auto cut = label<TruncateWithSuffixText>(text, {120, 60});
  EXPECT_EQ(cut->get_RenderWidth(), 120);
  // The suffix takes its width from the line first, and the text gets what remains.
  const int32_t room = 120 - cut->CalculateLengthOfText("...");

  // Fewer than three characters would make the unsigned size() - 3 wrap around.
  ASSERT_GE(cut->outputStr.size(), 3u);
  const std::string kept = cut->outputStr.substr(0, cut->outputStr.size() - 3);
  EXPECT_EQ(cut->outputStr.substr(kept.size()), "...");
  EXPECT_EQ(text.substr(0, kept.size()), kept);
  // The two checks pin the cut exactly: what was kept fits, and one more character would not.
  // Counting in bytes is enough here because the text is plain ASCII.
  EXPECT_LE(advances(kept), room);
  EXPECT_GT(advances(text.substr(0, kept.size() + 1)), room);

  // The line count is set before the text, so the cut made by set_text already works with two
  // lines.
  cut->linesNum = 2;
  cut->set_text(text + ".");
  const size_t br = cut->outputStr.find('\n');
  ASSERT_NE(br, std::string::npos);
  const std::string first = cut->outputStr.substr(0, br);
  // The first line has no suffix to make room for, so it may fill the whole 120.
  EXPECT_LE(advances(first), 120);
  EXPECT_GT(advances(text.substr(0, first.size() + 1)), 120);
  EXPECT_EQ(cut->outputStr.find("..."), cut->outputStr.size() - 3);  // only the last line

  global("cut", reflect::Value(cut));
  // Assigning the property from Lua cuts again at once, with no new text and no frame. A suffix
  // wider than the line is still shown whole and pushes out the text beside it.
  run("cut.Suffix = 'and a great many more words'");
  EXPECT_EQ(cut->outputStr, first + "\nand a great many more words");  // no room left on the last line

  cut->set_text("Fits");
  EXPECT_EQ(cut->outputStr, "Fits");
  frame();
  // The mesh holds at most one quad per character.
  EXPECT_EQ(cut->mesh()->vertices.size(), 4u * 4);

  // Centred, the cut width is renderWidth and the rectangle takes the width of what shows.
  cut->renderWidth = 50;
  cut->set_alignment(engine::TextAnchor::MiddleCenter);
  // In the default alignment the width came from the rectangle, 120. Centred, it comes from the
  // field, since the rectangle itself shrinks to the text on the next frame and could no longer
  // limit it.
  EXPECT_EQ(number("cut.RenderWidth"), 50);
  frame();
  EXPECT_EQ(cut->rectTransform().size_delta().x, float(cut->CalculateLengthOfText("Fits")));
}

}  // namespace
