#pragma once
// A group of objects that an effect or window switches on and off together.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class CFxActiveRef : public engine::Component {
 public:
  /// Set in the template.
  std::vector<reflect::Ref<engine::SceneObject>> goLst;

  /// Sets the active state of every object of the group that still exists.
  void SetActive(bool active);
};
