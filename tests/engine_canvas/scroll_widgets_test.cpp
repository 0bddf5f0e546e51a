// Sliders, scroll bars and scroll views driven by injected touches through the event system; the
// scroll view's side entirely from scripts.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/scrollbar.h"
#include "engine/canvas/slider.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "script/state.h"
#include "support/render_fixture.h"

using engine::ScrollRect;
using engine::Slider;
using reflect::Ref;

namespace canvastest {
namespace {

// The cast is unchecked, so the object must already carry a RectTransform. The pixel test's ui()
// upgrades plain transforms before its objects are passed here.
engine::RectTransform& rect_of(engine::SceneObject& o) {
  return static_cast<engine::RectTransform&>(o.transform());
}

/// Fills its parent.
void stretch(engine::SceneObject& o) {
  // With the anchors on the parent's corners, the size delta is what gets added to the parent's
  // size, so zero means an exact fit that follows the parent when it is resized.
  auto& r = rect_of(o);
  r.set_anchor_min({0, 0});
  r.set_anchor_max({1, 1});
  r.set_size_delta({0, 0});
  r.set_anchored_position({0, 0});
}

/// A canvas with an event system; screen point (640, 360) is the canvas's centre.
class ScrollWidgets : public CanvasTest {
 protected:
  ScrollWidgets() {
    // Input state is static and outlives a fixture. Resetting it here and in the destructor keeps
    // a finger left down by one test, as a held touch() does, from reaching the next.
    engine::Input::reset();
    auto events = world.create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    root->AddComponent<engine::GraphicRaycaster>();
    // Runs once with the event system in place, before a test body injects anything.
    frame();
  }
  ~ScrollWidgets() override { engine::Input::reset(); }

  /// Finger 1 in that phase (0 began, 1 moved, 3 ended) at a point, then a frame.
  void finger(int phase, glm::vec2 p) {
    // Touches go in through the script binding, so this path is exercised along with the widgets.
    // The frame afterwards is what delivers the touch: injecting alone changes nothing on screen.
    lua.run(fmt::format("Host.Engine.Input.InjectTouch(1, {}, {}, {})", phase, p.x, p.y));
    frame();
  }
  /// A press at the first point moved through the others, a frame each; released there unless held.
  void touch(std::initializer_list<glm::vec2> points, bool hold = false) {
    // Three points give four frames: began at the first, moved at the second and third, ended at
    // the third again. With hold the last is left out and the caller has to inject the release.
    // The list must not be empty, since the release reads its last point.
    int phase = 0;
    for (glm::vec2 p : points) {
      finger(phase, p);
      phase = 1;
    }
    if (!hold) finger(3, *(points.end() - 1));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Evaluates one script expression and takes its first result, so a test can check what scripts
  // see and not just the native getters.
  double number(const std::string& code) { return lua.run("return " + code)[0].as_number(); }

  /// A slider 200x20 centred at (640, 160): fill and handle in stretched areas.
  Ref<Slider> make_slider() {
    auto o = node("Slider", {200, 20}, {0, -200});
    o->AddComponent<engine::Image>();
    // Both areas cover the whole track, so values map onto its full width of 200, x 540 to 740,
    // without insets at the ends.
    auto fill_area = node("Fill Area", {}, {}, o.get());
    stretch(*fill_area);
    auto fill = node("Fill", {}, {}, fill_area.get());
    fill->AddComponent<engine::Image>()->set_color({1, 0, 0, 1});
    // With no size of its own, the fill is exactly the span between its anchors, and those are
    // what the slider moves.
    rect_of(*fill).set_size_delta({0, 0});
    auto slide = node("Handle Slide Area", {}, {}, o.get());
    stretch(*slide);
    // 20 wide around its anchor: at value 0 the handle is centred on x 540 and overhangs the track
    // by 10.
    auto handle = node("Handle", {20, 0}, {}, slide.get());
    handle->AddComponent<engine::Image>();
    auto slider = o->AddComponent<Slider>();
    slider->set_fillRect(Ref<engine::RectTransform>(&rect_of(*fill)));
    slider->set_handleRect(Ref<engine::RectTransform>(&rect_of(*handle)));
    return slider;
  }

  // Declaration order matters: time refers to clock and use_time to time, so they are built in
  // this order and destroyed in reverse. As members, they exist before the constructor body runs
  // its first frame.
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  script::ScriptState lua;
};

// One slider setup and what it should show: value is the input after clamping and rounding,
// normalized its place in the range, and fill_min and fill_max the fill's anchors within its area.
struct SliderCase {
  float min, max;
  bool whole;
  Slider::Direction direction;
  float input, value, normalized;
  glm::vec2 fill_min, fill_max;
};

TEST_F(ScrollWidgets, SliderValuesAreClampedRoundedAndShownAlongTheirDirection) {
  using D = Slider::Direction;
  // 3.6 in whole numbers over 0..10 rounds to 4, which is 0.4 of the range. A reversed direction
  // fills from the far end, so 0.25 right to left covers 0.75..1. The last row has an empty range,
  // 2..2, where the normalized value must come out as 0 and not as a division by zero.
  const SliderCase cases[] = {
      {0, 1, false, D::LeftToRight, 0.5f, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
      {0, 1, false, D::LeftToRight, 1.7f, 1, 1, {0, 0}, {1, 1}},
      {0, 10, true, D::LeftToRight, 3.6f, 4, 0.4f, {0, 0}, {0.4f, 1}},
      {-5, 5, false, D::LeftToRight, -9, -5, 0, {0, 0}, {0, 1}},
      {0, 1, false, D::RightToLeft, 0.25f, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
      {0, 1, false, D::BottomToTop, 0.25f, 0.25f, 0.25f, {0, 0}, {1, 0.25f}},
      {0, 1, false, D::TopToBottom, 0.25f, 0.25f, 0.25f, {0, 0.75f}, {1, 1}},
      {2, 2, false, D::LeftToRight, 5, 2, 0, {0, 0}, {0, 1}},
  };
  for (const auto& c : cases) {
    auto slider = make_slider();
    slider->set_direction(c.direction);
    // The range has to be set before the value, which is clamped when assigned: 3.6 against the
    // default maximum of 1 would be stored as 1.
    slider->set_minValue(c.min);
    slider->set_maxValue(c.max);
    slider->set_wholeNumbers(c.whole);
    slider->set_value(c.input);
    SCOPED_TRACE(::testing::Message()
                 << "input " << c.input << " direction " << static_cast<int>(c.direction));
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
    EXPECT_EQ(slider->fillRect()->anchor_min(), c.fill_min);
    EXPECT_EQ(slider->fillRect()->anchor_max(), c.fill_max);
    // The handle sits where the fill ends.
    const int axis = engine::slider_detail::axis(c.direction);
    const bool back = engine::slider_detail::reversed(c.direction);
    EXPECT_FLOAT_EQ(slider->handleRect()->anchor_min()[axis], back ? 1 - c.normalized : c.normalized);
    EXPECT_FLOAT_EQ(slider->handleRect()->anchor_max()[axis], back ? 1 - c.normalized : c.normalized);
    // Removes this case's slider before the next is built in the same place.
    engine::DestroyImmediate(slider->gameObject());
  }

  // Only a real change notifies; a quiet set notifies nothing.
  auto slider = make_slider();
  lua.set_global("slider", reflect::Value(Ref<reflect::Object>(slider)));
  // The first assignment logs 0.30 and its repeat logs nothing. The quiet set moves the value to
  // 0.6 unheard, and a normalized 2 is clamped to 1, a real change, so the log reads 0.30,1.00.
  lua.run(R"(
    changes = {}
    slider.onValueChanged:AddListener(function(v) changes[#changes + 1] = string.format("%.2f", v) end)
    slider.value = 0.3
    slider.value = 0.3
    slider:SetValueWithoutNotify(0.6)
    slider.normalizedValue = 2
  )");
  EXPECT_EQ(lua.run("return table.concat(changes, ',')")[0].as_text(), "0.30,1.00");
  // A quiet set skips the listeners but must still move the visuals: right to left, 0.25 starts
  // the fill at 0.75.
  lua.run("slider.direction = Host.Engine.Slider.Direction.RightToLeft; slider:SetValueWithoutNotify(0.25)");
  EXPECT_EQ(slider->fillRect()->anchor_min(), glm::vec2(0.75f, 0));
}

TEST_F(ScrollWidgets, PressingASliderTrackMovesItThereAndDraggingTheHandleKeepsTheGrip) {
  auto slider = make_slider();
  slider->set_maxValue(100);
  lua.set_global("slider", reflect::Value(Ref<reflect::Object>(slider)));
  // The track runs from x 540 to 740; a press at a quarter puts the value there at once.
  finger(0, {590, 160});
  // (590 - 540) / 200 = 0.25 of a range of 100. The press lands outside the handle, which is still
  // at 530..550, so no grip offset applies.
  EXPECT_NEAR(number("slider.value"), 25, 1e-3);
  finger(1, {692, 160});  // no drag threshold for a slider
  finger(3, {692, 160});
  // (692 - 540) / 200 = 0.76, which leaves the handle centred on x 692 for the next grab.
  EXPECT_NEAR(number("slider.value"), 76, 1e-3);

  // Grabbed 6 px right of the handle's centre, it moves by the pointer's travel, without a jump.
  touch({{698, 160}, {658, 160}, {618, 160}});
  // The pointer travels from 698 to 618, which is -80 px or -40 of the range: 76 - 40 = 36.
  // Without the grip offset it would end at 39.
  EXPECT_NEAR(number("slider.value"), 36, 1e-3);
}

TEST_F(ScrollWidgets, ScrollBarsFollowDragsAndPageTowardsAPress) {
  auto o = node("Scrollbar", {200, 20}, {0, -250});  // x 540..740, y 100..120
  o->AddComponent<engine::Image>();
  auto area = node("Sliding Area", {}, {}, o.get());
  stretch(*area);
  auto handle = node("Handle", {}, {}, area.get());
  handle->AddComponent<engine::Image>();
  auto bar = o->AddComponent<engine::Scrollbar>();
  bar->set_handleRect(Ref<engine::RectTransform>(&rect_of(*handle)));
  bar->set_size(0.2f);
  lua.set_global("bar", reflect::Value(Ref<reflect::Object>(bar)));
  lua.run("changes = 0; bar.onValueChanged:AddListener(function() changes = changes + 1 end)");
  // The handle's anchors span the bar's size, so at value 0 it covers the first fifth of the
  // track, 40 px. Setting the size updates them at once, without a frame.
  EXPECT_EQ(rect_of(*handle).anchor_max(), glm::vec2(0.2f, 1));

  // The handle (540..580) dragged 80 px: 80 of the 160 it can travel.
  touch({{560, 110}, {600, 110}, {640, 110}});
  EXPECT_NEAR(number("bar.value"), 0.5, 1e-4);
  // The lower anchor is value times the free part, 0.5 * (1 - 0.2) = 0.4, so the handle now covers
  // 620..660.
  EXPECT_NEAR(rect_of(*handle).anchor_min().x, 0.4f, 1e-4);

  // Held right of the handle (now 620..660), it pages a size a frame until it reaches the pointer.
  finger(0, {720, 110});
  // At 0.7 the handle covers 652..692, still short of the pointer at 720, so one more page
  // follows.
  EXPECT_NEAR(number("bar.value"), 0.7, 1e-4);
  frames(3);
  // At 0.9 it covers 684..724 and the pointer is inside, so paging stops there and the remaining
  // frames change nothing.
  EXPECT_NEAR(number("bar.value"), 0.9, 1e-4);
  finger(3, {720, 110});

  // The stored 0.9 reads as the nearest step, 1, as soon as steps are set. Likewise 0.3 lies
  // nearer to 0.5 than to 0.
  bar->set_numberOfSteps(3);  // 0, 0.5, 1
  EXPECT_FLOAT_EQ(bar->value(), 1);
  bar->set_value(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

/// Hears the scroll view's drags beside it and hands each to it once more, as helpers on the same
/// object do.
struct DragRelay : engine::Component,
                   engine::IBeginDragHandler,
                   engine::IDragHandler,
                   engine::IEndDragHandler {
  // Must be set before the first drag: the handlers use it without a check.
  Ref<ScrollRect> scroll;
  int drags = 0;
  void OnBeginDrag(engine::PointerEventData& d) override { scroll->OnBeginDrag(d); }
  void OnDrag(engine::PointerEventData& d) override {
    // Counts move events alone, not the begin or the end of a drag.
    ++drags;
    scroll->OnDrag(d);
  }
  void OnEndDrag(engine::PointerEventData& d) override { scroll->OnEndDrag(d); }
};

/// A 200x300 view (x 540..740, y 210..510) over a list of ten rows of 100, laid out by a vertical
/// group and sized by a fitter, with a vertical scroll bar: all reachable from scripts.
class ScrollView : public ScrollWidgets {
 protected:
  // Nothing is laid out here, as no frame runs once the tree is built. Tests that need the rows in
  // place from the start call frame() first.
  ScrollView() {
    view_object = node("Scroll View", {200, 300});
    view_object->AddComponent<engine::Image>();
    auto viewport = node("Viewport", {}, {}, view_object.get());
    stretch(*viewport);
    auto content = node("Content", {}, {}, viewport.get());
    auto& c = rect_of(*content);
    // Anchored and pivoted at its top edge, the content has anchored y 0 when the list is at the
    // top, and y grows as it scrolls down. Ten rows of 100 in a view of 300 allow 700 of travel.
    c.set_anchor_min({0, 1});
    c.set_anchor_max({1, 1});
    c.set_pivot({0.5f, 1});
    c.set_size_delta({0, 0});
    content->AddComponent<engine::VerticalLayoutGroup>()->set_childForceExpandHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->set_verticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 10; ++i) {
      auto row = node("Row" + std::to_string(i), {200, 100}, {}, content.get());
      row->AddComponent<engine::Image>();
      row->AddComponent<engine::LayoutElement>()->set_preferredHeight(100);
    }
    // The bar hangs from the canvas beside the view, at x 750..770, so touches at x 640 do not
    // land on it.
    auto bar_object = node("Scrollbar", {20, 300}, {120, 0});
    auto handle = node("Handle", {}, {}, bar_object.get());
    stretch(*handle);
    auto bar = bar_object->AddComponent<engine::Scrollbar>();
    // Growing upwards, the bar has value 1 at the top, which matches the view's normalized
    // position, where 1 is the top too.
    bar->set_direction(engine::Scrollbar::Direction::BottomToTop);
    bar->set_handleRect(Ref<engine::RectTransform>(&rect_of(*handle)));

    scroll = view_object->AddComponent<ScrollRect>();
    scroll->set_viewport(Ref<engine::RectTransform>(&rect_of(*viewport)));
    scroll->set_content(Ref<engine::RectTransform>(&c));
    scroll->set_horizontal(false);
    scroll->set_verticalScrollbar(bar);
    lua.set_global("scroll", reflect::Value(Ref<reflect::Object>(scroll)));
    // Both are looked up once and kept as globals. The content stays reachable this way even after
    // a test destroys the scroll view.
    lua.run("content = scroll.content; bar = scroll.verticalScrollbar");
  }
  // Scroll offset in pixels, read through the script side: 0 at the top of the list, 700 at its
  // end.
  double y() { return number("content.anchoredPosition.y"); }

  reflect::Ref<engine::SceneObject> view_object;
  Ref<ScrollRect> scroll;
};

TEST_F(ScrollView, ADragMovesTheListAndItKeepsGoingAfterTheRelease) {
  frame();
  // The drag begins 20 px up, past the threshold; the list then follows the finger.
  touch({{640, 300}, {640, 320}, {640, 370}, {640, 420}}, true);
  // Movement counts from where the drag begins, 320, and not from the press at 300: 420 - 320 =
  // 100.
  EXPECT_NEAR(y(), 100, 1e-3);
  EXPECT_NEAR(number("scroll.verticalNormalizedPosition"), 1 - 100.0 / 700, 1e-4);
  EXPECT_GT(number("scroll.velocity.y"), 0);
  // The release is injected by itself, so that the frames after it can be counted: the list has to
  // go on moving with no finger down.
  lua.run("Host.Engine.Input.InjectTouch(1, 3, 640, 420)");
  frames(2);
  const double coasting = y();
  EXPECT_GT(coasting, 100);
  const double speed = number("scroll.velocity.y");
  frames(5);
  EXPECT_GT(y(), coasting);
  EXPECT_LT(number("scroll.velocity.y"), speed);  // slowing down
  // Stopping drops the remaining speed, so the position must stay exactly equal over the next
  // frames, not merely close.
  lua.run("scroll:StopMovement()");
  const double stopped = y();
  frames(3);
  EXPECT_EQ(y(), stopped);
}

TEST_F(ScrollView, SiblingsHearTheSameDragsAndADragHeardTwiceMovesTheListOnce) {
  auto relay = view_object->AddComponent<DragRelay>();
  relay->scroll = scroll;
  frame();
  touch({{640, 300}, {640, 320}, {640, 400}}, true);
  // Two moves follow the press, and the first of them both begins the drag and counts as a drag
  // event.
  EXPECT_EQ(relay->drags, 2);
  // The finger goes from 320 to 400. The scroll view hears each step twice, directly and through
  // the relay, yet the result has to be 80 and not 160.
  EXPECT_NEAR(y(), 80, 1e-3);
}

TEST_F(ScrollView, PulledPastTheTopItStretchesThenSpringsBackOrClampedItStops) {
  frame();
  // The drag begins at 380 and ends at 280. Without resistance the list would follow by the full
  // 100, to y -100.
  touch({{640, 400}, {640, 380}, {640, 280}}, true);  // 100 px down from the top
  const double pulled = y();
  EXPECT_LT(pulled, -20);  // it follows, but less than the finger
  EXPECT_GT(pulled, -100);
  lua.run("Host.Engine.Input.InjectTouch(1, 3, 640, 280)");
  // The finger is up, so the spring alone has to bring the list back, to within 0.05 of its top
  // after 60 frames.
  frames(60);
  EXPECT_NEAR(y(), 0, 0.05);

  // Clamped: flung hard towards the end, it never passes the last row.
  lua.run("scroll.movementType = Host.Engine.ScrollRect.MovementType.Clamped");
  lua.run("Host.Engine.Input.InjectTouch(1, 0, 640, 220)");
  frame();
  // Steps at 240, 370 and 500, values a float holds exactly, so the last one is reached. The
  // finger covers 260 px of the 700, and the speed at the release has to carry the list the rest
  // of the way.
  for (float at = 240; at <= 500; at += 130) {
    lua.run(fmt::format("Host.Engine.Input.InjectTouch(1, 1, 640, {})", at));
    frame();
    EXPECT_LE(y(), 700 + 1e-3);
  }
  lua.run("Host.Engine.Input.InjectTouch(1, 3, 640, 500)");
  // The limit is checked after each frame, so a brief overshoot that is corrected later would fail
  // as well.
  for (int i = 0; i < 30; ++i) {
    frame();
    EXPECT_LE(y(), 700 + 1e-3);
  }
  EXPECT_NEAR(y(), 700, 1e-3);
  // Pushes 180 px further from the end. Clamped, the list neither follows the finger nor has
  // anything to spring back from after the release.
  touch({{640, 300}, {640, 320}, {640, 420}, {640, 500}}, true);  // pushed on past the end
  EXPECT_NEAR(y(), 700, 1e-3);
  lua.run("Host.Engine.Input.InjectTouch(1, 3, 640, 500)");
  frames(10);
  EXPECT_NEAR(y(), 700, 1e-3);
}

TEST_F(ScrollView, NormalisedPositionsAndTheLinkedBarDriveEachOther) {
  // No frame has laid the rows out yet: the view runs the layout before it reads the bounds.
  lua.run("scroll.verticalNormalizedPosition = 0");
  // The bottom position is the content's height less the view's, 1000 - 300 = 700. Read before a
  // layout, the content would not have its ten rows' height yet.
  EXPECT_NEAR(y(), 700, 1e-3);
  lua.run("scroll.verticalNormalizedPosition = 1");  // 1 is the top
  EXPECT_NEAR(y(), 0, 1e-3);
  lua.run("scroll.verticalNormalizedPosition = 0");
  // The bar takes over the view's state in a frame, so it is read after one: value 0 at the
  // bottom, and size 300 / 1000 = 0.3.
  frame();
  EXPECT_NEAR(number("bar.value"), 0, 1e-4);
  EXPECT_NEAR(number("bar.size"), 0.3, 1e-4);

  lua.run("bar.value = 0.5");
  // In the other direction no frame is needed: setting the bar moves the content at once, to half
  // of 700.
  EXPECT_NEAR(y(), 350, 1e-3);
  EXPECT_NEAR(number("scroll.normalizedPosition.y"), 0.5, 1e-4);
  lua.run("scroll.normalizedPosition = Host.Engine.Vector2(0, 0.75)");
  frame();
  // 0.75 counts from the bottom, so the offset from the top is 0.25 * 700 = 175.
  EXPECT_NEAR(y(), 175, 1e-3);
  EXPECT_NEAR(number("bar.value"), 0.75, 1e-4);

  // A wheel notch away from the user scrolls towards the top, by the sensitivity.
  lua.run(R"(
    values = {}
    scroll.onValueChanged:AddListener(function(v) values[#values + 1] = v.y end)
    scroll.scrollSensitivity = 30
    Host.Engine.Input.InjectMouseMove(640, 360)
    Host.Engine.Input.InjectScroll(0, 1)
  )");
  frame();
  // One notch at sensitivity 30 takes 175 to 145. The mouse had to be moved over the view first,
  // since the wheel acts on what lies under the pointer.
  EXPECT_NEAR(y(), 145, 1e-3);
  // Looks at the last entry alone, so it does not matter how many notifications the frame
  // produced.
  EXPECT_NEAR(number("values[#values]"), 1 - 145.0 / 700, 1e-4);
}

TEST_F(ScrollView, ARecyclingListCountsDownwardsFromItsStartAndPastOneWhenPulledBeyondItsEnd) {
  // Fetched before the scroll view is destroyed, since the replacement has to take over the same
  // viewport and content.
  const auto viewport = scroll->viewport();
  // Two scroll components on one object would both hear the drags and move the same content, so
  // the old one goes first.
  engine::DestroyImmediate(Ref<reflect::Object>(scroll));
  auto list = view_object->AddComponent<engine::LoopScrollRect>();
  list->set_viewport(viewport);
  list->set_content(Ref<engine::RectTransform>(&rect_of(*viewport->GetChild(0).object())));
  list->set_horizontal(false);
  lua.set_global("list", reflect::Value(Ref<reflect::Object>(list)));
  // Here 0 is the start and 1 the end, the reverse of ScrollRect: 0.25 gives 0.25 * 700 = 175,
  // where the plain view gives 525.
  for (const auto& [position, y_wanted] : {std::pair{0.0, 0.0}, {1.0, 700.0}, {0.25, 175.0}}) {
    lua.run(fmt::format("list.verticalNormalizedPosition = {}", position));
    EXPECT_NEAR(y(), y_wanted, 1e-3) << position;
    EXPECT_NEAR(number("list.normalizedPosition.y"), position, 1e-4);
  }
  lua.run("list.verticalNormalizedPosition = 1");
  frame();
  touch({{640, 300}, {640, 320}, {640, 420}}, true);  // pushed on past the end
  // The drag pushes on from the end at y 700, so the position is not cut off at 1 while the finger
  // holds it there. After the release it settles back to 1.
  EXPECT_GT(number("list.verticalNormalizedPosition"), 1);
  lua.run("Host.Engine.Input.InjectTouch(1, 3, 640, 420)");
  frames(60);
  EXPECT_NEAR(number("list.verticalNormalizedPosition"), 1, 1e-4);
}

TEST_F(ScrollView, OnlyAnUnrestrictedViewLeavesContentThatOthersMovedWhereTheyPutIt) {
  const std::pair<const char*, double> cases[] = {{"Unrestricted", -400}, {"Elastic", 0}, {"Clamped", 0}};
  for (const auto& [mode, rest] : cases) {
    SCOPED_TRACE(mode);
    // fmt fills the mode in as the name of the enum member, so any literal brace added to this
    // script would have to be doubled. Moving the content back to 0 keeps one case from starting
    // where the previous one ended.
    lua.run(fmt::format(R"(
      scroll.movementType = Host.Engine.ScrollRect.MovementType.{}
      content.anchoredPosition = Host.Engine.Vector2(0, 0)
    )",
                        mode));
    frame();
    // Puts the content 400 below its top limit with no touch involved. Elastic and Clamped have to
    // bring it back to 0; Unrestricted has no limit to enforce.
    lua.run("content.anchoredPosition = Host.Engine.Vector2(0, -400)");
    frames(60);
    EXPECT_NEAR(y(), rest, 0.05);
  }
}

}  // namespace
}  // namespace canvastest

namespace {

TEST(ScrollWidgetPixels, AHalfwaySliderFillsHalfItsTrack) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  // Creates a child with a RectTransform: upgrade() has to come before stretch() and rect_of(),
  // which cast the transform without a check.
  const auto ui = [&](engine::SceneObject& parent, const char* name, glm::vec2 size) {
    auto o = f.world.create_object(name);
    auto& r = o->transform().upgrade();
    r.SetParent(&parent.transform(), false);
    r.set_size_delta(size);
    return o;
  };
  // A 100x20 track at (30, 50)..(130, 70): blue, with a red fill.
  auto track = ui(*root, "Slider", {100, 20});
  track->AddComponent<engine::Image>()->set_color({0, 0, 1, 1});
  auto area = ui(*track, "Fill Area", {});
  canvastest::stretch(*area);
  auto fill = ui(*area, "Fill", {0, 0});
  fill->AddComponent<engine::Image>()->set_color({1, 0, 0, 1});
  auto slider = track->AddComponent<engine::Slider>();
  slider->set_fillRect(Ref<engine::RectTransform>(&canvastest::rect_of(*fill)));
  slider->set_value(0.5f);
  f.frame();
  const engine::Color32 red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);
  // At value 0.5 the fill ends at x 30 + 50 = 80. The samples lie 2 px either side of that line
  // and 2 px inside the track's ends, clear of edge pixels; (80, 75) lies outside the track and
  // shows the background.
  EXPECT_TRUE(render_test::near(f.pixel(32, 60), red));
  EXPECT_TRUE(render_test::near(f.pixel(78, 60), red));
  EXPECT_TRUE(render_test::near(f.pixel(82, 60), blue));
  EXPECT_TRUE(render_test::near(f.pixel(128, 60), blue));
  EXPECT_TRUE(render_test::near(f.pixel(80, 75), black));
}

}  // namespace

namespace canvastest {
namespace {

TEST_F(ScrollWidgets, AScrollViewFromATemplateScrollsItsOwnContentWithItsOwnBar) {
  // References are paths from the template's root, even in nested components, so the bar names its
  // own handle as Bar/Handle. Movement type 2 is read back below as Clamped.
  const auto view = engine::load_template(R"({
    "name": "List", "rect": {"sizeDelta": [200, 300]},
    "components": [
      {"type": "Image"},
      {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Viewport/Content"}, "m_Viewport": {"ref": "Viewport"},
                                        "m_Horizontal": false, "m_MovementType": 2,
                                        "m_VerticalScrollbar": {"ref": "Bar"}}}
    ],
    "children": [
      {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
        {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "sizeDelta": [0, 900]}}
      ]},
      {"name": "Bar", "rect": {"sizeDelta": [20, 300]}, "components": [
        {"type": "Scrollbar", "fields": {"m_HandleRect": {"ref": "Bar/Handle"}, "m_Direction": 2, "m_Size": 0.5}}
      ], "children": [
        {"name": "Handle", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
      ]}
    ]
  })");
  // Two copies of one template: the references in each have to resolve to its own children, so
  // driving the second must leave the first where it is.
  auto first = engine::Instantiate(*view, &root->transform(), false);
  auto second = engine::Instantiate(*view, &root->transform(), false);
  frame();
  auto scroll = second->GetComponent<ScrollRect>();
  // Stops the test here if the component is missing, before scroll is dereferenced.
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
  lua.set_global("scroll", reflect::Value(Ref<reflect::Object>(scroll)));
  lua.run("scroll.verticalScrollbar.value = 0");  // the bottom of 900 in a view of 300
  EXPECT_NEAR(rect_of(*second->transform().Find("Viewport/Content")->object()).anchored_position().y, 600,
              1e-3);
  // The first copy's content is still at the top, so the second copy's bar is not tied to it.
  EXPECT_EQ(rect_of(*first->transform().Find("Viewport/Content")->object()).anchored_position().y, 0);
  frame();
  // The template gives the bar a size of 0.5, so reading 300 / 900 shows that the scroll view has
  // set it from its own content.
  EXPECT_NEAR(number("scroll.verticalScrollbar.size"), 1.0 / 3, 1e-4);
}

}  // namespace
}  // namespace canvastest
