#pragma once
// Sits on an effect's root and starts every scripted behaviour below it at once: when it starts,
// when the scripts play the effect and, if the template asks, whenever it is enabled.
#include <vector>

#include "engine/scene/component.h"
#include "engine/step/step_handle.h"

class FXComponentLaunch : public engine::Component {
 public:
  /// The behaviours found at the last start or destroy, in hierarchy order.
  std::vector<reflect::Ref<engine::Component>> components;
  /// The steps started, in start order.
  std::vector<reflect::Ref<engine::StepHandle>> coroutines;
  /// Play again whenever the launcher is enabled.
  bool enableTrigger = false;
  /// Undo the behaviours whenever the launcher is disabled.
  bool disableTrigger = false;

  /// Stores both flags, activates the launcher's object, stops the steps it started before and
  /// starts the trigger step of every behaviour on its object and below, inactive ones included.
  void PlayFX(bool enableTrigger, bool disableTrigger);
  /// PlayFX with the stored flags.
  void ContextTrigger();
  /// Stops every recorded step that is still running and forgets them.
  void ClearCoroutines();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void collect();
  /// Undoes what every behaviour made, then stops their steps.
  void destroy_components();
};
