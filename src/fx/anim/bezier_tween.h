#pragma once
// Moves its object along a quadratic Bezier curve in its parent's space, driven by one 0-to-1 float
// tween; with `m_AutoPlay` it starts that tween again whenever it is enabled.
#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/tween/tween.h"

class BezierTween final : public engine::Component {
 public:
  /// Keeps the points and settings and returns the tween that moves the object's local position
  /// from `_p0` through `_p1`'s pull to `_p2`; a missing `curve` paces it evenly.
  reflect::Ref<engine::Tween> AddTween(const engine::Vector3& _p0, const engine::Vector3& _p1,
                                       const engine::Vector3& _p2, float _duration,
                                       const reflect::Ref<engine::AnimationCurve>& curve = nullptr,
                                       bool autoPlay = true);
  /// Local position = the curve's point at t.
  void DoMove(float t);
  static engine::Vector3 CalculateCubicBezierPoint(float t, const engine::Vector3& p0,
                                                   const engine::Vector3& p1, const engine::Vector3& p2);

  engine::Vector3 p0, p1, p2;
  float duration = 0;  ///< seconds
  reflect::Ref<engine::AnimationCurve> curve;
  bool m_AutoPlay = false;

  void OnEnable() override;

 private:
  reflect::Ref<engine::Tween> Play(const reflect::Ref<engine::AnimationCurve>& shape, bool autoPlay);
};
