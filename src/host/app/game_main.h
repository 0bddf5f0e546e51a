#pragma once
// The scene component that carries the running client; its instance hosts the client's resumable
// steps.
#include "engine/scene/component.h"

namespace VUSK::Game {

class GameMain : public engine::Component {
 public:
  /// The newest live instance, or null.
  static GameMain* Inst;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace VUSK::Game
