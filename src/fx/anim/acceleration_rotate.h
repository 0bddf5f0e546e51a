#pragma once
// Parallax: shifts a camera and a canvas a little against the device's tilt, from an average of the
// latest acceleration samples, smoothed, and only when the tilt changed enough.
#include <cstdint>
#include <deque>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/transform.h"

class AccelerationRotate : public engine::Component {
 public:
  reflect::Ref<engine::Transform> camTran;
  reflect::Ref<engine::Transform> canvasTran;
  engine::Vector3 oldAcceleration;
  engine::Vector3 originCamPos;
  engine::Vector3 originCanvasPos;
  std::deque<engine::Vector3> accelerationQueue;
  float xPlus = 0, yPlus = 0, zPlus = 0;
  float horizontalFactor = 1;
  float verticalFactor = 1;
  engine::Vector3 changeThreshold{0.01f, 0.01f, 0.01f};
  engine::Vector2 lerpFactor{1, 1};  ///< camera, canvas; per second
  int32_t AvgCount = 5;
  engine::Vector2 xRange{-1, 1};
  engine::Vector2 yRange{-0.1f, 0.1f};

  /// Records both objects' local positions as their origins and starts following the tilt.
  void StartApplyAccelerationForLua(const reflect::Ref<engine::SceneObject>& camObj,
                                    const reflect::Ref<engine::SceneObject>& canvasObj);
  /// Puts both back at their origins, forgets them and stops.
  void ClearData();
  /// One smoothing step towards the given values, whatever the threshold.
  void ApplyAcceleration(float xPlus, float yPlus, float zPlus);
  /// Both at their targets at once.
  void ForceUpdatePos();
  void Clear();
  engine::Vector3 GetInputAcceleration();
  engine::Vector3 GetProcessInput(engine::Vector3 avg) const;
  engine::Vector3 GetProcessPos(engine::Vector3 avg, engine::Vector3 originPos) const;

  void Awake() override;
  void Update() override;

 private:
  void MoveTowards(engine::Vector3 avg);
};
