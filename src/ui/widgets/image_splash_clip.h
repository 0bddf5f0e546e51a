#pragma once
// The timeline clip that flashes a UI image white while it plays, through the image's toggle.
#include "engine/scene/scene_object.h"
#include "engine/timeline/playable.h"

class ImageSplashBehaviour : public engine::PlayableBehaviour {
 public:
  reflect::Ref<engine::SceneObject> m_FromObject;
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;

 private:
  void toggle(bool white) const;
};

class ImageSplashAsset : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_FromObject;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph& graph,
                                                const reflect::Ref<engine::SceneObject>& owner) override;
};
