#pragma once
// A twinkling star sky.
#include "engine/render/material.h"
#include "engine/scene/component.h"

/// Twinkles a sky material: each colour channel's splash switch flashes on for 0.1 s after its own
/// wait, red, green, blue, round and round. The material is shared by every object drawn with it.
class StarSky : public engine::Component {
 public:
  reflect::Ref<engine::Material> skyMat;
  float RTickTime = 0, GTickTime = 0, BTickTime = 0;  ///< seconds

  void Awake() override;

 private:
  static engine::Step Twinkle(reflect::Ref<StarSky> self);
};
