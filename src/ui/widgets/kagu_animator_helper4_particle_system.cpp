/*
 * Makes a particle renderer fade with the canvas group above it. Start records the tint of each
 * material, and Update rewrites the alpha only in frames where the group's alpha differs from the
 * last one applied. If Start finds no renderer or no shared material, the group stays unset and
 * Update does nothing.
 */
#include "ui/widgets/kagu_animator_helper4_particle_system.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace VUSK::UI {
namespace {
int32_t tint() {
  static const int32_t id = engine::Shader::PropertyToID("_TintColor");
  return id;
}
}  // namespace

void KAGUAnimatorHelper4ParticleSystem::Start() {
  m_ParticleSystemRender = object()->GetComponent<engine::ParticleSystemRenderer>();
  if (!m_ParticleSystemRender || !m_ParticleSystemRender->sharedMaterial()) return;
  // A missing material still gets an entry, so that the recorded colours keep the same indices as
  // the materials.
  for (const auto& material : m_ParticleSystemRender->materials())
    m_StartColors.push_back(material ? material->GetColor(tint()) : engine::Color());
  m_ParentCanvasGroup = object()->GetComponentInParent<engine::CanvasGroup>();
}

void KAGUAnimatorHelper4ParticleSystem::Update() {
  if (!m_ParentCanvasGroup || !m_ParticleSystemRender || m_StartColors.empty()) return;
  const float alpha = m_ParentCanvasGroup->alpha();
  if (alpha == m_LastCanvasAlpha) return;
  m_LastCanvasAlpha = alpha;
  const auto materials = m_ParticleSystemRender->materials();
  for (size_t j = 0; j < std::min(materials.size(), m_StartColors.size()); ++j) {
    if (!materials[j]) continue;
    engine::Color colour = materials[j]->GetColor(tint());
    // Scaling the current alpha would compound, so the recorded one is used: 0.8 at group alpha
    // 0.5 gives 0.4, and back at 1 gives 0.8 again. Red, green and blue keep their present values.
    colour.a = m_StartColors[j].a * alpha;
    materials[j]->SetColor(tint(), colour);
  }
}

void KAGUAnimatorHelper4ParticleSystem::OnDestroy() {
  m_ParentCanvasGroup = nullptr;
  m_ParticleSystemRender = nullptr;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUAnimatorHelper4ParticleSystem, engine::Component) {
  type.field("m_ParentCanvasGroup", &Self::m_ParentCanvasGroup).hidden();
  type.field("m_ParticleSystemRender", &Self::m_ParticleSystemRender).hidden();
  type.field("m_StartColors", &Self::m_StartColors).hidden();
  type.field("m_LastCanvasAlpha", &Self::m_LastCanvasAlpha).hidden();
}
