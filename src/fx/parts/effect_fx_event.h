#pragma once
// Rides on an effect template: gives the effect a fallback duration, and fires timed script events
// while the template instance is active.
#include "engine/scene/component.h"

class EffectFxEvent : public engine::Component {
 public:
  /// Seconds; the placed effect's duration when it has no explicit one.
  float duration = 0;
};
