/*
 * Finds inherited alpha and interactivity by walking from an object up through its parents on each
 * call, with no cached value to keep in step, while alpha changes dirty the graphics below so
 * their colours can follow.
 */
#include "engine/canvas/canvas_group.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {

void CanvasGroup::set_alpha(float alpha) {
  alpha = std::clamp(alpha, 0.f, 1.f);
  if (alpha == m_Alpha) return;
  m_Alpha = alpha;
  refresh();
}

void CanvasGroup::set_ignoreParentGroups(bool on) {
  if (on == m_IgnoreParentGroups) return;
  m_IgnoreParentGroups = on;
  refresh();
}

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) { return m_BlocksRaycasts; }

void CanvasGroup::refresh() {
  if (!object() || !object()->live()) return;
  for (const auto& g : object()->GetComponentsInChildren<Graphic>()) g->mark_mesh_dirty(false);
}

float CanvasGroup::inherited_alpha(const SceneObject& object) {
  float alpha = 1;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& c : t->object()->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (!group || !group->isActiveAndEnabled()) continue;
      alpha *= group->m_Alpha;
      // The stopping group's own alpha still counts: 0.5 here under an ignoring 0.8 gives 0.4,
      // whatever stands above.
      if (group->m_IgnoreParentGroups) return alpha;
    }
  }
  return alpha;
}

bool CanvasGroup::allows_interaction(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& c : t->object()->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (!group || !group->isActiveAndEnabled()) continue;
      // Tested before the ignore flag, so a group that ignores its parents can still refuse.
      if (!group->m_Interactable) return false;
      if (group->m_IgnoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace engine
