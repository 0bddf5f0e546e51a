#pragma once
// Components that only mark template objects: by kind and index for finding UI elements, and the
// places the level screens hang their behaviour on.
#include <cstdint>

#include "engine/scene/component.h"

namespace VYK {

enum class UICategory : int32_t { Button = 1, Title = 2, Text = 3, Popup = 4, Background = 5, Other = 6 };

class UIIdentifier final : public engine::Component {
 public:
  UICategory _category{};
  int32_t _index = 0;
};

}  // namespace VYK

/// Holds a place in templates; it does nothing per frame.
class UIUtils final : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};

class LevelInfoUpdate final : public engine::Component {};

class LevelMgr final : public engine::Component {};
