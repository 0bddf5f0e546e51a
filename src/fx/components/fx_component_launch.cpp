/*
 * Gathers the behaviours on and below the launcher and runs their trigger steps together. PlayFX
 * is the common path for Start, enabling and scripts: it stops the earlier steps, collects afresh
 * and records one handle per behaviour. The steps run on the main object or the global runner
 * rather than on the launcher, so the recorded handles are what ClearCoroutines uses to end them.
 * Disabling, if flagged, and destruction both go through destroy_components.
 */
#include "fx/components/fx_component_launch.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/step/step_runner.h"
#include "fx/components/i_base_component.h"
#include "host/app/game_main.h"
#include "reflect/builder.h"

namespace {

/// On the running client's main object; without one (no client running) on the process's runner.
reflect::Ref<engine::StepHandle> run_on_main(engine::Step step) {
  if (auto* main = VUSK::Game::GameMain::Inst) return main->StartCoroutine(std::move(step));
  return engine::StepRunner::global().start(std::move(step));
}

}  // namespace

void FXComponentLaunch::collect() {
  components.clear();
  // The cast goes sideways from the component to the interface, which keeps only classes that
  // implement both.
  for (auto& component : object()->GetComponentsInChildren<engine::Component>(true))
    if (dynamic_cast<IBaseComponent*>(component.get())) components.push_back(std::move(component));
}

void FXComponentLaunch::PlayFX(bool enableTrigger, bool disableTrigger) {
  this->enableTrigger = enableTrigger;
  this->disableTrigger = disableTrigger;
  if (!object()) return;
  // Activating may enable the launcher, which plays once already; this call then restarts it.
  object()->SetActive(true);
  ClearCoroutines();
  collect();
  // A behaviour's first turn may hide the launcher, whose disable trigger then collects again.
  const auto found = components;
  for (const auto& component : found) {
    if (!component.alive() || !component->object()) continue;
    // The reference cast cannot fail, since collect admitted only components that pass the same
    // cast.
    auto handle = run_on_main(dynamic_cast<IBaseComponent&>(*component).Trigger());
    coroutines.push_back(std::move(handle));
  }
}

void FXComponentLaunch::ContextTrigger() { PlayFX(enableTrigger, disableTrigger); }

void FXComponentLaunch::ClearCoroutines() {
  // Emptying the member first means a nested call during a stop finds no handles and cannot
  // disturb this loop.
  const auto running = std::exchange(coroutines, {});
  for (const auto& handle : running)
    if (handle.alive() && !handle->done()) handle->stop();
}

void FXComponentLaunch::destroy_components() {
  // Without an object the list from the last collection is used.
  if (object()) collect();
  for (const auto& component : components)
    if (component.alive()) dynamic_cast<IBaseComponent&>(*component).ComponentDestroy();
  ClearCoroutines();
}

// Plays whatever enableTrigger says; the flag only governs OnEnable.
void FXComponentLaunch::Start() { PlayFX(enableTrigger, disableTrigger); }

void FXComponentLaunch::OnEnable() {
  if (enableTrigger) PlayFX(true, disableTrigger);
}

void FXComponentLaunch::OnDisable() {
  if (disableTrigger) destroy_components();
}

void FXComponentLaunch::OnDestroy() { destroy_components(); }

VUSK_CLASS(FXComponentLaunch, engine::Component) {
  type.field("enableTrigger", &Self::enableTrigger);
  type.field("disableTrigger", &Self::disableTrigger);
  type.method("PlayFX", &Self::PlayFX);
  type.method("ContextTrigger", &Self::ContextTrigger);
  type.method("ClearCoroutines", &Self::ClearCoroutines);
}
