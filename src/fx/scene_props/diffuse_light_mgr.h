#pragma once
// Colour groups of a 3D scene that change with the story map's roll progress: each group blends the
// "_Color" of its materials from one colour to another across a progress range, and gives the
// materials their own colours back when the manager goes.
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

/// One group, a record of the manager's list.
struct DiffuseLightGroup {
  using IsReflectedValue = void;
  std::vector<reflect::Ref<engine::Material>> mats;
  std::vector<engine::Color> sourceCol;  ///< each material's "_Color" at start
  engine::Color c1{1, 0, 0, 1};
  engine::Color c2{0, 1, 0, 1};
  float triggerPointStart = 0.66f;
  float triggerPointEnd = 0.8f;
  float m_Proccess = -1;  ///< the last progress applied

  /// Saves each material's colour.
  void Start();
  /// "_Color" of every material = c1 blended towards c2 by the progress's share of the trigger range.
  void LightTrigger(float proccess);
  /// Gives each material its saved colour back.
  void OnDestroy();
};

class DiffuseLightMgr : public engine::Component {
 public:
  std::vector<DiffuseLightGroup> lights;

  /// Every group in list order.
  void UpdateDiffuseLight(float proccess);

  void Start() override;
  void OnDestroy() override;
};
