/*
 * Passes a progress value through to a slider, which alone holds it; while no slider is set,
 * writes are dropped.
 */
#include "launch/patch_wnd/launch_progress_bar.h"

#include "reflect/builder.h"

namespace VUSK::Engine {

void CLaunchProgressBar::Init(const reflect::Ref<engine::Font>&) { SetProgress(0); }

void CLaunchProgressBar::SetProgress(float value) {
  if (m_Slider) m_Slider->set_value(value);
}

float CLaunchProgressBar::GetProgress() const { return m_Slider ? m_Slider->value() : 0; }

}  // namespace VUSK::Engine

// Scripts and scene data reach the component by these names, so renaming one breaks them.
VUSK_CLASS(VUSK::Engine::CLaunchProgressBar, engine::Component) {
  type.field("m_Slider", &Self::m_Slider);
  type.method("Init", &Self::Init);
  type.method("SetProgress", &Self::SetProgress);
  type.method("GetProgress", &Self::GetProgress);
}
