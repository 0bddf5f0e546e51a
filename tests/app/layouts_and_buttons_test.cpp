// Layouts, a drag control and buttons in the client binary, from Lua, with touches injected: the
// tree layout places a bracket's boxes and their connectors and measures each node's width, a dot
// of no width drawing no line; a background wraps its children with its padding and leaves them
// where they were; a vertical drag control follows the finger on one axis and reports the whole
// delta; a disabled general button without a scale unit greys its outline; and two touches lifted in
// one frame give one drag-end action.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

/// A board holding a tree, and the tree's inactive parts: the item (pivot at its top-left corner),
/// the dot 12 x 4 (or `dot` wide) and the caps 6, 8, 10 and 14 wide.
std::string bracket(const std::string& name, float x, const std::string& tree_fields, int dot = 12) {
  std::string board = R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) +
                      R"(, 300], "sizeDelta": [800, 600]}, "children": [
    {"name": "Tree", "rect": {"sizeDelta": [500, 400]},
     "components": [{"type": "AutoTreeLayoutGroup", "fields": {)" +
                      tree_fields + (tree_fields.empty() ? "" : ", ") + R"(
       "TemplateGo": {"ref": "NAME/Parts/Item"}, "Dot1": {"ref": "NAME/Parts/Dot", "component": "Image"},
       "Dot2": {"ref": "NAME/Parts/Start"}, "Dot3": {"ref": "NAME/Parts/End"},
       "Dot4": {"ref": "NAME/Parts/First"}, "Dot5": {"ref": "NAME/Parts/Last"}}}]},
    {"name": "Parts", "active": false, "rect": {}, "children": [
      {"name": "Item", "rect": {"sizeDelta": [248, 154], "pivot": [0, 1]}},
      {"name": "Dot", "rect": {"sizeDelta": [)" +
                      std::to_string(dot) + R"(, 4]}, "components": [{"type": "Image"}]},
      {"name": "Start", "rect": {"sizeDelta": [6, 4]}},
      {"name": "End", "rect": {"sizeDelta": [8, 4]}},
      {"name": "First", "rect": {"sizeDelta": [10, 4]}},
      {"name": "Last", "rect": {"sizeDelta": [14, 4]}}]}]})";
  for (size_t at; (at = board.find("NAME/")) != std::string::npos;) board.replace(at, 4, name);
  return board;
}

// On the 1920 x 1080 canvas, drawn at a third of its size, below the boards: a background with
// uneven padding around two children, a drag knob, a general button whose label has an orange
// outline, and the touch-end detector.
const char* kWidgets = R"(
    {"name": "Back", "rect": {"anchoredPosition": [600, -300], "sizeDelta": [10, 10]},
     "components": [{"type": "AutoLayoutBackground", "fields": {
       "m_Padding": {"left": 30, "right": 10, "top": 2, "bottom": 5}}}],
     "children": [{"name": "A", "rect": {"sizeDelta": [40, 20], "anchoredPosition": [-30, 0]}},
                  {"name": "B", "rect": {"sizeDelta": [40, 20], "anchoredPosition": [30, 0]}}]},
    {"name": "Knob", "rect": {"anchoredPosition": [-500, -300], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"}, {"type": "KAGUDragableControl"}]},
    {"name": "Plain", "rect": {"anchoredPosition": [0, -300], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"},
       {"type": "GeneralButtonComp", "fields": {"m_RefText": {"ref": "Plain/Label", "component": "Text"}}}],
     "children": [{"name": "Label", "rect": {"sizeDelta": [200, 80]},
       "components": [{"type": "Text", "fields": {"m_Text": "Go", "m_FontSize": 40}},
                      {"type": "OutlineOpt", "fields": {"OutlineColor": {"r": 1, "g": 0.5, "b": 0, "a": 1}}}]}]},
    {"name": "DragEnd", "rect": {}, "components": [{"type": "DragEndDetectManager"}]})";

// A final, two semi-finals and four quarter-finals, out of order, and a node under an unknown id.
const char* kDrive = R"LUA(
function StartUp()
  open_windows("Assets/Res/UI/Prefab/LayoutTest/Layouts.prefab", "Assets/Res/UI/Prefab/LayoutTest/Empty.prefab")
  local function touch(finger, phase, x, y) later(function() Input.InjectTouch(finger, phase, x, y) end) end

  -- Each child of a tree: what it copies, where it sits, and for the connectors their size and turn.
  local function drawn(board, items_only)
    local tree, out = find(board .. "/Tree"), {}
    for i = 0, tree.childCount - 1 do
      local t = tree:GetChild(i)
      local name = t.name:gsub("%(.*", "")
      if name:sub(1, 4) == "Item" then
        out[#out + 1] = string.format("%s %g,%g", name, t.localPosition.x, t.localPosition.y)
      elseif not items_only then
        out[#out + 1] = string.format("%s %g,%g %gx%g %g", name, t.anchoredPosition.x, t.anchoredPosition.y,
          t.sizeDelta.x, t.sizeDelta.y, math.floor(math.fmod(t.localEulerAngles.z + 540, 360) - 180 + 0.5))
      end
    end
    return table.concat(out, "; ")
  end
  later(function()
    local tree = find("Eight/Tree").gameObject
    UI.Vello_SetAutoTreeLayoutData(tree, {
      {Index = 4, ID = 40, NextChildId = 20}, {Index = 1, ID = 10, NextChildId = 0},
      {Index = 2, ID = 20, NextChildId = 10}, {Index = 3, ID = 30, NextChildId = 10},
      {Index = 5, ID = 50, NextChildId = 20}, {Index = 6, ID = 60, NextChildId = 30},
      {Index = 7, ID = 70, NextChildId = 30}, {Index = 9, ID = 90, NextChildId = 77}})
    local layout, ids, widths = tree:GetComponent("AutoTreeLayoutGroup"), {10, 20, 30, 40, 70}, {}
    for _, id in ipairs(ids) do widths[#widths + 1] = id .. "=" .. layout.m_LayoutData[id].NeedWidth end
    local n = 0
    for _ in pairs(layout.m_LayoutData) do n = n + 1 end
    print("tree items: " .. drawn("Eight", true))
    print("tree widths: " .. table.concat(widths, " ") .. "; nodes " .. n)
    local three = {{Index = 1, ID = 1, NextChildId = 0}, {Index = 2, ID = 2, NextChildId = 1},
                   {Index = 3, ID = 3, NextChildId = 1}}
    UI.Vello_SetAutoTreeLayoutData(find("Pair/Tree").gameObject, three)
    print("tree pair: " .. drawn("Pair"))
    local bare = find("Bare/Tree").gameObject
    UI.Vello_SetAutoTreeLayoutData(bare, three)
    print("tree without dots: " .. drawn("Bare") .. "; path points " ..
          #bare:GetComponent("AutoTreeLayoutGroup").m_ListPath)
  end)

  -- The background, where the template put it at (600, -300) with its child 30 to the left.
  later(function()
    local back, child = find("Back"), find("Back/A")
    local stands = wnd.transform:InverseTransformPoint(child.position)
    print(string.format("background: %g,%g at %g,%g; child at %g,%g, standing at %g,%g", back.sizeDelta.x,
      back.sizeDelta.y, back.anchoredPosition.x, back.anchoredPosition.y, child.anchoredPosition.x,
      child.anchoredPosition.y, stands.x, stands.y))
  end)

  -- The knob, dragged by (20, 25) and (10, 15) pixels.
  local knob, from, at
  later(function()
    knob = UI.Vello_GetKAGUDragableControl(wnd, "Knob", true)
    knob._dragtype = Host.DragType._vertical
    UI.Vello_RegisterKAGUDragableBeginDrag(knob, function() note("begin " .. tostring(knob.m_bIsDragging)) end)
    UI.Vello_RegisterKAGUDragableOnDrag(knob, function(x, y) note(string.format("move %g %g", x, y)) end)
    UI.Vello_RegisterKAGUDragableEndDrag(knob, function(x, y) note(string.format("end %g %g", x, y)) end)
    from = knob.transform.localPosition
    at = Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, knob.transform.position)
    Input.InjectTouch(1, 0, at.x, at.y)
  end)
  later(function() Input.InjectTouch(1, 1, at.x + 20, at.y + 25) end)
  later(function() Input.InjectTouch(1, 1, at.x + 30, at.y + 40) end)
  later(function() Input.InjectTouch(1, 3, at.x + 30, at.y + 40) end)
  later(function()
    local moved = knob.transform.localPosition - from
    print(string.format("knob: %s; moved %g,%g; delta %g,%g; dragging %s", taken(), moved.x, moved.y,
      knob:GetDragDelta().x, knob:GetDragDelta().y, tostring(knob.m_bIsDragging)))
  end)

  -- The general button, disabled and enabled again.
  later(function()
    local general = find("Plain").gameObject:GetComponent("GeneralButtonComp")
    local outline = find("Plain/Label").gameObject:GetComponent("OutlineOpt")
    local function colour() local c = outline.effectColor return string.format("%.3f,%.3f,%.3f", c.r, c.g, c.b) end
    local before = colour()
    general.interactable = false
    local grey = colour()
    general.interactable = true
    print("general outline: " .. before .. " disabled " .. grey .. " enabled " .. colour() ..
          "; scale unit " .. tostring(general._scaleEffectUnit))
  end)

  -- Two fingers down, both lifted in one frame; then one lifted while the other stays.
  later(function()
    Host.VUSK.Engine.Common.LumoManager.notifyCallback.OnDragEndDetect_Action = function() note("end") end
  end)
  touch(1, 0, 100, 50)
  later(function() Input.InjectTouch(2, 0, 500, 50) end)
  later(function() end)
  later(function()
    note("lift")
    Input.InjectTouch(1, 3, 100, 50)
    Input.InjectTouch(2, 3, 500, 50)
  end)
  later(function() end)
  later(function() end)
  later(function()
    note("again")
    Input.InjectTouch(1, 0, 100, 50)
    Input.InjectTouch(2, 0, 500, 50)
  end)
  later(function() note("one") Input.InjectTouch(1, 3, 100, 50) end)
  later(function() end)
  later(function() note("other") Input.InjectTouch(2, 3, 500, 50) end)
  later(function() end)
  later(function() end)
  later(function()
    print("drag ends: " .. taken())
    Host.Engine.Application.Quit(7)
  end)

  run_plan()
end
)LUA";

std::string layouts() {
  return R"({"name": "Layouts", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                 {"type": "GraphicRaycaster"}],
  "children": [)" +
         bracket("Eight", -500, "") + "," + bracket("Pair", 0, R"("ItemWidth": 70)") + "," +
         bracket("Bare", 500, R"("ItemWidth": 70)", 0) + "," + kWidgets + "]}";
}

TEST(LayoutsAndButtons, TreesBackgroundsTheDragKnobTheGreyOutlineAndTheLastTouchsEnd) {
  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/LayoutTest";
  fs::create_directories(dir);
  base::write_file_atomic(dir / "Layouts.prefab", layouts());
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(std::string(apptest::kPlanLua) + kDrive);
  const auto run = package.run(" --frames 3000 --size 640x360");
  ASSERT_EQ(run.status, 7) << run.output;
  const std::string& out = run.output;
  const char* expected[] = {
      // Each round centred under the one before; the node under an unknown id left out.
      "LUA: tree items: Item1 0,0; Item2 -293,-194; Item3 293,-194; Item4 -439.5,-388; Item5 -146.5,-388; "
      "Item6 146.5,-388; Item7 439.5,-388",
      "LUA: tree widths: 10=1172.0 20=586.0 30=586.0 40=293.0 70=293.0; nodes 7",
      // Leaves of 70 + 2 x 15: a bar between both caps, and drops ending in the first and last caps.
      "LUA: tree pair: Start -10,-77 6x4 0; End 81,-77 8x4 0; Dot 35,-77 84x4 0; First -14.5,-82 10x4 0; "
      "Dot -15,-145.5 108x4 90; Last 87.5,-84 14x4 0; Dot 85,-149.5 108x4 90; Item1 0,0; Item2 -50,-194; "
      "Item3 50,-194",
      "LUA: tree without dots: Item1 0,0; Item2 -50,-194; Item3 50,-194; path points 6",
      // The padding differences are halved as integers: (2 - 5) / 2 moves it by -1, not -1.5.
      "LUA: background: 140,27 at 590,-301; child at -20,1, standing at 570,-300",
      // The pointer's deltas, in pixels, move the knob's local y only.
      "LUA: knob: begin true move 20 25 move 10 15 end 30 40; moved 0,40; delta 30,40; dragging false",
      "LUA: general outline: 1.000,0.500,0.000 disabled 0.388,0.388,0.388 enabled 1.000,0.500,0.000; scale "
      "unit nil",
      "LUA: drag ends: lift end again one other end",
  };
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("没有挂缩放动效组件"), std::string::npos) << "the missing scale unit is logged\n" << out;
}

}  // namespace
