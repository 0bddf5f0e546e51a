#pragma once
// Rides on an effect template: gives the effect a fallback duration, and fires timed script events
// while the template instance is active.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "fx/anim/custom_time_event.h"

class EffectFxEvent : public engine::Component {
 public:
  /// Seconds; the placed effect's duration when it has no explicit one.
  float duration = 0;
  /// Fired in list order, each once per activation, against the engine's game time.
  std::vector<CustomTimeEvent> customEvents;

  bool _isStart = false;
  float _startPlayTime = 0;  ///< game time of the activation, seconds
  float _lastTime = 0;       ///< game time of the last check, seconds

  /// Idx -1 sets every event's parameter, 0 <= Idx < count only that one's; any other Idx nothing.
  void SetStringParameter(const std::string& stringParam = "", int32_t Idx = -1);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
