#pragma once
// Moves a control node from a start to an end position, a set number of times, then hides it.
#include <cstdint>

#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweener.h"
#include "fx/components/i_base_component.h"

class FXMoveComponent : public engine::Component, public IBaseComponent {
 public:
  /// The node that moves; the component's own transform when unset.
  reflect::Ref<engine::Transform> controlNode;
  /// Local positions.
  engine::Vector3 startPos, endPos;
  /// Seconds of one move.
  float duration = 0;
  /// Seconds from the start of one move to the start of the next.
  float repeatInterval = 0;
  int32_t repeatTimes = 0;
  engine::Ease ease = engine::Ease::Linear;
  /// The ease when set.
  reflect::Ref<engine::AnimationCurve> curve;
  /// The running move.
  reflect::Ref<engine::Tweener> tweener;

  /// Shows the control node, moves it `repeatTimes` times and hides it after the last interval.
  engine::Step Trigger() override;
  /// Kills the running move where it stands.
  void ComponentDestroy() override;
  /// One move: jumps to the start and tweens to the end.
  void Move();

 private:
  static engine::Step WaitToPlay(reflect::Ref<FXMoveComponent> self);
  void kill_tween();
};
