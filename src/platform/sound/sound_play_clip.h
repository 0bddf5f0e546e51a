#pragma once
// The timeline clip that asks the scripts to play a sound event while it plays.
#include <cstdint>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/timeline/playable.h"

class SoundPlayBehaviour : public engine::PlayableBehaviour {
 public:
  reflect::Ref<engine::SceneObject> m_TargetObject;
  std::string m_Path;
  /// The handle of the sound it started; 0 until then.
  int32_t m_SoundEvent = 0;
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;
};

class SoundPlayAsset : public engine::PlayableAsset {
 public:
  std::string m_Path;
  engine::ExposedReference m_TargetObject;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph& graph,
                                                const reflect::Ref<engine::SceneObject>& go) override;
};
