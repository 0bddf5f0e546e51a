#pragma once
// Anchor and pivot presets for rect transforms, as the screens' layout code names them.
#include <cstdint>

#include "engine/scene/rect_transform.h"

namespace VUSK::UI {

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

enum class PivotPresets : int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

class RectTransformExtensions {
 public:
  /// Moves both anchors to the preset's points and nothing else: the anchored position stays, so the
  /// element moves with its anchor. A value outside the presets changes nothing.
  static void SetAnchor(engine::RectTransform& source, AnchorPresets allign);
  /// The pivot only; a value outside the presets changes nothing.
  static void SetPivot(engine::RectTransform& source, PivotPresets preset);

  // Script-facing forms: nothing for a missing rectangle.
  static void s_SetAnchor(const reflect::Ref<engine::RectTransform>& source, AnchorPresets allign);
  static void s_SetPivot(const reflect::Ref<engine::RectTransform>& source, PivotPresets preset);
};

}  // namespace VUSK::UI
