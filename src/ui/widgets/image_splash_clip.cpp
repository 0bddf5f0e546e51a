/*
 * Turns a timeline clip into a white flash on an image. CreatePlayable resolves the clip's exposed
 * object reference against the graph and hands the result to a new behaviour; the play and pause
 * events then both go through toggle, with true and false.
 */
#include "ui/widgets/image_splash_clip.h"

#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/image_behaviours.h"

reflect::Ref<engine::Playable> ImageSplashAsset::CreatePlayable(engine::PlayableGraph& graph,
                                                                const reflect::Ref<engine::SceneObject>&) {
  auto behaviour = reflect::make<ImageSplashBehaviour>();
  behaviour->m_FromObject = m_FromObject.Resolve(graph);
  auto playable = reflect::make<engine::Playable>();
  playable->set_behaviour(behaviour);
  return playable;
}

void ImageSplashBehaviour::toggle(bool white) const {
  if (!VUSK::UI::UIManager::instance || !m_FromObject) return;
  if (auto toggle = m_FromObject->GetComponent<ImageWhiteToggle>()) {
    // The flag must be set first, because WhiteTrigger reads it to choose between 1 and 0.
    toggle->set_enabled(white);
    toggle->WhiteTrigger();
  }
}

void ImageSplashBehaviour::OnBehaviourPlay(engine::Playable&, const engine::FrameData&) { toggle(true); }

void ImageSplashBehaviour::OnBehaviourPause(engine::Playable&, const engine::FrameData&) { toggle(false); }

VUSK_CLASS(ImageSplashAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
}

VUSK_CLASS(ImageSplashBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
}
