// The loop list from Lua: refills from an offset, drags that recycle rows through the shared pool,
// refreshes after the count changes, binders that refill or clear from inside a bind, reversed and
// horizontal lists, template exchange, and the rows' return to the pool with their heads released.
#include <fmt/format.h>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_group.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/template_loader.h"
#include "list_fixture.h"
#include "ui/widgets/head_comp.h"
#include "ui/widgets/item_animator_controller.h"
#include "ui/widgets/kagu_loop_list_view.h"
#include "ui/widgets/scroll_id.h"

namespace {

using reflect::Ref;
using VUSK::UI::KAGULoopListView;

using list_test::rect_of;

struct LoopList : list_test::ListFixture {
  Ref<engine::SceneObject> view_object, content, row;
  Ref<KAGULoopListView> view;

  LoopList() {
    run(R"lua(
      function note_binds()
        view.kAGULoopListViewHelper.InstantiateItemByIndex = function(item, isInited, go)
          note(item .. (isInited and '+' or '-'))
        end
      end
      function shown()
        local ids = {}
        local content = view.content
        for i = 0, content.childCount - 1 do
          ids[#ids + 1] = content:GetChild(i).gameObject:GetComponent('ScrollID').id
        end
        return table.concat(ids, ',')
      end
    )lua");
  }
  /// A `size` view whose viewport fills it, over rows of `row_size` made from an inactive template
  /// that holds a hidden player head.
  void make_list(glm::vec2 size = {200, 200}, glm::vec2 row_size = {200, 50}, bool horizontal = false,
                 const std::string& row_name = "Row") {
    view_object = rect("View", nullptr, size);
    auto viewport = rect("Viewport", view_object.get(), {0, 0});
    rect_of(*viewport).set_anchor_min({0, 0});
    rect_of(*viewport).set_anchor_max({1, 1});
    content = rect("Content", viewport.get(), {0, 0});
    view = view_object->AddComponent<KAGULoopListView>();
    view->set_viewport(Ref<engine::RectTransform>(&rect_of(*viewport)));
    view->set_content(Ref<engine::RectTransform>(&rect_of(*content)));
    view->set_horizontal(horizontal);
    view->set_vertical(!horizontal);
    view->set_inertia(false);
    row = rect(row_name, nullptr, row_size);
    row->AddComponent<engine::Image>();
    auto head = rect("Head", row.get(), {40, 40});
    head->AddComponent<HeadComp>();
    head->SetActive(false);
    row->SetActive(false);
    global("view", reflect::Value(view));
    global("template", reflect::Value(row));
    run(R"lua(
      view:ModifyPrefab(template)
      released = {}
      bridge.hotfix(Host.HeadComp, 'ResetResources', function(self)
        local cell = self.transform.parent.gameObject:GetComponent('ScrollID')
        released[#released + 1] = cell.id
      end)
    )lua");
  }
  void TearDown() override { run("bridge.hotfix(Host.HeadComp, 'ResetResources', nil)"); }

  /// The top edge of the row showing the item, in the view's space (its top is at 100).
  float row_top(int item) {
    const auto go = view->GetItemGoByIndex(item);
    if (!go) return NAN;
    const auto& r = rect_of(*go);
    return (r.local_to_world() * glm::vec4(0, r.rect().y + r.rect().w, 0, 1)).y;
  }
  /// Drags the content up by `by` units in steps, a frame after each.
  void drag_up(int by, int step) {
    run("drag('OnBeginDrag', 0, 0)");
    for (int at = 0; at < by;) {
      at = std::min(by, at + step);
      run(fmt::format("drag('OnDrag', 0, {})", at));
      frame();
    }
    run(fmt::format("drag('OnEndDrag', 0, {})", by));
  }
  size_t live_rects() {
    return engine::SceneObject::FindObjectsOfTypeAll(reflect::type_of<engine::RectTransform>()).size();
  }
};

TEST_F(LoopList, ARefillBindsTheRowsInSightFromTheOffsetAndDraggingReusesPooledRows) {
  make_list();
  run("note_binds(); view:UpdateLoopListItem(100000, true, 10, false, 0)");
  EXPECT_EQ(log(), "10+ 11+ 12+ 13+") << "new objects say so, and nothing below the offset is bound";
  EXPECT_EQ(text("shown()"), "10,11,12,13");
  EXPECT_EQ(number("view:GetItemTypeStart() * 1000 + view:GetItemTypeEnd()"), 10014);
  EXPECT_FLOAT_EQ(rect_of(*content).anchored_position().y, 0);
  EXPECT_FLOAT_EQ(row_top(10), 100);
  EXPECT_FLOAT_EQ(row_top(13), -50);

  // A first drag warms the pool; after it, fifty rows' worth of dragging makes no object.
  drag_up(100, 20);
  frame();
  const size_t warm = live_rects();
  clear_log();
  drag_up(2500, 30);
  frame();
  EXPECT_EQ(live_rects(), warm);
  EXPECT_EQ(view->itemTypeStart, 62);
  EXPECT_FLOAT_EQ(row_top(62), 100) << "the rows moved with the content, 50 units a row";
  EXPECT_EQ(text("shown()"), "62,63,64,65");
  std::string expected;
  for (int item = 16; item <= 65; ++item) expected += fmt::format("{}{}-", expected.empty() ? "" : " ", item);
  EXPECT_EQ(log(), expected) << "each item bound once, in order, on reused objects";

  // Rows back in the pool read -1 and let their heads go, after the id was cleared.
  EXPECT_EQ(number("#released"), 52);
  EXPECT_EQ(text("released[1] .. ',' .. released[52]"), "-1,-1");
  size_t pooled = 0;
  for (const auto& cell : engine::SceneObject::FindObjectsOfTypeAll(reflect::type_of<VUSK::UI::ScrollID>())) {
    auto& id = static_cast<VUSK::UI::ScrollID&>(*cell);
    if (!id.object()->activeInHierarchy()) {
      ++pooled;
      EXPECT_EQ(id.id, -1);
    }
  }
  EXPECT_GE(pooled, 1u);

  // Dragging back down brings the earlier items back before the first row.
  clear_log();
  run(R"lua(
    drag('OnBeginDrag', 0, 0)
    drag('OnDrag', 0, -60)
  )lua");
  EXPECT_EQ(log(), "61- 60-");
  EXPECT_EQ(text("shown()"), "60,61,62,63,64");
}

TEST_F(LoopList, RefreshRebindsInPlaceAndAnOffsetAtTheCountShowsTheLastRows) {
  make_list();
  run("note_binds(); view:UpdateLoopListItem(8, true, 0, false, 0)");
  clear_log();
  run("view:UpdateLoopListItem(3, false, 0, false, 0)");
  EXPECT_EQ(log(), "0- 1- 2-") << "the kept rows, bound again as reused";
  EXPECT_EQ(text("shown()"), "0,1,2");
  EXPECT_EQ(view->itemTypeEnd, 3);
  EXPECT_EQ(number("#released"), 1);

  // A larger count without a refill: the rows in place are bound again, and new rows follow.
  clear_log();
  run("view:UpdateLoopListItem(10, false, 0, false, 0)");
  EXPECT_EQ(log(), "0- 1- 2-");
  frame();
  EXPECT_EQ(text("shown()"), "0,1,2,3");

  clear_log();
  run("view:UpdateLoopListItem(20, true, 20, false, 0)");
  EXPECT_EQ(log(), "19- 18- 17- 16-") << "filled backwards from the end";
  EXPECT_EQ(text("shown()"), "16,17,18,19");
  EXPECT_FLOAT_EQ(row_top(16), 100);

  run("view:UpdateLoopListItem(0, true, 0, false, 0)");
  EXPECT_EQ(text("shown()"), "");
  run("view:UpdateLoopListItem(5, true, 0, false, 0); view:ClearList()");
  EXPECT_EQ(text("shown()"), "");
  EXPECT_EQ(view->totalCount, 0);
}

TEST_F(LoopList, ABinderThatRefillsOrClearsFromInsideEndsTheOuterPass) {
  make_list();
  run(R"lua(
    view.kAGULoopListViewHelper.InstantiateItemByIndex = function(item, isInited, go)
      note(item)
      if item == 11 and not again then
        again = true
        view:UpdateLoopListItem(50, true, 30, false, 0)
      end
    end
    view:UpdateLoopListItem(100, true, 10, false, 0)
  )lua");
  EXPECT_EQ(log(), "10 11 30 31 32 33");
  EXPECT_EQ(text("shown()"), "30,31,32,33");
  EXPECT_EQ(view->itemTypeStart, 30);
  EXPECT_EQ(view->itemTypeEnd, 34);

  run(R"lua(
    view.kAGULoopListViewHelper.InstantiateItemByIndex = function(item) if item == 1 then view:ClearList() end end
    view:UpdateLoopListItem(100, true, 0, false, 0)
  )lua");
  EXPECT_EQ(text("shown()"), "");
  EXPECT_EQ(view->itemTypeStart, 0);
  EXPECT_EQ(view->itemTypeEnd, 0);

  // Without a binder the rows are still made and tagged.
  run("view.kAGULoopListViewHelper.InstantiateItemByIndex = nil; view:UpdateLoopListItem(100, true, 5, "
      "false, 0)");
  EXPECT_EQ(text("shown()"), "5,6,7,8");
}

TEST_F(LoopList, ReversedAndHorizontalListsFillFromTheirOwnEdges) {
  make_list();
  run("view.reverseDirection = true; note_binds(); view:UpdateLoopListItem(100, true, 0, false, 0)");
  EXPECT_EQ(log(), "99+ 98+ 97+ 96+");
  EXPECT_EQ(text("shown()"), "96,97,98,99") << "items still run downwards";
  EXPECT_FLOAT_EQ(row_top(99), -50) << "the last item sits on the view's bottom edge";
  EXPECT_FLOAT_EQ(row_top(96), 100);

  engine::DestroyImmediate(view_object);
  make_list({200, 200}, {60, 200}, true, "Column");  // a pool of its own: pools go by name
  run("note_binds(); view:UpdateLoopListItem(10, true, 2, false, -15)");
  EXPECT_EQ(text("shown()"), "2,3,4,5");
  EXPECT_FLOAT_EQ(rect_of(*content).anchored_position().x, -15);
  const auto left = [&](int item) {
    const auto& r = rect_of(*view->GetItemGoByIndex(item));
    return (r.local_to_world() * glm::vec4(r.rect().x, 0, 0, 1)).x;
  };
  EXPECT_FLOAT_EQ(left(2), -115);
  EXPECT_FLOAT_EQ(left(3), -55);
}

TEST_F(LoopList, TemplatesPoolsAndLookupsFollowTheScripts) {
  make_list();
  run("view:UpdateLoopListItem(100, true, 10, false, 0)");
  EXPECT_EQ(text("tostring(view:OpGetItemGoByIndex(9))"), "nil");
  EXPECT_EQ(number("view:OpGetItemGoByIndex(12).transform:GetSiblingIndex()"), 2);
  EXPECT_EQ(view->prefabSource->poolSize, 5) << "a source made where there was none";

  // Pools go by template name: a renamed template draws on a pool of its own.
  run("view:ModifyPrefabName('Other'); view:UpdateLoopListItem(100, true, 0, false, 0)");
  EXPECT_EQ(engine::LoopScrollPool::Instance().PooledCount("Row"), 5) << "the earlier rows went home";
  EXPECT_EQ(engine::LoopScrollPool::Instance().PooledCount("Other"), 1);
  run("view:DeleteList()");
  frame();
  EXPECT_EQ(engine::LoopScrollPool::Instance().PooledCount("Other"), 0);
  EXPECT_EQ(text("shown()"), "");

  // Destroying the list pools its rows rather than destroying them.
  run("view:UpdateLoopListItem(100, true, 0, false, 0)");
  const auto shown_row = view->GetItemGoByIndex(0);
  engine::DestroyImmediate(view_object);
  ASSERT_TRUE(shown_row);
  EXPECT_FALSE(shown_row->activeSelf());
  EXPECT_EQ(shown_row->GetComponent<VUSK::UI::ScrollID>()->id, -1);
}

TEST_F(LoopList, AnimatedRowsStartTheirEntryWithTheirItem) {
  make_list();
  row->AddComponent<engine::CanvasGroup>();
  row->AddComponent<VUSK::UI::ItemAnimatorControllerVertical>();
  run("view:UpdateLoopListItem(100, true, 4, true, 0)");
  const auto alpha = [&](int item) {
    return view->GetItemGoByIndex(item)->GetComponent<engine::CanvasGroup>()->alpha();
  };
  EXPECT_FLOAT_EQ(alpha(4), 0) << "fading in";
  EXPECT_FLOAT_EQ(alpha(6), 1) << "past the animated rows";
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FLOAT_EQ(alpha(4), 1);
}

TEST_F(LoopList, TheVerticalPositionRunsOverTheWholeListAndJumpsFar) {
  make_list();
  run("view:UpdateLoopListItem(1000, true, 0, false, 0)");
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);
  run("view.verticalNormalizedPosition = 0.5");
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5, 1e-3);
  EXPECT_EQ(view->itemTypeStart, 498);
  run("view.verticalNormalizedPosition = 1");
  EXPECT_EQ(view->itemTypeEnd, 1000);
  EXPECT_NEAR(row_top(999), -50, 1e-2) << "the last row ends on the view's bottom edge";
  run("drag('OnBeginDrag', 0, 0); drag('OnDrag', 0, 40)");
  EXPECT_GT(view->verticalNormalizedPosition(), 1) << "pulled past the end";
  EXPECT_GT(row_top(999), -50) << "and follows the pointer, less and less";
}

}  // namespace

namespace {

// A window template writes the list, its source and a content layout group whose spacing and
// padding the rows take; the group itself is switched off so that it does not move them.
TEST_F(LoopList, AListFromATemplateTakesItsSpacingAndPaddingFromTheContentsLayoutGroup) {
  const auto inert = engine::load_template(R"json({
    "name": "Wnd", "rect": {"sizeDelta": [200, 200]},
    "children": [
      {"name": "List", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "KAGULoopListView", "fields": {
         "m_Content": {"ref": "List/Content", "component": "RectTransform"},
         "m_Horizontal": false, "m_Inertia": false,
         "prefabSource": {"templateGo": {"ref": "Cell"}, "poolSize": 2}}}],
       "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1]},
                     "components": [{"type": "VerticalLayoutGroup", "fields": {
                       "m_Spacing": 10, "m_Padding": {"left": 0, "right": 0, "top": 5, "bottom": 0}}}]}]},
      {"name": "Cell", "active": false, "rect": {"sizeDelta": [200, 40]}}
    ]})json");
  const auto wnd = engine::Instantiate(*inert);
  view = wnd->transform().Find("List")->object()->GetComponent<KAGULoopListView>();
  global("view", reflect::Value(view));
  run("note_binds(); view:UpdateLoopListItem(10, true, 0, false, 0)");
  EXPECT_EQ(log(), "0+ 1+ 2+ 3+ 4+") << "5 + 4 rows of 40 + 3 gaps of 10 fall short of 200";
  EXPECT_FLOAT_EQ(row_top(0), 95);
  EXPECT_FLOAT_EQ(row_top(1), 45);
  EXPECT_FALSE(wnd->transform()
                   .Find("List/Content")
                   ->object()
                   ->GetComponent<engine::VerticalLayoutGroup>()
                   ->enabled());
  engine::DestroyImmediate(wnd);
}

}  // namespace
