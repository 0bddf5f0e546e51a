#pragma once
// Loads a particle renderer's material by path when its template starts, so that templates need not
// reference the material itself. The renderer stays hidden until the material has arrived.
#include <cstdint>
#include <string>

#include "engine/particles/particle_system_renderer.h"
#include "engine/scene/component.h"

class AutoLoadMaterial final : public engine::Component {
 public:
  enum class EComponentType : int32_t { eParticleSystem = 1 };

  EComponentType m_CompType = EComponentType::eParticleSystem;
  reflect::Ref<engine::ParticleSystemRenderer> m_Particle;
  std::string m_MaterialPath;

  /// Hides the renderer's object and loads the material; the object shows again when it arrives.
  void LoadParticleMaterial();

  void Awake() override;
  void Start() override;
};
