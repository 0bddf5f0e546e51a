-- Window types and the window callbacks. A window is a template under Assets/Res/UI/Prefab; the
-- UI facade loads it on request, creates it under the UI root hidden, and reports it to
-- LoadWidgetOkCallback. Each request waits for its window here, so callers pass a function.
local UI = Host.UIManager

local windows = {}

-- Window ids used by the sample; 1 and 2 are the ones the launch waits for.
windows.LOGIN_BACKGROUND = 1
windows.LOGIN = 2
windows.HUD = 3
windows.MESSAGE = 4

local types = {
  -- id, template, drawn above windows of a lower band
  {windows.LOGIN_BACKGROUND, "Assets/Res/UI/Prefab/Sample/LoginBackground.prefab", 0},
  {windows.LOGIN, "Assets/Res/UI/Prefab/Sample/Login.prefab", 1},
  {windows.HUD, "Assets/Res/UI/Prefab/Sample/Hud.prefab", 1},
  {windows.MESSAGE, "Assets/Res/UI/Prefab/Sample/Message.prefab", 2},
}

local waiting = {} -- window id -> function(wnd) to call once it has loaded
local open = {}    -- window id -> the window's object

function windows.register()
  for _, t in ipairs(types) do
    Host.UIDefine.GenerateUIData(t[1], t[2], "", true, 0, 0, t[3])
  end
end

-- Opens window `id` (its type is its id here) and calls `ready(wnd)` once it shows.
function windows.show(id, ready)
  waiting[id] = ready
  UI.LoadWidget(id, id, "", 0, false, false)
end

function windows.close(id)
  if open[id] then
    open[id] = nil
    UI.UnloadWidget(id, "sample")
  end
end

function windows.get(id) return open[id] end

-- Texts in templates name no font; they draw with the client's default one.
local function give_fonts(transform, font)
  local text = transform.gameObject:GetComponent("Text")
  if text and not text.font then text.font = font end
  for i = 0, transform.childCount - 1 do give_fonts(transform:GetChild(i), font) end
end

function windows.loaded(wnd, id)
  open[id] = wnd
  give_fonts(wnd.transform, Host.Engine.Font.GetDefault())
  wnd:SetActive(true) -- windows arrive hidden
  local ready = waiting[id]
  waiting[id] = nil
  if ready then ready(wnd) end
end

function windows.failed(id)
  print("sample: window " .. id .. " did not load")
end

-- A plain message with a Quit button; the client keeps running behind it.
function windows.message(text)
  windows.show(windows.MESSAGE, function(wnd)
    UI.Vello_GetKAGUText(wnd, "Panel/Text", true).text = text
    UI.Vello_RegisterKAGUButtonOnClick(UI.Vello_FindKAGUGameObject(wnd, "Panel/QuitButton"), function()
      Host.Engine.Application.Quit(0)
    end)
  end)
end

return windows
