// The property list of a window's template, driven from a script in the client binary: the entries it
// stores name the window's own objects, and marking, renaming on clashes, paths, refreshes, removals,
// the duplicate check and the sort behave as the authoring tools rely on.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"

namespace {

using apptest::Package;

const std::string kScript = std::string(apptest::kShowWindowsLua) + R"(
local P = Host.EnumUIProperty
local function say(label, value) print("PL " .. label .. ": " .. tostring(value)) end

local function check()
  local items = wnd:GetComponent("UIPropertyItems")
  local T = wnd.transform
  local function obj(path) return T:Find(path).gameObject end
  local function list()
    local out = {}
    for _, e in ipairs(items.propList) do out[#out + 1] = e.UIResName .. "=" .. e.UIResPath end
    return table.concat(out, " ")
  end
  local function names(objects)
    local out = {}
    for _, o in ipairs(objects) do out[#out + 1] = o.name end
    return table.concat(out, " ")
  end

  local stored = items.propList[1]
  say("stored", stored.UIResName .. " " .. tostring(stored.UIObj == obj("Close")) .. " " .. items.uiGeneralType)
  local marker = wnd:GetComponent("UIPrefabCompItems")
  say("marker", marker.compID .. " " .. marker.compType)

  say("descendants", names(items:GetAllChild(obj("Panel").transform)))
  local top, up = items:FindUpParentName(wnd, obj("Panel/Inner/Close").transform)
  say("up", top.name .. " [" .. table.concat(up, " ") .. "]")
  top, up = items:FindUpParentName(wnd, obj("Close").transform)
  say("up from a child", top.name .. " [" .. table.concat(up, " ") .. "]")

  items:Clear()
  local close, X = obj("Close"), obj("X")
  local first = items:AddItem(close, P.Button)
  local again = items:AddItem(close, P.Button)
  say("marked twice", tostring(first == again) .. " " .. #items.propList .. " " .. tostring(items.propList[1] == first))
  items:AddItem(X, P.GameObject)
  items:AddItem(X, P.Image)
  items:AddItem(obj("Panel/Close"), P.Button)
  items:AddItem(obj("Panel/Inner/Close"), P.Button)
  items:AddItem(close, P.Button)
  say("clashes", list())

  local root = items:AddItem(wnd, P.GameObject)
  local expected, at = {}, T
  while at do table.insert(expected, 1, at.name) at = at.parent end
  say("root path", tostring(root.UIResPath == table.concat(expected, "/")) .. " " .. tostring(#expected > 1))

  local inner = obj("Panel/Inner/Close")
  inner.transform:SetParent(X.transform, false)
  items:Modify(wnd, inner, P.Button)
  local before = #items.propList
  items:Modify(wnd, inner, P.Mask)
  for _, e in ipairs(items.propList) do
    if e.UIObj == inner then say("modified", e.UIResName .. "=" .. e.UIResPath .. " " .. #items.propList - before) end
  end

  obj("Panel/Close").transform:SetParent(nil, false)
  X.transform:SetParent(obj("Panel").transform, false)
  items:Refresh(wnd, wnd)
  say("refreshed", list())

  say("single mark", tostring(items:RemoveSigleMark(X, P.Image)) .. " " ..
      tostring(items:RemoveSigleMark(X, P.Image)) .. " " .. #items.propList)

  items:Clear()
  local A = obj("A")
  for _, kind in ipairs({P.Button, P.Canvas, P.GameObject}) do items:AddItem(A, kind) end
  items:AddItem(obj("B"), P.Mask)
  say("before removing", list())
  say("removed all", tostring(items:RemoveAll(A)) .. " " .. tostring(items:RemoveAll(A)) .. " " .. list())

  items:Clear()
  for _, name in ipairs({"B", "b", "a"}) do items:AddItem(obj(name), P.GameObject) end
  say("sorted", list())

  items:Clear()
  say("empty duplicates", tostring(items:CheckPropertyDuplicateName()) .. " [" .. items.DuplicateName .. "]")
  items:AddItem(obj("a"), P.GameObject)
  items:AddItem(obj("b"), P.GameObject)
  items.propList[1].UIResName = "m_UIGo_b"
  say("duplicates", tostring(items:CheckPropertyDuplicateName()) .. " " .. items.DuplicateName .. " " ..
      #items.checkNameList)
  say("compare", items:CompareProp())

  local loose = Host.UIPropertyType()
  items:SetPropertyInfo(wnd, X, P.Text, loose, true)
  local unnamed = Host.UIPropertyType()
  items:SetPropertyInfo(wnd, X, P.Text, unnamed, false)
  say("filled", loose.UIResName .. "=" .. loose.UIResPath .. " [" .. unnamed.UIResName .. "] " ..
      unnamed.UIResPath .. " " .. #items.propList)

  local function count(enum)
    local n = 0
    for _ in pairs(enum) do n = n + 1 end
    return n
  end
  local ID, Kind = Host.EnumPrefabCompID, Host.EnumPrefabCompType
  say("ids", count(ID) .. " " .. ID["大号无图标绿色按钮"] .. " " .. ID["中号有图标黄色按钮"] .. " " ..
      ID["小号有图标红色按钮"] .. " " .. ID["圆形大按钮"] .. " " .. ID["棕色字效"] .. " " ..
      ID["全屏界面背景_仅窗口使用"] .. " " .. ID["组合_拍脸界面"] .. " " .. ID["组合_拍脸布局"])
  say("kinds", count(Kind) .. " " .. Kind["未定义"] .. " " .. Kind["其他组合组件"] .. " " .. Kind["所有"])
  local choices = Host.UIPropertyItems.OnUIExampleSelectDropDown
  say("choices", #choices .. " " .. choices[1].label .. " " .. choices[1].value .. " " .. choices[7].label ..
      " " .. choices[7].value .. " " .. Host.EnumUIGeneralType.UI_C67_FullScreenWnd)
  local short = Host.UIPropertyNameShort.UIPropertyNameHash
  say("short names", count(short) .. " " .. short[P.ScrollRect] .. " " .. short[P.LayoutGroup])
end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Props/Marked.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Props/Marked.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    local ok, failure = pcall(check)
    if not ok then print("PL failed: " .. tostring(failure)) end
    Host.Engine.Application.Quit(0)
  end, 16)
end
)";

TEST(PropertyList, AWindowsListNamesItsOwnObjectsAndTheAuthoringOperationsKeepItInOrder) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/Props";
  std::filesystem::create_directories(prefabs);
  base::write_file_atomic(prefabs / "Marked.prefab", R"({"name": "Marked", "layer": "UI", "rect": {},
    "components": [
      {"type": "UIPropertyItems", "fields": {"uiGeneralType": 6, "propList": [
        {"UIObj": {"ref": "Close"}, "UIResName": "m_UIBtn_Close", "propType": 5, "UIResPath": "Close"}]}},
      {"type": "UIPrefabCompItems", "fields": {"compID": 18, "compType": 1}},
      {"type": "UIBasicCompTest"}],
    "children": [
      {"name": "Close", "rect": {}},
      {"name": "Panel", "rect": {}, "children": [
        {"name": "Close", "rect": {}},
        {"name": "Inner", "rect": {}, "children": [{"name": "Close", "rect": {}}]}]},
      {"name": "X", "rect": {}},
      {"name": "A"}, {"name": "a"}, {"name": "b"}, {"name": "B"}]})");
  package.lua(kScript);
  const auto run = package.run(" --frames 3000");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("PL failed"), std::string::npos) << run.output;

  const std::pair<const char*, const char*> cases[] = {
      {"stored", "m_UIBtn_Close true 6"},
      {"marker", "18 1"},
      {"descendants", "Close Inner Close"},
      {"up", "Panel [Inner Panel]"},
      {"up from a child", "Close []"},
      // One entry per object and kind; another kind is another entry, and a clash takes the base
      // name with the next number.
      {"marked twice", "true 1 true"},
      {"clashes",
       "m_UIBtn_Close=Close m_UIBtn_Close1=Panel/Close m_UIBtn_Close2=Panel/Inner/Close m_UIGo_X=X "
       "m_UIImg_X=X"},
      {"root path", "true true"},
      {"modified", "m_UIBtn_Close2=X/Close 0"},
      // The root entry and the detached object's go; the rest keep their names under new paths.
      {"refreshed", "m_UIBtn_Close=Close m_UIBtn_Close2=Panel/X/Close m_UIGo_X=Panel/X m_UIImg_X=Panel/X"},
      {"single mark", "true false 3"},
      {"before removing", "m_UIBtn_A=A m_UICanvas_A=A m_UIGo_A=A m_UIMask_B=B"},
      {"removed all", "true false m_UIMask_B=B"},
      // The root collation: small letters before capitals, each after the letter before it.
      {"sorted", "m_UIGo_a=a m_UIGo_b=b m_UIGo_B=B"},
      {"empty duplicates", "false []"},
      {"duplicates", "true m_UIGo_b 1"},
      {"compare", "0"},
      {"filled", "m_UIText_X=Panel/X [] Panel/X 2"},
      {"ids", "67 1 14 18 142 185 10007 100068 1000006"},
      {"kinds", "16 0 99 999"},
      {"choices", "8 大弹窗-绿色标题 0 拍脸 6 7"},
      {"short names", "16 ScrlRect LyGroup"},
  };
  for (const auto& [label, value] : cases) {
    const std::string line = std::string("LUA: PL ") + label + ": " + value + "\n";
    EXPECT_EQ(apptest::occurrences(run.output, line), 1) << line << run.output;
  }
}

}  // namespace
