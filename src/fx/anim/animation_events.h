#pragma once
// Named events of animator states for the scripts: on entry, on exit, and at chosen moments of the
// state, once per loop or once per visit.
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/scene/scene_object.h"

/// The scripts hear OnGeneralAnimationEvent(functionName, stringParameter); an empty name, or no
/// script handler, does nothing. The owner is not passed on.
void notify_animation_event(const std::string& functionName, const std::string& stringParameter);

/// Nearly equal, as clip-event times and float material values are compared.
bool nearly_equal(float a, float b);

struct FixedAnimationEvent {
  using IsReflectedValue = void;
  std::string functionName;
  std::string stringParameter;

  void TriggerOn(const reflect::Ref<engine::SceneObject>&) const {
    notify_animation_event(functionName, stringParameter);
  }
  bool operator==(const FixedAnimationEvent&) const = default;
};

struct CustomAnimationEvent {
  using IsReflectedValue = void;
  std::string functionName;
  int32_t frame = 0;  ///< in frames of 1/60 s
  bool alwaysTrigger = false;
  bool repeatOnLoop = true;
  std::string stringParameter;

  float time() const { return static_cast<float>(frame) / 60.0f; }
  /// Fires when the event's time lies in (previousTime, currentTime].
  void TriggerIfPast(float currentTime, float previousTime,
                     const reflect::Ref<engine::SceneObject>& owner) const;
  void TriggerOn(const reflect::Ref<engine::SceneObject>&) const {
    notify_animation_event(functionName, stringParameter);
  }
  bool operator==(const CustomAnimationEvent&) const = default;
};

class vgMovixEvent : public engine::StateMachineBehaviour {
 public:
  static inline float VERY_SMALL_NUMBER = 1e-8f;

  void OnStateEnter(const reflect::Ref<engine::Animator>& animator, const engine::AnimatorStateInfo& info,
                    int32_t layer) override;
  void OnStateUpdate(const reflect::Ref<engine::Animator>& animator, const engine::AnimatorStateInfo& info,
                     int32_t layer) override;
  void OnStateExit(const reflect::Ref<engine::Animator>& animator, const engine::AnimatorStateInfo& info,
                   int32_t layer) override;

  /// Fires the custom events passed since the last check, a looping event once per loop.
  void CheckCustomEvents(const engine::AnimatorStateInfo& info,
                         const reflect::Ref<engine::SceneObject>& owner);
  /// At exit: the always-trigger events the state never reached.
  void CheckForReliableEvents(const reflect::Ref<engine::SceneObject>& owner);

  /// Unset, their name is empty and they fire nothing.
  FixedAnimationEvent onEnterEvent, onExitEvent;
  std::vector<CustomAnimationEvent> customEvents;
  float lastRealPlayTime = 0;
  float lastFractionalPlayTime = 0;

 private:
  // At exit: the events the reliable check fired, which the last check then passes over.
  std::vector<bool> firedAtExit_;
};
