#pragma once
// Moves its object along a quadratic Bezier curve in its parent's space, driven by one 0-to-1 tween.
#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/tween/tween.h"

class BezierTween final : public engine::Component {
 public:
  /// Keeps the curve's points and settings and returns the tween that moves the object's local
  /// position from `p0` through `p1`'s pull to `p2`; a missing `curve` paces it evenly.
  reflect::Ref<engine::Tween> AddTween(const engine::Vector3& p0, const engine::Vector3& p1,
                                       const engine::Vector3& p2, float duration,
                                       const reflect::Ref<engine::AnimationCurve>& curve, bool autoPlay);

  engine::Vector3 m_P0, m_P1, m_P2;
  float m_Duration = 0;
  reflect::Ref<engine::AnimationCurve> m_Curve;
  bool m_AutoPlay = true;

 private:
  void Move(float t);
};
