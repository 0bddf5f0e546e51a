-- The game server. Every call is an id and a format of the scripts' own (see
-- content/sample/server/game.json for the server's side of the same list). The handshake:
--   Login(account, account id)  ->  Seed(cipher, account): both sides encipher from then on
--   Ready()                     ->  Deal(five card ids)
--   Play(card id)               ->  Played(card id)
local connection = {}

local CALL = {Login = 101, Seed = 102, Ready = 103, Deal = 104, Play = 105, Played = 106}

local conn
local sendLogin, sendReady, sendPlay
local closing = false

local function lost(text)
  if closing then return end
  closing = true
  print("sample: " .. text)
  if conn then conn:Shutdown() end
  connection.onLost(text)
end

function connection.connect(account, accountId)
  conn = Host.RPCConnection()
  -- Outgoing calls are closures that pack their values in the call's format.
  sendLogin = rpc_create_pack_cclosure(CALL.Login, "S S", conn, 0)
  sendReady = rpc_create_pack_cclosure(CALL.Ready, "", conn, 0)
  sendPlay = rpc_create_pack_cclosure(CALL.Play, "i", conn, 0)

  -- Incoming calls: the first two arguments are the module table (unused) and the connection.
  conn:AddUnPackFunc(CALL.Seed, "Sample", "OnSeed", "C S", function(_, c, cipher, name)
    -- The server enciphers from the byte after this call; so do we, before sending anything.
    c:SetNetworkEncryptCipher(cipher)
    connection.onWelcome(name)
    sendReady(nil, c)
  end)
  conn:AddUnPackFunc(CALL.Deal, "Sample", "OnDeal", "i i i i i", function(_, _, ...)
    connection.onDeal({...})
  end)
  conn:AddUnPackFunc(CALL.Played, "Sample", "OnPlayed", "i", function(_, _, card)
    connection.onPlayed(card)
  end)

  conn.onConnected = function(c)
    c:DropSend(false) -- calls made before the connection was up are dropped until now
    sendLogin(nil, c, account, accountId)
  end
  conn.onConnectFailed = function()
    lost("The game server did not answer.")
  end
  conn.onDisconnected = function()
    lost("The connection to the game server was lost.")
  end

  closing = false
  -- The launch settled the address from IPConfig.txt. A development build skips that step: it
  -- plays against a development server on this machine, at the packaged file's port.
  local ip, port = Host.Utilities.ServerIP, Host.Utilities.ServerPort
  if not ip or ip == "" then ip, port = "127.0.0.1", 7000 end
  print("sample: connecting to " .. tostring(ip) .. ":" .. tostring(port))
  conn:Connect(ip, port)
end

function connection.ready()
  if conn and not closing then sendReady(nil, conn) end
end

function connection.play(card)
  if conn and not closing then sendPlay(nil, conn, card) end
end

return connection
