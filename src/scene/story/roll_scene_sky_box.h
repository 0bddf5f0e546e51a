#pragma once
// The story map's sky and atmosphere, driven by the story camera's roll progress: the sky scrolls
// with time and progress, and sky, global environment colour and fog pass through three "days"
// (first to second over the first half of a curve, second to third over the rest).
#include <cstdint>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

class StoryCameraControl;

class RollSceneSkyBox : public engine::Component {
 public:
  RollSceneSkyBox();

  reflect::Ref<StoryCameraControl> m_SceneCamControl;
  reflect::Ref<engine::AnimationCurve> skyboxCurve, globalEnvCurve, fogColorCurve, fogDistanceCurve;
  engine::Color day1{1, 0, 0, 1}, day2{0, 1, 0, 1}, day3{0, 0, 1, 1};
  engine::Color fog1{1, 0, 0, 1}, fog2{0, 1, 0, 1}, fog3{0, 0, 1, 1};
  /// Fog start (x) and end (y) distance of each day.
  engine::Vector2 fogSettings1, fogSettings2, fogSettings3;
  float m_MoveSpeed = 1;
  float m_OffsetFactor = 10;
  std::vector<reflect::Ref<engine::MeshRenderer>> m_Renders;
  float m_ElapsedTime = 0;  ///< seconds
  float m_Proccess = 0;     ///< the last progress

  /// The story camera's roll progress; 0 without a camera.
  float GetCurRollProgress() const;
  /// The pair (u, v) a curve gives at x: u runs 0 to 1 while the curve's value goes 0 to 0.5, then v
  /// runs 0 to 1 while it goes on to 1.
  static engine::Vector2 DayBlend(const reflect::Ref<engine::AnimationCurve>& curve, float x);

  void Start() override;
  void Update() override;

 private:
  void ChangeDay(float progress);
};
