/*
 * Implements the widget helpers that switch components, test the player's language and set a world
 * scale, and registers them for scripts. Missing targets are ignored, and a missing language
 * record counts as no match.
 */
#include "ui/facade/ui_helper.h"

#include <algorithm>
#include <limits>

#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void UIHelper::SetUICompoentEnable(const reflect::Value& component, bool isEnable) {
  if (component.kind() != reflect::Value::Kind::Object) return;
  if (auto target = component.as_object().as<engine::Component>(); target) target->set_enabled(isEnable);
}

bool UIHelper::IsLocalizeMirror(const std::vector<std::string>& languages) {
  if (languages.empty()) return false;
  const auto record = VUSK::Engine::PatchMgr::Inst().GetLocalData();
  if (!record) return false;
  return std::ranges::find(languages, record->get_Language()) != languages.end();
}

void UIHelper::SetWorldScale(const reflect::Ref<engine::Transform>& transform, engine::Vector3 worldScale) {
  if (!transform) return;
  const glm::vec3 current = transform->lossy_scale();
  // Compares the squared length, so only a scale that is practically zero on all axes stops here;
  // (0, 1, 1) gives 2 and goes on.
  if (glm::dot(current, current) < std::numeric_limits<float>::min()) {
    transform->set_local_scale(glm::vec3(0));
    return;
  }
  // With a unit local scale the world scale is the parents' alone. An axis that a parent flattens
  // takes 0, as a flattened transform does, rather than an endless scale.
  transform->set_local_scale(glm::vec3(1));
  const glm::vec3 parents = transform->lossy_scale();
  glm::vec3 local(0);
  // Dividing by the parents' scale cancels it: a wanted 3 under parents of 2 gives a local 1.5,
  // and 1.5 times 2 is 3 again.
  for (int axis = 0; axis < 3; ++axis)
    if (parents[axis] != 0) local[axis] = worldScale.glm()[axis] / parents[axis];
  transform->set_local_scale(local);
}

}  // namespace VUSK::UI

using VUSK::UI::TestLumoGenerate;
using VUSK::UI::UIHelper;

VUSK_CLASS(UIHelper, void) {
  type.method("SetUICompoentEnable", &Self::SetUICompoentEnable);
  type.method("IsLocalizeMirror", &Self::IsLocalizeMirror);
  type.method("SetWorldScale", &Self::SetWorldScale);
}

VUSK_CLASS(TestLumoGenerate, reflect::Object) {
  type.constructor<>();
  type.field("test", &Self::test);
}
