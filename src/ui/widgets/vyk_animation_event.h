#pragma once
// Targets of the events placed in animation clips, which pass them on to the scripts.
#include <string>

#include "engine/scene/component.h"

class VYKAnimationEvent final : public engine::Component {
 public:
  /// Calls the scripts' general animation event with `funName`, an empty name included.
  void EmitAnimationEvent(const std::string& funName);
};

class VYKAnimationEventListener final : public engine::Component {
 public:
  void AllInBetScore();
};
