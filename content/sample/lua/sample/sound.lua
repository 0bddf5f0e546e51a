-- The game's sound events: the host asks for one by name (a card effect, a timeline) and gets a
-- handle back; this file says which clip each name plays, and through which group.
local Sounds = Host.RoviraDezeri.Engine.NewSoundManager

local sound = {}

local EVENTS = {
  card_land = {clip = "Assets/Res/Audio/Sample/CardLand.wav", volume = 0.8},
}
local lastHandle = 0

-- Answers the host's requests from now on.
function sound.install()
  local slots = Host.LumoManager.notifyCallback
  slots.NewSoundManager_PlaySound = function(name)
    local event, group = EVENTS[name], Sounds.limitSoundGroup
    if not event or not group then return -1 end
    lastHandle = lastHandle + 1
    return group:PlayOneShot2DSound(lastHandle, event.clip, 0, nil, event.volume)
  end
  slots.NewSoundManager_StopSound = function(handle)
    local group = Sounds.limitSoundGroup
    if group then group:StopSound(handle) end
  end
end

-- Plays a named event as the host would; the handle, or -1.
function sound.play(name)
  local manager = Sounds.Inst
  return manager and manager:Vello_PlayerSound(name) or -1
end

return sound
