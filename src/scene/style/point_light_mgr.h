#pragma once
// Hands the world positions of the point markers below it, and one colour that switches on past a
// progress, to every shader as global values ("_Points", "_Points_Num", "_PointColor").
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "scene/style/point_light.h"

class PointLightMgr : public engine::Component {
 public:
  /// The shaders' array holds this many points.
  static constexpr int32_t kMaxPoints = 20;

  /// The colour while `process` is above `pointTrigger`, opaque black otherwise; the positions again
  /// when `process` changed. Nothing is sent that has not changed.
  void UpdatePointLight(float process);

  void Start() override;

  engine::Color pointCol{1, 1, 1, 1};
  float pointTrigger = 0;
  std::vector<reflect::Ref<PointLight>> points;
  std::vector<engine::Vector4> pVectors;
  int32_t len = 0;
  engine::Color _LastPointCol{0, 0, 0, 1};
  float lastProcess = -1;

 private:
  void FillPositions();
};
