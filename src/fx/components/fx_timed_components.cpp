/*
 * Turns a trigger into one action on the scene: two behaviours wait and then play a sound or hide
 * their object, the third picks a variant without waiting. The waiting steps hold a reference to
 * their component and check it after the wait, because the component may be destroyed in the
 * meantime. The variant choice reads its target from the FXRandomHitComponent on the same object,
 * so both work from one position.
 */
#include "fx/components/fx_timed_components.h"

#include <glm/glm.hpp>

#include "base/failure.h"
#include "fx/components/fx_random_hit_component.h"
#include "platform/sound/new_sound_manager.h"
#include "reflect/builder.h"

engine::Step FXAudioComponent::Trigger() { return WaitToPlay(reflect::Ref<FXAudioComponent>(this)); }

engine::Step FXAudioComponent::WaitToPlay(reflect::Ref<FXAudioComponent> self) {
  co_await engine::WaitForSeconds{self->delay};
  if (!self.alive()) co_return;
  if (const auto sounds = RoviraDezeri::Engine::NewSoundManager::get_Inst())
    sounds->Vello_PlayerSound(self->soundType);
}

engine::Step FXDurationComponent::Trigger() { return WaitToHide(reflect::Ref<FXDurationComponent>(this)); }

engine::Step FXDurationComponent::WaitToHide(reflect::Ref<FXDurationComponent> self) {
  co_await engine::WaitForSeconds{self->duration};
  if (self.alive() && self->object()) self->object()->SetActive(false);
}

engine::Step FXSelectTopOrLeftComponent::Trigger() {
  const auto hit = object() ? object()->GetComponent<FXRandomHitComponent>() : nullptr;
  if (!hit || !topTemplate || !leftTemplate)
    throw base::Failure(base::FailureKind::NullReference,
                        "FXSelectTopOrLeftComponent needs its two templates and an FXRandomHitComponent");
  const glm::vec3 to = hit->targetPos.glm();
  // Height of the unit direction: a target of (3, 4, 0) has length 5 and gives 0.8, above the
  // default percent of 0.2, so the left variant shows. A zero target has no direction to normalize
  // and counts as 0.
  const float d = glm::length(to) > 0 ? glm::normalize(to).y : 0;
  topTemplate->SetActive(d <= percent);
  leftTemplate->SetActive(d > percent);
  co_return;
}

VUSK_CLASS(FXAudioComponent, engine::Component) {
  type.field("delay", &Self::delay);
  type.field("soundType", &Self::soundType);
}

VUSK_CLASS(FXDurationComponent, engine::Component) { type.field("duration", &Self::duration); }

VUSK_CLASS(FXSelectTopOrLeftComponent, engine::Component) {
  type.field("topTemplate", &Self::topTemplate);
  type.field("leftTemplate", &Self::leftTemplate);
  type.field("percent", &Self::percent);
  type.field("targetPos", &Self::targetPos);
}
