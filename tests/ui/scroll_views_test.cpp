// Scroll views as window templates extend them, driven from Lua through the facade with touches
// injected through the event system and the manual clock: drags handed on by the detector,
// centring, the paging presentation of task cards, and the clickable carousel.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/carousel_scroller.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "ui/widgets/click_scoller_view.h"
#include "ui/widgets/scroll_drag_widgets.h"
#include "ui/widgets/task_display_scroll_view.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

struct ScrollViews : Facade {
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  ObjectRef screen;

  ScrollViews() {
    content.put("assets/Res/Anim/show.anim", R"({"length": 0.5})");
    content.put("assets/Res/Anim/card.controller", R"({
      "parameters": [{"name": "Play", "type": "Int"}],
      "layers": [{"name": "Base Layer", "defaultState": "Show",
        "states": [{"name": "Show", "clip": "Assets/Res/Anim/show.anim"}]}]})");
    screen = tappable_screen();
    start();
    use_notes();
  }
  ~ScrollViews() override { engine::Input::reset(); }

  ObjectRef place(const std::string& json, const std::string& global) {
    auto copy = engine::Instantiate(*engine::load_template(json), &screen->transform(), false);
    copy->set_name(global);
    lua().set_global(global, reflect::Value(copy));
    frame();
    return copy;
  }
  double number(const std::string& code) {
    const reflect::Value v = run("return " + code).at(0);
    return v.kind() == reflect::Value::Kind::Integer ? static_cast<double>(v.as_int()) : v.as_number();
  }
  std::string taken() { return run("return taken()").at(0).as_text(); }
  /// Frames of 1/64 s, a step the clock holds exactly, until `seconds` have gone by.
  void wait(double seconds) {
    for (long i = std::lround(seconds * 64); i > 0; --i) driver.frame(1.0 / 64);
  }
  void touch(int phase, glm::vec2 at) {
    run("Host.Engine.Input.InjectTouch(1, " + std::to_string(phase) + ", " + std::to_string(at.x) + ", " +
        std::to_string(at.y) + ")");
    frame();
  }
  /// A finger pressed at `from` (screen pixels), moved by each step in turn, and lifted.
  void drag(glm::vec2 from, const std::vector<glm::vec2>& steps) {
    touch(0, from);
    for (const glm::vec2 step : steps) touch(1, from += step);
    touch(3, from);
  }
};

// ---- Drags handed on, and centring ------------------------------------------------------------

/// A view 200 x 100 at the screen's centre over a content 600 x 400 pinned to its top-left corner.
const char* kScrollView = R"({"name": "View", "rect": {"sizeDelta": [200, 100]},
  "components": [{"type": "Image"},
    {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Content", "component": "RectTransform"},
      "m_Inertia": false, "m_MovementType": 2}},
    {"type": "ScrollViewDragDetect"}],
  "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
    "sizeDelta": [600, 400]}}]})";

TEST_F(ScrollViews, TheDetectorMovesItsViewOnceForEachDragAndTellsWhereItEnded) {
  auto view = place(kScrollView, "view");
  auto* content = view->transform().GetChild(0).as_rect();
  run(R"(
    scroll = UI.Vello_GetKAGUScrollRect(view, "", true)
    UI.Vello_RegisterScrollOnDragEnd(scroll, function(at) note("ended " .. at.x .. " " .. at.y) end)
  )");
  ASSERT_EQ(view->GetComponent<VUSK::UI::ScrollViewDragDetect>()->m_Scroll,
            view->GetComponent<engine::ScrollRect>());
  // Both the view and the detector hear every drag; the content moves once by the finger's travel
  // after the drag began (the first step crosses the drag threshold).
  drag({640, 360}, {{-30, 0}, {-30, 10}});
  EXPECT_EQ(content->anchored_position(), glm::vec2(-30, 10));
  EXPECT_EQ(taken(), "ended 580.0 370.0");
  drag({640, 360}, {{-25, 0}, {-25, -5}});
  EXPECT_EQ(content->anchored_position(), glm::vec2(-55, 5));
  EXPECT_EQ(taken(), "ended 590.0 355.0");
}

TEST_F(ScrollViews, CentringClampsToTheContentAndReadsBackTheMiddle) {
  place(kScrollView, "view");
  run(R"(
    scroll = UI.Vello_GetKAGUScrollRect(view, "", true)
    Ext = Host.VUSK.UI.ScrollRectExtention
  )");
  // The view is 200 x 100 over 600 x 400: the middle moves from 100 to 500 across, 50 to 350 down.
  struct Case {
    float position;
    float across, down;  // normalised positions after centring on the position
  };
  const Case cases[] = {{20, 0, 1}, {100, 0, 0.8333333f}, {300, 0.5f, 0.16666667f}, {500, 1, 0}, {501, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const std::string p = std::to_string(c.position);
    run("Ext.ExtCenterPositionHorizontal(scroll, " + p + ") Ext.ExtCenterPositionVertical(scroll, " + p +
        ")");
    EXPECT_NEAR(number("scroll.horizontalNormalizedPosition"), c.across, 1e-5);
    EXPECT_NEAR(number("scroll.verticalNormalizedPosition"), c.down, 1e-5);
  }
  // In range, the middle reads back as the position centred on.
  run("Ext.ExtCenterPositionHorizontal(scroll, 260) Ext.ExtCenterPositionVertical(scroll, 130)");
  EXPECT_NEAR(number("Ext.ExtGetMiddlePositionHorizontal(scroll)"), 260, 1e-3);
  EXPECT_NEAR(number("Ext.ExtGetMiddlePositionVertical(scroll)"), 130, 1e-3);

  // Not a number: logged, the view unchanged.
  run("Ext.ExtCenterPositionHorizontal(scroll, 0 / 0) Ext.ExtCenterPositionVertical(scroll, 0 / 0)");
  EXPECT_EQ(logged("ExtSetPositionHorizontal invalid position: NaN"), 1u);
  EXPECT_EQ(logged("ExtSetPositionVertical invalid position: NaN"), 1u);
  EXPECT_NEAR(number("Ext.ExtGetMiddlePositionHorizontal(scroll)"), 260, 1e-3);

  // A content no wider than the view: the start, whatever the position.
  run("scroll.content.sizeDelta = Host.Engine.Vector2(200, 400)");
  run("Ext.ExtCenterPositionHorizontal(scroll, 400)");
  EXPECT_FLOAT_EQ(number("scroll.horizontalNormalizedPosition"), 0);
}

// ---- The task-card presentation ---------------------------------------------------------------

/// A view 320 wide over a row of `cards` cards 100 wide, 10 apart, each playing for half a second
/// (those at and past `animated` have no animator), `page` to a view.
struct Presentation : ScrollViews {
  ObjectRef view;
  engine::RectTransform* row = nullptr;

  void make(int cards, int page, int animated) {
    std::string kids;
    for (int i = 0; i < cards; ++i)
      kids += std::string(i ? "," : "") + R"({"name": "Card)" + std::to_string(i) +
              R"(", "rect": {"sizeDelta": [100, 100]}})";
    const float width = static_cast<float>(cards * 110 - 10);
    view = place(R"({"name": "Tasks", "rect": {"sizeDelta": [320, 200]},
      "components": [{"type": "Image"},
        {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Row", "component": "RectTransform"}}},
        {"type": "TaskDisplayScrollView", "fields": {
          "scrollRect": {"ref": "", "component": "ScrollRect"},
          "viewPointTransform": {"ref": "", "component": "RectTransform"},
          "contentTransform": {"ref": "Row", "component": "RectTransform"},
          "cellGo": {"ref": "Row/Card0"}, "pageCount": )" +
                     std::to_string(page) + R"(}}],
      "children": [{"name": "Row", "rect": {"sizeDelta": [)" +
                     std::to_string(width) + R"(, 100]},
        "components": [{"type": "HorizontalLayoutGroup", "fields": {"m_Spacing": 10,
          "m_ChildControlWidth": false, "m_ChildControlHeight": false,
          "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}}],
        "children": [)" +
                     kids + "]}]}",
                 "tasks");
    row = view->transform().GetChild(0).as_rect();
    for (int i = 0; i < animated; ++i) row->GetChild(i).gameObject()->AddComponent<engine::Animator>();
    run(R"(
      controller = UI.Vello_LoadRuntimeAnimatorControllerSync("Assets/Res/Anim/card.controller", "anim")
      for i = 0, )" +
        std::to_string(animated - 1) + R"( do
        UI.Vello_GetKAGUAnimator(tasks, "Row/Card" .. i, true).runtimeAnimatorController = controller
      end
      show = tasks:GetComponent("TaskDisplayScrollView")
      scroll = tasks:GetComponent("ScrollRect")
    )");
    frame();
  }
  float x() const { return row->local_position().x; }
  int playing() { return static_cast<int>(number("show.m_CurrentIndex")); }
};

TEST_F(Presentation, SevenCardsThreeToAPagePageInTheirTimesAndCallBackOnceEachRun) {
  make(7, 3, 7);
  EXPECT_FALSE(number("scroll.horizontal ~= false and 1 or 0"));
  run(R"(
    runs = 0
    show:PlayAutoDisplayEffect(function()
      runs = runs + 1
      note("done " .. runs)
      -- Started again from the callback, the new run keeps its own callback.
      if runs == 1 then show:PlayAutoDisplayEffect(function() note("again") end) end
    end)
  )");
  // The row (760 wide) starts with its left end at the view's: x (760 - 320) / 2.
  EXPECT_FLOAT_EQ(x(), 220);
  wait(1.4);  // cards 0 to 2 play in place, half a second each
  EXPECT_EQ(playing(), 2);
  EXPECT_FLOAT_EQ(x(), 220);
  wait(0.4);  // paging three cards, 110 each, takes 0.6 s
  EXPECT_LT(x(), 220);
  EXPECT_GT(x(), -110);
  EXPECT_EQ(playing(), 2);
  wait(0.4);
  EXPECT_FLOAT_EQ(x(), -110);
  EXPECT_EQ(playing(), 3);
  wait(1.5);  // 3.7 s: cards 3 to 5 played; paging the last card takes 0.2 s
  EXPECT_EQ(playing(), 5);
  EXPECT_LT(x(), -110);
  EXPECT_GT(x(), -220);
  wait(0.2);
  EXPECT_FLOAT_EQ(x(), -220);
  EXPECT_EQ(playing(), 6);
  wait(0.3);
  EXPECT_EQ(taken(), "");
  wait(0.2);
  EXPECT_EQ(taken(), "done 1");
  EXPECT_TRUE(number("scroll.horizontal and 1 or 0"));

  // The restart put the row back at its start, and its callback comes at its end, once.
  EXPECT_FLOAT_EQ(x(), 220);
  EXPECT_EQ(playing(), 0);
  wait(4.4);
  EXPECT_EQ(taken(), "again");
  wait(5);
  EXPECT_EQ(taken(), "");
}

TEST_F(Presentation, AFullPageNeverMovesAndACardWithoutAnimatorEndsItWithoutCallingBack) {
  make(3, 3, 3);
  run("show:PlayAutoDisplayEffect(function() note('done') end)");
  const float start = x();
  wait(1.4);
  EXPECT_EQ(taken(), "");
  wait(0.2);
  EXPECT_EQ(taken(), "done");
  EXPECT_FLOAT_EQ(x(), start);
  EXPECT_FALSE(number("scroll.horizontal and 1 or 0"));

  // A row narrower than its view still pages, by whole cards: there is no range to hold it in.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(view));
  make(2, 1, 2);
  run("show:PlayAutoDisplayEffect(function() note('done') end)");
  EXPECT_FLOAT_EQ(x(), -55);  // (210 - 320) / 2
  wait(0.8);
  EXPECT_FLOAT_EQ(x(), -165);
  EXPECT_EQ(playing(), 1);
  wait(0.5);
  EXPECT_EQ(taken(), "done");

  // Card 1 has no animator: the presentation stops there.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(view));
  make(4, 2, 1);
  run("show:PlayAutoDisplayEffect(function() note('done') end)");
  wait(3);
  EXPECT_EQ(playing(), 1);
  EXPECT_EQ(taken(), "");
}

TEST_F(Presentation, WithoutItsReferencesItSaysSo) {
  place(R"({"name": "Bare", "rect": {}, "components": [{"type": "TaskDisplayScrollView"}]})", "bare");
  EXPECT_EQ(logged("Please check the param"), 1u);
}

// ---- The carousel -----------------------------------------------------------------------------

/// A carousel 600 wide at the screen's centre, items 120 apart, the selected one in the middle; a
/// drag of 120 moves one item.
const char* kCarousel = R"({"name": "Carousel", "rect": {"sizeDelta": [600, 200]},
  "components": [{"type": "Image"},
    {"type": "CarouselScroller", "fields": {"m_ScrollSensitivity": 5, "m_Inertia": false}},
    {"type": "ClickScollerView", "fields": {"_cellPrefab": {"ref": "Cell"}}}],
  "children": [{"name": "Cell", "active": false, "rect": {"sizeDelta": [100, 100]},
    "components": [{"type": "Image"}, {"type": "ClickScollerCell"}],
    "children": [{"name": "Selected", "rect": {}}]}]})";

struct Carousel : ScrollViews {
  ObjectRef view;
  reflect::Ref<VUSK::UI::ClickScollerView> carousel;

  Carousel() {
    view = place(kCarousel, "carousel");
    carousel = view->GetComponent<VUSK::UI::ClickScollerView>();
    run(R"(
      view = UI.Vello_GetClickScollerView(carousel, "", true)
      scroller = view:GetScroller()
      view.onSelectionChanged = function(i) note("changed " .. i) end
      view.onSelectionClick = function(i) note("click " .. i) end
      view.onCellClicked = function(i) note("cell " .. i) end
      view.onScrollingEnd = function() note("end") end
      view.onUpdateCellContent = function(cell, i) shown[#shown + 1] = cell.transform.parent.name .. " " .. i end
      shown = {}
      view:Fill(7)
    )");
    frame();
  }
  /// The cell showing `item` (0-based): its x in the carousel and whether it shows as selected.
  const engine::CarouselCell* cell(int item) const {
    for (const auto& c : carousel->cells())
      if (c->Index == item && c->object()->activeSelf()) return c.get();
    return nullptr;
  }
  float x_of(int item) const { return cell(item)->transform().as_rect()->anchored_position().x; }
  bool marked(int item) const {
    return cell(item)->object()->transform().Find("Selected")->object()->activeSelf();
  }
  float position() { return static_cast<float>(number("scroller.position")); }
};

TEST_F(Carousel, SelectingRaisesTheChangeAndTheSelectedCellAgainRaisesTheClick) {
  // Items 0 to 3 fill the view and one beyond its right edge; item 0 in the middle, selected.
  EXPECT_EQ(carousel->cells().size(), 4u);
  EXPECT_FLOAT_EQ(x_of(0), 0);
  EXPECT_FLOAT_EQ(x_of(3), 360);
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
  EXPECT_EQ(run("return table.concat(shown, ', ')").at(0).as_text(),
            "carousel 1, carousel 2, carousel 3, carousel 4");

  // Without time: there at once.
  run("view:SelectCell(3, 0)");
  EXPECT_EQ(taken(), "changed 3 end");
  EXPECT_FLOAT_EQ(position(), 2);
  EXPECT_FLOAT_EQ(x_of(2), 0);
  EXPECT_FLOAT_EQ(x_of(0), -240);
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(0));

  // The selected item tapped again: the click, no scroll.
  run("view:SelectCellNoTime(3)");
  EXPECT_EQ(taken(), "click 3");
  EXPECT_FALSE(number("scroller.scrolling and 1 or 0"));
  wait(0.5);
  EXPECT_EQ(taken(), "");
  EXPECT_FLOAT_EQ(position(), 2);

  // Another item: changed now, there in the single tween time, eased out.
  run("view:SelectCellNoTime(5)");
  EXPECT_EQ(taken(), "changed 5");
  wait(0.15);
  EXPECT_GT(position(), 3.5f);  // past the halfway mark at half the time
  EXPECT_LT(position(), 4);
  wait(0.2);
  EXPECT_FLOAT_EQ(position(), 4);
  EXPECT_EQ(taken(), "end");

  // Programmatic selection of the selected item still scrolls to it, without a change.
  run("view:SelectCell(5, 0.2)");
  EXPECT_EQ(taken(), "");
  wait(0.3);
  EXPECT_EQ(taken(), "end");

  // Out of range: nothing, not even the jump.
  run("view:SelectCell(8, 0) view:SelectCell(0, 0) view:SelectCellNoTime(-1)");
  EXPECT_EQ(taken(), "");
  EXPECT_FLOAT_EQ(position(), 4);
  EXPECT_FLOAT_EQ(carousel->currentPosition(), 4);
}

TEST_F(Carousel, DragsSnapToAnItemAndTappedCellsReportTheirItem) {
  // 80 to the left once the drag began: two thirds of an item, settling on item 1.
  drag({640, 360}, {{-60, 0}, {-60, 0}, {-20, 0}});
  EXPECT_GT(position(), 0.6f);
  EXPECT_LT(position(), 1);
  EXPECT_EQ(taken(), "changed 2");
  wait(0.35);
  EXPECT_FLOAT_EQ(position(), 1);
  EXPECT_EQ(taken(), "end");
  EXPECT_FLOAT_EQ(x_of(1), 0);

  // With inertia a fling glides on past where the finger let go, and settles on one item, once.
  run("scroller.m_Inertia = true");
  drag({640, 360}, {{-20, 0}, {-60, 0}, {-60, 0}});
  const float released = position();
  wait(3);
  EXPECT_GT(position(), released + 0.5f);
  EXPECT_FLOAT_EQ(position(), std::round(position()));
  EXPECT_EQ(taken(), "changed " + std::to_string(static_cast<int>(position()) + 1) + " end");
  run("scroller.m_Inertia = false view:SelectCell(2, 0)");
  EXPECT_EQ(taken(), "changed 2 end");

  // A tap on the cell right of the middle.
  touch(0, {760, 360});
  touch(3, {760, 360});
  EXPECT_EQ(taken(), "cell 3");

  // Not draggable: a drag moves nothing.
  run("view:SetDraggable(false)");
  drag({640, 360}, {{-60, 0}, {-60, 0}});
  EXPECT_FLOAT_EQ(position(), 1);
  EXPECT_EQ(taken(), "");
}

TEST_F(Carousel, FillingWithNothingEmptiesTheScrollerAndKeepsTheCells) {
  run("view:Fill(0)");
  EXPECT_EQ(number("scroller.totalCount"), 0);
  EXPECT_EQ(carousel->cells().size(), 4u);
  EXPECT_FLOAT_EQ(x_of(3), 360);
  run("view:Fill(2)");
  EXPECT_EQ(number("scroller.totalCount"), 2);
  EXPECT_EQ(cell(2), nullptr);
  EXPECT_FLOAT_EQ(x_of(1), 120);
}

}  // namespace
}  // namespace facade_test
