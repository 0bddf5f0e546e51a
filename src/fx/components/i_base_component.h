#pragma once
// A scripted behaviour on an effect template. The launcher on the effect's root starts the trigger
// steps of all of them together and undoes what they made together.
#include "engine/step/step.h"

class IBaseComponent {
 public:
  virtual ~IBaseComponent() = default;
  /// The behaviour's run. It runs on the main object, so it outlives the deactivation of the effect
  /// (several behaviours deactivate their own object) and ends only when the launcher stops it.
  virtual engine::Step Trigger() = 0;
  /// Undoes what the runs made (tweens, copies).
  virtual void ComponentDestroy() = 0;
};
