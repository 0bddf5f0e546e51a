// The pull-to-refresh on a scroll view, the circular scroll view's arc and the mutable-size list's
// rubber band, driven by drags as the event system hands them over, with the scripts listening.
#include <cmath>
#include <numbers>

#include "list_fixture.h"
#include "ui/widgets/circular_scroll_view.h"
#include "ui/widgets/pull_to_refresh.h"
#include "windows/mutable_better_list_view.h"

namespace {

using list_test::rect_of;
using reflect::Ref;
using VUSK::UI::KAGUCircularScrollView;
using VUSK::UI::KAGUPullToRefreshBehaviour;
using VUSK::UI::MutableBetterListView;

struct ListExtras : list_test::ListFixture {
  /// A 200 x 300 vertical view whose content is 600 tall, scrolled to its top.
  Ref<engine::ScrollRect> scroll_view(engine::SceneObject*& object) {
    auto view = rect("View", nullptr, {200, 300});
    auto viewport = rect("Viewport", view.get(), {0, 0});
    rect_of(*viewport).set_anchor_min({0, 0});
    rect_of(*viewport).set_anchor_max({1, 1});
    auto content = rect("Content", viewport.get(), {0, 600});
    rect_of(*content).set_anchor_min({0, 1});
    rect_of(*content).set_anchor_max({1, 1});
    rect_of(*content).set_pivot({0.5f, 1});
    auto scroll = view->AddComponent<engine::ScrollRect>();
    scroll->set_viewport(Ref<engine::RectTransform>(&rect_of(*viewport)));
    scroll->set_content(Ref<engine::RectTransform>(&rect_of(*content)));
    scroll->set_horizontal(false);
    object = view.get();
    return scroll;
  }
  static engine::PointerEventData pointer(float press, float at, float delta = 0) {
    engine::PointerEventData data;
    data.pressPosition = {500, press};
    data.position = {500, at};
    data.delta = {0, delta};
    return data;
  }
};

TEST_F(ListExtras, AReleasedPullPastTheThresholdFromTheTopRefreshesOnce) {
  struct Case {
    const char* what;
    float scrolled;  // vertical normalised position at the press
    float press, release;
    int refreshes;
    const char* shares;  // of the 120-pixel threshold: at the drag's start, its middle and its release
  };
  const Case cases[] = {
      {"pulled 200 from the top", 1, 500, 300, 1, "0.08 0.83 1.67"},
      {"pulled just the threshold", 1, 500, 380, 1, "0.08 0.50 1.00"},
      {"pulled 50", 1, 500, 450, 0, "0.08 0.21 0.42"},
      {"pushed up from the top", 1, 500, 700, 0, ""},
      {"pulled 200 halfway down the list", 0.5f, 500, 300, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* object = nullptr;
    auto scroll = scroll_view(object);
    frame();
    scroll->set_verticalNormalizedPosition(c.scrolled);
    auto pull = object->AddComponent<KAGUPullToRefreshBehaviour>();
    global("pull", reflect::Value(pull));
    run("refreshes, shares = 0, {} pull.onRefresh = function() refreshes = refreshes + 1 end "
        "pull.onPullProgress = function(s) shares[#shares + 1] = string.format('%.2f', s) end");
    // The event system begins a drag once the pointer has moved a little.
    auto data = pointer(c.press, c.press + (c.release < c.press ? -10 : 10));
    pull->OnBeginDrag(data);
    data.position.y = (c.press + c.release) / 2;
    pull->OnDrag(data);
    EXPECT_EQ(pull->isPulling(), c.scrolled == 1 && c.release < c.press);
    data.position.y = c.release;
    pull->OnEndDrag(data);
    EXPECT_EQ(number("refreshes"), c.refreshes);
    EXPECT_EQ(text("table.concat(shares, ' ')"), c.shares);
    EXPECT_FALSE(pull->isPulling());
    EXPECT_EQ(pull->pullDistance(), 0);
    engine::DestroyImmediate(Ref<reflect::Object>(object));
  }
}

TEST_F(ListExtras, TheCircularViewStandsItsItemsOnTheArcAndADragTurnsIt) {
  auto wheel = rect("Wheel", nullptr, {400, 400});
  for (const char* name : {"A", "B", "C", "D"}) rect(name, wheel.get(), {50, 50});
  wheel->transform().Find("C")->object()->SetActive(false);  // inactive children take no place
  auto view = wheel->AddComponent<KAGUCircularScrollView>();
  view->radius = 100;
  view->angleStep = 90;
  view->Refresh();
  const auto at = [&](const char* name) { return wheel->transform().Find(name)->local_position(); };
  EXPECT_NEAR(at("A").x, 0, 1e-4);
  EXPECT_NEAR(at("A").y, 0, 1e-4);
  EXPECT_NEAR(at("B").x, 100, 1e-4);  // a quarter turn clockwise: level with the centre
  EXPECT_NEAR(at("B").y, -100, 1e-4);
  EXPECT_NEAR(at("D").x, 0, 1e-4);  // half a turn: at the bottom
  EXPECT_NEAR(at("D").y, -200, 1e-4);
  EXPECT_NEAR(std::fmod(wheel->transform().Find("B")->local_euler().z + 360, 360), 270, 1e-3);

  global("wheel", reflect::Value(view));
  run("centres = {} wheel.onCenterChanged = function(i) centres[#centres + 1] = i end");
  // One item is a quarter of a 100-unit circle, 157 pixels of arc; dragging left brings B to the top.
  auto data = pointer(0, 0);
  data.delta = {-100, 0};
  view->OnDrag(data);
  view->OnDrag(data);
  EXPECT_NEAR(view->scrollPosition(), 200 / (100 * std::numbers::pi_v<float> / 2), 1e-4);
  EXPECT_EQ(view->CenterIndex(), 1);
  view->ScrollTo(9);  // clamped to the last item
  EXPECT_EQ(view->scrollPosition(), 2);
  EXPECT_NEAR(at("D").x, 0, 1e-4);
  EXPECT_NEAR(at("D").y, 0, 1e-4);
  EXPECT_EQ(text("table.concat(centres, ' ')"), "1");
}

TEST_F(ListExtras, TheMutableListKeepsItsSpringOffWhilePulledUpAndOnWhilePulledDown) {
  engine::SceneObject* object = nullptr;
  auto scroll = scroll_view(object);
  auto row = rect("Row", nullptr, {200, 50});
  row->SetActive(false);
  auto list = object->AddComponent<MutableBetterListView>();
  list->Parameters().ItemPrefab = Ref<engine::RectTransform>(&rect_of(*row));
  frame();
  using Movement = engine::ScrollRect::MovementType;
  global("list", reflect::Value(list));
  run("updates = 0 list.OnItemsUpdated = function() updates = updates + 1 end");
  list->Fill(20);
  EXPECT_EQ(scroll->movementType(), Movement::Clamped);  // a fresh list does not spring
  struct Step {
    float delta;
    Movement after;
  };
  const Step steps[] = {{-5, Movement::Elastic},
                        {0, Movement::Elastic},
                        {5, Movement::Clamped},
                        {0, Movement::Clamped},
                        {-1, Movement::Elastic}};
  for (const auto& s : steps) {
    auto data = pointer(0, 0, s.delta);
    list->OnDrag(data);
    EXPECT_EQ(scroll->movementType(), s.after) << s.delta;
  }
  // Without the rule every drag starts elastic, whichever way it goes.
  list->DisableBottomPullElasticity = false;
  list->SetElasticMovement(false);
  auto up = pointer(0, 0, 5);
  list->OnBeginDrag(up);
  EXPECT_EQ(scroll->movementType(), Movement::Elastic);
  list->OnEndDrag(up);

  list->ChangeItemsCount(MutableBetterListView::kInsert, 21, 3, false, false);
  list->ChangeItemsCount(MutableBetterListView::kReset, 5, 0, false, false);
  EXPECT_EQ(list->GetItemsCount(), 5);
  EXPECT_EQ(number("updates"), 2);
}

}  // namespace
