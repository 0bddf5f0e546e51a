#pragma once
// A particle system inside a UI panel: its materials' tint fades with the panel's canvas group.
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace VUSK::UI {

class KAGUAnimatorHelper4ParticleSystem final : public engine::Component {
 public:
  /// Records the "_TintColor" of each of the renderer's materials (its own copies, so that other
  /// renderers keep theirs) and finds the canvas group above.
  void Start() override;
  /// Sets each material's tint alpha to its recorded alpha times the group's, when that changed.
  void Update() override;
  void OnDestroy() override;

  reflect::Ref<engine::CanvasGroup> m_ParentCanvasGroup;
  reflect::Ref<engine::ParticleSystemRenderer> m_ParticleSystemRender;
  std::vector<engine::Color> m_StartColors;
  float m_LastCanvasAlpha = -1;
};

}  // namespace VUSK::UI
