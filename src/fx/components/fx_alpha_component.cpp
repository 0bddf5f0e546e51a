/*
 * Follows a canvas group's alpha into material properties over a run of frames. A trigger returns
 * a step that looks up the group above the object, fills the renderer list if it is empty, then
 * writes the alpha and waits a frame in turn. The step is static and works through a reference, so
 * it can check after each wait whether the component still exists.
 */
#include "fx/components/fx_alpha_component.h"

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "reflect/builder.h"

namespace {

constexpr const char* kAlphaFactor = "_CustomAlphaFactor";

/// The nearest group on the parents, the object itself excluded.
reflect::Ref<engine::CanvasGroup> group_above(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = object.transform().parent_object(); o;
       o = o->transform().parent_object())
    if (auto group = o->GetComponent<engine::CanvasGroup>()) return group;
  return {};
}

}  // namespace

engine::Step FXAlphaComponent::Trigger() { return WaitToChangeAlpha(reflect::Ref<FXAlphaComponent>(this)); }

engine::Step FXAlphaComponent::WaitToChangeAlpha(reflect::Ref<FXAlphaComponent> self) {
  const auto gone = [&self] { return !self.alive() || !self->object(); };
  if (gone()) co_return;
  self->canvasGroup = group_above(*self->object());
  if (!self->canvasGroup) co_return;
  // A list that already has entries is kept, so renderers added below after the first fill are not
  // picked up by later triggers.
  if (self->lst.empty()) self->fill();
  // Runs before the loop, so a frame count of 0 still applies the alpha once.
  self->SetAlpha(self->canvasGroup->alpha());
  // The count is a float: 2.5 gives passes 0, 1 and 2.
  for (self->whileCount = 0; self->whileCount < self->syncFrameCount; ++self->whileCount) {
    // Once the group is destroyed the materials keep the last alpha written.
    if (!self->canvasGroup.alive()) co_return;
    self->al = self->canvasGroup->alpha();
    self->SetAlpha(self->al);
    co_await engine::NextFrame{};
    if (gone()) co_return;
  }
}

void FXAlphaComponent::fill() {
  for (const auto& system : object()->GetComponentsInChildren<engine::ParticleSystem>(true))
    if (auto renderer = system->object()->GetComponent<engine::ParticleSystemRenderer>())
      lst.push_back(std::move(renderer));
  for (const auto& skeleton : object()->GetComponentsInChildren<engine::SkeletonAnimation>(true))
    if (auto renderer = skeleton->object()->GetComponent<engine::MeshRenderer>())
      lst.push_back(std::move(renderer));
}

void FXAlphaComponent::SetAlpha(float a) {
  for (const auto& renderer : lst) {
    // Destroyed renderers stay in the list and are passed over here.
    if (!renderer.alive()) continue;
    for (const auto& material : renderer->materials())
      if (material && material->HasProperty(kAlphaFactor)) material->SetFloat(kAlphaFactor, a);
  }
}

VUSK_CLASS(FXAlphaComponent, engine::Component) {
  type.field("canvasGroup", &Self::canvasGroup);
  type.field("al", &Self::al);
  type.field("syncFrameCount", &Self::syncFrameCount);
  type.field("lst", &Self::lst);
  type.field("whileCount", &Self::whileCount);
  type.method("SetAlpha", &Self::SetAlpha);
}
