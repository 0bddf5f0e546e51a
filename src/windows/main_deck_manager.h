#pragma once
// The call-out meter's settings and the one loudness ratio that both table windows show.
#include "engine/scene/component.h"
#include "reflect/builder.h"

namespace VUSK::UI {

class MainDeckManager final : public engine::Component {
 public:
  /// The newest instance; a second live one is reported when it wakes.
  static inline reflect::Ref<MainDeckManager> Inst;

  void Awake() override;
  void OnDestroy() override;

  /// The shared ratio, always within [0, 1] when read; a written value is clamped too.
  float get_VykVolume() const;
  void set_VykVolume(float value);

  float m_Stepper = 0.01f;      ///< the step the recorder passes to the meter
  float m_VolumeLimit = 0.25f;  ///< a ratio strictly above this makes the call
  float m_FillMultiply = 3;     ///< meter fill per unit of ratio: full at a third

 private:
  VUSK_REFLECTED(MainDeckManager);
  float m_VolumeRatio = 0;
};

}  // namespace VUSK::UI
