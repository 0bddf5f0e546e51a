#pragma once
// Pulls a full-width panel in from both side edges on devices with a notch, so that nothing sits
// under the cut-out, and lets the facade widen the UI's reference resolution to make room.
#include "engine/scene/component.h"

namespace VUSK::UI {

class TransformAdapterForX final : public engine::Component {
 public:
  /// Side inset in canvas units.
  float adaptPixel = 100;

  void Awake() override;
};

}  // namespace VUSK::UI
