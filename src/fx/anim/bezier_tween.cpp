#include "fx/anim/bezier_tween.h"

#include "engine/scene/transform.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"
#include "ui/facade/ui_manager_tween.h"

reflect::Ref<engine::Tween> BezierTween::AddTween(const engine::Vector3& p0, const engine::Vector3& p1,
                                                  const engine::Vector3& p2, float duration,
                                                  const reflect::Ref<engine::AnimationCurve>& curve,
                                                  bool autoPlay) {
  m_P0 = p0;
  m_P1 = p1;
  m_P2 = p2;
  m_Duration = duration;
  m_Curve = curve ? curve : engine::AnimationCurve::Linear(0, 0, 1, 1);
  m_AutoPlay = autoPlay;
  reflect::Ref<BezierTween> self(this);
  const auto step = reflect::Delegate<void(float)>::from([self](float t) {
    if (self && self->object()) self->Move(t);
  });
  return VUSK::UI::UIManagerTween::Vello_DoTweenFloat2(step, 0, 1, m_Duration, m_Curve, engine::Ease::Linear,
                                                       1, true, m_AutoPlay);
}

void BezierTween::Move(float t) {
  const float u = 1 - t;
  transform().set_local_position(u * u * m_P0.glm() + 2 * u * t * m_P1.glm() + t * t * m_P2.glm());
}

VUSK_CLASS(BezierTween, engine::Component) {
  type.method("AddTween", &Self::AddTween).defaults(nullptr, true);
}
