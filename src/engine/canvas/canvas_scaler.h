#pragma once
// Canvas scalers: how many pixels a canvas unit takes on a root canvas.
#include "engine/canvas/canvas.h"

namespace engine {

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

/// Applied by the UI rebuild each frame, before layout, to the canvas on its object.
class CanvasScaler : public Component {
 public:
  ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
  float m_ScaleFactor = 1;
  float m_ReferencePixelsPerUnit = 100;
  Vector2 m_ReferenceResolution{1920, 1080};
  ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height, between them a blend in log space.
  float m_MatchWidthOrHeight = 0;
  float m_DefaultSpriteDPI = 96;

  Vector2 referenceResolution() const { return m_ReferenceResolution; }
  void set_referenceResolution(Vector2 size) { m_ReferenceResolution = size; }

  /// The scale factor the canvas should have now.
  float compute_scale() const;
  /// Puts it and the reference pixels per unit on the canvas.
  void Handle();

  void OnEnable() override { Handle(); }
  void OnDisable() override;
};

}  // namespace engine
