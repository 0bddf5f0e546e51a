/*
 * Plays one clip at a time on one audio source and hands itself back through a stop action. Using
 * comes first: it stores the sound's settings and activates the object. A play method then loads
 * the clip and starts it when the answer arrives. Fades are coroutines that move a mixer
 * parameter, one at a time for each event, and a stop can wait for one. StopWithoutFade then ends
 * the sound, gives the clip's reference back, runs the stop action and deactivates the object. A
 * load counter lets late answers to abandoned loads be ignored.
 */
#include "platform/sound/sound_event.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "platform/sound/new_sound_manager.h"
#include "platform/sound/sound_cache_manager.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"

namespace RoviraDezeri::Engine {

namespace {

// The exception has to be rethrown to be read. An empty failure is tested first, because
// rethrowing a null pointer is undefined; it and exceptions not derived from std::exception give
// the fixed text.
std::string clip_failure_text(const PromiseFailure& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown failure";
}

}  // namespace

reflect::Ref<SoundEvent> SoundEvent::CreateTemplate(const reflect::Ref<engine::SceneObject>& root) {
  VUSK_HOTFIX_STATIC(&SoundEvent::CreateTemplate, root);
  auto object = root ? reflect::make<engine::SceneObject>("SoundEvent")
                     : engine::World::get().create_object("SoundEvent");
  if (root) object->transform().SetParent(&root->transform(), false);
  // The source is added before the event, so that the event's Awake finds it whenever it runs.
  object->AddComponent<engine::AudioSource>();
  auto event = object->AddComponent<SoundEvent>();
  // Stays inactive while it waits in the pool; Using activates it.
  object->SetActive(false);
  return event;
}

void SoundEvent::Awake() {
  VUSK_HOTFIX(&SoundEvent::Awake);
  m_AudioSource = gameObject()->GetComponent<engine::AudioSource>();
  // Activating the object in Using must not start playback; load starts it once the clip is there.
  if (m_AudioSource) m_AudioSource->set_playOnAwake(false);
}

void SoundEvent::OnDestroy() {
  VUSK_HOTFIX(&SoundEvent::OnDestroy);
  // The release action holds its group, which holds this event while it plays.
  m_OnStop = {};
}

// Read from the source's current output group, so the answer follows what Using set. Null without
// a source or a group, which SetVolume accepts.
reflect::Ref<engine::AudioMixer> SoundEvent::mixer() const {
  const auto group = m_AudioSource ? m_AudioSource->get_outputAudioMixerGroup() : nullptr;
  return group ? group->audioMixer() : nullptr;
}

// Expects an event that has been stopped: the path, handle and stop action are overwritten here
// without releasing what an earlier sound held.
void SoundEvent::Using(const std::string& clipResPath, int32_t handle, int32_t priority, bool loop,
                       float volume, StopAction onStop,
                       const reflect::Ref<engine::AudioMixerGroup>& audioMixerGroup, bool fade,
                       const std::string& volumeStr, const std::string& compressorThresholdStr) {
  VUSK_HOTFIX(&SoundEvent::Using, clipResPath, handle, priority, loop, volume, onStop, audioMixerGroup, fade,
              volumeStr, compressorThresholdStr);
  m_SoundResPath = clipResPath;
  m_SoundHandle = handle;
  m_Priority = priority;
  m_OnStop = std::move(onStop);
  m_UsingTime = engine::Time::current().realtime_since_startup();
  if (m_AudioSource) {
    m_AudioSource->set_loop(loop);
    m_AudioSource->set_volume(volume);
    m_AudioSource->set_time(0);
    m_AudioSource->set_outputAudioMixerGroup(audioMixerGroup);
    m_AudioSource->set_mute(false);  // a pooled player does not bring back an old sound's mute
  }
  m_Fade = fade;
  m_VolumeStr = volumeStr;
  m_CompressorThresholdStr = compressorThresholdStr;
  stopping_ = false;
  // Comes after the settings and before any play call, since fades and the end watcher run as
  // coroutines on this object.
  gameObject()->SetActive(true);
}

void SoundEvent::load(const std::string& path, std::function<void()> started, FinishCallback finishCallback) {
  // Numbers this load. If load 5 is under way and a stop raises the counter to 6, the answer to 5
  // no longer matches and is dropped. The flags below are set before the request, so that even an
  // immediate answer finds them in place.
  const uint32_t load = ++load_;
  loading_ = true;
  held_ = true;
  // The callbacks hold this reference, so the event outlives a pending request.
  const reflect::Ref<SoundEvent> self(this);
  auto answered = [self, load] { return self->load_ == load && self->loading_ && !self->destroyed(); };
  // A failure reports false but does not stop the event. It keeps its path and stop action until a
  // stop sends it back to the pool.
  auto failed = [self, path, finishCallback](const std::string& why) {
    D::LogError("SoundManager Play2DSound load audio clip failed, res path is: " + path +
                ", exception is: " + why);
    if (finishCallback) finishCallback(false);
  };
  ResourceManager::Instance()
      .GetAsset<engine::AudioClip>(path, NewSoundManager::SOUND_MANAGER_OWNER_NAME)
      ->OnPromiseEvent(
          [self, answered, failed, started, finishCallback](const reflect::Ref<engine::AudioClip>& clip) {
            if (!answered()) return;
            self->loading_ = false;
            // A path that names nothing is not held, so there is nothing to give back.
            if (!clip) self->held_ = false;
            if (!clip) return failed("no audio clip at this path");
            auto& source = *self->m_AudioSource;
            source.set_clip(clip);
            source.set_spatialBlend(0);
            // Playback starts before started() runs, because that callback may pause the source at
            // once, and there has to be something to pause.
            source.Play();
            started();
            if (finishCallback) finishCallback(true);
          },
          [self, answered, failed](PromiseFailure failure) {
            if (!answered()) return;
            self->loading_ = false;
            failed(clip_failure_text(failure));
          });
}

// The path should be the one given to Using, because a stop gives back the path stored there. The
// sound does not end itself here, unlike a one-shot; someone has to stop it.
void SoundEvent::Play2DSound(const std::string& clipResPath, bool defaultPaused,
                             FinishCallback finishCallback) {
  VUSK_HOTFIX(&SoundEvent::Play2DSound, clipResPath, defaultPaused, finishCallback);
  const reflect::Ref<SoundEvent> self(this);
  load(
      clipResPath,
      [self, defaultPaused] {
        if (defaultPaused)
          self->m_AudioSource->Pause();
        else
          self->MusicFadeIn();
      },
      std::move(finishCallback));
}

// The cache takes its own reference under another owner name, so the clip can stay loaded after
// this event has given back its own.
void SoundEvent::PlayOneShot2DSound(const std::string& clipResPath, FinishCallback finishCallback) {
  VUSK_HOTFIX(&SoundEvent::PlayOneShot2DSound, clipResPath, finishCallback);
  SoundCacheManager::get_Instance()->OnPlaySound(clipResPath);
  const reflect::Ref<SoundEvent> self(this);
  load(
      clipResPath,
      [self] {
        // A music channel that a stop left at -80 dB plays this one at full volume.
        if (!self->m_VolumeStr.empty()) self->SetVolume(self->mixer(), self->m_VolumeStr, 1);
        // The watcher starts only after playback has; earlier it would find a silent source and
        // stop the event at once. A looping source keeps it waiting until someone stops the sound.
        self->watcher_ = self->StartCoroutine(self->WatchEnd());
      },
      std::move(finishCallback));
}

engine::Step SoundEvent::WatchEnd() {
  // A paused sound has not ended; the watcher dies with its sound, as every step of the event does.
  while (m_AudioSource && (m_AudioSource->get_isPlaying() || m_AudioSource->paused()))
    co_await engine::NextFrame{};
  // Cleared before the stop, which may end this event's coroutines, this one included.
  watcher_ = nullptr;
  StopSound();
}

void SoundEvent::MusicFadeIn() {
  if (!m_Fade) {
    SetVolume(mixer(), m_VolumeStr, 1);
    return;
  }
  // Fade starts from the mixer's present value, so the channel is first put at -80 dB; otherwise a
  // channel left at full volume would have nothing to rise from.
  SetVolume(mixer(), m_VolumeStr, 0);
  const reflect::Ref<SoundEvent> self(this);
  StartFade(m_VolumeStr, NewSoundManager::FadeInDuration, 1,
            [self] { self->SetVolume(self->mixer(), self->m_VolumeStr, 1); });
}

void SoundEvent::StartFade(const std::string& parameter, float duration, float target,
                           std::function<void()> finish) {
  // One fade at a time: the old one is cut off and its finish never runs. That is why PauseSound
  // does nothing while a stop is fading, as the stop itself waits in that finish.
  StopFade();
  if (destroyed() || destroy_pending() || !object() || !object()->live()) {
    // No frames come for an object out of the scene: the fade ends at once.
    if (const auto audio_mixer = mixer())
      audio_mixer->SetFloat(parameter, 20.f * std::log10(std::clamp(target, 0.0001f, 1.f)));
    if (finish) finish();
    return;
  }
  auto handle = StartCoroutine(Fade(parameter, duration, target, std::move(finish)));
  // A step with no time to run, such as a duration of 0, can be done already. Keeping its handle
  // would make StopSound believe that a stop is still under way.
  if (handle && !handle->done()) m_FadeCoroutine = handle;
}

engine::Step SoundEvent::Fade(std::string parameter, float duration, float target,
                              std::function<void()> finish) {
  const auto audio_mixer = mixer();
  float decibels = 0;
  if (audio_mixer) audio_mixer->GetFloat(parameter, decibels);
  // Back from decibels to a linear volume: -80 dB gives 0.0001, -6 dB about 0.5. Without a mixer
  // the value stays 0 dB, but then nothing is written either.
  const float start = std::pow(10.f, decibels / 20.f);
  target = std::clamp(target, 0.0001f, 1.f);
  // A duration of 0 skips the loop, which avoids dividing by it but also writes nothing, so the
  // finish has to set any final value.
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += engine::Time::current().delta_time();
    const float t = std::min(elapsed / duration, 1.f);
    // The steps are even in linear volume, not in decibels. From 0.0001 to 1 over 0.5 s, after
    // 0.25 s t is 0.5 and the volume about 0.5, or -6 dB. As t is capped at 1, the last write
    // lands on the target.
    if (audio_mixer) audio_mixer->SetFloat(parameter, 20.f * std::log10(start + (target - start) * t));
    co_await engine::NextFrame{};
  }
  // Cleared before the finish, which may call StopFade; that would otherwise stop the very
  // coroutine it is running in.
  m_FadeCoroutine = nullptr;
  if (finish) finish();
}

void SoundEvent::StopFade() {
  if (m_FadeCoroutine) StopCoroutine(m_FadeCoroutine);
  m_FadeCoroutine = nullptr;
  // A discard lowers the mixer's "volume" parameter, which outlasts this event. If it is cut
  // short, the parameter goes back to 1, so that other sounds on that mixer do not stay quiet.
  if (discarding_) {
    discarding_ = false;
    SetVolume(mixer(), "volume", 1);
  }
}

void SoundEvent::PauseSound(bool pause) {
  VUSK_HOTFIX(&SoundEvent::PauseSound, pause);
  if (!m_AudioSource || stopping_) return;
  // Captures the source and not the event, so a pending pause acts on the source it was asked for.
  const auto apply = [source = m_AudioSource, pause] {
    if (pause)
      source->Pause();
    else
      source->UnPause();
  };
  // Without a fade, or on an inactive object that gets no frames, the change is made at once.
  if (!m_Fade || !gameObject()->activeInHierarchy()) return apply();
  // The source is paused when the fade-out has ended, so the sound is heard falling first.
  if (pause)
    StartFade(m_VolumeStr, NewSoundManager::FadeOutDuration, 0, apply);
  else
    StartFade(m_VolumeStr, NewSoundManager::FadeInDuration, 1, apply);
}

void SoundEvent::MuteSound(bool bMute) {
  VUSK_HOTFIX(&SoundEvent::MuteSound, bMute);
  if (m_AudioSource) m_AudioSource->set_mute(bMute);
}

// With a fade this returns while the sound is still audible; the clip and the event are released
// when the fade has ended.
void SoundEvent::StopSound() {
  VUSK_HOTFIX(&SoundEvent::StopSound);
  if (m_Fade && gameObject()->activeInHierarchy()) {
    const reflect::Ref<SoundEvent> self(this);
    StartFade(m_VolumeStr, NewSoundManager::FadeOutDuration, 0, [self] { self->StopWithoutFade(); });
    // StartFade may have finished already and run the stop; the handle is then null and the flag
    // stays down.
    stopping_ = m_FadeCoroutine != nullptr;
    return;
  }
  StopWithoutFade();
}

// Fades the mixer's "volume" parameter instead of the event's own channel parameter, whatever
// m_Fade says.
void SoundEvent::DiscardWithFade(float fadeTime) {
  VUSK_HOTFIX(&SoundEvent::DiscardWithFade, fadeTime);
  const reflect::Ref<SoundEvent> self(this);
  StartFade("volume", fadeTime, 0, [self] {
    // Lowered before the stop, whose StopFade would otherwise restore the parameter a second time.
    self->discarding_ = false;
    self->SetVolume(self->mixer(), "volume", 1);
    self->StopWithoutFade();
  });
  // Set after StartFade, because the StopFade inside it would clear the flag again.
  discarding_ = m_FadeCoroutine != nullptr;
}

// Safe to repeat: after a sound has ended, a second call finds no clip and no path and just
// deactivates the object.
void SoundEvent::StopWithoutFade() {
  StopFade();
  StopAllCoroutines();
  watcher_ = nullptr;
  stopping_ = false;
  const int32_t handle = m_SoundHandle;
  // Keeps the event alive to the end of the method, even if the stop action drops the last other
  // reference.
  const reflect::Ref<SoundEvent> self(this);
  auto& resources = ResourceManager::Instance();
  // A clip on the source means that playback began, so the scripts are told of its end. The notice
  // goes out before the stop action, and both get the handle copied above, since the field is
  // reset afterwards.
  if (m_AudioSource && m_AudioSource->get_clip()) {
    m_AudioSource->Stop();
    m_AudioSource->set_clip(nullptr);
    NewSoundManager::NotifySoundPlayEnd(handle);
    // The action is taken out of the field before it is called, so a stop made from inside it
    // cannot run it twice.
    if (m_OnStop) std::exchange(m_OnStop, {})(handle, self);
    m_SoundHandle = 0;
    held_ = false;
    if (!m_SoundResPath.empty())
      resources.DestroyOrCancelAsset(m_SoundResPath, NewSoundManager::SOUND_MANAGER_OWNER_NAME);
    m_SoundResPath.clear();
  } else if (!m_SoundResPath.empty() && m_OnStop) {
    // Still loading, or its load failed: the get is given back and the event goes back to the pool
    // without a notice, since no sound played.
    ++load_;
    loading_ = false;
    const std::string path = std::exchange(m_SoundResPath, {});
    if (std::exchange(held_, false))
      resources.DestroyOrCancelAssetIgnoreError(path, NewSoundManager::SOUND_MANAGER_OWNER_NAME);
    std::exchange(m_OnStop, {})(handle, self);
    m_SoundHandle = 0;
  }
  if (auto object = gameObject()) object->SetActive(false);
}

// Sets the source's own linear volume. Fades work on the mixer parameter instead, so neither
// overwrites the other.
void SoundEvent::SetVolume(float volume) {
  VUSK_HOTFIX(static_cast<void (SoundEvent::*)(float)>(&SoundEvent::SetVolume), volume);
  if (m_AudioSource) m_AudioSource->set_volume(volume);
}

void SoundEvent::SetVolume(const reflect::Ref<engine::AudioMixer>& audioMixer,
                           const std::string& exposedParam, float targetVolume) {
  VUSK_HOTFIX(
      static_cast<void (SoundEvent::*)(const reflect::Ref<engine::AudioMixer>&, const std::string&, float)>(
          &SoundEvent::SetVolume),
      audioMixer, exposedParam, targetVolume);
  NewSoundManager::SetVolume(audioMixer, exposedParam, targetVolume);
}

// The threshold reaches the mixer as given, without the conversion to decibels that volumes get. A
// sound started without a parameter name is logged and left unchanged.
void SoundEvent::SetCompressorThreshold(float threshold) {
  VUSK_HOTFIX(&SoundEvent::SetCompressorThreshold, threshold);
  if (m_CompressorThresholdStr.empty()) {
    D::LogError("SetCompressorThreshold m_CompressorThresholdStr == null");
    return;
  }
  if (const auto audio_mixer = mixer()) audio_mixer->SetFloat(m_CompressorThresholdStr, threshold);
}

}  // namespace RoviraDezeri::Engine

// Registers the members by name for reflection; a string here stays fixed even if its C++ member
// is renamed.
VUSK_CLASS(RoviraDezeri::Engine::SoundEvent, engine::Component) {
  using RoviraDezeri::Engine::SoundEvent;
  type.field("m_AudioSource", &Self::m_AudioSource);
  type.field("m_Priority", &Self::m_Priority);
  type.field("m_UsingTime", &Self::m_UsingTime);
  type.field("m_OnStop", &Self::m_OnStop);
  type.field("m_SoundHandle", &Self::m_SoundHandle);
  type.field("m_SoundResPath", &Self::m_SoundResPath);
  type.field("m_FadeCoroutine", &Self::m_FadeCoroutine);
  type.field("m_Fade", &Self::m_Fade);
  type.field("m_VolumeStr", &Self::m_VolumeStr);
  type.field("m_CompressorThresholdStr", &Self::m_CompressorThresholdStr);
  type.method("CreateTemplate", &Self::CreateTemplate);
  type.method("Using", &Self::Using);
  type.method("Play2DSound", &Self::Play2DSound);
  type.method("PlayOneShot2DSound", &Self::PlayOneShot2DSound);
  type.method("PauseSound", &Self::PauseSound);
  type.method("MuteSound", &Self::MuteSound);
  type.method("StopSound", &Self::StopSound);
  type.method("Discard", &Self::Discard);
  type.method("DiscardWithFade", &Self::DiscardWithFade);
  // Both overloads share one name, so each needs a cast to say which function is meant.
  type.method("SetVolume", static_cast<void (SoundEvent::*)(float)>(&Self::SetVolume));
  type.method(
      "SetVolume",
      static_cast<void (SoundEvent::*)(const reflect::Ref<engine::AudioMixer>&, const std::string&, float)>(
          &Self::SetVolume));
  type.method("SetCompressorThreshold", &Self::SetCompressorThreshold);
  type.property("usingTime", &Self::usingTime);
  type.property("priority", &Self::priority);
  type.property("handle", &Self::handle);
  type.property("audioSource", &Self::audioSource);
  type.property("soundResPath", &Self::soundResPath);
  type.method("Awake", &Self::Awake).hidden();
  type.method("OnDestroy", &Self::OnDestroy).hidden();
}
