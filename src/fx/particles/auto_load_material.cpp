/*
 * Finds the particle renderer on its own object in Awake and asks the UI asset manager for the
 * material in Start, which relies on Awake having run first. Both act only for the particle-system
 * component type.
 */
#include "fx/particles/auto_load_material.h"

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager_assets.h"

void AutoLoadMaterial::Awake() {
  if (m_CompType == EComponentType::eParticleSystem)
    m_Particle = object()->GetComponent<engine::ParticleSystemRenderer>();
}

void AutoLoadMaterial::Start() {
  if (m_CompType == EComponentType::eParticleSystem) LoadParticleMaterial();
}

void AutoLoadMaterial::LoadParticleMaterial() {
  if (!m_Particle) {
    D::LogErrorFormat("LoadParticleMaterial error, m_Particle == null, path:{0}", {m_MaterialPath});
    return;
  }
  // Hidden before the load is requested: if the material arrived during the call, hiding
  // afterwards would undo the showing.
  m_Particle->gameObject()->SetActive(false);
  VUSK::UI::UIManagerAssets::LoadMaterialOnParticleRender(
      reflect::Value(reflect::Ref<reflect::Object>(m_Particle)), m_MaterialPath);
}

VUSK_ENUM(AutoLoadMaterial::EComponentType) {
  type.value("eParticleSystem", AutoLoadMaterial::EComponentType::eParticleSystem);
}

VUSK_CLASS(AutoLoadMaterial, engine::Component) {
  type.constructor<>();
  type.field("m_CompType", &Self::m_CompType);
  type.field("m_Particle", &Self::m_Particle);
  type.field("m_MaterialPath", &Self::m_MaterialPath);
  type.method("LoadParticleMaterial", &Self::LoadParticleMaterial);
}
