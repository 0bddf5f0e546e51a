/*
 * Gives reflection the names of the combine modes and of the material's fields, so name-driven
 * code can create a material and set its values.
 */
#include "engine/physics/physic_material.h"

#include "reflect/builder.h"

VUSK_ENUM(engine::PhysicMaterialCombine) {
  type.value("Average", engine::PhysicMaterialCombine::Average);
  type.value("Minimum", engine::PhysicMaterialCombine::Minimum);
  type.value("Multiply", engine::PhysicMaterialCombine::Multiply);
  type.value("Maximum", engine::PhysicMaterialCombine::Maximum);
}

// The default constructor leaves unset fields at their in-class values, such as 0.6 for both
// frictions.
VUSK_CLASS(engine::PhysicMaterial, reflect::Object) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.field("dynamicFriction", &Self::dynamicFriction);
  type.field("staticFriction", &Self::staticFriction);
  type.field("bounciness", &Self::bounciness);
  type.field("frictionCombine", &Self::frictionCombine);
  type.field("bounceCombine", &Self::bounceCombine);
}
