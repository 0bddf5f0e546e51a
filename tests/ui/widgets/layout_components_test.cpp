// The layout components driven from Lua through the facade: the bracket's boxes, connectors and
// content size, the background that wraps its children with its padding, the size that follows the
// descendants, the groups that leave their cross axis alone, the text that shrinks to its string and
// the background that envelopes an odd screen.
#include <map>
#include <string>
#include <vector>

#include "../../engine_text/font_fixture.h"
#include "../facade_fixture.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/text/text.h"
#include "ui/widgets/auto_tree_layout_group.h"
#include "ui/widgets/layout_components.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

struct Layouts : Facade {
  ObjectRef screen;
  size_t baseline = 0;

  Layouts() {
    engine::Screen::set_size(1280, 720);
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    start();
    run("UI = Host.VUSK.UI.UIManager");
    baseline = log.count(engine::LogType::Error);
  }
  ~Layouts() override { engine::Screen::set_size(1280, 720); }

  /// A copy of the template on the screen, published to the scripts as `global`.
  ObjectRef place(const std::string& json, const std::string& global) {
    auto copy = engine::Instantiate(*engine::load_template(json), &screen->transform(), false);
    copy->set_name(global);
    lua().set_global(global, reflect::Value(copy));
    return copy;
  }
  std::string text(const std::string& code) { return run(code).at(0).as_text(); }
  static engine::RectTransform& rect(const ObjectRef& o) { return *o->transform().as_rect(); }
  static engine::RectTransform& rect(engine::Transform* t) { return *t->as_rect(); }
};

// ---- The tree layout -------------------------------------------------------------------------

/// A board holding the tree, and inactive parts: the item (pivot at its top-left corner), the dot
/// 12 x 4 and the caps 6, 8, 10 and 14 wide.
std::string bracket(const std::string& tree_fields, float dot_width = 12) {
  return R"({"name": "Board", "rect": {"sizeDelta": [800, 600]}, "children": [
    {"name": "Tree", "rect": {"sizeDelta": [500, 400]},
     "components": [{"type": "AutoTreeLayoutGroup", "fields": {)" +
         tree_fields + (tree_fields.empty() ? "" : ", ") + R"(
       "TemplateGo": {"ref": "Parts/Item"}, "Dot1": {"ref": "Parts/Dot", "component": "Image"},
       "Dot2": {"ref": "Parts/Start"}, "Dot3": {"ref": "Parts/End"},
       "Dot4": {"ref": "Parts/First"}, "Dot5": {"ref": "Parts/Last"}}}]},
    {"name": "Parts", "active": false, "rect": {}, "children": [
      {"name": "Item", "rect": {"sizeDelta": [248, 154], "pivot": [0, 1]}},
      {"name": "Dot", "rect": {"sizeDelta": [)" +
         std::to_string(dot_width) + R"(, 4]}, "components": [{"type": "Image"}]},
      {"name": "Start", "rect": {"sizeDelta": [6, 4]}},
      {"name": "End", "rect": {"sizeDelta": [8, 4]}},
      {"name": "First", "rect": {"sizeDelta": [10, 4]}},
      {"name": "Last", "rect": {"sizeDelta": [14, 4]}}]}]})";
}

struct Trees : Layouts {
  ObjectRef board;
  reflect::Ref<AutoTreeLayoutGroup> tree;

  void make(const std::string& fields = "", float dot_width = 12) {
    board = place(bracket(fields, dot_width), "board");
    tree = board->transform().Find("Tree")->object()->GetComponent<AutoTreeLayoutGroup>();
    run("tree = board.transform:Find('Tree').gameObject");
  }
  /// "name x,y" of each item copy, in order.
  std::string items() {
    return text(R"(
      local out = {}
      local layout = tree:GetComponent('AutoTreeLayoutGroup')
      for i = 1, tree.transform.childCount do
        local t = tree.transform:GetChild(i - 1)
        if t.name:sub(1, 4) == "Item" then
          out[#out + 1] = string.format("%s %g,%g", t.name, t.localPosition.x, t.localPosition.y)
        end
      end
      return table.concat(out, " ")
    )");
  }
  /// Each drawn piece: which part it copies, where it sits, its size and its turn.
  std::vector<std::string> pieces() const {
    std::vector<std::string> out;
    for (const auto& piece : tree->m_PointsGoList) {
      const auto& r = *piece->transform().as_rect();
      std::string name = piece->name().substr(0, piece->name().find('('));
      out.push_back(fmt::format("{} {:g},{:g} {:g}x{:g} {:g}", name, r.anchored_position().x,
                                r.anchored_position().y, r.size_delta().x, r.size_delta().y,
                                std::round(std::remainder(r.local_euler().z, 360.f))));
    }
    return out;
  }
};

// A final, two semi-finals and four quarter-finals, as the scripts hand them over: out of order.
constexpr const char* kEightPlayers = R"(UI.Vello_SetAutoTreeLayoutData(tree, {
  {Index = 4, ID = 40, NextChildId = 20}, {Index = 1, ID = 10, NextChildId = 0},
  {Index = 2, ID = 20, NextChildId = 10}, {Index = 3, ID = 30, NextChildId = 10},
  {Index = 5, ID = 50, NextChildId = 20}, {Index = 6, ID = 60, NextChildId = 30},
  {Index = 7, ID = 70, NextChildId = 30}, {Index = 9, ID = 90, NextChildId = 77}}))";

TEST_F(Trees, ABracketCentresEachRoundUnderTheOneBefore) {
  make();
  run(kEightPlayers);
  // The node under an unknown id is left out; the others each get an item at their box's corner.
  EXPECT_EQ(items(),
            "Item1 0,0 Item2 -293,-194 Item3 293,-194 Item4 -439.5,-388 Item5 -146.5,-388 Item6 146.5,-388 "
            "Item7 439.5,-388");
  const std::map<int32_t, float> need = {{10, 1172}, {20, 586}, {30, 586}, {40, 293}, {70, 293}};
  for (const auto& [id, width] : need) EXPECT_FLOAT_EQ(tree->m_LayoutData.at(id).NeedWidth, width) << id;
  EXPECT_EQ(tree->m_LayoutData.size(), 7u);
  // The tree fits the 1280 screen: the content takes the screen's width, the board the 1920 frame.
  EXPECT_EQ(rect(tree->object()->transform().as_rect()).size_delta(), glm::vec2(1280, 400));
  EXPECT_EQ(rect(board).size_delta(), glm::vec2(1920, 600));
  EXPECT_EQ(board->transform().local_position().x, -960);

  // Laying out again replaces every copy and shifts everything by the offset.
  run("tree:GetComponent('AutoTreeLayoutGroup').Offset = Host.Engine.Vector3(10, 5, 0)");
  run(kEightPlayers);
  frame();
  EXPECT_EQ(items(),
            "Item1 10,5 Item2 -283,-189 Item3 303,-189 Item4 -429.5,-383 Item5 -136.5,-383 Item6 156.5,-383 "
            "Item7 449.5,-383");
  EXPECT_EQ(tree->m_ListPath.front().x, 124 - 293 + 10);
  EXPECT_EQ(log.count(engine::LogType::Error), baseline);
}

TEST_F(Trees, AWideTreeWidensItsContentPastTheScreen) {
  // Two leaves of 970 + 2 x 15 need 2000 in all.
  make(R"("ItemWidth": 970)");
  run(R"(UI.Vello_SetAutoTreeLayoutData(tree, {{Index = 1, ID = 1, NextChildId = 0},
    {Index = 2, ID = 2, NextChildId = 1}, {Index = 3, ID = 3, NextChildId = 1}}))");
  EXPECT_FLOAT_EQ(tree->m_LayoutData.at(1).NeedWidth, 2000);
  EXPECT_EQ(rect(tree->object()->transform().as_rect()).size_delta(), glm::vec2(2200, 400));
  EXPECT_EQ(rect(board).size_delta(), glm::vec2(1920, 600));
  EXPECT_EQ(board->transform().local_position().x, -960);

  // A screen wider than the frame takes the frame's place.
  engine::Screen::set_size(2560, 1080);
  run("tree:GetComponent('AutoTreeLayoutGroup'):Refresh()");
  EXPECT_EQ(rect(board).size_delta().x, 2560);
  EXPECT_EQ(board->transform().local_position().x, -1280);
}

TEST_F(Trees, ConnectorsAreDottedLinesBetweenTheirCaps) {
  struct Case {
    std::string what, fields, data;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"one child: a plain line down from the middle of the bottom edge, 40 long in dots of 12",
       "",
       "{{Index = 1, ID = 1, NextChildId = 0}, {Index = 2, ID = 2, NextChildId = 1}}",
       {"Dot 124,-174 36x4 -90"}},
      // Leaves of 70 + 2 x 15: the children's middles are 100 apart. The bar has both caps: 8 dots
      // of 12 and a margin of 8. Each drop ends in its own cap, the line lifted by the cap's width.
      {"two children: a bar between caps, and drops ending in the first and last caps",
       R"("ItemWidth": 70)",
       "{{Index = 1, ID = 1, NextChildId = 0}, {Index = 2, ID = 2, NextChildId = 1}, "
       "{Index = 3, ID = 3, NextChildId = 1}}",
       {"Start -10,-77 6x4 0", "End 81,-77 8x4 0", "Dot 35,-77 84x4 0", "First -14.5,-82 10x4 0",
        "Dot -15,-145.5 108x4 90", "Last 87.5,-84 14x4 0", "Dot 85,-149.5 108x4 90"}},
      // A bar of 10 holds no dot between its caps: the line shrinks to nothing, never below.
      {"a bar shorter than a dot",
       R"("ItemWidth": 0, "SpacingX": 5)",
       "{{Index = 1, ID = 1, NextChildId = 0}, {Index = 2, ID = 2, NextChildId = 1}, "
       "{Index = 3, ID = 3, NextChildId = 1}}",
       {"Start -3,-77 6x4 0", "End 4,-77 8x4 0", "Dot 0,-77 0x4 0", "First -4.5,-82 10x4 0",
        "Dot -5,-145.5 108x4 90", "Last 7.5,-84 14x4 0", "Dot 5,-149.5 108x4 90"}},
  };
  for (const Case& c : cases) {
    make(c.fields);
    run("UI.Vello_SetAutoTreeLayoutData(tree, " + c.data + ")");
    EXPECT_EQ(pieces(), c.pieces) << c.what;
    for (const auto& piece : tree->m_PointsGoList) {
      EXPECT_TRUE(piece->activeSelf());
      EXPECT_EQ(piece->transform().parent(), &tree->transform());
    }
    engine::DestroyImmediate(board);
  }
}

TEST_F(Trees, ADotWithoutWidthDrawsNoLine) {
  make(R"("ItemWidth": 70)", 0);
  run("UI.Vello_SetAutoTreeLayoutData(tree, {{Index = 1, ID = 1, NextChildId = 0}, "
      "{Index = 2, ID = 2, NextChildId = 1}, {Index = 3, ID = 3, NextChildId = 1}})");
  EXPECT_TRUE(tree->m_PointsGoList.empty());
  EXPECT_EQ(tree->m_ListPath.size(), 6u);
  EXPECT_EQ(tree->m_GoList.size(), 3u);
}

TEST_F(Trees, ClearingKeepsTheRootObjectButDropsItsChildren) {
  make();
  run(R"(
    local Node = Host.AutoTreeLayoutGroup.NodeData
    root, child = Node(), Node()
    root.Index, root.Id, child.Index, child.Id = 1, 5, 2, 6
    root:AddChild(child)
    layout = tree:GetComponent('AutoTreeLayoutGroup')
    layout:SetTreeData(root)
    layout:Refresh()
  )");
  EXPECT_EQ(items(), "Item1 0,0 Item2 0,-194");
  EXPECT_EQ(tree->m_PointsGoList.size(), 1u);
  // Handing the same root again clears it first: one box, no line.
  run("layout:SetTreeData(root) layout:Refresh()");
  frame();
  EXPECT_EQ(text("return root.Id .. ' ' .. #root.ChildNodes"), "0 0");
  EXPECT_EQ(items(), "Item1 0,0");
  EXPECT_TRUE(tree->m_PointsGoList.empty());

  // A node is not its own child; a longer cycle made by a script is walked once.
  run("root:AddChild(root) root:AddChild(nil)");
  EXPECT_EQ(text("return tostring(#root.ChildNodes)"), "0");
  run("layout:SetTreeData(root) root.Index = 1 root:AddChild(child) child:AddChild(root) layout:Refresh()");
  frame();
  EXPECT_EQ(tree->m_LayoutData.size(), 2u);
  EXPECT_EQ(items(), "Item1 0,0 Item2 0,-194");
  run("layout:SetTreeData(nil)");  // which clears the old root, and so the cycle
  EXPECT_EQ(text("return #root.ChildNodes .. ' ' .. layout.m_NodeData.Id"), "0 0");
}

TEST_F(Trees, TheFacadeRefusesBadTablesWithoutTouchingTheLayout) {
  make();
  run(kEightPlayers);
  const auto drawn = tree->m_GoList;
  for (const std::string bad : {"{{Index = 1, ID = 1}}",
                                "{{Index = 1, ID = 1, NextChildId = 0}, "
                                "{Index = 2, ID = 1, NextChildId = 1}}",
                                "{{Index = 'one', ID = 1, NextChildId = 0}}", "{5}"}) {
    EXPECT_THROW(run("UI.Vello_SetAutoTreeLayoutData(tree, " + bad + ")"), std::exception) << bad;
    EXPECT_EQ(tree->m_GoList, drawn) << bad;
  }
  // Without a root nothing changes either.
  run("UI.Vello_SetAutoTreeLayoutData(tree, {{Index = 1, ID = 1, NextChildId = 4}})");
  EXPECT_EQ(tree->m_GoList, drawn);

  run("UI.Vello_SetAutoTreeLayoutData(nil, {})");
  EXPECT_EQ(logged("go is null "), 1u);
  run("UI.Vello_SetAutoTreeLayoutData(board, {})");
  EXPECT_EQ(logged("no AutoTreeLayout Component"), 1u);
}

// ---- Backgrounds and sizes ---------------------------------------------------------------------

/// A background at the origin with its padding and two 40 x 20 children at (-30, 0) and (30, 0).
std::string background(const std::string& padding) {
  return R"({"name": "Back", "rect": {"sizeDelta": [10, 10]},
    "components": [{"type": "AutoLayoutBackground", "fields": {"m_Padding": )" +
         padding + R"(}}],
    "children": [{"name": "A", "rect": {"sizeDelta": [40, 20], "anchoredPosition": [-30, 0]}},
                 {"name": "B", "rect": {"sizeDelta": [40, 20], "anchoredPosition": [30, 0]}}]})";
}

TEST_F(Layouts, ABackgroundWrapsItsChildrenWithItsPaddingAndKeepsThemInPlace) {
  struct Case {
    std::string padding;
    glm::vec2 size, moved;
  };
  // The padding differences are halved as integers: (2 - 5) / 2 moves by -1, not -1.5.
  const std::vector<Case> cases = {
      {R"({"left": 10, "right": 30, "top": 0, "bottom": 0})", {140, 20}, {10, 0}},
      {R"({"left": 30, "right": 10, "top": 2, "bottom": 5})", {140, 27}, {-10, -1}},
      {R"({"left": 0, "right": 0, "top": 0, "bottom": 0})", {100, 20}, {0, 0}},
  };
  for (const Case& c : cases) {
    auto back = place(background(c.padding), "back");
    const glm::vec3 a = back->transform().GetChild(0).position();
    frame();
    EXPECT_EQ(rect(back).size_delta(), c.size) << c.padding;
    EXPECT_EQ(rect(back).anchored_position(), c.moved) << c.padding;
    EXPECT_EQ(rect(&back->transform().GetChild(0)).anchored_position(), glm::vec2(-30, 0) - c.moved);
    EXPECT_EQ(back->transform().GetChild(0).position(), a);
    // Only once by itself; again when asked.
    rect(&back->transform().GetChild(1)).set_anchored_position({100, 0});
    frame();
    EXPECT_EQ(rect(back).size_delta(), c.size);
    run("UI.Vello_GetKAGUAutoLayoutBackground(back, ''):ForceCalcOnce()");
    EXPECT_GT(rect(back).size_delta().x, c.size.x);
    engine::DestroyImmediate(back);
  }
  EXPECT_EQ(log.count(engine::LogType::Error), baseline);
  EXPECT_TRUE(run("return UI.Vello_GetKAGUAutoLayoutBackground(screen, 'Nothing') == nil").at(0).as_bool());
  EXPECT_EQ(log.count(engine::LogType::Error), baseline + 1);
}

TEST_F(Layouts, ASizeFollowsTheBoxesOfItsActiveDescendantsAndTheOrigin) {
  auto box = place(R"({"name": "Box", "rect": {"sizeDelta": [1, 1]},
    "components": [{"type": "AutoCalcSizeDelta", "fields": {"MinSize": [200, 10]}}],
    "children": [{"name": "A", "rect": {"sizeDelta": [50, 50], "anchoredPosition": [100, 0]},
                  "children": [{"name": "Deep", "rect": {"sizeDelta": [20, 20], "anchoredPosition": [0, -80]}}]},
                 {"name": "Off", "active": false, "rect": {"sizeDelta": [900, 900]}}]})",
                   "box");
  frame();
  // x: -10 (Deep, at its own local place) to 125, at least 200; y: -90 to 25.
  EXPECT_EQ(rect(box).size_delta(), glm::vec2(200, 115));
  run("box.transform:Find('A').anchoredPosition = Host.Engine.Vector2(300, 0) "
      "UI.Vello_GetKAGUAutoCalcSizeDelta(box, '').MinSize = Host.Engine.Vector2(0, 0)");
  frame();
  EXPECT_EQ(rect(box).size_delta(), glm::vec2(335, 115));  // Deep reaches 10 left of the origin
}

TEST_F(Layouts, GroupsLeaveTheCrossAxisAloneUnlessLocked) {
  struct Case {
    std::string kind, lock;
    bool locked;
  };
  const std::vector<Case> cases = {{"AutoVerticalLayoutGroup", "lockHorizontal", false},
                                   {"AutoVerticalLayoutGroup", "lockHorizontal", true},
                                   {"AutoHorizontalLayoutGroup", "lockVertical", false},
                                   {"AutoHorizontalLayoutGroup", "lockVertical", true}};
  for (const Case& c : cases) {
    const bool vertical = c.kind == "AutoVerticalLayoutGroup";
    auto group = place(R"({"name": "G", "rect": {"sizeDelta": [300, 300]},
      "components": [{"type": ")" +
                           c.kind + R"(", "fields": {")" + c.lock + "\": " + (c.locked ? "true" : "false") +
                           R"(, "m_Padding": {"left": 5, "right": 0, "top": 7, "bottom": 0},
        "m_ChildControlWidth": false, "m_ChildControlHeight": false,
        "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}}],
      "children": [{"name": "C", "rect": {"sizeDelta": [40, 20], "anchoredPosition": [33, 44]}}]})",
                       "group");
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group->transform().as_rect());
    const glm::vec2 at = rect(&group->transform().GetChild(0)).anchored_position();
    // Along the group's own axis the child is always placed; across it only when locked.
    const float across = vertical ? at.x : at.y, along = vertical ? at.y : at.x;
    EXPECT_EQ(along, vertical ? -17.f : 25.f) << c.kind << " " << c.locked;
    EXPECT_EQ(across, c.locked ? (vertical ? 25.f : -17.f) : (vertical ? 33.f : 44.f)) << c.kind << c.locked;
    engine::DestroyImmediate(group);
  }
}

TEST_F(Layouts, ATextNarrowsToItsStringButNeverWidens) {
  auto label = engine::SceneObject::Create("Label");
  label->transform().upgrade().SetParent(&screen->transform(), false);
  rect(label).set_size_delta({300, 40});
  auto words = label->AddComponent<engine::Text>();
  words->set_font(text_test::dejavu());
  words->set_fontSize(20);
  words->set_text("Gold x 12");
  label->AddComponent<AutoShrunkTextWidth>();
  lua().set_global("label", reflect::Value(label));
  const float needed = words->preferredWidth();
  ASSERT_GT(needed, 0);
  frame();
  EXPECT_NEAR(rect(label).size_delta().x, needed + 2, 0.01f);
  EXPECT_EQ(rect(label).size_delta().y, 40);
  // A string wider than the first width leaves the last size.
  run("label:GetComponent('Text').text = string.rep('Gold ', 40) "
      "label:GetComponent('AutoShrunkTextWidth'):Vello_ForceShrunk()");
  EXPECT_NEAR(rect(label).size_delta().x, needed + 2, 0.01f);
  words->set_text("G");
  frame();
  EXPECT_NEAR(rect(label).size_delta().x, words->preferredWidth() + 2, 0.01f);
}

TEST_F(Layouts, ABigBackgroundEnvelopesAScreenOutsideItsRange) {
  struct Case {
    int width, height;
    glm::vec2 size;
    bool fitted;
  };
  const std::vector<Case> cases = {{1280, 720, {1920, 1080}, false},
                                   {1280, 1024, {1920, 1080}, true},
                                   {2400, 1080, {1920, 1080}, true},
                                   // 2400 x 1080 covers ratios 1.78 to 2.22.
                                   {2000, 1000, {2400, 1080}, false},
                                   {1280, 720, {0, 1080}, false}};
  for (const Case& c : cases) {
    engine::Screen::set_size(c.width, c.height);
    auto back =
        place(R"({"name": "Big", "rect": {"sizeDelta": [)" + std::to_string(c.size.x) + ", " +
                  std::to_string(c.size.y) + R"(]}, "components": [{"type": "BigBackgroundAdapter"}]})",
              "big");
    const auto fitter = back->GetComponent<engine::AspectRatioFitter>();
    ASSERT_EQ(bool(fitter), c.fitted) << c.width << "x" << c.height;
    if (fitter) {
      EXPECT_EQ(fitter->aspectMode(), engine::AspectRatioFitter::AspectMode::EnvelopeParent);
      EXPECT_FLOAT_EQ(fitter->aspectRatio(), c.size.x / c.size.y);
    }
    engine::DestroyImmediate(back);
  }
}

}  // namespace
}  // namespace facade_test
