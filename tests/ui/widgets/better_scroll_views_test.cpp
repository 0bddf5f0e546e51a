// The recycling list and grid, driven from Lua: binding the views in sight, recycling with the
// pictures cleared, jumps and animated scrolls on the manual clock, items of their own sizes, the
// grid's cells and the pulls at the ends.
#include "ui/widgets/better_scroll_views.h"
#include "engine/canvas/image.h"
#include "engine/input/event_system.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "list_fixture.h"
#include "resource/web_texture_image.h"

namespace {

using reflect::Ref;
using VUSK::UI::BetterGridView;
using VUSK::UI::BetterListView;

using list_test::rect_of;

struct RecyclingViews : list_test::ListFixture {
  Ref<engine::SceneObject> view_object, content;

  RecyclingViews() {
    run(R"lua(
      function note_drags()
        local n = view.notifyCallback
        n.OnBeginDragCallback = function() note('begin') end
        n.OnDragCallback = function() note('drag') end
        n.OnEndDragCallback = function() note('end') end
        n.OnBeginPullDragCallback = function() note('pull') end
        n.OnPullDragCallback = function(a) note(string.format('step%.2f', a)) end
        n.OnEndPullDragCallback = function(a) note(string.format('release%.2f', a)) end
      end
    )lua");
  }
  /// A 200 x 300 view with a viewport filling it and the content inside, scrolling vertically.
  void scroll_view() {
    view_object = rect("View", nullptr, {200, 300});
    auto viewport = rect("Viewport", view_object.get(), {0, 0});
    rect_of(*viewport).set_anchor_min({0, 0});
    rect_of(*viewport).set_anchor_max({1, 1});
    content = rect("Content", viewport.get(), {0, 0});
    rect_of(*content).set_anchor_min({0, 1});
    rect_of(*content).set_anchor_max({1, 1});
    auto scroll = view_object->AddComponent<engine::ScrollRect>();
    scroll->set_viewport(Ref<engine::RectTransform>(&rect_of(*viewport)));
    scroll->set_content(Ref<engine::RectTransform>(&rect_of(*content)));
    scroll->set_horizontal(false);
  }
  /// An inactive 200 x 100 row holding a web picture on an active child and one on an inactive child.
  Ref<engine::SceneObject> row_template(glm::vec2 size = {200, 100}) {
    auto row = rect("Row", nullptr, size);
    for (const char* name : {"Pic", "Hidden"}) {
      auto child = rect(name, row.get(), {10, 10});
      child->AddComponent<engine::Image>();
      child->AddComponent<WebTextureImage>();
    }
    row->transform().Find("Hidden")->object()->SetActive(false);
    row->SetActive(false);
    return row;
  }
  Ref<BetterListView> list_view(glm::vec2 row = {200, 100}) {
    scroll_view();
    auto view = view_object->AddComponent<BetterListView>();
    global("view", reflect::Value(view));
    global("template", reflect::Value(Ref<engine::RectTransform>(&rect_of(*row_template(row)))));
    run("view.Parameters.ItemPrefab = template");
    return view;
  }
  /// What a downloaded picture leaves on its image: a material of its own carrying the texture.
  static void show_picture(engine::SceneObject& child) {
    auto picture = child.GetComponent<WebTextureImage>();
    auto image = child.GetComponent<engine::Image>();
    picture->_image = image;
    picture->_backupMaterial = image->material();
    picture->_spawnMaterial = reflect::make<engine::Material>(picture->_backupMaterial->shader());
    image->set_material(picture->_spawnMaterial);
  }
  double content_y() { return rect_of(*content).anchored_position().y; }
};

TEST_F(RecyclingViews, AFillBindsEachViewInSightOnceAndRecyclingClearsPicturesBeforeTellingTheScripts) {
  auto view = list_view();
  run(R"lua(
    local n = view.notifyCallback
    n.UpdateListItem = function(h) note('update' .. h:GetItemIndex() .. (h.HasInit and '+' or '-')) end
    n.OnRecycleCallback = function(go, index)
      local pic = go.transform:Find('Pic').gameObject:GetComponent('WebTextureImage')
      local hidden = go.transform:Find('Hidden').gameObject:GetComponent('WebTextureImage')
      note('recycle' .. index .. (pic._spawnMaterial == nil and ' cleared' or ' kept') ..
           (hidden._spawnMaterial == nil and ' cleared' or ' kept'))
    end
    n.OnNewItemShowCallback = function(index) note('new' .. index) end
    view:Fill(10000)
  )lua");
  EXPECT_EQ(log(), "update0- update1- update2-");
  EXPECT_EQ(number("view:VisibleItemsCount()"), 3);
  EXPECT_EQ(rect_of(*content).size_delta().y, 1000000);
  EXPECT_TRUE(run("return view:GetItemViewsHolderIfVisible(2).HasInit").at(0).as_bool());

  auto first = view->GetItemViewsHolderIfVisible(0)->Root();
  for (const char* child : {"Pic", "Hidden"}) show_picture(*first->transform().Find(child)->object());
  clear_log();
  run("view._ScrollRect.content.anchoredPosition = V2(0, 100)");
  frame();
  EXPECT_EQ(log(), "recycle0 cleared kept new3 update3+");
  EXPECT_EQ(view->GetItemViewsHolderIfVisible(3)->Root(), first);
  EXPECT_EQ(rect_of(*first).anchored_position().y, -300);
  auto picture = [&](const char* child) {
    return first->transform().Find(child)->object()->GetComponent<WebTextureImage>();
  };
  EXPECT_FALSE(picture("Pic")->_spawnMaterial);
  EXPECT_EQ(picture("Pic")->_image->material(), picture("Pic")->_image->defaultMaterial());
  EXPECT_TRUE(picture("Hidden")->_spawnMaterial);

  // Fewer items: kept views are bound again, one is reused, the one left over is parked hidden.
  auto parked = view->GetItemViewsHolderIfVisible(2)->Root();
  clear_log();
  run("view:Fill(2)");
  EXPECT_EQ(number("view:VisibleItemsCount()"), 2);
  EXPECT_EQ(log(), "recycle3 cleared kept new0 update0+ update1+ recycle2 cleared cleared");
  EXPECT_EQ(content_y(), 0);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(parked->activeSelf());
}

TEST_F(RecyclingViews, JumpsRebindTheViewsInSightAndTheInitialJumpDropsTheResetsNotifications) {
  auto view = list_view();
  run(R"lua(
    view.notifyCallback.UpdateListItem = function(h) note(h:GetItemIndex()) end
    view:InitialJump(1, 1000)
  )lua");
  // The reset's own views are told nothing; the jump, whose place shows the same rows, binds them.
  EXPECT_EQ(log(), "0 1 2");
  EXPECT_EQ(content_y(), 0);
  clear_log();
  run("view:InitialJump(500, 1000)");
  EXPECT_EQ(log(), "499 500 501");
  EXPECT_EQ(content_y(), 49900);  // the item's middle at the viewport's middle
  clear_log();
  run("view:Refresh(500); view:Refresh(3)");
  EXPECT_EQ(log(), "500");
  clear_log();
  run("view:ScrollTo(999, 0, 0)");  // held to the end of the content
  EXPECT_EQ(content_y(), 100000 - 300);
  EXPECT_EQ(log(), "997 998 999");
}

TEST_F(RecyclingViews, ASmoothScrollRunsOnTheClockAndCallsDoneOnce) {
  list_view();
  run(R"lua(
    view:Fill(10000)
    done, steps, last = 0, 0, -1
    ok = view:SmoothScrollTo(50, 0.5, 0, 0, function(p) steps = steps + 1; last = p end,
                             function() done = done + 1 end, false)
    refused = view:SmoothScrollTo(10, 0.5, 0, 0, nil, nil, false)
  )lua");
  EXPECT_TRUE(run("return ok").at(0).as_bool());
  EXPECT_FALSE(run("return refused").at(0).as_bool());
  frame(0.25);
  EXPECT_EQ(number("done"), 0);
  EXPECT_NEAR(content_y(), 2500, 1);  // half way in time and, eased symmetrically, in distance
  EXPECT_EQ(number("view:GetItemViewsHolder(0):GetItemIndex()"), 25);
  for (int i = 0; i < 5; ++i) frame(0.25);
  EXPECT_EQ(number("done"), 1);
  EXPECT_EQ(number("last"), 1);
  EXPECT_EQ(number("steps"), 2);
  EXPECT_EQ(content_y(), 5000);

  // Overriding stops the first without its done; a drag stops the second the same way.
  run(R"lua(
    done = 0
    view:SmoothScrollTo(0, 1, 0, 0, nil, function() done = done + 1 end, false)
    again = view:SmoothScrollTo(100, 1, 0, 0, nil, function() done = done + 10 end, true)
  )lua");
  EXPECT_TRUE(run("return again").at(0).as_bool());
  frame(0.5);
  run("drag('OnBeginDrag', 1000, 1000)");
  frame(1);
  EXPECT_EQ(number("done"), 0);
  EXPECT_FALSE(run("return view:IsAnimating()").at(0).as_bool());
}

TEST_F(RecyclingViews, ItemsTakeTheSizesTheirViewsComeBackWith) {
  auto view = list_view();
  run(R"lua(
    view.notifyCallback.UpdateListItem = function(h)
      note(h:GetItemIndex())
      h.root.sizeDelta = V2(200, h:GetItemIndex() % 2 == 0 and 50 or 150)
    end
    view:Fill(100)
  )lua");
  // Three rows of the template's 100 were bound first; measured, they leave room for a fourth.
  EXPECT_EQ(log(), "0 1 2 3");
  EXPECT_EQ(number("view:GetItemOffset(3)"), 250);
  EXPECT_EQ(rect_of(*content).size_delta().y, 50 + 150 + 50 + 150 + 96 * 100);  // unseen rows: 100
  EXPECT_EQ(view->GetItemViewsHolderIfVisible(2)->root->anchored_position().y, -200);

  clear_log();
  run("view:ScrollTo(10, 0, 0)");
  EXPECT_EQ(content_y(), 1000);
  EXPECT_EQ(log(), "10 11 12 13");
  // A size given from outside moves the items after it.
  run("view:RequestChangeItemSizeAndUpdateLayout(11, 20)");
  EXPECT_EQ(number("view:GetItemOffset(12)"), 1070);
  EXPECT_EQ(view->GetItemViewsHolderIfVisible(12)->root->anchored_position().y, -1070);
  EXPECT_EQ(rect_of(*content).size_delta().y, 10000 - 130 - 50);  // row 14 came into sight, measured 50
  EXPECT_EQ(number("view:GetItemViewsHolder(4):GetItemIndex()"), 14);
}

struct RecyclingGrid : RecyclingViews {
  Ref<BetterGridView> grid;
  void SetUp() override {
    scroll_view();
    grid = view_object->AddComponent<BetterGridView>();
    auto cell = rect("Cell", nullptr, {100, 100});
    rect("ScalePivot", cell.get(), {10, 10});
    rect("Views", cell.get(), {10, 10});
    cell->SetActive(false);
    global("view", reflect::Value(grid));
    global("template", reflect::Value(Ref<engine::RectTransform>(&rect_of(*cell))));
    run(R"lua(
      view.Parameters.CellPrefab = template
      view.notifyCallback.UpdateGridItem = function(h) note(h:GetItemIndex()) end
    )lua");
  }
};

TEST_F(RecyclingGrid, CellsFillLinesAcrossTheViewAndScrollByLine) {
  run("view:Fill(9)");
  EXPECT_EQ(log(), "0 1 2 3 4 5");  // two 100-wide cells a line, three lines in sight
  EXPECT_EQ(rect_of(*content).size_delta().y, 500);
  EXPECT_EQ(text("view:GetCellViewGo(3).name"), "Cell(Clone)");
  EXPECT_EQ(rect_of(*grid->GetCellViewGo(3)).anchored_position(), glm::vec2(100, -100));
  EXPECT_TRUE(run("return view:GetCellViewGo(7) == nil and view:GetHolder(7) == nil").at(0).as_bool());
  EXPECT_EQ(text("view:GetHolder(3).views.name"), "Views");
  EXPECT_TRUE(run("return view:GetHolder(3).HasInit").at(0).as_bool());

  clear_log();
  run("view:GridScrollTo(8, 0, 0)");
  EXPECT_EQ(content_y(), 200);
  EXPECT_EQ(log(), "4 5 6 7 8");
  clear_log();
  run("view:Refresh(8); view:Refresh(0)");
  EXPECT_EQ(log(), "8");
  clear_log();
  run("view:InitialJump(0, 9)");  // the grid tells the reset's views too
  EXPECT_EQ(log(), "4 5 6 7 8 0 1 2 3 4 5");
}

TEST_F(RecyclingGrid, ViewsFallBackToTheScalePivotOrNothing) {
  run("view:Fill(1)");
  auto holder = grid->GetHolder(0);
  holder->root->transform().Find("Views")->object()->transform().SetParent(nullptr, false);
  EXPECT_EQ(holder->GetViews()->name(), "ScalePivot");
  holder->root->transform().Find("ScalePivot")->object()->transform().SetParent(nullptr, false);
  EXPECT_FALSE(holder->GetViews());
}

TEST_F(RecyclingGrid, ASmoothScrollTakesTwiceTheGivenTime) {
  run(R"lua(
    view:Fill(40)
    done = 0
    ok = view:GridSmoothScrollTo(20, 0.3, 0, 0, nil, function() done = done + 1 end, false)
  )lua");
  EXPECT_TRUE(run("return ok").at(0).as_bool());
  for (int i = 0; i < 5; ++i) frame(0.1);
  EXPECT_EQ(number("done"), 0);
  EXPECT_NEAR(content_y(), 1000 * (1 - 1.0 / 6 * 1.0 / 6 * (3 - 2.0 / 6)), 1);  // eased, 5/6 through
  frame(0.15);
  EXPECT_EQ(number("done"), 1);
  EXPECT_EQ(content_y(), 1000);
}

TEST_F(RecyclingViews, PullsAtTheEndsAreReportedInSharesOfTheScreen) {
  auto view = list_view();
  run(R"lua(
    view:Fill(100)
    note_drags()
    pull = view.pullToRefreshComponent
  )lua");
  EXPECT_EQ(number("pull._ResolvedAVGScreenSize"), 1500);
  // At the top, 750 px down is two units of 375.
  run("drag('OnBeginDrag', 1000, 990); drag('OnDrag', 1000, 250); drag('OnEndDrag', 1000, 250)");
  EXPECT_EQ(log(), "begin pull drag step2.00 end release2.00");
  const auto& pull = *view->pullToRefreshComponent;
  EXPECT_EQ(pull._State, VUSK::UI::BetterScrollViewRefreshComponent::StateEnum::PULLING_WAITING_FOR_RELEASE);

  // After a release, a drag starts no pull but still reports; a step the other way drops the pull.
  clear_log();
  run("drag('OnBeginDrag', 1000, 990); drag('OnDrag', 1000, 1375); drag('OnEndDrag', 1000, 1375)");
  EXPECT_EQ(log(), "begin drag end");
  EXPECT_EQ(pull._State, VUSK::UI::BetterScrollViewRefreshComponent::StateEnum::NONE);

  // A copy of the view keeps one detector, its own.
  auto copy = engine::Instantiate(*view_object);
  const auto detectors = copy->GetComponents<VUSK::UI::BetterScrollViewRefreshComponent>();
  ASSERT_EQ(detectors.size(), 1u);
  EXPECT_EQ(copy->GetComponent<BetterListView>()->pullToRefreshComponent, detectors[0]);
}

TEST_F(RecyclingViews, PullEdgeCases) {
  struct Case {
    const char* name;
    int items;
    bool allow_from_end;
    const char* drags;
    const char* expected;
  };
  const Case cases[] = {
      // Short content is always open: a pull up from the end counts.
      {"short content", 2, true, "drag('OnBeginDrag', 1000, 1010); drag('OnDrag', 1000, 1375)",
       "begin pull drag step-1.00"},
      {"no pulls from the end", 2, false,
       "drag('OnBeginDrag', 1000, 1010); drag('OnDrag', 1000, 1375); drag('OnEndDrag', 1000, 1375)",
       "begin drag end"},
      // Long content scrolled to the top is not at its end: a pull up waits.
      {"long content away from the end", 100, true,
       "drag('OnBeginDrag', 1000, 1010); drag('OnDrag', 1000, 1375); drag('OnEndDrag', 1000, 1375)",
       "begin pull drag end"},
  };
  auto view = list_view();
  for (const Case& c : cases) {
    run("view:Fill(" + std::to_string(c.items) + "); view:ScrollTo(0, 0, 0)");
    view->pullToRefreshComponent->_State = VUSK::UI::BetterScrollViewRefreshComponent::StateEnum::NONE;
    run("note_drags()");
    run(std::string("view.pullToRefreshComponent._AllowPullFromEnd = ") +
        (c.allow_from_end ? "true" : "false"));
    clear_log();
    run(c.drags);
    EXPECT_EQ(log(), c.expected) << c.name;
  }
}

TEST_F(RecyclingViews, TheFacadeFindsBothViews) {
  auto list = list_view();
  auto grid_object = rect("Grid", view_object.get(), {10, 10});
  auto grid = grid_object->AddComponent<BetterGridView>();
  global("root", reflect::Value(view_object));
  EXPECT_TRUE(run("return Host.VUSK.UI.UIManager.Vello_GetKAGUBetterListView(root, nil, true) == view")
                  .at(0)
                  .as_bool());
  global("grid", reflect::Value(grid));
  EXPECT_TRUE(run("return Host.VUSK.UI.UIManager.Vello_GetKAGUBetterGridView(root, 'Grid', true) == grid")
                  .at(0)
                  .as_bool());
}

}  // namespace
