/*
 * Replays a local-position tween on a node at a fixed interval. The trigger step shows the node,
 * then for each repeat kills the previous tween, starts a new one through Move and waits. The
 * current tween is kept in a field so that the next repeat or ComponentDestroy can end it.
 */
#include "fx/components/fx_move_component.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "reflect/builder.h"

namespace {

engine::SceneObject* node_object(const reflect::Ref<engine::Transform>& node) {
  return node.alive() ? node->object() : nullptr;
}

}  // namespace

engine::Step FXMoveComponent::Trigger() { return WaitToPlay(reflect::Ref<FXMoveComponent>(this)); }

engine::Step FXMoveComponent::WaitToPlay(reflect::Ref<FXMoveComponent> self) {
  // The step runs on the main object: it ends by itself once the effect is gone.
  const auto gone = [&self] { return !self.alive() || !self->object(); };
  if (gone()) co_return;
  if (!self->controlNode) self->controlNode = reflect::Ref<engine::Transform>(&self->transform());
  if (auto* node = node_object(self->controlNode)) node->SetActive(true);
  // With 0 repeats the node is shown and hidden again without a wait.
  for (int32_t times = 0; times < self->repeatTimes; ++times) {
    // The interval may be shorter than the move: with a duration of 2 and an interval of 1, each
    // move is cut about halfway by the next.
    self->kill_tween();
    self->Move();
    co_await engine::WaitForSeconds{self->repeatInterval};
    if (gone()) co_return;
  }
  if (auto* node = node_object(self->controlNode)) node->SetActive(false);
}

void FXMoveComponent::Move() {
  if (!node_object(controlNode)) return;
  // The tween is given only the end position, so the node must be placed at the start first.
  controlNode->put_localPosition(startPos);
  tweener = engine::Tweens::LocalMove(controlNode.get(), endPos, duration);
  if (curve)
    tweener->SetEase(curve);
  else
    tweener->SetEase(ease);
  tweener->SetAutoKill(true);
  tweener->Play();
}

void FXMoveComponent::kill_tween() {
  if (tweener && tweener->IsActive()) tweener->Kill(false);
  tweener = {};
}

void FXMoveComponent::ComponentDestroy() { kill_tween(); }

VUSK_CLASS(FXMoveComponent, engine::Component) {
  type.field("controlNode", &Self::controlNode);
  type.field("startPos", &Self::startPos);
  type.field("endPos", &Self::endPos);
  type.field("duration", &Self::duration);
  type.field("repeatInterval", &Self::repeatInterval);
  type.field("repeatTimes", &Self::repeatTimes);
  type.field("ease", &Self::ease);
  type.field("curve", &Self::curve);
  type.field("tweener", &Self::tweener);
  type.method("Move", &Self::Move);
}
