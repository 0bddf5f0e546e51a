/*
 * Awake collects the components of its own object that implement ISceneSpeedUp, and the two speed
 * calls pass through that list.
 */
#include "scene/story/scene_speed_up.h"

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace {

// The list holds plain components, so each is cast back to the interface; null entries and
// components without it are skipped.
template <class F>
void each(const std::vector<reflect::Ref<engine::Component>>& behaviours, F call) {
  for (const auto& behaviour : behaviours)
    if (auto* speed = behaviour ? dynamic_cast<ISceneSpeedUp*>(behaviour.get()) : nullptr) call(*speed);
}

}  // namespace

void CSceneSpeedUp::Awake() {
  Inst = reflect::Ref<CSceneSpeedUp>(this);
  speedsUp.clear();
  for (const auto& component : object()->GetComponents<engine::Component>())
    if (dynamic_cast<ISceneSpeedUp*>(component.get())) speedsUp.push_back(component);
}

void CSceneSpeedUp::OnDestroy() {
  // An older instance destroyed after a newer one has awoken must not clear the newer one's entry.
  if (Inst.get() == this) Inst = nullptr;
}

void CSceneSpeedUp::SpeedFast() {
  each(speedsUp, [](ISceneSpeedUp& speed) { speed.SpeedFast(); });
}

void CSceneSpeedUp::SpeedReset() {
  each(speedsUp, [](ISceneSpeedUp& speed) { speed.SpeedReset(); });
}

VUSK_CLASS(CSceneSpeedUp, engine::Component) {
  type.constructor<>();
  type.static_field("Inst", &Self::Inst);
  type.field("speedsUp", &Self::speedsUp);
  type.method("SpeedFast", &Self::SpeedFast);
  type.method("SpeedReset", &Self::SpeedReset);
}
