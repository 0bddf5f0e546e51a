#pragma once
// A voice image that pulses with a loudness the scripts give: it tweens the float "_Energy" of its
// image's material, which the image's shader reads.
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/tween/tweener.h"

class VoiceEnergyImg final : public engine::Component {
 public:
  void Awake() override;

  /// From wherever "_Energy" stands (a running tween stops there) to `energy` over `duration`
  /// seconds. Nothing without a material.
  void SetEnergy(float energy, float duration);

  reflect::Ref<engine::Material> voice;  ///< the image's material when the component woke
  reflect::Ref<engine::Tweener> alphaTweener;
};
