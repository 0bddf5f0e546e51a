/*
 * Starts sounds under handles the caller picks and tracks them until they report that they have
 * stopped. A start runs from Play2DSound through UsingSound, which frees the handle, gets a pooled
 * player from GetFreeEvent, arms it with m_OnStop and records it in both m_ListSoundEvent and
 * m_DictSoundEvent. On the way out the event calls m_OnStop, and OnStop takes it out of both and
 * returns it to the sound manager. The stop methods only ask the event to stop, so an entry can
 * outlive the call.
 */
#include "platform/sound/sound_group.h"

#include <algorithm>

#include "host/logging/d.h"
#include "platform/sound/new_sound_manager.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace RoviraDezeri::Engine {

SoundGroup::SoundGroup(int32_t maxActiveSound) : m_MaxActiveSound(maxActiveSound) {
  // The action holds the group only while one of its sounds holds the action.
  SoundGroup* self = this;
  // The lambda captures a plain pointer, which does not keep the group alive. That is why the
  // destructor takes the action away from sounds still listed; a later stop would otherwise call
  // into a destroyed group.
  m_OnStop = SoundEvent::StopAction::from(
      [self](int32_t handle, reflect::Ref<SoundEvent> soundEvent) { self->OnStop(handle, soundEvent); });
}

SoundGroup::~SoundGroup() {
  // Live sounds of a group that goes first no longer report to it.
  for (const auto& event : m_ListSoundEvent)
    if (event->m_OnStop == m_OnStop) event->m_OnStop = {};
}

// Reached through m_OnStop when an event stops. The list decides whether the event still belongs
// here: a second report for the same event ends at the warning, so one player is not put back into
// the pool twice.
void SoundGroup::OnStop(int32_t handle, const reflect::Ref<SoundEvent>& soundEvent) {
  const auto at = std::find(m_ListSoundEvent.begin(), m_ListSoundEvent.end(), soundEvent);
  if (at == m_ListSoundEvent.end()) {
    D::LogWarning("Repeated release sound:" + std::to_string(handle));
    return;
  }
  m_ListSoundEvent.erase(at);
  // A newer sound may hold the handle now.
  if (const auto entry = m_DictSoundEvent.find(handle);
      entry != m_DictSoundEvent.end() && entry->second == soundEvent)
    m_DictSoundEvent.erase(entry);
  // Comes last, when neither container refers to the player any more, so the pool can hand it out
  // again without this group still counting it.
  if (const auto manager = NewSoundManager::get_Inst()) manager->PutbackEvent(soundEvent);
}

// Checks run in the order type, effect switch, path, and the first failure decides the code: an
// empty path gives -3, but -1 if it is an effect while effects are off. These early returns do not
// call finishCallback. Handles of -1, -2 or -3 must not be used, as the result could not be told
// from an error code.
int32_t SoundGroup::Play2DSound(int32_t handle, int32_t soundType, const std::string& clipResPath,
                                int32_t priority, bool isLoop, SoundEvent::FinishCallback finishCallback,
                                float volume) {
  VUSK_HOTFIX(&SoundGroup::Play2DSound, handle, soundType, clipResPath, priority, isLoop, finishCallback,
              volume);
  const auto manager = NewSoundManager::get_Inst();
  bool paused = false;
  if (soundType == static_cast<int32_t>(SoundType::Music)) {
    // Music that is switched off is not refused as an effect would be: a looping one is started
    // paused and keeps its handle, so it can still be addressed later.
    paused = !manager || !manager->get_EnableMusic();
  } else if (soundType == static_cast<int32_t>(SoundType::Effect)) {
    if (!manager || !manager->get_EnableSfx()) return static_cast<int32_t>(SoundErrorCode::SfxDisabled);
  } else {
    D::Log("SoundGroup:Play2DSound error, wrong soundType!");
    return static_cast<int32_t>(SoundErrorCode::WrongSoundType);
  }
  if (clipResPath.empty()) return static_cast<int32_t>(SoundErrorCode::EmptyPath);
  const bool music = soundType == static_cast<int32_t>(SoundType::Music);
  std::string volumeStr, thresholdStr;
  reflect::Ref<engine::AudioMixerGroup> group;
  if (music) {
    // Raised before the parameter names and the mixer group are read, so those three calls see the
    // new count.
    manager->IncreaseMusicCounter();
    volumeStr = manager->get_MusicVolumeString();
    thresholdStr = manager->get_CompressorThresholdString();
    group = manager->get_MusicMixerGroup();
  } else {
    group = manager->get_SoundMixerGroup();
  }
  const auto event =
      UsingSound(handle, clipResPath, priority, isLoop, volume, group, music, volumeStr, thresholdStr);
  if (isLoop)
    event->Play2DSound(clipResPath, paused, std::move(finishCallback));
  else
    event->PlayOneShot2DSound(clipResPath, std::move(finishCallback));
  // Means that the sound was registered, not that its clip has loaded; a load that fails is
  // reported through finishCallback.
  return handle;
}

// Goes through Play2DSound as a non-looping effect, so the effect switch and the same error codes
// apply.
int32_t SoundGroup::PlayOneShot2DSound(int32_t handle, const std::string& clipResPath, int32_t priority,
                                       SoundEvent::FinishCallback finishCallback, float volume) {
  VUSK_HOTFIX(&SoundGroup::PlayOneShot2DSound, handle, clipResPath, priority, finishCallback, volume);
  return Play2DSound(handle, static_cast<int32_t>(SoundType::Effect), clipResPath, priority, false,
                     std::move(finishCallback), volume);
}

// Picks as victim the lowest priority that does not exceed the new sound's, and among equals the
// smallest m_UsingTime. For a new priority of 5 and live sounds of priority 7, 3 and 3 with using
// times 4, 12 and 8, the one with 3 and 8 is stopped; the 7 is passed over. An equal priority can
// be displaced too.
reflect::Ref<SoundEvent> SoundGroup::GetFreeEvent(int32_t priority) {
  VUSK_HOTFIX(&SoundGroup::GetFreeEvent, priority);
  std::vector<reflect::Ref<SoundEvent>> tried;
  while (m_MaxActiveSound > 0 && static_cast<int32_t>(m_ListSoundEvent.size()) > m_MaxActiveSound) {
    reflect::Ref<SoundEvent> victim;
    for (const auto& live : m_ListSoundEvent) {
      if (live->m_Priority > priority || std::find(tried.begin(), tried.end(), live) != tried.end()) continue;
      if (!victim || live->m_Priority < victim->m_Priority ||
          (live->m_Priority == victim->m_Priority && live->m_UsingTime < victim->m_UsingTime))
        victim = live;
    }
    if (!victim) break;  // everything left outranks the new sound, which comes in over the limit
    tried.push_back(victim);
    // Called after the search loop has ended, because a stop that takes effect at once erases from
    // the list being searched. The check below then tells whether a place was really freed.
    victim->StopSound();
    if (std::find(m_ListSoundEvent.begin(), m_ListSoundEvent.end(), victim) != m_ListSoundEvent.end()) break;
  }
  const auto manager = NewSoundManager::get_Inst();
  if (!manager) base::fail(base::FailureKind::NullReference, "SoundGroup: no sound manager");
  return manager->FetchEvent();
}

reflect::Ref<SoundEvent> SoundGroup::UsingSound(int32_t handle, const std::string& clipResPath,
                                                int32_t priority, bool loop, float volume,
                                                const reflect::Ref<engine::AudioMixerGroup>& audioMixerGroup,
                                                bool isFade, const std::string& volumeStr,
                                                const std::string& compressorThresholdStr) {
  VUSK_HOTFIX(&SoundGroup::UsingSound, handle, clipResPath, priority, loop, volume, audioMixerGroup, isFade,
              volumeStr, compressorThresholdStr);
  // Done before GetFreeEvent, so the replaced sound no longer counts towards the limit and no
  // other sound is stopped on its account.
  if (const auto older = GetSoundEvent(handle)) {
    D::LogWarning("Repeated handle:" + std::to_string(handle));
    older->StopWithoutFade();  // leaves at once, so the handle is free
  }
  auto event = GetFreeEvent(priority);
  event->Using(clipResPath, handle, priority, loop, volume, m_OnStop, audioMixerGroup, isFade, volumeStr,
               compressorThresholdStr);
  m_ListSoundEvent.push_back(event);
  m_DictSoundEvent[handle] = event;
  return event;
}

reflect::Ref<SoundEvent> SoundGroup::GetSoundEvent(int32_t handle) {
  VUSK_HOTFIX(&SoundGroup::GetSoundEvent, handle);
  const auto found = m_DictSoundEvent.find(handle);
  return found == m_DictSoundEvent.end() ? nullptr : found->second;
}

bool SoundGroup::IsPlaying(int32_t handle) {
  VUSK_HOTFIX(&SoundGroup::IsPlaying, handle);
  return m_DictSoundEvent.contains(handle);
}

// An unknown handle is passed over in silence, since a sound that has played out has already left
// the group. PauseSound, MuteSound and SetCompressorThreshold log an error instead.
void SoundGroup::StopSound(int32_t handle) {
  VUSK_HOTFIX(&SoundGroup::StopSound, handle);
  if (const auto event = GetSoundEvent(handle)) event->Discard();
}

void SoundGroup::StopSoundWithFade(int32_t handle, float fadeTime) {
  VUSK_HOTFIX(&SoundGroup::StopSoundWithFade, handle, fadeTime);
  if (const auto event = GetSoundEvent(handle)) event->DiscardWithFade(fadeTime);
}

void SoundGroup::PauseSound(int32_t handle, bool pause) {
  VUSK_HOTFIX(&SoundGroup::PauseSound, handle, pause);
  if (const auto event = GetSoundEvent(handle))
    event->PauseSound(pause);
  else
    D::LogError("PauseSound not found " + std::to_string(handle));
}

void SoundGroup::MuteSound(int32_t handle, bool bMute) {
  VUSK_HOTFIX(&SoundGroup::MuteSound, handle, bMute);
  if (const auto event = GetSoundEvent(handle))
    event->MuteSound(bMute);
  else
    D::LogError("MuteSound not found " + std::to_string(handle));
}

void SoundGroup::SetCompressorThreshold(int32_t handle, float threshold) {
  VUSK_HOTFIX(&SoundGroup::SetCompressorThreshold, handle, threshold);
  if (const auto event = GetSoundEvent(handle))
    event->SetCompressorThreshold(threshold);
  else
    D::LogError("SetCompressorThreshold not found " + std::to_string(handle));
}

void SoundGroup::Destroy() {
  VUSK_HOTFIX(&SoundGroup::Destroy);
  // A copy: a sound that fades or loads stays listed, and must not shield the ones after it.
  const auto live = m_ListSoundEvent;
  // Discard can lead straight to OnStop, which erases from m_ListSoundEvent and would invalidate
  // an iterator over the member itself.
  for (const auto& event : live) event->Discard();
}

}  // namespace RoviraDezeri::Engine

VUSK_ENUM(RoviraDezeri::Engine::SoundType) {
  using RoviraDezeri::Engine::SoundType;
  type.value("Music", SoundType::Music);
  type.value("Effect", SoundType::Effect);
}

VUSK_ENUM(RoviraDezeri::Engine::SoundErrorCode) {
  using RoviraDezeri::Engine::SoundErrorCode;
  type.value("SfxDisabled", SoundErrorCode::SfxDisabled);
  type.value("WrongSoundType", SoundErrorCode::WrongSoundType);
  type.value("EmptyPath", SoundErrorCode::EmptyPath);
}

// OnStop is not registered by name; it is reached through the m_OnStop delegate.
VUSK_CLASS(RoviraDezeri::Engine::SoundGroup, reflect::Object) {
  type.constructor<int32_t>();
  type.field("m_MaxActiveSound", &Self::m_MaxActiveSound);
  type.field("m_OnStop", &Self::m_OnStop);
  type.field("m_DictSoundEvent", &Self::m_DictSoundEvent);
  type.field("m_ListSoundEvent", &Self::m_ListSoundEvent);
  type.method("Play2DSound", &Self::Play2DSound);
  type.method("PlayOneShot2DSound", &Self::PlayOneShot2DSound);
  type.method("GetFreeEvent", &Self::GetFreeEvent);
  type.method("UsingSound", &Self::UsingSound).hidden();
  type.method("GetSoundEvent", &Self::GetSoundEvent);
  type.method("IsPlaying", &Self::IsPlaying);
  type.method("StopSound", &Self::StopSound);
  type.method("StopSoundWithFade", &Self::StopSoundWithFade);
  type.method("PauseSound", &Self::PauseSound);
  type.method("MuteSound", &Self::MuteSound);
  type.method("SetCompressorThreshold", &Self::SetCompressorThreshold);
  type.method("Destroy", &Self::Destroy);
}
