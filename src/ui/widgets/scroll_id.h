#pragma once
// The item a recycling list's row shows. Going back to the pool, a row also lets the player heads in
// it give back what they loaded, so that a pooled row holds no pictures.
#include "engine/canvas/loop_scroll_pool.h"

namespace VUSK::UI {

class ScrollID final : public engine::LoopScrollCell {
 public:
  /// Clears the id, then resets every head among the row's descendants, inactive ones too.
  void ResetID() override;
};

}  // namespace VUSK::UI
