#pragma once
// Anchor presets for rect transforms, as the screens' layout code names them.
#include <cstdint>

#include "engine/scene/rect_transform.h"

enum class AnchorPresets : int32_t {
  MiddleCenter = 0,
  TopLeft = 1,
  TopRight = 2,
  BottomLeft = 3,
  BottomRight = 4,
  MiddleLeft = 5,
  MiddleRight = 6,
  TopCenter = 7,
  BottomCenter = 8,
  VertStretchLeft = 9,
  VertStretchRight = 10,
  VertStretchCenter = 11,
  HorStretchTop = 12,
  HorStretchMiddle = 13,
  HorStretchBottom = 14,
  StretchAll = 15,
};

class RectTransformExtensions {
 public:
  /// Moves both anchors to the preset's points; the anchored position is kept, so the element moves
  /// with its anchor. A value outside the presets changes nothing.
  static void SetAnchor(engine::RectTransform& rectTransform, AnchorPresets preset);
};
