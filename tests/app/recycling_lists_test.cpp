// The recycling lists in the client binary, from Lua, with drags injected as touches: the loop list
// binds the rows in sight from an offset, recycles them through its pool as the finger drags fifty
// rows without making an object, gives its returned rows' id and heads back, refreshes and refills
// from its end, clears and deletes its pool; the short list numbers its rows and skips a destroyed
// one; the recycling list binds each view once, clears a recycled row's shown picture and scrolls
// smoothly to its end once; the grid fills lines; and an effect clipped again under another list
// leaves no material copy with the first.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// On the 1920 x 1080 canvas, drawn at a third of its size: a loop list 200 high over rows of 50 with
// a player head each; a short list; a recycling list 300 high over rows of 100 holding a web picture
// on an active and on an inactive child; a grid of 100 x 100 cells; and two clipping lists, the first
// holding an effect with a material of its own.
const char* kLists = R"({"name": "Lists", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                 {"type": "GraphicRaycaster"}],
  "children": [
    {"name": "Loop", "rect": {"anchoredPosition": [-700, 100], "sizeDelta": [200, 200]},
     "components": [{"type": "Image"},
       {"type": "KAGULoopListView", "fields": {
         "m_Content": {"ref": "Loop/Content", "component": "RectTransform"},
         "m_Horizontal": false, "m_Inertia": false,
         "prefabSource": {"templateGo": {"ref": "Cell"}, "poolSize": 5}}}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1]}}]},
    {"name": "Cell", "active": false, "rect": {"sizeDelta": [200, 50]},
     "components": [{"type": "Image"}],
     "children": [{"name": "Head", "active": false, "rect": {"sizeDelta": [40, 40]},
                   "components": [{"type": "HeadComp"}]}]},
    {"name": "Shelf", "rect": {"anchoredPosition": [-300, 300]},
     "components": [{"type": "KAGUListView", "fields": {"m_ItemTemplate": {"ref": "Shelf/Row"}}}],
     "children": [{"name": "Row", "active": false, "rect": {"sizeDelta": [50, 20]}}]},
    {"name": "Better", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [200, 300]},
     "components": [{"type": "Image"},
       {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Better/Viewport/Content", "component": "RectTransform"},
         "m_Viewport": {"ref": "Better/Viewport", "component": "RectTransform"}, "m_Horizontal": false}},
       {"type": "BetterListView"}],
     "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]}]},
    {"name": "BetterRow", "active": false, "rect": {"sizeDelta": [200, 100]}, "children": [
      {"name": "Pic", "rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Image"}, {"type": "WebTextureImage"}]},
      {"name": "Hidden", "active": false, "rect": {"sizeDelta": [10, 10]},
       "components": [{"type": "Image"}, {"type": "WebTextureImage"}]}]},
    {"name": "Grid", "rect": {"anchoredPosition": [400, 0], "sizeDelta": [200, 300]},
     "components": [{"type": "Image"},
       {"type": "ScrollRect", "fields": {"m_Content": {"ref": "Grid/Viewport/Content", "component": "RectTransform"},
         "m_Viewport": {"ref": "Grid/Viewport", "component": "RectTransform"}, "m_Horizontal": false}},
       {"type": "BetterGridView"}],
     "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]}]},
    {"name": "GridCell", "active": false, "rect": {"sizeDelta": [100, 100]}, "children": [
      {"name": "ScalePivot", "rect": {"sizeDelta": [10, 10]}}, {"name": "Views", "rect": {"sizeDelta": [10, 10]}}]},
    {"name": "ClipA", "rect": {"anchoredPosition": [500, -400], "sizeDelta": [200, 100]},
     "components": [{"type": "RectClipSync"}],
     "children": [{"name": "Effect", "rect": {"sizeDelta": [80, 80]}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Glow", "rect": {"sizeDelta": [80, 80]}, "components": [{"type": "Image",
         "fields": {"m_Material": {"asset": "Assets/Res/UI/Prefab/ListTest/Glow.mat", "kind": "Material"}}}]}]}]},
    {"name": "ClipB", "rect": {"anchoredPosition": [800, -400], "sizeDelta": [100, 60]},
     "components": [{"type": "RectClipSync"}]}]})";

const char* kDrive = R"LUA(
function StartUp()
  open_windows("Assets/Res/UI/Prefab/ListTest/Lists.prefab", "Assets/Res/UI/Prefab/ListTest/Empty.prefab")
  local loop, seen, released, pool = nil, {}, {}, nil
  local function shown()
    local ids, content = {}, loop.content
    for i = 0, content.childCount - 1 do
      ids[#ids + 1] = UI.Vello_GetScrollID(content:GetChild(i).gameObject, "", false).id
    end
    return table.concat(ids, ",")
  end
  -- Where a row stands in the list's own space: rows hang from their top edge, the list's is at 100.
  local function top(item)
    local row = loop:GetItemGoByIndex(item)
    return row and loop.transform:InverseTransformPoint(row.transform.position).y or "none"
  end
  local function pooled()
    local n, all = 0, true
    for i = 0, pool.childCount - 1 do
      local row = pool:GetChild(i).gameObject
      if row.name:sub(1, 4) == "Cell" then
        n = n + 1
        all = all and UI.Vello_GetScrollID(row, "", false).id == -1
      end
    end
    return n .. (all and " all -1" or " not all -1")
  end
  local function screen(rect, x, y)
    local world = rect:TransformPoint(Host.Engine.Vector3(x, y, 0))
    return Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, world)
  end
  -- A finger pressed near the list's bottom edge, moved up 15 pixels to start the drag and then 150
  -- more (450 canvas units, nine rows), and lifted: a frame each.
  local function drag()
    local at
    plan[#plan + 1] = function() at = screen(loop.transform, 0, -95) Input.InjectTouch(1, 0, at.x, at.y) end
    for dy = 15, 165, 30 do
      plan[#plan + 1] = function() Input.InjectTouch(1, 1, at.x, at.y + dy) end
    end
    plan[#plan + 1] = function() Input.InjectTouch(1, 3, at.x, at.y + 165) end
  end

  plan[#plan + 1] = function()
    loop = UI.Vello_GetKAGULoopListView(wnd, "Loop", true)
    bridge.hotfix(Host.HeadComp, "ResetResources", function(self)
      released[#released + 1] = UI.Vello_GetScrollID(self.transform.parent.gameObject, "", false).id
    end)
    loop.kAGULoopListViewHelper.InstantiateItemByIndex = function(item, isInited, go)
      seen[go] = true
      note(item .. (isInited and "+" or "-"))
    end
    loop:UpdateLoopListItem(100000, true, 10, false, 0)
    print("loop refill: " .. taken() .. "; shown " .. shown() .. "; types " .. loop:GetItemTypeStart() ..
          "-" .. loop:GetItemTypeEnd() .. "; tops " .. top(10) .. " " .. top(13))
  end
  drag()
  local known, made, alive = {}, 0, 0
  local function in_content(go) return go.transform.parent == loop.content end
  plan[#plan + 1] = function()
    print("loop warm: shown " .. shown() .. "; top " .. top(19))
    taken()
    -- A row that went back has the pool's holder for its parent.
    for go in pairs(seen) do if not in_content(go) then pool = go.transform.parent break end end
    for i = 0, loop.content.childCount - 1 do known[loop.content:GetChild(i).gameObject] = true end
    for i = 0, pool.childCount - 1 do known[pool:GetChild(i).gameObject] = true end
    alive = loop.content.childCount + pool.childCount
    loop.kAGULoopListViewHelper.InstantiateItemByIndex = function(item, isInited, go)
      if not known[go] then made = made + 1 end
      note(item .. (isInited and "+" or "-"))
    end
  end
  for _ = 1, 6 do drag() end
  plan[#plan + 1] = function() end
  plan[#plan + 1] = function()
    local binds, expected = taken(), {}
    for item = 23, 76 do expected[#expected + 1] = item .. "-" end
    print("loop dragged: shown " .. shown() .. "; top " .. top(73) .. "; each bound once in order " ..
          tostring(binds == table.concat(expected, " ")) .. "; rows made " .. made .. "; rows alive " ..
          alive .. " then " .. (loop.content.childCount + pool.childCount))
    local all = true
    for _, id in ipairs(released) do all = all and id == -1 end
    print("loop pooled: " .. pooled() .. "; heads released " .. #released .. ", ids " .. (all and "-1" or "not -1"))
  end
  plan[#plan + 1] = function()
    loop.totalCount = 75
    loop:RefreshCells()
    print("loop shrunk: " .. taken() .. "; shown " .. shown() .. "; pooled " .. pooled())
    loop:UpdateLoopListItem(20, true, 20, false, 0)
    print("loop at the end: " .. taken() .. "; shown " .. shown() .. "; top " .. top(16))
    loop:ClearList()
    print("loop cleared: shown '" .. shown() .. "'; count " .. loop.totalCount .. "; pooled " .. pooled())
    loop:DeletePool()
  end
  plan[#plan + 1] = function()
    print("loop pool deleted: pooled " .. pooled())
  end

  -- The short list.
  plan[#plan + 1] = function()
    local shelf = UI.Vello_GetKAGUListView(wnd, "Shelf", true)
    local names = {}
    for _ = 1, 4 do
      local row, idx = shelf:AddItemFromTemplate(false)
      names[#names + 1] = idx .. row.name .. (row.activeSelf and "" or " hidden")
    end
    Host.Engine.SceneObject.Destroy(shelf:GetItemByIdx(1))
    print("shelf added: " .. table.concat(names, " "))
    soon(function()
      local rows, items = {}, shelf:GetItemListGameObject()
      for i = 0, shelf:GetItemCount() - 1 do rows[#rows + 1] = i .. "=" .. items[i].name end
      local row, idx = shelf:AddItemFromTemplate(false)
      print("shelf after the destroy: " .. table.concat(rows, " ") .. "; next " .. idx .. row.name)
    end)
  end

  -- The recycling list.
  local better, content
  plan[#plan + 1] = function()
    better = UI.Vello_GetKAGUBetterListView(wnd, "Better", true)
    better.Parameters.ItemPrefab = find("BetterRow")
    content = find("Better/Viewport/Content")
    local n = better.notifyCallback
    n.UpdateListItem = function(h) note("update" .. h:GetItemIndex() .. (h.HasInit and "+" or "-")) end
    n.OnRecycleCallback = function(go, index)
      local function state(child)
        return go.transform:Find(child).gameObject:GetComponent("WebTextureImage")._spawnMaterial == nil
          and "cleared" or "kept"
      end
      note("recycle" .. index .. " " .. state("Pic") .. " " .. state("Hidden"))
    end
    n.OnNewItemShowCallback = function(index) note("new" .. index) end
    better:Fill(10000)
    print("better fill: " .. taken() .. "; visible " .. better:VisibleItemsCount() .. "; height " .. content.sizeDelta.y)
    -- What a downloaded picture leaves on its image: a material of its own.
    local first = better:GetItemViewsHolderIfVisible(0).root.gameObject
    for _, child in ipairs({"Pic", "Hidden"}) do
      local go = first.transform:Find(child).gameObject
      local image, picture = go:GetComponent("Image"), go:GetComponent("WebTextureImage")
      picture._image = image
      picture._backupMaterial = image.material
      picture._spawnMaterial = Host.Engine.Material("downloaded")
      image.material = picture._spawnMaterial
    end
    content.anchoredPosition = Host.Engine.Vector2(0, 100)
  end
  plan[#plan + 1] = function()
    print("better scrolled: " .. taken())
    local done, steps = 0, 0
    local ok = better:SmoothScrollTo(50, 0.5, 0, 0, function() steps = steps + 1 end,
                                     function() done = done + 1 print("better done at " .. content.anchoredPosition.y) end, false)
    local refused = better:SmoothScrollTo(10, 0.5, 0, 0, nil, nil, false)
    print("better smooth: " .. tostring(ok) .. ", again " .. tostring(refused))
    local waited = 0
    local function wait()
      waited = waited + 1
      if waited < 60 then return soon(wait) end
      taken()
      print("better after a second: done " .. done .. ", top item " ..
            better:GetItemViewsHolder(0):GetItemIndex() .. ", y " .. content.anchoredPosition.y)
    end
    soon(wait)
  end

  -- The grid.
  plan[#plan + 1] = function()
    local grid = UI.Vello_GetKAGUBetterGridView(wnd, "Grid", true)
    grid.Parameters.CellPrefab = find("GridCell")
    grid.notifyCallback.UpdateGridItem = function(h) note(h:GetItemIndex()) end
    grid:Fill(9)
    local at = grid:GetCellViewGo(3).transform.anchoredPosition
    print("grid fill: " .. taken() .. "; cell 3 at " .. at.x .. "," .. at.y .. "; cell 7 " ..
          tostring(grid:GetCellViewGo(7)))
    grid:GridScrollTo(8, 0, 0)
    print("grid scrolled: " .. taken() .. "; y " .. find("Grid/Viewport/Content").anchoredPosition.y)
  end

  -- The effect clipped by the first list, then, reused, by the second.
  local glow, firstCopy, a, b
  plan[#plan + 1] = function()
    a = find("ClipA").gameObject:GetComponent("RectClipSync")
    b = find("ClipB").gameObject:GetComponent("RectClipSync")
    glow = find("ClipA/Effect/Glow").gameObject:GetComponent("Image")
    local original = glow.material
    a:SetRectClip(find("ClipA").gameObject)
    firstCopy = glow.material
    print("clip first: copy " .. tostring(firstCopy ~= original) .. ", clipped " .. firstCopy:GetFloat("_UseCustomClipRect"))
  end
  plan[#plan + 1] = function()
    local effect = find("ClipA/Effect")
    effect:SetParent(find("ClipB"), false)
    b:SetRectClip(effect.gameObject)
  end
  plan[#plan + 1] = function()
    a:RefreshAlpha(0.25)
    local copy = glow.material
    local alpha = copy:GetFloat("_CustomAlphaFactor")
    b:RefreshAlpha(0.5)
    print("clip second: first copy gone " .. tostring(bridge.isnull(firstCopy)) .. ", new copy " ..
          tostring(copy ~= firstCopy) .. ", alpha from the first " .. alpha .. ", from the second " ..
          copy:GetFloat("_CustomAlphaFactor"))
    find("ClipA").anchoredPosition = Host.Engine.Vector2(0, 0)
  end
  plan[#plan + 1] = function()
    local r = glow.material:GetVector("_CustomClipRect")
    local rect = find("ClipB")
    local low = rect:TransformPoint(Host.Engine.Vector3(-50, -30, 0))
    local high = rect:TransformPoint(Host.Engine.Vector3(50, 30, 0))
    print(string.format("clip rect the second's: %s", tostring(math.abs(r.x - low.x) < 1e-4 and
      math.abs(r.y - low.y) < 1e-4 and math.abs(r.z - high.x) < 1e-4 and math.abs(r.w - high.y) < 1e-4)))
    Host.Engine.SceneObject.Destroy(find("ClipA").gameObject)
  end
  plan[#plan + 1] = function()
    print("clip after the first list went: copy alive " .. tostring(not bridge.isnull(glow.material)))
    Host.Engine.Application.Quit(7)
  end

  run_plan()
end
)LUA";

TEST(RecyclingLists, LoopShortAndRecyclingListsBindRecycleAndScrollAndAReusedEffectLeavesItsFirstClip) {
  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/ListTest";
  fs::create_directories(dir);
  base::write_file_atomic(dir / "Lists.prefab", kLists);
  base::write_file_atomic(dir / "Glow.mat", R"({"shader": "Particles/Additive"})");
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(std::string(apptest::kPlanLua) + kDrive);
  const auto run = package.run(" --frames 3000 --size 640x360");
  ASSERT_EQ(run.status, 7) << run.output;
  const std::string& out = run.output;
  const char* expected[] = {
      // New objects say so; nothing below the offset is bound; the rows stand from the top edge.
      "LUA: loop refill: 10+ 11+ 12+ 13+; shown 10,11,12,13; types 10-14; tops 100.0 -50.0",
      // 150 pixels are 450 units, nine rows of 50.
      "LUA: loop warm: shown 19,20,21,22; top 100.0",
      // Fifty-four rows more, each bound once on a reused object: no row made.
      "LUA: loop dragged: shown 73,74,75,76; top 100.0; each bound once in order true; "
      "rows made 0; rows alive 5 then 5",
      // Rows back in the pool read -1 and let their heads go, after their id was cleared.
      "LUA: loop pooled: 1 all -1; heads released 63, ids -1",
      "LUA: loop shrunk: 73- 74-; shown 73,74; pooled",
      // An offset at the count shows the last rows, filled backwards from the end.
      "LUA: loop at the end: 19- 18- 17- 16-; shown 16,17,18,19; top 100.0",
      "LUA: loop cleared: shown ''; count 0; pooled 5 all -1",
      "LUA: loop pool deleted: pooled 0",
      "LUA: shelf added: 0Row0 1Row1 2Row2 3Row3",
      "LUA: shelf after the destroy: 0=Row0 1=Row2 2=Row3; next 3Row3",
      "LUA: better fill: update0- update1- update2-; visible 3; height 1000000.0",
      // The picture on the active child is cleared before the scripts hear of the recycle.
      "LUA: better scrolled: recycle0 cleared kept new3 update3+",
      "LUA: better smooth: true, again false",
      "LUA: better after a second: done 1, top item 50, y 5000.0",
      "LUA: grid fill: 0 1 2 3 4 5; cell 3 at 100.0,-100.0; cell 7 nil",
      "LUA: grid scrolled: 4 5 6 7 8; y 200.0",
      "LUA: clip first: copy true, clipped 1.0",
      "LUA: clip second: first copy gone true, new copy true, alpha from the first 1.0, from the second 0.5",
      "LUA: clip rect the second's: true",
      "LUA: clip after the first list went: copy alive true",
  };
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(apptest::occurrences(out, "LUA: better done at"), 1u) << out;
  EXPECT_NE(out.find("LUA: better done at 5000.0"), std::string::npos) << out;
}

}  // namespace
