// Curve eases, and the shortcuts that tween graphics, images and canvas groups.
#include "tween_fixture.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"

namespace {

using tween_test::TweenFixture;

// Starts tweens from scripts, steps the clock with frames() and checks the values they reach at
// points worked out by hand. One frame is an eighth of a second, so eight frames finish a 1 s
// tween. The first test reads the values back from script globals; the second reads them from the
// components themselves and from the mesh they draw.
TEST_F(TweenFixture, ACurveEaseStretchesOverTheTweenAndMayOvershoot) {
  run(R"(
    local E = Host.Engine
    seen = -1
    -- Keys run to time 2, the tween for 1 s: the curve's middle key shows halfway through.
    curve = E.AnimationCurve(E.Keyframe(0, 0), E.Keyframe(2, 1))
    curve:AddKey(E.Keyframe(1, 1.5))
    E.Tweens.Float(function() return 0 end, function(v) seen = v end, 10, 1):SetEase(curve)
    plain = E.Tweens.Float(function() return 0 end, function(v) linear = v end, 10, 1)
    plain:SetEase(curve):SetEase(nil)
  )");
  frames(2);
  EXPECT_NEAR(number("seen"), 7.5, 1e-4);  // flat keys: 1.5 * (3s² - 2s³) at s = 0.5
  frames(2);
  EXPECT_NEAR(number("seen"), 15, 1e-4);
  EXPECT_NEAR(number("linear"), 7.5, 1e-4);  // none restores the default ease (out-quad)
  frames(2);
  // Halfway between the middle key's 1.5 and the last key's 1: the curve gives 1.25.
  EXPECT_NEAR(number("seen"), 12.5, 1e-4);
  frames(2);
  EXPECT_NEAR(number("seen"), 10, 1e-4);
}

// A canvas holding a panel with a group and a label, and inside the panel an icon with an image,
// so the group's alpha reaches the image.
struct GraphicTweens : TweenFixture {
  reflect::Ref<engine::SceneObject> root = world.create_object("Canvas"),
                                    panel = world.create_object("Panel"), icon = world.create_object("Icon");
  reflect::Ref<engine::CanvasGroup> group;
  reflect::Ref<engine::Image> image;
  reflect::Ref<engine::Text> label;

  void SetUp() override {
    engine::Screen::set_size(1280, 720);
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    for (auto& [child, parent] : {std::pair{panel, root}, std::pair{icon, panel}}) {
      child->transform().upgrade().SetParent(&parent->transform(), false);
    }
    // The cast is valid because the loop above has upgraded the icon's transform.
    static_cast<engine::RectTransform&>(icon->transform()).set_size_delta({10, 10});
    group = panel->AddComponent<engine::CanvasGroup>();
    image = icon->AddComponent<engine::Image>();
    label = panel->AddComponent<engine::Text>();
    state.set_global("group", reflect::Value(group));
    state.set_global("image", reflect::Value(image));
    state.set_global("label", reflect::Value(label));
    // Short names that the later scripts of each test rely on.
    run("T = Host.Engine.Tweens; E = Host.Engine.Ease");
  }
};

TEST_F(GraphicTweens, ColourFadeFillAndTextReachTheGraphics) {
  run(R"(
    T.Color(image, Host.Engine.Color(1, 0, 0, 1), 1):SetEase(E.Linear)
    T.Fade(group, 0, 1):SetEase(E.Linear)
    T.FillAmount(image, 0.2, 1):SetEase(E.Linear)
    T.Text(label, "<b>Bold</b>", 1):SetEase(E.Linear)
  )");
  frames(4);
  // Half of the four visible letters. The tags aren't counted, and the closing one is kept so that
  // the markup stays whole.
  EXPECT_EQ(label->get_text(), "<b>Bo</b>");
  EXPECT_NEAR(image->color().g, 0.5f, 1e-5f);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  // Halfway from a full image, 1, down to 0.2.
  EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-5f);
  const engine::Color32 drawn = image->mesh()->colors[0];
  EXPECT_EQ(drawn.r, 255);
  EXPECT_NEAR(drawn.g, 128, 1);
  EXPECT_NEAR(drawn.a, 128, 1);  // the group's alpha on the vertices

  frames(4);
  run("T.Fade(image, 0.25, 0.5):SetEase(E.Linear)");
  frames(4);
  EXPECT_EQ(image->color().a, 0.25f);
  EXPECT_EQ(image->color().r, 1.0f);  // the fade leaves the colour
  // The group has faded to 0 by now and multiplies the image's own 0.25.
  EXPECT_EQ(image->mesh()->colors[0].a, 0);

  run("T.Color(image, Host.Engine.Color.white, 5)");  // bound to the image: dies with it
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(icon));
  // The tween had most of its 5 s left; the count is taken after one more frame.
  frames(1);
  EXPECT_EQ(number("T.TotalActive()"), 0);
}

}  // namespace
