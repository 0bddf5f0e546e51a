#pragma once
// A surface's friction and bounce, read from a ".physicmaterial" file.
#include <string>

#include "reflect/object.h"

namespace engine {

/// How two touching surfaces' values combine.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// `{"fields": {"dynamicFriction": 0.2, "bounciness": 0.8, "bounceCombine": 3}}`, named after
/// its file unless `name` is given.
class PhysicMaterial : public reflect::Object {
 public:
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace engine
