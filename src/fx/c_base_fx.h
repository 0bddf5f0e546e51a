#pragma once
// The base of the components that play a placed effect; the effect parts read its speed and scale.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

class CBaseFX : public engine::Component {
 public:
  /// Play speed handed to the parts.
  float m_PlaySpeed = 1;
  /// Effect scale handed to the parts: object effects set it; world and UI effects scale their
  /// instance instead and leave it at 1.
  float m_Scale = 1;
  /// Key frame names recorded in the effect table by authoring.
  std::string m_KeyFrame;
  std::string m_SufferKeyFrame;
  /// Called when the effect ends by its own timer.
  reflect::Delegate<void()> m_EndPlayCb;
  /// An explicit duration in milliseconds; 0 is none.
  uint64_t m_Duration = 0;

  /// Gives the instance up: the placed effect is over.
  virtual void Unload() = 0;
  virtual uint32_t GetEndFxId() const { return 0; }

  /// Play speed and scale 1, both key frames empty.
  void Reset();
  /// The end callback, when it is set and the component's object still exists.
  void OnEndPlay();
  double GetDuration() const { return static_cast<double>(GetDurationMs()) / 1000.0; }
  /// m_Duration, else that of the first EffectFxEvent under the object, inactive ones included,
  /// truncated to whole milliseconds; 0 when neither says.
  uint64_t GetDurationMs() const;
  /// OnDestroy of this component is running or has run: its object is being torn down.
  bool TearingDown() const { return life_.tearing_down; }
  /// True for |value| no greater than the smallest positive float.
  static bool IsEqualZero(float value);
};

}  // namespace VUSK::Engine
