#include "engine/audio/audio_mixer.h"

#include "reflect/builder.h"

VUSK_CLASS(engine::AudioMixer, reflect::Object) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.field("groups", &Self::groups);
}
