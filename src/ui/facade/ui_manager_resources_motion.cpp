// The script resource API's loads of what moves things: animation clips, animator controllers and
// physic materials.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/physic_material.h"
#include "ui/facade/ui_manager_resource_kinds.h"

namespace VUSK::UI {

void UIManagerResources::describe_motion_kinds(reflect::TypeBuilder<UIManager>& type) {
  resource_kinds::describe<engine::AnimationClip>(type, "AnimationClip");
  resource_kinds::describe<engine::RuntimeAnimatorController>(type, "RuntimeAnimatorController");
  resource_kinds::describe<engine::PhysicMaterial>(type, "PhysicMaterial");
}

}  // namespace VUSK::UI
