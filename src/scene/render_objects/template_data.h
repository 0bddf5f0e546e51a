#pragma once
// Data that model templates carry for the render objects: bone lists of skinned parts, slot names,
// effect durations and merged-material records.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"

/// The root bone and the bone list of a skinned part, bound to a model's bones by name.
class CBoneInfo : public engine::Component {
 public:
  std::string m_RootBoneName;
  std::vector<std::string> m_BoneNames;
};

class CSlotInfo : public engine::Component {
 public:
  std::vector<std::string> m_SlotName;
  std::vector<std::string> m_TransformName;
};

class FxDuration : public engine::Component {
 public:
  float duration = 0;
};

class CRenderSceneMergedMaterialInfo : public engine::Component {
 public:
  std::vector<int32_t> m_RectIndex;
  std::vector<engine::Color32> m_Color;
  bool m_CloneMesh = false;
};
