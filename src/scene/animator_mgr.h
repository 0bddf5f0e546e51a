#pragma once
// Puts an effect's animator into a named state at once, showing its first pose this frame.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace VUSK::Engine {

/// A component whose operations are all static; it holds nothing.
class AnimatorMgr : public engine::Component {
 public:
  /// Plays `initAnimatorState` (looked up in every layer) from its start and advances the object's
  /// animator by the frame's time at once. Errors are logged.
  static void SetToInitState(const reflect::Ref<engine::SceneObject>& fxGo,
                             const std::string& initAnimatorState);
  /// Kept for scripts that call them; they do nothing.
  static void TestLumo();
  static void TestLumoGen2();
};

}  // namespace VUSK::Engine
