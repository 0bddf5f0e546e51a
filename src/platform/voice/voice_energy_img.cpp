/*
 * Holds the material found at wake-up and at most one tween on it, so that a new loudness replaces
 * the running change.
 */
#include "platform/voice/voice_energy_img.h"

#include "engine/canvas/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "reflect/builder.h"

void VoiceEnergyImg::Awake() {
  if (const auto image = object()->GetComponent<engine::Image>()) voice = image->material();
}

void VoiceEnergyImg::SetEnergy(float energy, float duration) {
  if (!voice) return;
  // Two live tweens would both write "_Energy", so the old one goes before the new one is made.
  if (alphaTweener) alphaTweener->Kill(false);
  alphaTweener = engine::Tweens::MaterialFloat(voice.get(), "_Energy", energy, duration);
  alphaTweener->Play();
}

VUSK_CLASS(VoiceEnergyImg, engine::Component) {
  type.field("voice", &Self::voice);
  type.field("alphaTweener", &Self::alphaTweener);
  type.method("SetEnergy", &Self::SetEnergy);
}
