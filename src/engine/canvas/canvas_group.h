#pragma once
// Canvas groups: alpha, interactivity and raycast blocking for a whole subtree.
#include "engine/canvas/graphic.h"

namespace engine {

/// Alphas multiply down the tree up to a group that ignores its parents; the product reaches the
/// vertex colours of every graphic below.
class CanvasGroup : public Component, public ICanvasRaycastFilter {
 public:
  float m_Alpha = 1;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  bool m_IgnoreParentGroups = false;

  float alpha() const { return m_Alpha; }
  void set_alpha(float alpha);
  bool interactable() const { return m_Interactable; }
  void set_interactable(bool on) { m_Interactable = on; }
  bool blocksRaycasts() const { return m_BlocksRaycasts; }
  void set_blocksRaycasts(bool on) { m_BlocksRaycasts = on; }
  bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
  void set_ignoreParentGroups(bool on);

  bool IsRaycastLocationValid(Vector2 screen_point, const Camera* event_camera) override;

  /// The product of the enabled groups' alphas from `object` up.
  static float inherited_alpha(const SceneObject& object);
  /// False when an enabled group from `object` up is not interactable.
  static bool allows_interaction(const SceneObject& object);

  void OnEnable() override { refresh(); }
  void OnDisable() override { refresh(); }

 private:
  void refresh();
};

}  // namespace engine
