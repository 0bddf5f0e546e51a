-- The login windows and the sign-in. "Log in" asks the publisher SDK to sign the player in; its
-- answer comes later through the notification table, never inside the call.
local UI = Host.UIManager
local SDK = Host.CvHubSdk.Vello3d.SdkV3d
local windows = require("sample/windows")

local login = {}
local account = ""

local function status(text)
  local wnd = windows.get(windows.LOGIN)
  if wnd then UI.Vello_GetKAGUText(wnd, "Panel/Status", true).text = text end
end

function login.open()
  windows.show(windows.LOGIN_BACKGROUND, function(wnd)
    UI.Vello_GetKAGUText(wnd, "Subtitle", true).text = require("sample/news")
  end)
  windows.show(windows.LOGIN, function(wnd)
    local field = UI.Vello_FindKAGUGameObject(wnd, "Panel/Account"):GetComponent("InputField")
    field.text = "guest"
    UI.Vello_RegisterKAGUButtonOnClick(UI.Vello_FindKAGUGameObject(wnd, "Panel/LoginButton"), function()
      account = field.text
      if account == "" then
        status("Type an account name first.")
        return
      end
      status("Signing in...")
      SDK.cvLogin()
    end)
  end)

  -- code 0 is done; the ticket is the SDK's session as JSON. Only its account id leaves this
  -- function: the ticket and the token are secrets and go nowhere, not even into the log.
  Host.LumoManager.notifyCallback.onLoginDone = function(code, ticket)
    if code ~= 0 then
      status("Sign-in failed (" .. code .. "). Try again.")
      return
    end
    local accountId = string.match(ticket or "", '"accountId"%s*:%s*"([^"]*)"') or ""
    status("Connecting...")
    login.onSignedIn(account, accountId)
  end
end

function login.close()
  windows.close(windows.LOGIN)
  windows.close(windows.LOGIN_BACKGROUND)
end

return login
