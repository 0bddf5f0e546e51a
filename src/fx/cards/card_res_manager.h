#pragma once
// The card resources the card-tween operations share. Here: the card-table template, which the
// start-up chain stores.
#include "engine/scene/scene_object.h"

namespace VUSK::Engine {

class CardResManager {
 public:
  /// None until the start-up chain has stored it.
  static inline reflect::Ref<engine::SceneObject> CardTablePrefabNew;
};

}  // namespace VUSK::Engine
