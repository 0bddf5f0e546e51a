// Paging scroll views in the client binary, from Lua, with drags injected as touches: a centring
// view lands on its children's positions across and down, from script calls and from drags toward a
// page; the drag detector hands each drag on so that its view moves once; seven task cards three to
// a page play and page in their times and call back once, and a run started from the callback keeps
// its own; the carousel raises its selection change, and the click for the selected item.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/client_package.h"
#include "base/file.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// On the 1920 x 1080 canvas, drawn at a third of its size: a strip of three pages 200 wide, 20
// apart, in a view 600 wide (centred at x 200, -20 and -240); a column of pages 200, 150 and 200
// high, 10 apart, in a view 600 high (centred at y -200, -15 and 170); a view over a larger content
// with a drag detector; a row of seven task cards; and a carousel of items 120 apart.
const char* kViews = R"({"name": "Views", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                 {"type": "GraphicRaycaster"}],
  "children": [
    {"name": "Strip", "rect": {"sizeDelta": [600, 200], "pivot": [0, 0.5], "anchoredPosition": [-800, 300]},
     "components": [{"type": "Image"},
       {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Strip/Content", "component": "RectTransform"},
         "m_Horizontal": true, "m_Vertical": false}},
       {"type": "ScrollRectCenter", "fields": {"Dir": 0}}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                               "sizeDelta": [100, 100]},
       "components": [{"type": "HorizontalLayoutGroup", "fields": {"m_Spacing": 20, "m_ChildControlWidth": false,
         "m_ChildControlHeight": false, "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}}],
       "children": [{"name": "Page0", "rect": {"sizeDelta": [200, 100]}},
                    {"name": "Page1", "rect": {"sizeDelta": [200, 100]}},
                    {"name": "Page2", "rect": {"sizeDelta": [200, 100]}}]}]},
    {"name": "Column", "rect": {"sizeDelta": [300, 600], "pivot": [0.5, 1], "anchoredPosition": [-500, 100]},
     "components": [{"type": "Image"},
       {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Column/Content", "component": "RectTransform"},
         "m_Horizontal": false, "m_Vertical": true}},
       {"type": "ScrollRectCenter", "fields": {"Dir": 1}}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                               "sizeDelta": [100, 100]},
       "components": [{"type": "VerticalLayoutGroup", "fields": {"m_Spacing": 10, "m_ChildControlWidth": false,
         "m_ChildControlHeight": false, "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}}],
       "children": [{"name": "Page0", "rect": {"sizeDelta": [300, 200]}},
                    {"name": "Page1", "rect": {"sizeDelta": [300, 150]}},
                    {"name": "Page2", "rect": {"sizeDelta": [300, 200]}}]}]},
    {"name": "Detect", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [200, 100]},
     "components": [{"type": "Image"},
       {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Detect/Content", "component": "RectTransform"},
         "m_Inertia": false, "m_MovementType": 2}},
       {"type": "ScrollViewDragDetect"}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "sizeDelta": [600, 400]}}]},
    {"name": "Tasks", "rect": {"anchoredPosition": [500, 300], "sizeDelta": [320, 200]},
     "components": [{"type": "Image"},
       {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Tasks/Row", "component": "RectTransform"}}},
       {"type": "TaskDisplayScrollView", "fields": {
         "scrollRect": {"ref": "Tasks", "component": "ScrollRect"},
         "viewPointTransform": {"ref": "Tasks", "component": "RectTransform"},
         "contentTransform": {"ref": "Tasks/Row", "component": "RectTransform"},
         "cellGo": {"ref": "Tasks/Row/Card0"}, "pageCount": 3}}],
     "children": [{"name": "Row", "rect": {"sizeDelta": [760, 100]},
       "components": [{"type": "HorizontalLayoutGroup", "fields": {"m_Spacing": 10, "m_ChildControlWidth": false,
         "m_ChildControlHeight": false, "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}}],
       "children": [CARDS]}]},
    {"name": "Carousel", "rect": {"anchoredPosition": [300, -300], "sizeDelta": [600, 200]},
     "components": [{"type": "Image"},
       {"type": "CarouselScroller", "fields": {"m_ScrollSensitivity": 5, "m_Inertia": false}},
       {"type": "ClickScollerView", "fields": {"_cellPrefab": {"ref": "Carousel/Cell"}}}],
     "children": [{"name": "Cell", "active": false, "rect": {"sizeDelta": [100, 100]},
       "components": [{"type": "Image"}, {"type": "ClickScollerCell"}],
       "children": [{"name": "Selected", "rect": {}}]}]}]})";

// The steps handed to later() share locals that an earlier step fills, such as center, at and
// view, so a step moved before the one that fills its local would find nil. Callbacks record their
// arguments with note(), and the prints show them through taken(), so an expected line holds the
// callbacks since the print before it. wait(120) gives a page change time to come to rest before
// its position is read. The script quits in one place, in watch(), once 9.5 s have gone since the
// cards started.
const char* kDrive = R"LUA(
function StartUp()
  local Time = Host.Engine.Time
  open_windows("Assets/Res/UI/Prefab/PagingTest/Views.prefab", "Assets/Res/UI/Prefab/PagingTest/Empty.prefab")
  local function wait(frames) for _ = 1, frames do later(function() end) end end
  -- The middle of each view in its own space, where its pivot puts it.
  local middles = {Strip = {300, 0}, Column = {0, -300}, Detect = {0, 0}}
  -- A finger pressed at the middle of the view, moved by each step in pixels, and lifted, a frame each.
  local function drag(path, steps)
    local at
    later(function()
      local m = middles[path]
      local middle = find(path):TransformPoint(Host.Engine.Vector3(m[1], m[2], 0))
      at = Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, middle)
      Input.InjectTouch(1, 0, at.x, at.y)
    end)
    for _, s in ipairs(steps) do
      later(function() at = Host.Engine.Vector2(at.x + s[1], at.y + s[2]) Input.InjectTouch(1, 1, at.x, at.y) end)
    end
    later(function() Input.InjectTouch(1, 3, at.x, at.y) end)
  end

  -- Centring, across and down.
  local pagers = {}
  for _, p in ipairs({{"Strip", "x"}, {"Column", "y"}}) do
    local name, axis = p[1], p[2]
    local center
    local function at() return string.format("%.1f", find(name .. "/Content").localPosition[axis]) end
    later(function()
      center = UI.Vello_GetKAGUScrollRectCenter(wnd, name, true)
      UI.Vello_RegisterScrollRectCenterDragBegin(center, function(i) note("begin " .. i) end)
      UI.Vello_RegisterScrollRectCenterDragEnd(center, function(i) note("end " .. i) end)
      UI.Vello_RegisterScrollRectCenterOnValueChange(center, function(i) note("centred " .. i) end)
      center:RefreshView()
      center:GotoPage(2)
    end)
    wait(120)
    later(function()
      print(name .. " page 2: " .. at() .. " " .. taken() .. " " .. center.CurCenterChildItem.name)
      center:GotoNextPage()  -- past the last page: the first
    end)
    wait(120)
    later(function() print(name .. " next: " .. at() .. " " .. taken()) end)
    -- Toward the next page: across, the finger goes left; down, it goes up (screen y grows upwards).
    drag(name, axis == "x" and {{-15, 0}, {-40, 0}, {-40, 0}} or {{0, 15}, {0, 40}, {0, 40}})
    wait(120)
    later(function() print(name .. " dragged on: " .. at() .. " " .. taken()) end)
    drag(name, axis == "x" and {{15, 0}, {40, 0}, {40, 0}} or {{0, -15}, {0, -40}, {0, -40}})
    wait(120)
    later(function() print(name .. " dragged back: " .. at() .. " " .. taken()) end)
  end

  -- The detector: each drag moves the view once, by the finger's travel after the drag began.
  later(function()
    local scroll = UI.Vello_GetKAGUScrollRect(wnd, "Detect", true)
    UI.Vello_RegisterScrollOnDragEnd(scroll, function() note("ended") end)
  end)
  for _ = 1, 2 do
    drag("Detect", {{-15, 0}, {-10, 0}, {0, 5}})
    later(function()
      local p = find("Detect/Content").anchoredPosition
      print(string.format("detect moved: %g %g %s", p.x, p.y, taken()))
    end)
  end

  -- The carousel.
  local view, scroller
  later(function()
    view = UI.Vello_GetClickScollerView(wnd, "Carousel", true)
    scroller = view:GetScroller()
    view.onSelectionChanged = function(i) note("changed " .. i) end
    view.onSelectionClick = function(i) note("click " .. i) end
    view.onScrollingEnd = function() note("end") end
    view:Fill(7)
  end)
  later(function()
    view:SelectCell(3, 0)
    print("carousel selected: " .. taken() .. "; position " .. scroller.position)
    view:SelectCellNoTime(3)
    print("carousel selected again: " .. taken() .. "; scrolling " .. tostring(scroller.scrolling))
  end)
  wait(30)
  later(function() print("carousel later: '" .. taken() .. "'; position " .. scroller.position) end)

  -- The task cards: each plays half a second; paging three cards of 110 takes 0.6 s.
  local show, row, t0, runs = nil, nil, 0, 0
  later(function()
    local controller = UI.Vello_LoadRuntimeAnimatorControllerSync("Assets/Res/Anim/card.controller", "anim")
    for i = 0, 6 do UI.Vello_GetKAGUAnimator(wnd, "Tasks/Row/Card" .. i, true).runtimeAnimatorController = controller end
    show = find("Tasks").gameObject:GetComponent("TaskDisplayScrollView")
    row = find("Tasks/Row")
  end)
  later(function()
    t0 = Time.time
    show:PlayAutoDisplayEffect(function()
      runs = runs + 1
      print(string.format("tasks done %d at %.3f", runs, Time.time - t0))
      if runs == 1 then
        show:PlayAutoDisplayEffect(function() print(string.format("tasks again at %.3f", Time.time - t0)) end)
      end
    end)
    -- When the row sets off from where it rested, and where and when it comes to rest.
    local last, moved, rest = row.localPosition.x, 0, nil
    local function watch()
      local x, now = row.localPosition.x, Time.time - t0
      if math.abs(x - last) > 1e-3 then
        if rest then print(string.format("tasks leave %.1f at %.3f", rest, moved)) end
        rest = nil
        moved = now
      elseif not rest then
        rest = x
        print(string.format("tasks rest %.1f at %.3f", x, moved))
      end
      last = x
      if rest then moved = now end
      if now < 9.5 then soon(watch) else Host.Engine.Application.Quit(7) end
    end
    soon(watch)
  end)

  run_plan()
end
)LUA";

// The pagers, the detector, the carousel and the cards take their turns in one client. The first
// three are checked by the exact text they print, since their positions are settled values; the
// cards are checked by event and time, since there the moment the row moves is what counts.
TEST(PagingViews, CentringDetectingTaskCardsAndTheCarouselFollowScriptsAndDrags) {
  Package package;
  // Files are written under assets/ here, while kDrive and the controller name them under Assets/,
  // so a change of folder has to be made in both.
  const fs::path dir = package.content / "assets/Res/UI/Prefab/PagingTest";
  fs::create_directories(dir);
  std::string cards;
  // Builds Card0 to Card6, with the comma before each card but the first, as JSON allows none at
  // the end. Seven cards of 100 and six gaps of 10 make up the 760 that Row is wide. The cellGo
  // reference and the script's animator lookups both rely on these names.
  for (int i = 0; i < 7; ++i)
    cards += std::string(i ? "," : "") + R"({"name": "Card)" + std::to_string(i) +
             R"(", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Animator"}]})";
  // A copy, because kViews points at constant text that cannot be edited in place.
  std::string views = kViews;
  // 5 is the length of CARDS, the placeholder among Row's children. Were it missing, find would
  // give npos and replace would throw std::out_of_range.
  views.replace(views.find("CARDS"), 5, cards);
  base::write_file_atomic(dir / "Views.prefab", views);
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  const fs::path anim = package.content / "assets/Res/Anim";
  fs::create_directories(anim);
  // The clip has a length and no curves, as only its playing time matters. 31 frames of 16 ms
  // reach 0.496 s, so half a second takes 32 frames, or 0.512 s.
  base::write_file_atomic(anim / "show.anim", R"({"length": 0.5})");
  // Show is both the default and the only state, and the script gives this controller to all seven
  // animators, so the cards share one playing time.
  base::write_file_atomic(anim / "card.controller", R"({
    "parameters": [{"name": "Play", "type": "Int"}],
    "layers": [{"name": "Base Layer", "defaultState": "Show",
      "states": [{"name": "Show", "clip": "Assets/Res/Anim/show.anim"}]}]})");
  package.lua(std::string(apptest::kPlanLua) + kDrive);
  // 640x360 is a third of the canvas, so a finger's pixel is three canvas units: the detector's
  // steps of -10 and 5 give -30 and 15, and a second drag doubles them. The step of -15 before
  // them only begins the drag. The waits take 960 frames for the pagers and 30 for the carousel,
  // and the cards' 9.5 s about 594, which is well inside 4000.
  const auto run = package.run(" --frames 4000 --size 640x360");
  // 7 is what watch() passes to Quit at the end of the script, so a run that stops sooner fails
  // here with its output.
  ASSERT_EQ(run.status, 7) << run.output;
  const std::string& out = run.output;
  // The strip's page centres lie 100, 320 and 540 from the content's left edge and the view's
  // middle at 300, which gives 200, -20 and -240. The column's centres are 100, 285 and 470 down,
  // its middle 300 down, which gives -200, -15 and 170. Page 2 is the last, so GotoNextPage wraps
  // to page 0. A drag reports begin with -1, then the page it centres, then end with that page.
  // Carousel cell 3 rests at position 2.0, and selecting it again raises the click without a
  // change.
  const char* expected[] = {
      "LUA: Strip page 2: -240.0 centred 2 Page2",
      "LUA: Strip next: 200.0 centred 0",
      "LUA: Strip dragged on: -20.0 begin -1 centred 1 end 1",
      "LUA: Strip dragged back: 200.0 begin -1 centred 0 end 0",
      "LUA: Column page 2: 170.0 centred 2 Page2",
      "LUA: Column next: -200.0 centred 0",
      "LUA: Column dragged on: -15.0 begin -1 centred 1 end 1",
      "LUA: Column dragged back: -200.0 begin -1 centred 0 end 0",
      // 10 pixels left and 5 up after the drag began are 30 and 15 canvas units, once.
      "LUA: detect moved: -30 15 ended",
      "LUA: detect moved: -60 30 ended",
      "LUA: carousel selected: changed 3 end; position 2.0",
      "LUA: carousel selected again: click 3; scrolling false",
      "LUA: carousel later: ''; position 2.0",
  };
  // Each line is looked for in the whole output, so their order is not checked here, unlike that
  // of the card events below.
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

  // Each card plays for its state's half second, 32 frames of 16 ms; three cards page in 0.6 s
  // (38 frames), the last one in 0.2 s (13). The row, 760 wide in a view of 320, starts with its left
  // end at the view's; the callback comes once, and the run it starts calls back once, as long after.
  const struct {
    // Goes into a regular expression, where its dot matches any character.
    const char* event;
    // Seconds since the first run began. Three cards take 3 * 0.512 = 1.536, and a page of 38
    // frames adds 0.608, to 2.144. Three more cards end at 3.68, the short page of 13 frames at
    // 3.888 and the last card at 4.4. The row starts at (760 - 320) / 2 = 220, moves 330 for three
    // cards to -110, then 110 for one to -220. The second run puts it back one frame later, at
    // 4.416, and ends at 2 * 4.4 = 8.8.
    double at;
  } tasks[] = {{"rest 220.0", 0},      {"leave 220.0", 1.536}, {"rest -110.0", 2.144}, {"leave -110.0", 3.68},
               {"rest -220.0", 3.888}, {"done 1", 4.4},        {"rest 220.0", 4.416},  {"again", 8.8}};
  // A copy that shrinks as events are found, while out stays whole for the messages and the counts
  // below.
  std::string rest = out;
  // Each search starts after the last match, so the events must come in this order. Rest 220.0 is
  // listed twice, and without this the second would find the first one's time of 0. Events not
  // listed, such as the row leaving -220.0, are passed over.
  for (const auto& t : tasks) {
    std::smatch m;
    // Without a match m[1] would be empty and std::stod would throw, so a missing event ends the
    // test here.
    ASSERT_TRUE(
        std::regex_search(rest, m, std::regex(std::string("LUA: tasks ") + t.event + " at ([0-9.]+)")))
        << t.event << "\n"
        << out;
    // The tolerance is just over one frame of 16 ms: an event a frame early or late passes, one
    // two frames off does not.
    EXPECT_NEAR(std::stod(m[1]), t.at, 0.017) << t.event;
    // m refers into the text of rest, so the time has to be read before this assignment replaces
    // it.
    rest = m.suffix();
  }
  // Matches any run number: were the first callback called again when the second run ends, it
  // would print done 2 and be counted. The script goes on until 9.5 s, 0.7 s past the last
  // expected event, which gives a repeated call time to show.
  EXPECT_EQ(apptest::occurrences(out, "LUA: tasks done"), 1u) << out;
  // The second run has a callback of its own, which must neither be lost to the first run's nor be
  // called twice.
  EXPECT_EQ(apptest::occurrences(out, "LUA: tasks again"), 1u) << out;
}

}  // namespace
