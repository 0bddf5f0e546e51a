#pragma once
// The persistent scene component on which other parts of the client run their resumable steps.
#include <string>

#include "engine/scene/component.h"
#include "reflect/delegate.h"

class CoroutineStarter : public engine::Component {
 public:
  /// Searched for once, at the first call; later calls return what that search found.
  static CoroutineStarter* Instance();
  /// Whether the kept instance is alive; never searches.
  static bool IsExist();

  void Awake() override;

  /// Never destroyed: a component must not be released after the engine's statics are gone.
  static inline reflect::Ref<CoroutineStarter>& instance = *new reflect::Ref<CoroutineStarter>();
  static inline bool initialized = false;
};

/// The callbacks of a bulletin load.
struct LoadCompletedHandler {
  using IsReflectedValue = void;
  reflect::Delegate<void(std::string, bool)> OnLoadCompleted;  ///< the text, and whether it changed
  reflect::Delegate<void(std::string)> OnLoadFail;
};
