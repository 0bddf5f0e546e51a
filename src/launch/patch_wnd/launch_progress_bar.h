#pragma once
// The slider-backed progress bar of the launch window and of the loading windows.
#include "engine/canvas/slider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font.h"

namespace VUSK::Engine {

class CLaunchProgressBar final : public engine::Component {
 public:
  /// Empties the bar; the font is not used.
  void Init(const reflect::Ref<engine::Font>& font);
  void SetProgress(float value);
  /// 0 without a slider.
  float GetProgress() const;

  reflect::Ref<engine::Slider> m_Slider;
};

}  // namespace VUSK::Engine
