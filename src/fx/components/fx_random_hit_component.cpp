/*
 * Runs the scatter as a step that first undoes the previous run and hides the component's own
 * object, then places one node per interval. Trigger hands the step a reference instead of a plain
 * pointer, so that after each wait it can tell whether the component or its object has gone, and
 * stop. controlNode is the node being placed: the component's own transform or the newest copy.
 * Copies collect in newLst until ComponentDestroy, which the next run calls as well.
 */
#include "fx/components/fx_random_hit_component.h"

#include "engine/random/random.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace {

// Maps the random value linearly onto the range: from -20 to 20, a value of 0.25 gives -20 + 40 *
// 0.25 = -10.
float uniform(float from, float to) { return from + (to - from) * engine::Random::current().value(); }

}  // namespace

engine::Step FXRandomHitComponent::Trigger() { return WaitToPlay(reflect::Ref<FXRandomHitComponent>(this)); }

engine::Vector3 FXRandomHitComponent::hit_point() const {
  return {targetPos.x + uniform(hitRect.x, hitRect.y), targetPos.y + uniform(hitRect.z, hitRect.w),
          targetPos.z};
}

engine::Step FXRandomHitComponent::WaitToPlay(reflect::Ref<FXRandomHitComponent> self) {
  const auto gone = [&self] { return !self.alive() || !self->object(); };
  if (gone()) co_return;
  self->ComponentDestroy();
  self->controlNode = self->sourceNode = reflect::Ref<engine::Transform>(&self->transform());
  self->object()->SetActive(false);
  co_await engine::WaitForSeconds{self->delay};
  if (gone()) co_return;
  for (int32_t times = 0; times < self->repeatTimes; ++times) {
    if (self->copy) {
      auto made = engine::Instantiate(*self->object(), self->transform().parent());
      made->set_name("temp");
      // A copy is a mark, not a second scatterer.
      if (auto own = made->GetComponent<FXRandomHitComponent>()) engine::DestroyImmediate(own);
      self->controlNode = reflect::Ref<engine::Transform>(&made->transform());
      self->newLst.push_back(self->controlNode);
    }
    // Placed before it is shown, so a hidden node does not appear at its former position first.
    self->controlNode->put_localPosition(self->hit_point());
    self->controlNode->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds{self->repeatInterval};
    if (gone()) co_return;
  }
  // With repeatTimes 0 the loop is skipped, and this shows the node hidden above again.
  if (self->controlNode.alive() && self->controlNode->object())
    self->controlNode->gameObject()->SetActive(true);
}

void FXRandomHitComponent::ComponentDestroy() {
  for (const auto& made : newLst)
    if (made.alive() && made->object()) engine::Destroy(made->gameObject());
  newLst.clear();
}

VUSK_CLASS(FXRandomHitComponent, engine::Component) {
  type.field("targetPos", &Self::targetPos);
  type.field("delay", &Self::delay);
  type.field("repeatInterval", &Self::repeatInterval);
  type.field("repeatTimes", &Self::repeatTimes);
  type.field("hitRect", &Self::hitRect);
  type.field("copy", &Self::copy);
  type.field("controlNode", &Self::controlNode);
  type.field("sourceNode", &Self::sourceNode);
  type.field("newLst", &Self::newLst);
}
