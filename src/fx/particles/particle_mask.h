#pragma once
// Clips the particles of an effect to the rectangle of a mask, following the list it scrolls in.
#include <vector>

#include "engine/canvas/mask.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

class ParticleMask final : public engine::Component {
 public:
  void Awake() override;
  void Start() override { setClip(); }
  void OnDestroy() override;
  /// "_ClipRect" (the mask's lower-left and upper-right world corners) and "_UseClipRect" = 1 on the
  /// own material of every particle renderer at or below the object.
  void setClip();

  reflect::Ref<engine::RectMask2D> mask;
  std::vector<reflect::Ref<engine::Material>> mt;
  reflect::Ref<engine::ScrollRect> sr;

 private:
  void on_scroll(engine::Vector2) { setClip(); }
  reflect::Ref<engine::ScrollRect> followed_;
};
