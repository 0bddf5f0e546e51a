/*
 * Publishes one current manager through a static reference, which Awake sets and OnDestroy clears,
 * so that static callers can reach its groups without holding it. Players leave the front of a
 * pool and come back at its end. The parity of one counter picks the music group and its two
 * parameter names, so the three agree until the counter moves. The sound and music switches are
 * read from and written to the preferences record, and volumes are turned into decibels before a
 * mixer gets them. Play and stop requests go out to the scripts' handlers, and the end of a sound
 * goes to the action they registered.
 */
#include "platform/sound/new_sound_manager.h"

#include <algorithm>
#include <cmath>

#include "host/app/app_client.h"
#include "host/lua/lumo_manager.h"
#include "host/preferences/local_data.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace RoviraDezeri::Engine {

namespace {

// Looked up afresh on each call, so a switch changed elsewhere in the record shows at the next
// read. Null while there is no application client; the getters then answer false and the setters
// do nothing.
reflect::Ref<VUSK::Engine::LocalData> preferences() {
  auto* app = VUSK::Engine::CAppClient::get_Inst();
  return app ? app->GetLocalData() : nullptr;
}

}  // namespace

// Both groups are made here, so they exist before Awake publishes the manager through Inst. They
// differ in the number passed: -1 for the free one, 10 for the limited one.
NewSoundManager::NewSoundManager()
    : m_FreeSoundGroup(reflect::make<SoundGroup>(-1)),
      m_LimitSoundGroup(reflect::make<SoundGroup>(LIMIT_SOUND_GROUP_MAX_COUNT)) {}

// Null when no manager is current, before the first Awake or after the current one is destroyed,
// so callers have to test the result.
reflect::Ref<SoundGroup> NewSoundManager::get_freeSoundGroup() {
  VUSK_HOTFIX_STATIC(&NewSoundManager::get_freeSoundGroup);
  return Inst ? Inst->m_FreeSoundGroup : nullptr;
}

reflect::Ref<SoundGroup> NewSoundManager::get_limitSoundGroup() {
  VUSK_HOTFIX_STATIC(&NewSoundManager::get_limitSoundGroup);
  return Inst ? Inst->m_LimitSoundGroup : nullptr;
}

bool NewSoundManager::get_EnableSfx() const {
  VUSK_HOTFIX(&NewSoundManager::get_EnableSfx);
  const auto data = preferences();
  return data && data->get_SoundOn();
}

void NewSoundManager::set_EnableSfx(bool enable) {
  VUSK_HOTFIX(&NewSoundManager::set_EnableSfx, enable);
  if (const auto data = preferences()) data->set_SoundOn(enable);
}

bool NewSoundManager::get_EnableMusic() const {
  VUSK_HOTFIX(&NewSoundManager::get_EnableMusic);
  const auto data = preferences();
  return data && data->get_BGMusicOn();
}

void NewSoundManager::set_EnableMusic(bool enable) {
  VUSK_HOTFIX(&NewSoundManager::set_EnableMusic, enable);
  if (const auto data = preferences()) data->set_BGMusicOn(enable);
}

bool NewSoundManager::get_EnableEventSound() const {
  VUSK_HOTFIX(&NewSoundManager::get_EnableEventSound);
  const auto data = preferences();
  return data && data->get_SoundOn();
}

// Because the flag is shared, turning event sounds off here turns the effect sounds off as well.
void NewSoundManager::set_EnableEventSound(bool enable) {
  VUSK_HOTFIX(&NewSoundManager::set_EnableEventSound, enable);
  if (const auto data = preferences()) data->set_SoundOn(enable);
}

bool NewSoundManager::get_IsRecordingOrSpeaking() const {
  VUSK_HOTFIX(&NewSoundManager::get_IsRecordingOrSpeaking);
  return IsRecordingOrSpeaking;
}

void NewSoundManager::set_IsRecordingOrSpeaking(bool value) {
  VUSK_HOTFIX(&NewSoundManager::set_IsRecordingOrSpeaking, value);
  IsRecordingOrSpeaking = value;
}

// An even counter gives channel 0 and an odd one channel 1: at 0 the music goes to
// m_Music0AudioMixerGroup, after one increment to m_Music1AudioMixerGroup, after two back to the
// first.
reflect::Ref<engine::AudioMixerGroup> NewSoundManager::get_MusicMixerGroup() const {
  VUSK_HOTFIX(&NewSoundManager::get_MusicMixerGroup);
  return odd() ? m_Music1AudioMixerGroup : m_Music0AudioMixerGroup;
}

// Must follow the same parity as get_MusicMixerGroup; otherwise a fade would move the volume of
// the channel the track is not playing on.
std::string NewSoundManager::get_MusicVolumeString() const {
  VUSK_HOTFIX(&NewSoundManager::get_MusicVolumeString);
  return odd() ? "volume_music1" : "volume_music0";
}

std::string NewSoundManager::get_CompressorThresholdString() const {
  VUSK_HOTFIX(&NewSoundManager::get_CompressorThresholdString);
  return odd() ? "threshold_music1" : "threshold_music0";
}

reflect::Ref<engine::AudioMixerGroup> NewSoundManager::get_SoundMixerGroup() const {
  VUSK_HOTFIX(&NewSoundManager::get_SoundMixerGroup);
  return m_SoundAudioMixerGroup;
}

// Call it before reading the group and the names for a new track. The old track keeps the values
// it was started with, so it can fade out on its channel while the new one fades in on the other.
void NewSoundManager::IncreaseMusicCounter() {
  VUSK_HOTFIX(&NewSoundManager::IncreaseMusicCounter);
  ++_musicCounter;
}

void NewSoundManager::RegLuaGlobalFunctions(reflect::Delegate<void(int32_t)> action) {
  VUSK_HOTFIX(&NewSoundManager::RegLuaGlobalFunctions, action);
  m_NotifySoundPlayEnd = std::move(action);
}

// A count of zero or less adds nothing. Each added player is a new, inactive scene object under
// the manager's own.
void NewSoundManager::GrowEventCache(int32_t count) {
  VUSK_HOTFIX(&NewSoundManager::GrowEventCache, count);
  for (int32_t i = 0; i < count; ++i) m_ListCacheSoundEvent.push_back(get_templateEvent());
}

// Takes the player that has waited longest and removes it from the pool, which then holds no
// reference to it; it comes back through PutbackEvent.
reflect::Ref<SoundEvent> NewSoundManager::FetchEvent() {
  VUSK_HOTFIX(&NewSoundManager::FetchEvent);
  // Growing first keeps front() valid on an empty pool: two are made, one is handed out and one
  // stays for the next fetch.
  if (m_ListCacheSoundEvent.empty()) GrowEventCache(2);
  auto event = m_ListCacheSoundEvent.front();
  m_ListCacheSoundEvent.erase(m_ListCacheSoundEvent.begin());
  return event;
}

// Expects a stopped player, put back once for each fetch. The list is not searched for duplicates,
// so a player entered twice would be handed to two sounds.
void NewSoundManager::PutbackEvent(const reflect::Ref<SoundEvent>& soundEvent) {
  VUSK_HOTFIX(&NewSoundManager::PutbackEvent, soundEvent);
  m_ListCacheSoundEvent.push_back(soundEvent);
}

reflect::Ref<SoundEvent> NewSoundManager::get_templateEvent() const {
  VUSK_HOTFIX(&NewSoundManager::get_templateEvent);
  return SoundEvent::CreateTemplate(gameObject());
}

// The scripts choose and start the sound; this call only passes the event name on and returns
// their handle.
int32_t NewSoundManager::Vello_PlayerSound(const std::string& eventName) {
  VUSK_HOTFIX(&NewSoundManager::Vello_PlayerSound, eventName);
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (!notify || !notify->NewSoundManager_PlaySound) return -1;
  return notify->NewSoundManager_PlaySound(eventName);
}

void NewSoundManager::Vello_StopSound(int32_t handle) {
  VUSK_HOTFIX(&NewSoundManager::Vello_StopSound, handle);
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->NewSoundManager_StopSound) notify->NewSoundManager_StopSound(handle);
}

// The parameter belongs to the mixer behind the master group. Without that group a null mixer is
// passed on, which SetVolume ignores.
void NewSoundManager::Vello_SetGlobalVolume(float volume) {
  VUSK_HOTFIX(&NewSoundManager::Vello_SetGlobalVolume, volume);
  SetVolume(m_MasterAudioMixerGroup ? m_MasterAudioMixerGroup->audioMixer() : nullptr, "global_volume",
            volume);
}

void NewSoundManager::SetVolume(const reflect::Ref<engine::AudioMixer>& mixer, const std::string& parameter,
                                float volume) {
  VUSK_HOTFIX_STATIC(&NewSoundManager::SetVolume, mixer, parameter, volume);
  if (!mixer) return;
  // The floor keeps log10 away from 0, where it would give minus infinity. NaN needs its own test
  // because std::clamp lets it through. A volume of 1 gives 0 dB, 0.5 about -6 dB, and 0 is raised
  // to 0.0001, which gives -80 dB.
  const float clamped = std::isnan(volume) ? 0.0001f : std::clamp(volume, 0.0001f, 1.f);
  mixer->SetFloat(parameter, 20.f * std::log10(clamped));
}

void NewSoundManager::NotifySoundPlayEnd(int32_t handle) {
  // The action comes from the scripts, so it is not run once their Lua environment is gone.
  if (!VUSK::Engine::Common::LumoManager::GetLuaEnv() || !Inst || !Inst->m_NotifySoundPlayEnd) return;
  Inst->m_NotifySoundPlayEnd(handle);
}

void NewSoundManager::Awake() {
  VUSK_HOTFIX(&NewSoundManager::Awake);
  // Has to come before the assignment, since it is given the manager that was current until now.
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = reflect::Ref<NewSoundManager>(this);
  // Fills the pool here and not in the constructor, because new players are parented to this
  // component's scene object.
  GrowEventCache(10);
}

void NewSoundManager::OnDestroy() {
  VUSK_HOTFIX(&NewSoundManager::OnDestroy);
  if (m_FreeSoundGroup) m_FreeSoundGroup->Destroy();
  if (m_LimitSoundGroup) m_LimitSoundGroup->Destroy();
  // A newer manager may already have taken Inst over; the older one's destruction must not clear
  // it.
  if (Inst.get() == this) Inst = nullptr;
}

}  // namespace RoviraDezeri::Engine

// The strings are the names by which reflection finds the members, so renaming a C++ member should
// leave them unchanged.
VUSK_CLASS(RoviraDezeri::Engine::NewSoundManager, engine::Component) {
  using M = RoviraDezeri::Engine::NewSoundManager;
  type.static_property("Inst", &Self::get_Inst);
  type.constant("SOUND_MANAGER_OWNER_NAME", M::SOUND_MANAGER_OWNER_NAME);
  type.constant("LIMIT_SOUND_GROUP_MAX_COUNT", M::LIMIT_SOUND_GROUP_MAX_COUNT);
  type.static_field("FadeInDuration", &M::FadeInDuration);
  type.static_field("FadeOutDuration", &M::FadeOutDuration);
  type.static_property("freeSoundGroup", &Self::get_freeSoundGroup);
  type.static_property("limitSoundGroup", &Self::get_limitSoundGroup);
  type.field("m_NotifySoundPlayEnd", &Self::m_NotifySoundPlayEnd);
  type.field("m_ListCacheSoundEvent", &Self::m_ListCacheSoundEvent);
  type.field("m_MasterAudioMixerGroup", &Self::m_MasterAudioMixerGroup);
  type.field("m_Music0AudioMixerGroup", &Self::m_Music0AudioMixerGroup);
  type.field("m_Music1AudioMixerGroup", &Self::m_Music1AudioMixerGroup);
  type.field("m_SoundAudioMixerGroup", &Self::m_SoundAudioMixerGroup);
  type.field("_musicCounter", &Self::_musicCounter);
  type.field("m_FreeSoundGroup", &Self::m_FreeSoundGroup);
  type.field("m_LimitSoundGroup", &Self::m_LimitSoundGroup);
  type.property("EnableSfx", &Self::get_EnableSfx, &Self::set_EnableSfx);
  type.property("EnableMusic", &Self::get_EnableMusic, &Self::set_EnableMusic);
  type.property("EnableEventSound", &Self::get_EnableEventSound, &Self::set_EnableEventSound);
  type.property("IsRecordingOrSpeaking", &Self::get_IsRecordingOrSpeaking, &Self::set_IsRecordingOrSpeaking);
  type.property("MusicMixerGroup", &Self::get_MusicMixerGroup);
  type.property("MusicVolumeString", &Self::get_MusicVolumeString);
  type.property("CompressorThresholdString", &Self::get_CompressorThresholdString);
  type.property("SoundMixerGroup", &Self::get_SoundMixerGroup);
  // Reading this property has a side effect: code that walks the properties and reads their values
  // adds a scene object each time.
  type.property("templateEvent", &Self::get_templateEvent);
  type.method("IncreaseMusicCounter", &Self::IncreaseMusicCounter);
  type.method("RegLuaGlobalFunctions", &Self::RegLuaGlobalFunctions);
  type.method("GrowEventCache", &Self::GrowEventCache);
  type.method("FetchEvent", &Self::FetchEvent);
  type.method("PutbackEvent", &Self::PutbackEvent);
  type.method("Vello_PlayerSound", &Self::Vello_PlayerSound);
  type.method("Vello_StopSound", &Self::Vello_StopSound);
  type.method("Vello_SetGlobalVolume", &Self::Vello_SetGlobalVolume);
  type.method("SetVolume", &Self::SetVolume).hidden();
  type.method("Awake", &Self::Awake).hidden();
  type.method("OnDestroy", &Self::OnDestroy).hidden();
}
