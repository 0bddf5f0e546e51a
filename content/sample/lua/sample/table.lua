-- The card table: a 3D table from the client's own template, a fanned hand of cards, taps on the
-- cards through the table's touch handler, and card tweens that fly a played card to the pile
-- with a burst of sparks and a knock when it lands.
local UI, M = Host.UIManager, Host.CardEffectManager
local RO, Kind = Host.CRenderObject, Host.EnumROType
local V3 = Host.Engine.Vector3
local windows = require("sample/windows")
local sound = require("sample/sound")

local cardtable = {}

local SYMBOLS = {"card_symbol_star", "card_symbol_ring", "card_symbol_bars", "card_symbol_diamond"}
local COLOURS = {"#2f5fb0", "#c83228", "#d08a10", "#3a9a50"}
local SPARKS = "fx/sample/playburst.prefab" -- an entry of the sample's effect table
local CARD_SCALE = 0.6

local tbl           -- the CardTable
local hand = {}     -- the cards in hand, left to right: {id =, card =, pending =}
local pile = {}     -- cards played since the last deal
local byObject = {} -- a card's scene object -> its entry in hand
local hud
local playedCount = 0

local function say(text)
  if hud then UI.Vello_GetKAGUText(hud, "Band/Status", true).text = text end
end

-- The main camera looks down the table at the player's hand.
local function aim_camera()
  local cam = Host.CMainCamera.Main
  cam.fieldOfView = 45
  cam.farClipPlane = 100
  cam.backgroundColor = Host.Engine.Color(0.05, 0.06, 0.08, 1)
  cam.transform.position = V3(0, 4.4, -5.4)
  cam.transform.localEulerAngles = V3(42, 0, 0)
end

-- Card faces are registered by name and loaded once, before the first deal.
local function load_faces()
  local names = {"card_face_light", "custom_card_back_face_0"}
  for _, s in ipairs(SYMBOLS) do names[#names + 1] = s end
  local faces = Host.NewCardResourceManager.Instance
  faces:RegisterTexturesLuaTable("Default", names)
  faces:LoadRegisterTextures("Default")
end

-- Lays the hand out as a fan; moving cards glide to their new places.
local function fan(glide)
  local n = #hand
  for i, entry in ipairs(hand) do
    local p = tbl:getPosByCardIdx(i - 1, n)
    local at = V3(p.x, 0.004 * i, p.z) -- each card just over the one on its left
    if glide then
      M.Vello_DoTweenLocalMove2(entry.card, at, 0.25, nil, 6)
      M.Vello_DoTweenLocalRotate2(entry.card, tbl:getLocalRotationByIdx(i - 1, n), 0.25)
    else
      entry.card.transform.localPosition = at
      entry.card.transform.localEulerAngles = tbl:getLocalRotationByIdx(i - 1, n)
    end
  end
end

-- A tap anywhere: the card under the finger, if any, is played. The collider sits two levels
-- below the card's own object (card/card_001/CardBendCollider).
local function on_tap(_, position)
  local ray = Host.CMainCamera.Main:ScreenPointToRay(V3(position.x, position.y, 0))
  local hit, info = Host.Engine.Physics.Raycast(ray, 100)
  local holder = hit and info.transform.parent
  holder = holder and holder.parent
  local entry = holder and byObject[holder.gameObject]
  if not entry or entry.pending then return end
  entry.pending = true -- one play per card, however often it is tapped
  M.Vello_DoTweenLocalMoveY2(entry.card, 0.25, 0.1)
  cardtable.onPlay(entry.id)
end

function cardtable.open(account)
  aim_camera()
  load_faces()
  tbl = Host.CardResManager.Inst:CreateCardTable()
  tbl.gameObject.name = "Table"
  -- A wider, flatter fan than the template's, so that each card's symbol shows. Fans are laid out
  -- once per hand size for the whole run: set these before the first deal.
  tbl.radius, tbl.angleStep, tbl.maxTheta = 3.2, 9, 45

  -- The client's touch handler, which start-up pointed at the main camera, reports every lift.
  Host.LumoManager.notifyCallback.InputHandler_OnTapOnScreen = on_tap

  windows.show(windows.HUD, function(wnd)
    hud = wnd
    UI.Vello_GetKAGUText(wnd, "Band/Account", true).text = account
    UI.Vello_GetKAGUText(wnd, "Band/Played", true).text = ""
    say(#hand > 0 and "Tap a card to play it" or "Waiting for the deal...") -- the deal may come first
  end)
end

function cardtable.deal(ids)
  for _, card in ipairs(pile) do card:Destroy() end
  pile = {}
  for _, id in ipairs(ids) do
    local card = RO.CreateRenderObject(Kind.eCard, nil, "", 0)
    card.gameObject.name = "Card" .. id
    card:UpdateMat4Card("card_face_light", SYMBOLS[id % 4 + 1], COLOURS[id // 4 % 4 + 1])
    card:HandCardMode()
    card.transform:SetParent(tbl.myCardAre, false)
    card.transform.localScale = V3(CARD_SCALE, CARD_SCALE, CARD_SCALE)
    local entry = {id = id, card = card}
    hand[#hand + 1] = entry
    byObject[card.gameObject] = entry
  end
  fan(false)
  say("Tap a card to play it")
end

-- The server took card `id`: it flies to the pile, bending on the way, and sparks and knocks as it
-- lands.
function cardtable.played(id)
  local index
  for i, entry in ipairs(hand) do
    if entry.id == id then index = i end
  end
  if not index then return end
  local entry = table.remove(hand, index)
  byObject[entry.card.gameObject] = nil
  local card = entry.card
  M.Vello_DotweenKill(card.transform)
  card.transform:SetParent(tbl.discardAre, true) -- keeps where it is on screen
  card:DropCardMode()
  pile[#pile + 1] = card

  local rest = V3((#pile % 3 - 1) * 0.06, 0.01 * #pile, 0)
  local turn = V3(0, (#pile * 37) % 50 - 25, 0)
  local seq = M.Vello_CreateSequence2(function()
    local at = card.transform.position
    Host.CEffectMgr.Inst:AddWorldAbsPosistionFXByPath(SPARKS, at.x, at.y, at.z, 0, 0, 0, 1, 0, 1)
    sound.play("card_land")
    if #hand == 0 and #pile > 0 and pile[#pile] == card then
      say("Dealing again...")
      cardtable.onEmpty()
    end
  end)
  M.Vello_Insert2Sequence(seq, 0, M.Vello_DoTweenLocalMovePath(card, {V3(0, 1.2, -0.4), rest}, 0.45, nil, false))
  M.Vello_Insert2Sequence(seq, 0, M.Vello_DoTweenLocalRotate2(card, turn, 0.45, nil, false))
  M.Vello_Insert2Sequence(seq, 0, M.Vello_DoTweenLocalBlendSharp(card, 0, 0, 80, 0.2, nil, 4, 1, false))
  M.Vello_Insert2Sequence(seq, 0.2, M.Vello_DoTweenLocalBlendSharp(card, 0, 80, 0, 0.25, nil, 4, 1, false))
  M.Vello_PlaySequence(seq)
  fan(true)

  playedCount = playedCount + 1
  if hud then UI.Vello_GetKAGUText(hud, "Band/Played", true).text = "Played " .. playedCount end
end

function cardtable.close()
  Host.LumoManager.notifyCallback.InputHandler_OnTapOnScreen = nil
  windows.close(windows.HUD)
  hud = nil
end

return cardtable
