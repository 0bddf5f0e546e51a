#pragma once
// A timed event of an effect: at `time` seconds after the effect started, the scripts hear
// OnGeneralEffectFxEvent(functionName, stringParameter).
#include <string>

#include "engine/scene/scene_object.h"

struct CustomTimeEvent {
  using IsReflectedValue = void;
  std::string functionName;
  float time = 0;  ///< seconds after the effect started
  std::string stringParameter;

  /// Fires when startTime + time lies in (previousTime, currentTime]. The owner is not passed on.
  void TriggerIfPast(float startTime, float currentTime, float previousTime,
                     const reflect::Ref<engine::SceneObject>& owner) const;
  /// Fires now; an empty function name, or no script handler, does nothing.
  void TriggerOn(const reflect::Ref<engine::SceneObject>& owner) const;
  bool operator==(const CustomTimeEvent&) const = default;
};
