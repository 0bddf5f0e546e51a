#pragma once
// Helpers that name scene objects in QA and error lines.
#include <string>

#include "engine/scene/transform.h"

class TestUtilities {
 public:
  /// The names from the scene root down to `transform`, each followed by "/" (a/b/c/); empty for none.
  static std::string GetTotalPath(engine::Transform* transform);
};
