/*
 * Writes the mask's world rectangle into the particle materials, once at Start and again whenever
 * the surrounding list scrolls, since the particles and the mask may have moved against each
 * other. The material list is rebuilt at each call, so particle systems added since the last one
 * are included.
 */
#include "fx/particles/particle_mask.h"

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

void ParticleMask::Awake() {
  sr = object()->GetComponent<engine::ScrollRect>();
  followed_ = object()->GetComponentInParent<engine::ScrollRect>();
  if (followed_ && followed_->onValueChanged())
    followed_->onValueChanged()->AddListener({this, &ParticleMask::on_scroll});
}

void ParticleMask::OnDestroy() {
  // Takes off the same object and method pair that Awake added, so that scrolling no longer calls
  // into this component.
  if (followed_ && followed_->onValueChanged())
    followed_->onValueChanged()->RemoveListener({this, &ParticleMask::on_scroll});
}

void ParticleMask::setClip() {
  mt.clear();
  for (const auto& system : object()->GetComponentsInChildren<engine::ParticleSystem>()) {
    const auto renderer = system->object()->GetComponent<engine::ParticleSystemRenderer>();
    if (const auto material = renderer ? renderer->material() : nullptr) mt.push_back(material);
  }
  if (!mask) return;
  const auto corners = mask->transform().upgrade().world_corners();
  const engine::Vector4 clip{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  for (const auto& material : mt) {
    material->SetVector("_ClipRect", clip);
    material->SetFloat("_UseClipRect", 1);
  }
}

VUSK_CLASS(ParticleMask, engine::Component) {
  type.field("mask", &Self::mask);
  type.method("setClip", &Self::setClip);
}
