-- The sample game's main file. The launcher runs this file, then calls StartUp; the launch is
-- over once windows 1 and 2 (the login background and the login input) have loaded.
--
-- The game is split by topic, one file each:
--   sample/windows     window types, opening and closing windows, the plain message box
--   sample/login       the login windows and the sign-in through the publisher SDK
--   sample/connection  the game server: calls, the cipher handshake, a lost connection
--   sample/table       the card table: dealing, tapping a card, playing it to the pile
--   sample/sound       the sound events the host and the table ask for by name
local windows = require("sample/windows")
local login = require("sample/login")
local connection = require("sample/connection")
local cardtable = require("sample/table")
local sound = require("sample/sound")

-- The UI facade reports finished window loads to these two globals; they are read once this
-- file has run, so they must exist by then.
LoadWidgetOkCallback = windows.loaded
LoadWidgetFailCallback = windows.failed

function StartUp()
  print("sample: starting " .. tostring(Host.PatchMgr.Inst.GameVersion))
  windows.register()
  sound.install()

  -- Signed in: connect to the server the launch settled on.
  login.onSignedIn = function(account, accountId)
    connection.connect(account, accountId)
  end
  -- The server let us in: the login windows make way for the table.
  connection.onWelcome = function(account)
    login.close()
    cardtable.open(account)
  end
  connection.onDeal = cardtable.deal
  connection.onPlayed = cardtable.played
  connection.onLost = function(text)
    login.close()
    cardtable.close()
    windows.message(text)
  end
  cardtable.onPlay = connection.play
  cardtable.onEmpty = connection.ready

  login.open()
end
