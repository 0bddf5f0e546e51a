#include "qa/test_utilities.h"

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

std::string TestUtilities::GetTotalPath(engine::Transform* transform) {
  std::string path;
  for (const engine::Transform* at = transform; at; at = at->parent())
    path = at->object()->name() + "/" + path;
  return path;
}

VUSK_CLASS(TestUtilities, void) { type.method("GetTotalPath", &TestUtilities::GetTotalPath); }
