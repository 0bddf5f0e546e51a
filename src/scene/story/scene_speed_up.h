#pragma once
// Fast and normal speed for a scene's animated behaviours, switched by the scripts.
#include <vector>

#include "engine/scene/component.h"

/// A scene behaviour with a fast and a normal speed.
class ISceneSpeedUp {
 public:
  virtual ~ISceneSpeedUp() = default;
  virtual void SpeedFast() = 0;
  virtual void SpeedReset() = 0;
};

/// Switches every speed-up behaviour of its own object between fast and normal, for the scripts.
class CSceneSpeedUp : public engine::Component {
 public:
  /// The instance created last.
  static inline reflect::Ref<CSceneSpeedUp> Inst;

  /// The ISceneSpeedUp components of the object, in component order.
  std::vector<reflect::Ref<engine::Component>> speedsUp;

  void SpeedFast();
  void SpeedReset();

  void Awake() override;
  void OnDestroy() override;
};
