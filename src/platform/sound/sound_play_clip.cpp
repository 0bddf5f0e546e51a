/*
 * Turns a timeline clip into a sound request: the asset builds a playable whose behaviour asks the
 * sound manager for a sound on play and stops it on pause, with the returned handle as the link
 * between the two.
 */
#include "platform/sound/sound_play_clip.h"

#include "platform/sound/new_sound_manager.h"
#include "reflect/builder.h"

using RoviraDezeri::Engine::NewSoundManager;

reflect::Ref<engine::Playable> SoundPlayAsset::CreatePlayable(engine::PlayableGraph& graph,
                                                              const reflect::Ref<engine::SceneObject>&) {
  auto behaviour = reflect::make<SoundPlayBehaviour>();
  behaviour->m_Path = m_Path;
  // The exposed reference is resolved against this graph, so the behaviour holds the scene object
  // itself.
  behaviour->m_TargetObject = m_TargetObject.Resolve(graph);
  auto playable = reflect::make<engine::Playable>();
  playable->set_behaviour(behaviour);
  return playable;
}

void SoundPlayBehaviour::OnBehaviourPlay(engine::Playable&, const engine::FrameData&) {
  if (!m_TargetObject || !m_TargetObject->activeInHierarchy()) return;
  if (const auto manager = NewSoundManager::get_Inst()) m_SoundEvent = manager->Vello_PlayerSound(m_Path);
}

void SoundPlayBehaviour::OnBehaviourPause(engine::Playable&, const engine::FrameData&) {
  // The handle is still 0 if the target was missing or inactive, so Vello_StopSound has to cope
  // with 0.
  if (const auto manager = NewSoundManager::get_Inst()) manager->Vello_StopSound(m_SoundEvent);
}

VUSK_CLASS(SoundPlayAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_Path", &Self::m_Path);
  type.field("m_TargetObject", &Self::m_TargetObject);
}

VUSK_CLASS(SoundPlayBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_TargetObject", &Self::m_TargetObject);
  type.field("m_Path", &Self::m_Path);
  type.field("m_SoundEvent", &Self::m_SoundEvent);
}
