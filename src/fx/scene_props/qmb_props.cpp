/*
 * Flips one animator parameter across a list of animators, each public method being a single pass
 * of each_animator with a different call. Nothing is remembered here, so the state lives in the
 * animators alone.
 */
#include "fx/scene_props/qmb_props.h"

#include "reflect/builder.h"

namespace {

// Calls apply with a reference and only for non-null entries, so the lambdas below need no check;
// an empty list does nothing.
template <class F>
void each_animator(const std::vector<reflect::Ref<engine::Animator>>& animators, F&& apply) {
  for (const auto& animator : animators)
    if (animator) apply(*animator);
}

}  // namespace

void QMBSpeedUp::SpeedFast() {
  each_animator(animators, [](engine::Animator& a) { a.SetBool("fast", true); });
}
void QMBSpeedUp::SpeedReset() {
  each_animator(animators, [](engine::Animator& a) { a.SetBool("fast", false); });
}
// Works through a trigger where QMBSpeedUp uses a bool, so the reset has to be ResetTrigger and
// not a second value.
void QMBAudioSpeedUp::SpeedFast() {
  each_animator(animators, [](engine::Animator& a) { a.SetTrigger("fast"); });
}
void QMBAudioSpeedUp::SpeedReset() {
  each_animator(animators, [](engine::Animator& a) { a.ResetTrigger("fast"); });
}
void QMBBoxChange::BoxNear() {
  each_animator(animators, [](engine::Animator& a) { a.SetBool("near", true); });
}
void QMBBoxChange::BoxFar() {
  each_animator(animators, [](engine::Animator& a) { a.SetBool("near", false); });
}

VUSK_CLASS(QMBSpeedUp, engine::Component) {
  type.constructor<>();
  type.field("animators", &Self::animators);
  type.method("SpeedFast", &Self::SpeedFast);
  type.method("SpeedReset", &Self::SpeedReset);
}

VUSK_CLASS(QMBAudioSpeedUp, engine::Component) {
  type.constructor<>();
  type.field("animators", &Self::animators);
  type.method("SpeedFast", &Self::SpeedFast);
  type.method("SpeedReset", &Self::SpeedReset);
}

VUSK_CLASS(QMBBoxChange, engine::Component) {
  type.constructor<>();
  type.field("animators", &Self::animators);
  type.method("BoxNear", &Self::BoxNear);
  type.method("BoxFar", &Self::BoxFar);
}
