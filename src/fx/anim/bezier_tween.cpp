/*
 * Turns a tween of one float from 0 to 1 into movement along a curve with three control points.
 * AddTween stores the settings, Play builds the tween, and each step reaches DoMove, which works
 * out the point and sets it. The steps read the stored points, so a change to them shows in a
 * tween that is already running.
 */
#include "fx/anim/bezier_tween.h"

#include "engine/scene/transform.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"
#include "ui/facade/ui_manager_tween.h"

reflect::Ref<engine::Tween> BezierTween::AddTween(const engine::Vector3& _p0, const engine::Vector3& _p1,
                                                  const engine::Vector3& _p2, float _duration,
                                                  const reflect::Ref<engine::AnimationCurve>& _curve,
                                                  bool autoPlay) {
  p0 = _p0;
  p1 = _p1;
  p2 = _p2;
  duration = _duration;
  curve = _curve;
  m_AutoPlay = autoPlay;
  return Play(curve ? curve : engine::AnimationCurve::Linear(0, 0, 1, 1), autoPlay);
}

void BezierTween::OnEnable() {
  // The kept curve may be none: the facade then paces the tween linearly.
  if (m_AutoPlay) Play(curve, true);
}

reflect::Ref<engine::Tween> BezierTween::Play(const reflect::Ref<engine::AnimationCurve>& shape,
                                              bool autoPlay) {
  reflect::Ref<BezierTween> self(this);
  // The tween can still step after the component has lost its object, so both are tested before
  // the transform is touched.
  const auto step = reflect::Delegate<void(float)>::from([self](float t) {
    if (self && self->object()) self->DoMove(t);
  });
  return VUSK::UI::UIManagerTween::Vello_DoTweenFloat2(step, 0, 1, duration, shape, engine::Ease::Linear, 1,
                                                       true, autoPlay);
}

void BezierTween::DoMove(float t) {
  transform().set_local_position(CalculateCubicBezierPoint(t, p0, p1, p2).glm());
}

engine::Vector3 BezierTween::CalculateCubicBezierPoint(float t, const engine::Vector3& a,
                                                       const engine::Vector3& b, const engine::Vector3& c) {
  // Three points make this a quadratic curve in spite of the name. The weights add up to 1: t =
  // 0.5 gives 0.25 a + 0.5 b + 0.25 c, so b pulls the path but is not normally on it.
  const float u = 1 - t;
  return engine::Vector3(u * u * a.glm() + 2 * u * t * b.glm() + t * t * c.glm());
}

VUSK_CLASS(BezierTween, engine::Component) {
  type.constructor<>();
  type.field("p0", &Self::p0);
  type.field("p1", &Self::p1);
  type.field("p2", &Self::p2);
  type.field("duration", &Self::duration);
  type.field("curve", &Self::curve);
  type.field("m_AutoPlay", &Self::m_AutoPlay);
  // A member pointer carries no default arguments, so these repeat the header's and must change
  // with them.
  type.method("AddTween", &Self::AddTween).defaults(nullptr, true);
  type.method("DoMove", &Self::DoMove);
  type.method("CalculateCubicBezierPoint", &Self::CalculateCubicBezierPoint);
}
