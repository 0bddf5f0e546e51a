// Short lists and paging scroll views driven from Lua through the facade: rows made, numbered,
// handed out and removed, their entry fades on the manual clock, and pages centred by script calls
// and by drags injected through the event system.
#include <string>
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "ui/widgets/item_animator_controller.h"
#include "ui/widgets/kagu_list_view.h"
#include "ui/widgets/scroll_rect_center.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;
using VUSK::UI::KAGUListView;
using VUSK::UI::ScrollRectCenter;

struct Lists : Facade {
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  ObjectRef screen;

  Lists() {
    screen = tappable_screen();
    start();
    use_notes();
  }
  ~Lists() override {
    engine::Input::reset();
    KAGUListView::AddItemFromTemplateOpt = true;
  }

  ObjectRef place(const std::string& json, const std::string& global) {
    auto copy = engine::Instantiate(*engine::load_template(json), &screen->transform(), false);
    copy->set_name(global);
    lua().set_global(global, reflect::Value(copy));
    frame();
    return copy;
  }
  std::string text(const std::string& code) { return run(code).at(0).as_text(); }
  double number(const std::string& code) {
    const reflect::Value v = run("return " + code).at(0);
    return v.kind() == reflect::Value::Kind::Integer ? static_cast<double>(v.as_int()) : v.as_number();
  }
  std::string taken() { return text("return taken()"); }
  /// One finger's touch phase at a point of the 1280 x 720 screen, then a frame.
  void touch(int finger, int phase, glm::vec2 at) {
    run("Host.Engine.Input.InjectTouch(" + std::to_string(finger) + ", " + std::to_string(phase) + ", " +
        std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    frame();
  }
  /// Finger 1 pressed at the screen's centre, moved by each step in turn, and lifted.
  void drag(const std::vector<glm::vec2>& steps) {
    glm::vec2 at(640, 360);
    touch(1, 0, at);
    for (const glm::vec2 step : steps) touch(1, 1, at += step);
    touch(1, 3, at);
  }
};

// ---- Centring ---------------------------------------------------------------------------------

/// A view centred on the screen, with its pivot at the leading edge (left, or top), over a content
/// of three children laid out by `group`.
std::string pager(const std::string& dir, glm::vec2 view, const std::string& group,
                  const std::vector<glm::vec2>& children) {
  const bool vertical = dir == "Vertical";
  std::string kids;
  for (size_t i = 0; i < children.size(); ++i) {
    kids += std::string(i ? "," : "") + R"({"name": "Page)" + std::to_string(i) +
            R"(", "rect": {"sizeDelta": [)" + std::to_string(children[i].x) + ", " +
            std::to_string(children[i].y) + "]}}";
  }
  const std::string pivot = vertical ? "[0.5, 1]" : "[0, 0.5]";
  const std::string offset =
      vertical ? "[0, " + std::to_string(view.y / 2) + "]" : "[" + std::to_string(-view.x / 2) + ", 0]";
  return R"({"name": "Pager", "rect": {"sizeDelta": [)" + std::to_string(view.x) + ", " +
         std::to_string(view.y) + R"(], "pivot": )" + pivot + R"(, "anchoredPosition": )" + offset + R"(},
    "components": [{"type": "Image"},
      {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Content", "component": "RectTransform"},
        "m_Horizontal": )" +
         (vertical ? "false" : "true") + R"(, "m_Vertical": )" + (vertical ? "true" : "false") + R"(}},
      {"type": "ScrollRectCenter", "fields": {"Dir": )" +
         (vertical ? "1" : "0") + R"(}}],
    "children": [{"name": "Content",
      "rect": {"anchorMin": )" +
         (vertical ? "[0.5, 1]" : "[0, 0.5]") + R"(, "anchorMax": )" + (vertical ? "[0.5, 1]" : "[0, 0.5]") +
         R"(, "pivot": )" + pivot + R"(, "sizeDelta": [100, 100]},
      "components": [)" +
         group + R"(], "children": [)" + kids + "]}]}";
}

const std::string kLine = R"(, "fields": {"m_Spacing": SPACING, "m_ChildControlWidth": false,
    "m_ChildControlHeight": false, "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}})";
std::string line(const std::string& kind, float spacing) {
  std::string fields = kLine;
  fields.replace(fields.find("SPACING"), 7, std::to_string(spacing));
  return R"({"type": ")" + kind + "\"" + fields;
}
/// One row of cells (`across`) or one column.
std::string grid(glm::vec2 cell, glm::vec2 spacing, bool across) {
  return R"({"type": "GridLayoutGroup", "fields": {"m_CellSize": [)" + std::to_string(cell.x) + ", " +
         std::to_string(cell.y) + R"(], "m_Spacing": [)" + std::to_string(spacing.x) + ", " +
         std::to_string(spacing.y) + R"(], "m_Constraint": )" + (across ? "2" : "1") +
         R"(, "m_ConstraintCount": 1}})";
}

struct Paging : Lists {
  ObjectRef view;
  reflect::Ref<ScrollRectCenter> center;
  reflect::Ref<engine::ScrollRect> scroll;
  engine::RectTransform* content = nullptr;

  void make(const std::string& json) {
    view = place(json, "pager");
    center = view->GetComponent<ScrollRectCenter>();
    scroll = view->GetComponent<engine::ScrollRect>();
    content = view->transform().GetChild(0).as_rect();
    run(R"(
      center = UI.Vello_GetKAGUScrollRectCenter(pager, "", true)
      UI.Vello_RegisterScrollRectCenterDragBegin(center, function(i) note("begin " .. i) end)
      UI.Vello_RegisterScrollRectCenterDragEnd(center, function(i) note("end " .. i) end)
      UI.Vello_RegisterScrollRectCenterOnValueChange(center, function(i) note("centred " .. i) end)
    )");
  }
  /// Three pages 200 wide, 20 apart, in a view 600 wide: centred at x 200, -20 and -240.
  void strip() {
    make(pager("Horizontal", {600, 200}, line("HorizontalLayoutGroup", 20),
               {{200, 100}, {200, 100}, {200, 100}}));
  }
  /// Pages 200, 150 and 200 high, 10 apart, in a view 600 high: centred at y -200, -15 and 170.
  void column() {
    make(
        pager("Vertical", {300, 600}, line("VerticalLayoutGroup", 10), {{300, 200}, {300, 150}, {300, 200}}));
  }
  float at() const {
    return center->Dir == VUSK::UI::ScrollDir::Horizontal ? content->local_position().x
                                                          : content->local_position().y;
  }
  /// How far the page's middle is from the view's along the axis, in the view's own units.
  float off_centre(int page) const {
    const auto& frame = *view->transform().as_rect();
    const auto c = content->GetChild(page).as_rect()->world_corners();
    const glm::vec3 middle = frame.InverseTransformPoint((c[0] + c[2]) / 2.f);
    const glm::vec4 r = frame.rect();
    const glm::vec2 off = glm::vec2(middle) - glm::vec2(r.x + r.z / 2, r.y + r.w / 2);
    return center->Dir == VUSK::UI::ScrollDir::Horizontal ? off.x : off.y;
  }
  int current() { return static_cast<int>(number("center:GetCurCenterChildIndex()")); }
};

TEST_F(Paging, PagesAreCentredByTheLayoutGroupsNumbers) {
  struct Case {
    std::string dir;
    glm::vec2 view;
    std::string group;
    std::vector<glm::vec2> children;
    std::vector<float> positions;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"Horizontal",
       {600, 200},
       line("HorizontalLayoutGroup", 20),
       {{200, 100}, {200, 100}, {200, 100}},
       {200, -20, -240},
       ""},
      {"Horizontal",
       {600, 200},
       line("HorizontalLayoutGroup", 10),
       {{100, 100}, {300, 100}, {50, 100}},
       {250, 40, -145},
       ""},
      {"Horizontal",
       {600, 200},
       grid({150, 100}, {30, 0}, true),
       {{10, 10}, {10, 10}, {10, 10}},
       {225, 45, -135},
       ""},
      {"Vertical",
       {300, 600},
       line("VerticalLayoutGroup", 10),
       {{300, 200}, {300, 150}, {300, 200}},
       {-200, -15, 170},
       ""},
      {"Vertical",
       {300, 600},
       grid({300, 120}, {0, 40}, false),
       {{10, 10}, {10, 10}, {10, 10}},
       {-240, -80, 80},
       ""},
      {"Vertical",
       {300, 600},
       line("HorizontalLayoutGroup", 0),
       {{300, 200}},
       {},
       "Vertical ScrollView is using HorizontalLayoutGroup"},
      {"Horizontal",
       {600, 200},
       line("VerticalLayoutGroup", 0),
       {{200, 100}},
       {},
       "Horizontal ScrollView is using VerticalLayoutGroup"},
      {"Horizontal", {600, 200}, R"({"type": "Image"})", {{200, 100}}, {}, "LayoutGroup component is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir + " " + c.group);
    make(pager(c.dir, c.view, c.group, c.children));
    // Twice: the second series replaces the first.
    run("center:RefreshView() center:RefreshView()");
    ASSERT_EQ(center->_childrenPos.size(), c.positions.size());
    for (size_t i = 0; i < c.positions.size(); ++i)
      EXPECT_FLOAT_EQ(center->_childrenPos[i], c.positions[i]) << i;
    if (!c.logged.empty()) {
      EXPECT_EQ(logged(c.logged), 2u);
    }
    // Each page, asked for by the script, lands in the middle of the view.
    for (int page = static_cast<int>(c.positions.size()) - 1; page >= 0; --page) {
      run("center:GotoPage(" + std::to_string(page) + ")");
      frames(90);
      EXPECT_FALSE(center->_isCentering);
      EXPECT_NEAR(at(), c.positions[static_cast<size_t>(page)], 0.01f) << page;
      EXPECT_NEAR(off_centre(page), 0, 0.02f) << page;
      EXPECT_EQ(text("return center.CurCenterChildItem.name"), "Page" + std::to_string(page));
    }
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(view));
  }
  EXPECT_EQ(logged("Horizontal ScrollView is using VerticalLayoutGroup"), 4u);  // with the missing group
}

TEST_F(Paging, TheGlideClosesTheGapByTheSpeedTimesTheFrameTime) {
  strip();
  run("center:RefreshView()");
  const float from = at();
  run("center:GotoPage(1)");
  frame();
  EXPECT_NEAR(at(), from + (-20 - from) * 10 * 0.016f, 1e-3);
  run("center.MoveToCenterSpeed = 200");  // a factor above 1 is held at 1: there in one frame
  frame();
  EXPECT_FLOAT_EQ(at(), -20);
  EXPECT_FALSE(center->_isCentering);
}

TEST_F(Paging, PageStepsFromScriptsWrapAndTellEachChange) {
  strip();
  run("center:RefreshView()");
  for (const char* ignored : {"center:GotoPage(-1)", "center:GotoPage(3)"}) {
    run(ignored);
    EXPECT_FALSE(center->_isCentering) << ignored;
  }
  EXPECT_EQ(taken(), "");
  EXPECT_EQ(current(), 0);

  run("center:GotoNextPage() center:GotoNextPage()");
  frames(90);
  EXPECT_EQ(taken(), "centred 1 centred 2");
  EXPECT_NEAR(at(), -240, 0.01f);
  run("center:GotoNextPage()");  // past the last page: back to the first
  frames(90);
  EXPECT_EQ(taken(), "centred 0");
  EXPECT_NEAR(at(), 200, 0.01f);
  EXPECT_EQ(text("return center.CurCenterChildItem.name"), "Page0");

  // GotoPage leaves the previous centre as the page steps left it (2): the same page twice is told
  // twice, page 2 never.
  run("center:GotoPage(1) center:GotoPage(1) center:GotoPage(2)");
  EXPECT_EQ(taken(), "centred 1 centred 1");
  EXPECT_EQ(current(), 2);
}

TEST_F(Paging, AHorizontalDragMovesOnePageInItsDirection) {
  strip();
  run("center:RefreshView()");
  drag({{-40, 0}, {-40, 0}, {-50, 0}});  // content to the left: the next page
  EXPECT_EQ(taken(), "begin -1 centred 1 end 1");
  EXPECT_EQ(scroll->velocity().glm(), glm::vec2(0, 0));  // the glide takes over from the coasting
  frames(90);
  EXPECT_NEAR(at(), -20, 0.01f);
  EXPECT_NEAR(off_centre(1), 0, 0.02f);

  drag({{300, 0}, {300, 0}, {300, 0}});  // however far, one page back
  frames(90);
  EXPECT_EQ(taken(), "begin -1 centred 0 end 0");
  EXPECT_NEAR(at(), 200, 0.01f);

  drag({{60, 0}, {60, 0}});  // before the first page: stays, and only the drag is told
  frames(90);
  EXPECT_EQ(taken(), "begin -1 end 0");
  EXPECT_NEAR(at(), 200, 0.01f);

  run("center:GotoPage(1)");
  frames(90);
  taken();
  drag({{-10, 0}, {-30, 0}, {30, 0}});  // let go where the drag began: the page it began on
  EXPECT_EQ(taken(), "begin -1 end 1");
  frames(90);
  EXPECT_NEAR(at(), -20, 0.01f);
}

TEST_F(Paging, AVerticalDragUpBringsTheNextPage) {
  column();
  run("center:RefreshView()");
  frames(2);
  drag({{0, 40}, {0, 40}, {0, 50}});  // screen y grows upwards: the content goes up
  EXPECT_EQ(taken(), "begin -1 centred 1 end 1");
  frames(90);
  EXPECT_NEAR(at(), -15, 0.01f);
  EXPECT_NEAR(off_centre(1), 0, 0.02f);

  drag({{0, 40}, {0, 40}});
  frames(90);
  EXPECT_EQ(taken(), "begin -1 centred 2 end 2");
  EXPECT_NEAR(at(), 170, 0.01f);
  drag({{0, 40}, {0, 40}});  // past the last page: stays
  frames(90);
  EXPECT_EQ(taken(), "begin -1 end 2");
  drag({{0, -40}, {0, -40}});
  frames(90);
  EXPECT_EQ(taken(), "begin -1 centred 1 end 1");
  EXPECT_NEAR(at(), -15, 0.01f);
}

TEST_F(Paging, NothingGlidesToAPageWithoutAPosition) {
  strip();
  run("center:GotoPage(1) center:GotoNextPage()");  // before RefreshView
  EXPECT_FALSE(center->_isCentering);
  EXPECT_EQ(taken(), "");

  scroll->set_inertia(false);
  const float from = at();
  drag({{-40, 0}, {-40, 0}});  // the content follows from where the drag began, the first step
  const float left = at();
  EXPECT_FLOAT_EQ(left, from - 40);
  frames(30);
  EXPECT_EQ(taken(), "begin -1 end 1");  // the drag is told; the content stays where it was left
  EXPECT_FALSE(center->_isCentering);
  EXPECT_FLOAT_EQ(at(), left);

  // A second finger's drag begins while the first's goes on: the centre before it is lost (-1).
  run("center:RefreshView() center:GotoPage(0)");
  frames(90);
  taken();
  touch(1, 0, {640, 360});
  touch(1, 1, {600, 360});
  touch(2, 0, {700, 380});
  touch(2, 1, {760, 380});
  touch(2, 3, {760, 380});
  const float held = at();
  frames(30);
  EXPECT_EQ(taken(), "begin -1 begin -1 end -1");
  EXPECT_FALSE(center->_isCentering);
  EXPECT_FLOAT_EQ(at(), held);
  touch(1, 3, {600, 360});
  EXPECT_EQ(taken(), "end -1");
  // The next drag pages on from the first page again.
  drag({{-40, 0}, {-40, 0}});
  frames(90);
  EXPECT_EQ(taken(), "begin -1 centred 0 end 0");
  EXPECT_NEAR(at(), 200, 0.01f);
}

// ---- The list view -----------------------------------------------------------------------------

/// A list whose row template is its own inactive child, placed at (5, 7) and faded in on entry;
/// a second template without an animator beside it; and a plain object that is no rectangle.
constexpr const char* kShelf = R"({"name": "Shop", "rect": {},
  "children": [
    {"name": "Shelf", "rect": {"anchoredPosition": [10, 20]},
     "components": [{"type": "KAGUListView", "fields": {"m_ItemTemplate": {"ref": "Shelf/Row"}}}],
     "children": [{"name": "Row", "active": false, "rect": {"anchoredPosition": [5, 7], "sizeDelta": [50, 20]},
                   "components": [{"type": "CanvasGroup"}, {"type": "ItemAnimatorControllerVertical"}]}]},
    {"name": "Banner", "active": false, "transform": {"scale": [2, 2, 2]}, "rect": {"anchoredPosition": [30, 40]}},
    {"name": "Plain"}
  ]})";

struct Shelf : Lists {
  ObjectRef shop;
  reflect::Ref<KAGUListView> list;

  Shelf() {
    shop = place(kShelf, "shop");
    list = shop->transform().Find("Shelf")->object()->GetComponent<KAGUListView>();
    run(R"(
      list = UI.Vello_GetKAGUListView(shop, "Shelf", true)
      banner = shop.transform:Find("Banner").gameObject
      plain = shop.transform:Find("Plain").gameObject
      function rows()
        local names = {}
        for i = 0, list:GetItemCount() - 1 do names[#names + 1] = list:GetItemByIdx(i).name end
        return table.concat(names, " ")
      end
      function keys(t)
        local out = {}
        for i = -1, 5 do if t[i] ~= nil then out[#out + 1] = i .. "=" .. t[i].name end end
        return table.concat(out, " ")
      end
    )");
  }
  float alpha(int row) {
    return list->m_ItemList.at(static_cast<size_t>(row))->GetComponent<engine::CanvasGroup>()->alpha();
  }
};

TEST_F(Shelf, RowsAreNumberedByTheirPlaceAndNamedAfterTheirTemplate) {
  EXPECT_EQ(text(R"(
    local out = {}
    for n = 1, 3 do
      local row, idx = list:AddItemFromTemplate(false)
      out[#out + 1] = idx .. ":" .. row.name .. ":" .. tostring(row.activeSelf) .. ":" .. row.transform.parent.name
    end
    return table.concat(out, " ")
  )"),
            "0:Row0:true:Shelf 1:Row1:true:Shelf 2:Row2:true:Shelf");
  // The fast way keeps the template's own placement.
  EXPECT_EQ(text("local p = list:GetItemByIdx(2).transform.anchoredPosition return p.x .. ',' .. p.y"),
            "5.0,7.0");
  EXPECT_EQ(text("return tostring(list:GetItemByIdx(-1)) .. ' ' .. tostring(list:GetItemByIdx(3))"),
            "nil nil");

  // The old way places rows at the list's origin; a second template names its rows.
  run("Host.VUSK.UI.KAGUListView.AddItemFromTemplateOpt = false");
  EXPECT_EQ(text(R"(
    local a, i = list:AddItemFromTemplate(false)
    local b, j = list:AddItemFromTemplate2(banner, false)
    local c, k = list:AddItemFromTemplateDefaultShow(false, false)
    return i .. a.name .. " " .. j .. b.name .. " " .. k .. c.name .. tostring(c.activeSelf)
  )"),
            "3Row3 4Banner4 5Row5false");
  EXPECT_EQ(text(R"(
    local p, s = list:GetItemByIdx(4).transform.localPosition, list:GetItemByIdx(4).transform.localScale
    return p.x .. "," .. p.y .. " " .. s.x .. " " .. tostring(list:GetItemByIdx(4).activeSelf)
  )"),
            "0.0,0.0 1.0 true");
  EXPECT_EQ(text(R"(
    list.m_ItemAdded = banner
    local row, idx = list:AddItemFromAdded(false)
    local fast, f = list:AddItemFromTemplate2FastWay(banner, false)
    return idx .. row.name .. " " .. f .. fast.name .. " " .. list:GetItemCount()
  )"),
            "6Banner(Clone) 7Banner7 8");
  // An object that is not a rectangle is refused and left where it was.
  EXPECT_EQ(text("return list:AddItem(plain, false) .. ' ' .. plain.transform.parent.name"), "-1 shop");
  EXPECT_EQ(number("list:GetItemCount()"), 8);
}

TEST_F(Shelf, ListsAreHandedOutInZeroBasedTablesAndRemovedWithoutLoss) {
  run("list:AddItemFromTemplate(false) list:AddItemFromTemplate(false)");
  EXPECT_EQ(text("return keys(list:GetItemListGameObject())"), "0=Row0 1=Row1");

  // An object that is not a row is destroyed all the same; the rows stay.
  run("list:RemoveItem(banner)");
  frame();
  EXPECT_EQ(text("return tostring(bridge.isnull(banner))"), "true");
  EXPECT_EQ(text("return rows()"), "Row0 Row1");
  run("list:RemoveItem(list:GetItemByIdx(0))");
  frame();
  EXPECT_EQ(text("return rows()"), "Row1");

  // Every child goes to the list's parent, the template too; only the rows come back, inactive.
  run("list:AddItemFromTemplate(false)");
  EXPECT_EQ(text(R"(
    local t = list:RemoveAllItem()
    local shelf = shop.transform:Find("Shelf")
    return keys(t) .. " " .. shelf.childCount .. " " .. list:GetItemCount() .. " " ..
           tostring(t[0].activeSelf) .. " " .. t[0].transform.parent.name .. " " ..
           shop.transform:Find("Row").name
  )"),
            "0=Row1 1=Row1 0 0 false shop Row");
  EXPECT_EQ(number("shop.transform.childCount"), 5);  // Shelf, Plain, the template and two rows
}

TEST_F(Shelf, DestroyedRowsLeaveTheListAsThoughRemoved) {
  run(R"(for n = 1, 4 do list:AddItemFromTemplate(false) end
         Host.Engine.SceneObject.Destroy(list:GetItemByIdx(1)))");
  frame();
  EXPECT_EQ(text("return rows()"), "Row0 Row2 Row3");
  EXPECT_EQ(text("return keys(list:GetItemListGameObject())"), "0=Row0 1=Row2 2=Row3");
  EXPECT_EQ(text("local row, idx = list:AddItemFromTemplate(false) return idx .. row.name"), "3Row3");
  run("list:RefreshAnimator()");  // every living row, from 0
  EXPECT_FLOAT_EQ(alpha(1), 0);
  EXPECT_EQ(list->m_ItemList[3]->GetComponent<VUSK::UI::ItemAnimatorControllerVertical>()->_animatorIndex, 3);

  run("Host.Engine.SceneObject.Destroy(list:GetItemByIdx(0)) "
      "Host.Engine.SceneObject.Destroy(list:GetItemByIdx(3))");
  frame();
  EXPECT_EQ(text("return keys(list:RemoveAllItem())"), "0=Row2 1=Row3");
  run(R"(for n = 1, 2 do list:AddItemFromTemplate2(banner, false) end
         Host.Engine.SceneObject.Destroy(list:GetItemByIdx(0)))");
  frame();
  run("list:ClearList()");
  frame();
  EXPECT_EQ(number("list:GetItemCount()"), 0);
  EXPECT_EQ(number("shop.transform:Find('Shelf').childCount"), 0);
}

TEST_F(Shelf, RowsFadeInOneAfterAnotherFromTheirIndex) {
  run(R"(for n = 1, 7 do list:AddItemFromTemplate(true) end)");
  // Row 6 is past the animated ones and shows at once; the others wait 100 ms more each.
  EXPECT_FLOAT_EQ(alpha(6), 1);
  for (int row = 0; row < 6; ++row) EXPECT_FLOAT_EQ(alpha(row), 0) << row;
  frames(16);  // 0.256 s
  EXPECT_NEAR(alpha(0), 0.24f / 0.317f, 0.06f);
  EXPECT_NEAR(alpha(2), 0.04f / 0.317f, 0.06f);
  EXPECT_FLOAT_EQ(alpha(3), 0);
  frames(60);
  for (int row = 0; row < 7; ++row) EXPECT_FLOAT_EQ(alpha(row), 1) << row;

  // Refreshing stops at the first row without an animator.
  run("list:AddItemFromTemplate2(banner, false) list:AddItemFromTemplate(false)");
  list->m_ItemList[8]->GetComponent<engine::CanvasGroup>()->set_alpha(0.5f);
  run("list:RefreshAnimator()");
  EXPECT_FLOAT_EQ(alpha(0), 0);
  EXPECT_FLOAT_EQ(alpha(8), 0.5f);
  run("list:StartAnimatorController(list:GetItemByIdx(8), 0)");
  EXPECT_FLOAT_EQ(alpha(8), 0);
}

TEST_F(Shelf, ThePositionMovesAndTheMethodsCanBeReplacedByScripts) {
  run("list:SetAnchoredPosition(100, -50) list:SetAnchoredPositionWithDelta(5, 6)");
  EXPECT_EQ(text("local p = list.transform.anchoredPosition return p.x .. ',' .. p.y"), "105.0,-44.0");
  run(R"(
    bridge.hotfix(Host.VUSK.UI.KAGUListView, "AddItemFromTemplate", function(self, idx, animate) return banner, 41 end)
    row, idx = list:AddItemFromTemplate(false)
    bridge.hotfix(Host.VUSK.UI.KAGUListView, "AddItemFromTemplate", nil)
  )");
  EXPECT_EQ(text("return row.name .. idx .. list:GetItemCount()"), "Banner410");
}

}  // namespace
}  // namespace facade_test
