// Tweens made from Lua through the facade, on frames of an eighth of a second: what they move and
// when, held tweens, completion, killing, sequences, the pick among overloads and bad targets.
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/camera.h"
#include "engine/text/text.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "fx/anim/bezier_tween.h"
#include "ui/facade/ui_curve_path.h"
#include "ui/widgets/num_jump.h"

namespace facade_test {
namespace {

// Fixture with its own tween manager and a fixed set of targets. Scripts start tweens through the
// facade, steps moves time on, and number or truth read the state back through Lua, so both
// directions of the binding are exercised.
struct Tweening : Facade {
  engine::TweenManager tweens;
  // Makes the manager above the current one while the fixture lives. Declared after it, this is
  // destroyed first, so the current manager does not outlive its object.
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};

  Tweening() {
    start();
    run(R"(
      UI = Host.VUSK.UI.UIManager
      V3, C = Host.Engine.Vector3, Host.Engine.Color
      function near(a, b) return math.abs(a - b) < 1e-4 end
    )");
    make_objects();
  }
  // Runs before any member or the base fixture is destroyed, so tweens left over by a test let go
  // of their targets and Lua callbacks while those still exist.
  ~Tweening() override { tweens.KillAll(); }

  /// Fresh targets, as globals: `mover` and `target` (at x 16) are plain objects, `rect` a UI
  /// object, `image` an image on `imageGo` with a canvas group `group`, `label` a text.
  void make_objects() {
    auto mover = world->create_object("Mover");
    auto target = world->create_object("Target");
    // The distance of 16 is what the moves towards target are measured against.
    target->transform().set_position({16, 0, 0});
    auto rect = engine::SceneObject::Create("Rect");
    rect->transform().SetParent(ui->CommonUIRoot.get(), false);
    rect->transform().upgrade();
    auto image_go = engine::SceneObject::Create("Image");
    image_go->transform().SetParent(ui->CommonUIRoot.get(), false);
    auto image = image_go->AddComponent<engine::Image>();
    // The three channels add up to 1.2, which one row of the table uses to show that an alpha
    // tween leaves them alone.
    image->set_color({0.2f, 0.4f, 0.6f, 1});
    auto group = image_go->AddComponent<engine::CanvasGroup>();
    auto label_go = engine::SceneObject::Create("Label");
    label_go->transform().SetParent(ui->CommonUIRoot.get(), false);
    auto label = label_go->AddComponent<engine::Text>();
    // A further call binds the same names to new objects. The old ones stay in the world, but
    // scripts no longer reach them by these names.
    for (auto& [name, object] :
         std::initializer_list<std::pair<const char*, reflect::Ref<reflect::Object>>>{{"mover", mover},
                                                                                      {"target", target},
                                                                                      {"rect", rect},
                                                                                      {"imageGo", image_go},
                                                                                      {"image", image},
                                                                                      {"group", group},
                                                                                      {"label", label}})
      lua().set_global(name, reflect::Value(object));
  }
  /// Frames of 0.125 s; an eighth adds up exactly.
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so whatever runs in the frame already sees the new time.
      clock.advance(0.125);
      world->frame(0.125);
    }
  }
  double number(const std::string& expression) {
    // The parentheses make an expression such as "seen or -1" one operand before the addition, and
    // adding 0.0 turns a Lua integer into a float.
    return run("return (" + expression + ") + 0.0").at(0).as_number();
  }
  // The expression must yield a boolean, so callers add a comparison with nil when they test for a
  // tween.
  bool truth(const std::string& expression) { return run("return " + expression).at(0).as_bool(); }
};

// A tween made between frames first moves on the next one: after four frames of a one-second
// tween it is half way.
TEST_F(Tweening, EachKindOfTweenIsHalfWayAfterHalfItsTimeAndAtItsEndAfterAll) {
  // One row per operation: the call, a Lua expression that reads what it moves, and the values
  // right after the call, after 0.5 s and after 1 s.
  struct Case {
    const char* call;
    const char* readout;
    double at_call, half, end;
  };
  // Half values follow from the ease. Linear gives 4 of 8, in-quad 0.5 squared, so 2, out-quad 1 -
  // 0.25, so 6. The curve row uses the curve's own values, 0.25 and then 0.5, and so ends at 4,
  // short of its target. The delay row spends its first half second waiting. The path goes 10
  // right and 10 up, so x + y is the distance covered. For the float rows -1 shows that the setter
  // has not run yet.
  const Case cases[] = {
      {"UI.Vello_DoTweenMove(mover, V3(0, 0, 0), V3(8, 0, 0), 1)", "mover.transform.localPosition.x", 0, 4,
       8},
      {"UI.Vello_DoTweenMove(mover, V3(0, 0, 0), V3(8, 0, 0), 1, nil, 5)",  // in-quad
       "mover.transform.localPosition.x", 0, 2, 8},
      {"UI.Vello_DoTweenMove(mover, V3(0, 0, 0), V3(8, 0, 0), 1, Host.Engine.AnimationCurve.Linear(0, 0, 1, "
       "0.5))",
       "mover.transform.localPosition.x", 0, 2, 4},                                 // the curve is the ease
      {"UI.Vello_DoTweenMoveWithDelay(mover, V3(1, 1, 1), V3(9, 1, 1), 0.5, 0.5)",  // waits at its start
       "mover.transform.localPosition.x", 1, 1, 9},
      {"UI.Vello_DoTweenMoveNoStartValue(mover, V3(8, 0, 0), 1)", "mover.transform.localPosition.x", 0, 4, 8},
      {"UI.Vello_DoTweenMoveWorldPosition(mover, V3(0, 2, 0), V3(0, 10, 0), 1)", "mover.transform.position.y",
       2, 6, 10},
      {"UI.Vello_DoTweenMove(mover, target, 1)", "mover.transform.position.x", 0, 8, 16},
      {"UI.Vello_DoTweenMove(mover, 0, 8, 0, 1)", "mover.transform.position.y", 0, 4, 8},
      {"UI.Vello_DoTweenLocalMove(mover.transform, V3(0, 0, 8), 1)", "mover.transform.localPosition.z", 0, 4,
       8},
      {"UI.Vello_RectDoTweenMove(rect, V3(0, 0, 0), V3(0, 80, 0), 1)", "rect.transform.anchoredPosition.y", 0,
       40, 80},
      {"UI.Vello_DoTweenAnchorMoveX(rect, 80, 1)", "rect.transform.anchoredPosition.x", 0, 40, 80},
      {"UI.Vello_DoPathMoveWithDelay(rect, V3(0, 0, 0), {V3(10, 0, 0), V3(10, 10, 0)}, 2, 1, 0, nil, 1, 1, "
       "true, "
       "true, 0)",
       "rect.transform.localPosition.x + rect.transform.localPosition.y", 0, 10, 20},
      // Where a row sets no ease the manager's default, out-quad, applies: three quarters at half time.
      {"UI.Vello_DoTweenLocalMovePath(mover, {V3(0, 8, 0)}, 1)", "mover.transform.localPosition.y", 0, 6, 8},
      {"UI.Vello_DoTweenRotate(mover, V3(0, 0, 90), 1)", "mover.transform.localEulerAngles.z", 0, 45, 90},
      {"UI.Vello_DoTweenLocalRotWithDelay(mover, V3(0, 0, 10), V3(0, 0, 50), 1)",
       "mover.transform.localEulerAngles.z", 10, 30, 50},
      {"UI.Vello_DoTweenScale(mover, V3(1, 1, 1), V3(3, 3, 3), 1)", "mover.transform.localScale.x", 1, 2, 3},
      {"UI.Vello_DoTweenScale(mover, 2, 1)", "mover.transform.localScale.y", 1, 1.5, 2},
      {"UI.Vello_DoTweenAlpha(image, 0, 1, 1)", "image.color.a", 0, 0.75, 1},
      {"UI.Vello_DoTweenAlpha(image, 0, 1, 1)", "image.color.r + image.color.g + image.color.b", 1.2, 1.2,
       1.2},
      {"UI.Vello_DoTweenFade(imageGo, 1, 0, 1)", "image.color.a", 1, 0.5, 0},
      {"UI.Vello_DoTweenColor(imageGo, C(0, 0, 0, 1), C(1, 0, 0, 1), 1)", "image.color.r", 0, 0.5, 1},
      {"UI.Vello_DoTweenColor(image, C(0, 0, 0, 1), C(0, 0, 1, 1), 1, function() end)", "image.color.b", 0,
       0.5, 1},
      {"UI.Vello_DoTweenFadeWithDelay(group, 0, 1, 1)", "group.alpha", 0, 0.5, 1},
      {"UI.Vello_DoTweenFade_CanvasGroup(imageGo, 0, 1)", "group.alpha", 1, 0.25, 0},
      {"UI.Vello_DoFillAmountTween(image, 0, 1, 1)", "image.fillAmount", 0, 0.5, 1},
      {"UI.Vello_DoTweenFill(imageGo, 1, 0, 1)", "image.fillAmount", 1, 0.5, 0},
      {"UI.Vello_DoTweenFloat(function(v) seen = v end, 2, 10, 1)", "seen or -1", -1, 8, 10},
      {"UI.Vello_DoTweenFloat2(function(v) seen = v end, 0, 8, 1)", "seen or -1", -1, 4, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // New targets for each row, so no position, scale or colour left by the row before can affect
    // the readings.
    make_objects();
    run("seen = nil");
    // This both starts the tween and checks that the script got a handle. The call must appear
    // just once per row, or two tweens would run.
    EXPECT_TRUE(truth(std::string(c.call) + " ~= nil"));
    // Read before any frame has passed: rows with a start value must already show it, the others
    // the target's own value.
    EXPECT_NEAR(number(c.readout), c.at_call, 1e-4);
    steps(4);
    EXPECT_NEAR(number(c.readout), c.half, 1e-4);
    steps(4);
    EXPECT_NEAR(number(c.readout), c.end, 1e-4);
    // Also guards the next row, which would otherwise share its frames with a leftover tween.
    EXPECT_EQ(tweens.TotalActive(), 0);  // killed once complete
  }
  // None of the rows may have hit the missing-target path.
  EXPECT_EQ(logged("Can't find"), 0u);
}

TEST_F(Tweening, AHeldTweenStaysAtItsStartUntilPlayed) {
  // The last argument is the flag that holds the tween. The mover stood at 0, so reading 2 below
  // shows that the start value is applied even while the tween is held.
  run("t = UI.Vello_DoTweenMove(mover, V3(2, 0, 0), V3(10, 0, 0), 1, nil, 1, 1, true, false)");
  // A whole duration passes. A tween that was merely hidden and not held would be finished by now.
  steps(8);
  EXPECT_EQ(number("mover.transform.localPosition.x"), 2);
  run("t:Play()");
  steps(4);
  // Time counts from Play: half a second later it is half way from 2 to 10.
  EXPECT_EQ(number("mover.transform.localPosition.x"), 6);

  // A tween without the flag starts as new tweens do.
  run("p = 0 u = UI.Vello_DoTweenLieaner01(0, 1, 1, function(v) p = v end, nil)");
  steps(2);
  EXPECT_EQ(number("p"), 0.25);
}

TEST_F(Tweening, CompletionRunsOnceAfterTheLastCycleNeverWhenEndlessOrKilled) {
  // Seven tweens on one timeline. The counters start at 0, so a callback that did not run reads as
  // 0 and not as nil. Two cycles of 0.5 s make both "twice" and "linear" end on the eighth frame;
  // a cycle count of -1 repeats without end.
  run(R"(
    done = {}
    local function counter(name) done[name] = 0 return function() done[name] = done[name] + 1 end end
    twice = UI.Vello_DoTweenMoveWithCallback(mover, V3(0, 0, 0), V3(1, 0, 0), 0.5, counter("twice"), 0, nil, 1, 2)
    endless = UI.Vello_DoTweenScale(rect, V3(1, 1, 1), V3(2, 2, 2), 0.25, counter("endless"), 0, nil, 1, -1)
    killed = UI.Vello_RectDoTweenMoveWithCallback(rect, V3(0, 0, 0), V3(4, 0, 0), 1, counter("killed"))
    completed = UI.Vello_DoTweenRotation(target, V3(0, 0, 40), 1, counter("completed"))
    typed = UI.Vello_DoTweenText(label, "<b>ab</b>cd", 1)
    cycles = {}
    UI.Vello_DoTweenLieaner01(0, 0.5, 2, function(p) cycles[#cycles + 1] = p end, counter("linear"))
  )");
  steps(4);
  // Tags are not counted as characters and are kept whole, so three of the four letters are shown
  // with the bold part closed.
  EXPECT_EQ(run("return label.text").at(0).as_text(), "<b>ab</b>c");  // out-quad: 3 of 4 at half time
  run("UI.Vello_KillTweener(killed) UI.Vello_KillTweener(completed, true)");
  // No frame runs between the kill and this check: killing with true jumps to the end and calls
  // back within the call itself.
  EXPECT_EQ(number("done.completed"), 1);  // completed at once, at its end
  EXPECT_NEAR(number("target.transform.localEulerAngles.z"), 40, 1e-3);
  steps(3);
  // Seven frames are 0.875 s. The first cycle ended long before, so the callback evidently waits
  // for the last one.
  EXPECT_EQ(number("done.twice"), 0);
  steps(1);
  EXPECT_EQ(number("done.twice"), 1);
  EXPECT_EQ(number("done.linear"), 1);
  // At the end of the first cycle the value reads 0.0, the start of the next, and not 1.0. Just
  // the last cycle shows its end value.
  EXPECT_EQ(run("return table.concat(cycles, ' ')").at(0).as_text(),
            "0.25 0.5 0.75 0.0 0.25 0.5 0.75 1.0");  // each cycle again from 0
  // Brings the total to 48 frames, six seconds. Finished and killed tweens have had ample time to
  // call back a second time.
  steps(40);
  EXPECT_EQ(number("done.twice"), 1);
  EXPECT_EQ(number("done.endless"), 0);
  EXPECT_EQ(number("done.killed"), 0);
  EXPECT_EQ(number("done.completed"), 1);
  // Killed without completion after four of eight frames, so it rests at half of 4.
  EXPECT_EQ(number("rect.transform.anchoredPosition.x"), 2);  // where it was killed
  EXPECT_TRUE(truth("endless:IsActive() and typed:IsActive()"));
  // Six whole cycles of one second have passed, so typing is right at its beginning and no letter
  // is shown.
  EXPECT_EQ(run("return label.text").at(0).as_text(), "");  // typing again and again
  steps(4);
  EXPECT_EQ(run("return label.text").at(0).as_text(), "<b>ab</b>c");
  // A nil tween is accepted, with or without the completion flag.
  run("UI.Vello_KillTweener(endless) UI.Vello_KillTweener(typed) UI.Vello_KillTweener(nil, true)");
  EXPECT_EQ(tweens.TotalActive(), 0);
}

TEST_F(Tweening, ASequencePlaysWhatWasAppendedInOrderAndCompletesOnce) {
  // Appended tweens follow one another, while inserted ones sit at a time of their own. So the
  // moves cover 0 to 0.5 and 0.5 to 1, and the alpha overlaps them from 0.25 to 0.75. Inserting a
  // nil callback has no effect.
  run(R"(
    log = {}
    seq = UI.Vello_CreateSequence(function() log[#log + 1] = "done" end)
    UI.Vello_Append2Sequence(seq, UI.Vello_DoTweenMove(mover, V3(0, 0, 0), V3(4, 0, 0), 0.5))
    UI.Vello_Append2Sequence(seq, UI.Vello_DoTweenMoveNoStartValue(mover, V3(4, 8, 0), 0.5))
    UI.Vello_Insert2Sequence(seq, 0.25, UI.Vello_DoTweenAlpha(image, 1, 0, 0.5))
    UI.Vello_InsertCallBack2Sequence(seq, 0.5, function() log[#log + 1] = "half" end)
    UI.Vello_InsertCallBack2Sequence(seq, 0.5, nil)
  )");
  steps(4);
  EXPECT_EQ(number("mover.transform.localPosition.x"), 4);
  EXPECT_EQ(number("mover.transform.localPosition.y"), 0);  // the second move has not begun
  // At 0.5 s the alpha tween is 0.25 s into its 0.5 s. Out-quad has covered three quarters by
  // then, leaving 1 - 0.75 = 0.25.
  EXPECT_NEAR(number("image.color.a"), 0.25, 1e-4);         // half way in, out-quad
  EXPECT_EQ(run("return table.concat(log, ' ')").at(0).as_text(), "half");
  steps(4);
  EXPECT_EQ(number("mover.transform.localPosition.y"), 8);
  EXPECT_EQ(run("return table.concat(log, ' ')").at(0).as_text(), "half done");
  // Another second after the end, to show that neither callback runs again.
  steps(8);
  EXPECT_EQ(run("return table.concat(log, ' ')").at(0).as_text(), "half done");

  // Killing with completion jumps to the end and reports it; without, the sequence just stops.
  run(R"(
    jumped, stopped = 0, 0
    a = UI.Vello_CreateSequence(function() jumped = jumped + 1 end)
    UI.Vello_Append2Sequence(a, UI.Vello_DoTweenScale(target, V3(1, 1, 1), V3(5, 5, 5), 1))
    b = UI.Vello_CreateSequence(function() stopped = stopped + 1 end)
    UI.Vello_Append2Sequence(b, UI.Vello_DoTweenMove(rect, V3(0, 0, 0), V3(0, 0, 1), 1))
  )");
  steps(2);
  // Both sequences are a quarter through here, so a jump to the end and a plain stop give clearly
  // different values.
  run("UI.Vello_KillSequence(a, true) UI.Vello_KillSequence(b) UI.Vello_KillSequence(nil, true)");
  EXPECT_EQ(number("jumped"), 1);
  EXPECT_EQ(number("target.transform.localScale.x"), 5);
  steps(8);
  EXPECT_EQ(number("stopped"), 0);
  // The stopped move stays where two of eight frames had brought it, a quarter of the way from 0
  // to 1.
  EXPECT_EQ(number("rect.transform.localPosition.z"), 0.25);
  EXPECT_EQ(tweens.TotalActive(), 0);
}

// Of the overloads that fit a call, the first listed wins; a fraction does not fit an ease number.
TEST_F(Tweening, AFractionWhereTheFirstOverloadWantsAnEaseNumberGoesToTheNextOne) {
  run("UI.Vello_DoTweenScale(mover, V3(1, 1, 1), V3(5, 5, 5), 1, nil, 5)");     // (curve, ease): in-quad
  run("UI.Vello_DoTweenScale(target, V3(1, 1, 1), V3(5, 5, 5), 1, nil, 0.5)");  // (callback, delay)
  steps(4);
  // In-quad at half time covers a quarter of the way from 1 to 5, giving 2.
  EXPECT_EQ(number("mover.transform.localScale.x"), 2);
  // Here 0.5 was taken as a delay, so after half a second the scale is still at its start. The
  // tween's own first half takes it to 3.
  EXPECT_EQ(number("target.transform.localScale.x"), 1);
  steps(4);
  EXPECT_EQ(number("target.transform.localScale.x"), 3);
}

TEST_F(Tweening, AMissingTargetIsLoggedWithTheOperationAndGivesNoTween) {
  auto gone = world->create_object("Gone");
  lua().set_global("gone", reflect::Value(reflect::Ref<reflect::Object>(gone)));
  // Destroy takes effect with a frame, which is why one is run below. The Lua global still refers
  // to the object, so scripts hand over a dead reference and not nil.
  engine::Destroy(reflect::Ref<reflect::Object>(gone));
  steps(1);
  struct Case {
    const char* call;
    const char* words;
  };
  // Besides nil and destroyed objects, the rows pass live objects of the wrong kind: a transform
  // where an object is wanted, an object where a transform is wanted, or one without the needed
  // component. Path points are counted from 1, so the 7 is point 2. The Chinese text in the last
  // row says that no UICurvePath script is attached, followed by the object's name.
  const Case cases[] = {
      {"UI.Vello_DoTweenMove(nil, V3(), V3(), 1)", "Vello_DoTweenMove: Can't find GameObject"},
      {"UI.Vello_DoTweenMove(gone, V3(), V3(), 1)", "Vello_DoTweenMove: Can't find GameObject"},
      {"UI.Vello_DoTweenMove(mover, nil, 1)", "Vello_DoTweenMove: Can't find GameObject"},
      {"UI.Vello_DoTweenMove(mover.transform, target, 1)", "Vello_DoTweenMove: Can't find GameObject"},
      {"UI.Vello_RectDoTweenMove(mover, V3(), V3(), 1)", "Vello_RectDoTweenMove: Can't find RectTransform"},
      {"UI.Vello_DoTweenLocalMove(mover, V3(), 1)", "Vello_DoTweenLocalMove: Can't find GameObject"},
      {"UI.Vello_DoTweenFade(nil, 0, 1, 1)", "Vello_DoTweenFade: obj == null"},
      {"UI.Vello_DoTweenFade(mover, 0, 1, 1)", "Vello_DoTweenFade: Can't find Graphic"},
      {"UI.Vello_DoTweenFade(imageGo.transform, 0, 1, 1)", "Vello_DoTweenFade: Can't find Graphic"},
      {"UI.Vello_DoTweenColor(mover, C(0, 0, 0), C(0, 0, 0), 1)", "Vello_DoTweenColor: Can't find Graphic"},
      {"UI.Vello_DoTweenAlpha(nil, 0, 1, 1)", "Vello_DoTweenAlpha: Can't find Graphic"},
      {"UI.Vello_DoTweenAlpha(imageGo.transform, 0, 1, 1)", "Vello_DoTweenAlpha: Can't find Graphic"},
      {"UI.Vello_DoTweenFadeWithDelay(mover, 0, 1, 1)", "Vello_DoTweenFadeWithDelay: Can't find CanvasGroup"},
      {"UI.Vello_DoFillAmountTween(mover, 0, 1, 1)", "Vello_DoFillAmountTween: Can't find Image"},
      {"UI.Vello_DoTweenFill(mover, 0, 1, 1)", "Vello_DoTweenFill: Can't find Image"},
      {"UI.Vello_DoTweenText(image, 'x', 1)", "Vello_DoTweenText: Can't find Text"},
      {"UI.Vello_DoTweenPunchScale(mover, V3(1, 1, 1), 1, 5, 0.5)",
       "Vello_DoTweenPunchScale: Can't find RectTransform"},
      {"UI.Vello_DoPathMoveWithDelay(rect, V3(), {V3(), 7}, 2, 1)",
       "Vello_DoPathMoveWithDelay: path point 2"},
      {"UI.Vello_DoTweenMoveWithCurve(mover, target)",
       "Vello_DoTweenMoveWithCurve 没有挂载曲线脚本UICurvePath Mover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Several rows expect the same words, so the count is compared with its value just before the
    // call.
    const size_t before = logged(c.words);
    EXPECT_TRUE(truth(std::string(c.call) + " == nil"));
    EXPECT_EQ(logged(c.words), before + 1);
  }
  // Without a main camera the shake gives nothing and says nothing.
  const size_t lines = log.entries().size();
  EXPECT_TRUE(truth("UI.Vello_DoTweenShakeCarmera(1, 1, 1, 1) == nil"));
  // Compares the whole log and not just errors, so a warning or plain message would fail too.
  EXPECT_EQ(log.entries().size(), lines);
  EXPECT_EQ(tweens.TotalActive(), 0);
}

TEST_F(Tweening, TheMainCameraShakesAndComesBackToRest) {
  auto camera_go = world->create_object("Camera");
  // The shake finds its camera by this tag; the script passes none.
  camera_go->set_tag("MainCamera");
  camera_go->AddComponent<engine::Camera>();
  camera_go->transform().set_position({1, 2, 3});
  run("shake = UI.Vello_DoTweenShakeCarmera(1, 2, 2, 0)");
  steps(3);
  EXPECT_NE(camera_go->transform().position(), glm::vec3(1, 2, 3));
  // The shake moves x and y; the depth must stay exactly as it was.
  EXPECT_EQ(camera_go->transform().position().z, 3);
  steps(5);
  // An exact comparison: after eight frames the rest position has to be restored as it was, not
  // approached.
  EXPECT_EQ(camera_go->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(Tweening, ACurveMoveFliesAlongTheCurvePathAndScalesWithTheHorizontalProgress) {
  auto mover = run("return mover").at(0).as_object().as<engine::SceneObject>();
  auto holder = engine::SceneObject::Create("Shape");
  holder->transform().SetParent(&mover->transform(), false);
  holder->SetActive(false);  // found all the same
  lua().set_global("shape", reflect::Value(holder->AddComponent<VUSK::UI::UICurvePath>()));
  // The path curve shapes the rise and the scale curve the size. Going from (0, 0) to (16, 4) with
  // a curve that ends at 2, the flight finishes at height 8, above its target. A duration of -1
  // hands the choice to the component.
  run(R"(
    target.transform.position = V3(16, 4, 0)
    shape.pathCurve = Host.Engine.AnimationCurve.Linear(0, 0, 1, 2)    -- twice the rise
    shape.scaleCurve = Host.Engine.AnimationCurve.Linear(0, 1, 1, 3)
    done = 0
    flight = UI.Vello_DoTweenMoveWithCurve(mover, target, -1, function() done = done + 1 end, true)
  )");
  steps(4);  // the component's second, eased in-out: half way at half time
  // Half way x is 8. The path curve gives 1 there, so y is the full 4, and the scale curve gives
  // 2.
  EXPECT_NEAR(number("mover.transform.position.x"), 8, 1e-3);
  EXPECT_NEAR(number("mover.transform.position.y"), 4, 1e-3);
  EXPECT_NEAR(number("mover.transform.localScale.x"), 2, 1e-3);
  steps(4);
  EXPECT_NEAR(number("mover.transform.position.x"), 16, 1e-3);
  EXPECT_NEAR(number("mover.transform.position.y"), 8, 1e-3);
  EXPECT_NEAR(number("mover.transform.localScale.z"), 3, 1e-3);
  EXPECT_EQ(number("done"), 1);

  // Straight up: no horizontal progress, so no scaling.
  run("target.transform.position = V3(16, 20, 0) UI.Vello_DoTweenMoveWithCurve(mover, target, 0.5, nil, "
      "true)");
  steps(2);
  // The mover starts at height 8 below a target at 20. The rise of 12 is doubled by the curve, and
  // half of it is done after two of four frames, so the height is 20.
  EXPECT_NEAR(number("mover.transform.position.y"), 8 + 12 * 2 * 0.5, 1e-3);
  // Left over from the flight before: this one does not touch the scale.
  EXPECT_NEAR(number("mover.transform.localScale.x"), 3, 1e-3);

  run("shape.sampleNum = 0");
  EXPECT_TRUE(truth("UI.Vello_DoTweenMoveWithCurve(mover, target) == nil"));
  EXPECT_EQ(logged("UICurvePath.sampleNum == 0: Shape"), 1u);
  // The sample number is made valid again first, so that the missing curve is the reason for this
  // refusal.
  run("shape.sampleNum = 4 shape.pathCurve = nil");
  EXPECT_TRUE(truth("UI.Vello_DoTweenMoveWithCurve(mover, target) == nil"));
  EXPECT_EQ(logged("UICurvePath.curve == null: Shape"), 1u);
}

// A script may replace any one operation; an overload that hands its widget on goes through the
// replaced inner operation, and operations made from one template keep slots of their own.
TEST_F(Tweening, EachOperationHasItsOwnReplaceableSlot) {
  // The replacements are made inside pcall so that they are taken out again even if something in
  // between fails; assert then passes the failure on.
  run(R"(
    calls = {}
    local ok, failure = pcall(function()
      bridge.hotfix(UI, "_Vello_DoTweenColor", function(graphic, s, e, d)
        calls[#calls + 1] = graphic.gameObject.name .. " " .. d
      end)
      bridge.hotfix(UI, "Vello_DoTweenMoveWithDelay", function() calls[#calls + 1] = "delay" end)
      UI.Vello_DoTweenColor(imageGo, C(0, 0, 0), C(0, 0, 0), 2)
      UI.Vello_DoTweenMove(mover, V3(), V3(1, 0, 0), 1)
      UI.Vello_DoTweenMoveWithDelay(mover, V3(), V3(1, 0, 0), 1)
    end)
    bridge.hotfix(UI, "_Vello_DoTweenColor", nil)
    bridge.hotfix(UI, "Vello_DoTweenMoveWithDelay", nil)
    assert(ok, failure)
  )");
  // The outer colour operation was given an object, but the replacement receives its graphic,
  // which shows that the call went through the inner one. The duration arrives as 2.0 because it
  // has been through a float. The plain move kept its own implementation and adds no entry.
  EXPECT_EQ(run("return table.concat(calls, ', ')").at(0).as_text(), "Image 2.0, delay");
  EXPECT_EQ(tweens.TotalActive(), 1);  // the plain move alone
}

TEST_F(Tweening, BezierCoreInterpolatesAnyNumberOfPointsWithinTheEnds) {
  struct Case {
    const char* points;
    double progress;
    glm::vec3 expected;
  };
  // No points give the origin and a single point itself. Progress is held between 0 and 1, so -1
  // and 1.5 land on the ends. Three points at half weigh 1, 2, 1 over 4, giving (1, 1, 0); four
  // points weigh 1, 3, 3, 1 over 8, giving (2, 3, 0).
  const Case cases[] = {
      {"{}", 0.5, {0, 0, 0}},
      {"nil", 0.5, {0, 0, 0}},
      {"{V3(3, 4, 5)}", 0.7, {3, 4, 5}},
      {"{V3(0, 0, 0), V3(4, 0, 0)}", 0.25, {1, 0, 0}},
      {"{V3(0, 0, 0), V3(4, 0, 0)}", -1, {0, 0, 0}},
      {"{V3(0, 0, 0), V3(1, 2, 0), V3(2, 0, 0)}", 0.5, {1, 1, 0}},
      {"{V3(0, 0, 0), V3(1, 2, 0), V3(2, 0, 0)}", 1.5, {2, 0, 0}},
      {"{V3(0, 0, 0), V3(0, 4, 0), V3(4, 4, 0), V3(4, 0, 0)}", 0.5, {2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    run("p = UI.BezierCore(" + std::string(c.points) + ", " + std::to_string(c.progress) + ")");
    EXPECT_NEAR(number("p.x"), c.expected.x, 1e-5);
    EXPECT_NEAR(number("p.y"), c.expected.y, 1e-5);
    EXPECT_NEAR(number("p.z"), c.expected.z, 1e-5);
  }
}

TEST_F(Tweening, ATextCountsToItsEndNumberOnceAndAStoppedCountStaysWhereItWas) {
  run(R"(
    ended = 0
    UI.Vello_DoTextNumChange(label, 0, 100, 1, "x{0}", function() ended = ended + 1 end)
  )");
  steps(4);
  // Half of 100, put in place of {0} in the format.
  EXPECT_EQ(run("return label.text").at(0).as_text(), "x50");
  EXPECT_EQ(number("ended"), 0);
  steps(4);
  EXPECT_EQ(run("return label.text").at(0).as_text(), "x100");
  // The end callback is not required on the frame that shows the last number; two more frames are
  // allowed for it.
  steps(2);
  EXPECT_EQ(number("ended"), 1);

  // Played again it counts down as well; stopped half way it keeps its number and never ends.
  run(R"(UI.Vello_DoTextNumChange(label, 10, 0, 1, nil, function() ended = ended + 1 end))");
  steps(2);
  // Two of eight frames from 10 down to 0 give 7.5, and the fraction is dropped. A nil format
  // shows the bare number.
  EXPECT_EQ(run("return label.text").at(0).as_text(), "7");
  run("UI.Vello_StopTextNumChange(label)");
  steps(8);
  EXPECT_EQ(run("return label.text").at(0).as_text(), "7");
  EXPECT_EQ(number("ended"), 1);
  auto text = run("return label").at(0).as_object().as<engine::Text>();
  // Stopping also removes the component that did the counting, so nothing is left to finish the
  // count or call back.
  EXPECT_FALSE(text->object()->GetComponent<VUSK::UI::KAGUNumJump>());

  run("UI.Vello_DoTextNumChange(image, 0, 1, 1, nil, function() ended = ended + 1 end)");
  run("UI.Vello_StopTextNumChange(nil)");
  steps(9);
  EXPECT_EQ(logged("Vello_DoTextNumChange: Can't find Text"), 1u);
  EXPECT_EQ(logged("Vello_StopTextNumChange: Can't find Text"), 1u);
  // A target without a text logs an error and drops its callback, so the total stays where it was.
  EXPECT_EQ(number("ended"), 1);
}

TEST_F(Tweening, DigitImagesCountUpReportEachNewNumberAndJumpToTheEndWhenStopped) {
  auto digits = engine::SceneObject::Create("Digits");
  digits->transform().SetParent(ui->CommonUIRoot.get(), false);
  std::vector<reflect::Ref<engine::Image>> images;
  for (const char* name : {"D0", "D1", "D2"}) {
    auto d = engine::SceneObject::Create(name);
    d->transform().SetParent(&digits->transform(), false);
    images.push_back(d->AddComponent<engine::Image>());
  }
  // The counter is added after its digit objects exist and gets its ten sprites right below. Each
  // sprite is named after its digit, which lets shown read the images back.
  auto counter = digits->AddComponent<VUSK::UI::NumJumpChange>();
  for (int i = 0; i < 10; ++i) {
    auto sprite = reflect::make<engine::Sprite>();
    sprite->name = std::to_string(i);
    counter->m_SpNumArr.push_back(sprite);
  }
  lua().set_global("digits", reflect::Value(digits));
  // Reads the images as a string, one character each, with an underscore for one that is switched
  // off or has no sprite.
  const auto shown = [&] {
    std::string out;
    for (const auto& image : images)
      out += image->object()->activeSelf() && image->sprite() ? image->sprite()->name : std::string("_");
    return out;
  };

  run("UI.Vello_UpdateNumJump(digits, 42)");
  // Digits fill the images from the left, and the image left over is hidden.
  EXPECT_EQ(shown(), "42_");

  run(R"(
    seen, ended = {}, 0
    UI.Vello_StartUpdateNum(digits, 0, 8, 1, function(n) seen[#seen + 1] = n end, function() ended = ended + 1 end)
  )");
  EXPECT_EQ(shown(), "___");  // 0 has no digits
  steps(8);
  EXPECT_EQ(shown(), "8__");
  // One number per frame, and each is reported as it appears.
  EXPECT_EQ(run("return table.concat(seen, ' ')").at(0).as_text(), "1 2 3 4 5 6 7 8");
  steps(2);
  EXPECT_EQ(number("ended"), 1);

  run(R"(
    seen = {}
    UI.Vello_StartUpdateNum(digits, 0, 100, 1, function(n) seen[#seen + 1] = n end, function() ended = ended + 1 end)
  )");
  steps(4);
  // Eight frames for 100 make steps of 12.5. Fractions are dropped, giving 12, 25, 37 and 50.
  EXPECT_EQ(shown(), "50_");
  // The first value differs from the 8 shown last.
  EXPECT_EQ(run("return table.concat(seen, ' ')").at(0).as_text(), "0 12 25 37 50");
  run("UI.Vello_StopNumJump(digits)");
  EXPECT_EQ(shown(), "100");
  // Stopping this counter shows the end number and reports the end within the call, unlike the
  // text count, which stays where it was and reports nothing.
  EXPECT_EQ(number("ended"), 2);
  steps(4);
  EXPECT_FALSE(digits->GetComponent<VUSK::UI::NumJumpChange>());
  // The end was reported by the stop already, so the frames since must not report it again.
  EXPECT_EQ(number("ended"), 2);
  run("UI.Vello_StopNumJump(digits)");  // without a counter: nothing

  // Without an object a waiting script still hears of the end.
  run("UI.Vello_StartUpdateNum(nil, 0, 5, 1, nil, function() ended = ended + 1 end)");
  // The callback runs within the call, with no frame needed. A script that waits for the end would
  // otherwise hang on a missing object.
  EXPECT_EQ(number("ended"), 3);
  run("UI.Vello_UpdateNumJump(nil, 3) UI.Vello_StopNumJump(nil)");
  EXPECT_EQ(logged("Vello_StartUpdateNum------->obj == null"), 1u);
  EXPECT_EQ(logged("Vello_UpdateNumJump------->obj == null"), 1u);
  EXPECT_EQ(logged("Vello_StopNumJump------->obj == null"), 1u);
}

TEST_F(Tweening, ABezierFlightBendsThroughItsControlPointAndBetweenObjectsBulgesOutwards) {
  run(R"(
    flight = UI.Vello_AddBezierTweener(mover, V3(0, 0, 0), V3(4, 8, 0), V3(8, 0, 0), 1)
    held = UI.Vello_AddBezierTweener(target, V3(), V3(), V3(1, 0, 0), 1, false)
  )");
  steps(4);
  // At half time the ends weigh a quarter each and the control point a half: x is 2 + 2 = 4 and y
  // is half of 8.
  EXPECT_NEAR(number("mover.transform.localPosition.x"), 4, 1e-4);
  EXPECT_NEAR(number("mover.transform.localPosition.y"), 4, 1e-4);
  steps(4);
  EXPECT_NEAR(number("mover.transform.localPosition.x"), 8, 1e-4);
  EXPECT_NEAR(number("mover.transform.localPosition.y"), 0, 1e-4);
  EXPECT_FALSE(truth("flight:IsActive()"));
  // Held from the start by the false. Its start point is the origin, yet the target keeps its x of
  // 16, so a held flight does not apply its start the way a held move does.
  EXPECT_NEAR(number("target.transform.localPosition.x"), 16, 1e-4);  // held
  auto mover = run("return mover").at(0).as_object().as<engine::SceneObject>();
  // The component that carries the flight stays on the object after the flight has ended.
  EXPECT_TRUE(mover->GetComponent<BezierTween>());

  // Between two rectangles of a root: from (-100, 0) to (100, 100), the middle (0, 50) pushed
  // away from the root's origin by half the smaller distance, 100.
  const auto rect_at = [&](const char* name, glm::vec2 at, engine::Transform* parent) {
    auto o = engine::SceneObject::Create(name);
    o->transform().SetParent(parent, false);
    // The reference is taken after parenting, and size and position are set through it while the
    // object has its final parent.
    auto& rect = o->transform().upgrade();
    rect.set_size_delta({10, 10});
    rect.set_anchored_position(at);
    lua().set_global(name, reflect::Value(o));
    return o;
  };
  auto root = rect_at("root", {0, 0}, ui->CommonUIRoot.get());
  rect_at("source", {-100, 0}, &root->transform());
  rect_at("goal", {100, 100}, &root->transform());
  run("arc = UI.Vello_AddBezierTweenerByGo(root, source, goal, 0.5, 1)");
  steps(4);
  // The control point is (0, 50) pushed up by 50 to (0, 100). A quarter of (-100, 0), half of (0,
  // 100) and a quarter of (100, 100) add up to (0, 75).
  EXPECT_NEAR(number("source.transform.localPosition.x"), 0, 1e-3);
  EXPECT_NEAR(number("source.transform.localPosition.y"), 75, 1e-3);
  steps(4);
  EXPECT_NEAR(number("source.transform.localPosition.x"), 100, 1e-3);
  EXPECT_NEAR(number("source.transform.localPosition.y"), 100, 1e-3);

  const size_t lines = log.entries().size();
  EXPECT_TRUE(truth("UI.Vello_AddBezierTweener(nil, V3(), V3(), V3(), 1) == nil"));
  EXPECT_TRUE(truth("UI.Vello_AddBezierTweenerByGo(root, nil, goal, 1, 1) == nil"));
  // Missing objects give nil without any log entry here, unlike the tween operations, which name
  // the missing target.
  EXPECT_EQ(log.entries().size(), lines);
}

}  // namespace
}  // namespace facade_test
