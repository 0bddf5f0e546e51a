#pragma once
// The two colours, with their factors, that one material takes in one recolouring style.
#include "engine/scene/maths.h"

struct StyleSceneConfigData {
  using IsReflectedValue = void;
  engine::Vector3 m_ColorA_Color{0, 0, 0};  ///< r, g, b
  float m_ColorA_Factor = 1;
  engine::Vector3 m_ColorB_Color{0, 0, 0};
  float m_ColorB_Factor = 1;
  bool operator==(const StyleSceneConfigData&) const = default;
};
