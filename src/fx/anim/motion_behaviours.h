#pragma once
// Small movers that templates carry: a terrain swing that keeps a path under the view centre, a slow
// spin with an occasional fast one, a lock on chosen rotation axes, and a demonstration object.
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/path.h"
#include "engine/tween/tween.h"

/// Slides the centre of a rolled terrain (a cylinder) along its horizontal axis so that the path of
/// key points stays under the view centre; after every update.
class AutoSwing : public engine::Component {
 public:
  enum class EAxis : int32_t { X = 1, nX = 2, Y = 3, nY = 4, Z = 5, nZ = 6 };

  std::vector<reflect::Ref<engine::SceneObject>> m_KeyPoints;
  std::vector<engine::Vector3> m_KeyPoss;  ///< world positions when the component starts
  reflect::Ref<engine::SceneObject> m_CylinderCenter;
  reflect::Ref<engine::Camera> m_MainCamera;
  EAxis m_CylinderHorizontalAxis = EAxis::X;
  engine::Vector2 m_ViewCenter{0.5f, 0.5f};

  void ForceUpdate();
  /// The two key points around `rayPoint`, in path order.
  void FindNeareastPoint(engine::Vector3& a, engine::Vector3& b, const std::vector<engine::Vector3>& points,
                         engine::Vector3 rayPoint) const;
  static bool LinePlaneIntersection(engine::Vector3& intersection, engine::Vector3 linePoint,
                                    engine::Vector3 lineVec, engine::Vector3 planeNormal,
                                    engine::Vector3 planePoint);
  static bool LineLineIntersection(engine::Vector3& intersection, engine::Vector3 linePoint1,
                                   engine::Vector3 lineVec1, engine::Vector3 linePoint2,
                                   engine::Vector3 lineVec2);

  void Start() override;
  void LateUpdate() override { ForceUpdate(); }

 private:
  glm::vec3 Axis() const;
};

/// An endless slow turn about the world's y axis; `Rotate` plays one fast spin with a bouncing scale.
class RandomRotate : public engine::Component {
 public:
  float singleRotateTime = 1.5f;
  engine::Vector3 rotateAngles{0, 1500, 270};
  float singleScaleTime = 0.6f;
  int32_t rotateEase = 3;
  engine::Vector3 scale{1, 1, 1};
  int32_t scaleEase = 30;
  float IdleRotateSpeed = 30;  ///< degrees a second

  void Rotate();
  void Idle();
  void StopRotate();
  void IdleRotate();

  void Start() override { Idle(); }
  /// Test keys, in development runs: Space spins, keypad Enter idles.
  void Update() override;
};

/// Zeroes the chosen axes of the object's local rotation after every frame.
class DoTweenPathRotationLocker : public engine::Component {
 public:
  bool LockXRotation = false, LockYRotation = false, LockZRotation = false;
  reflect::Ref<engine::Transform> t;
  engine::Vector3 temp1, temp2;
  bool bInited = false;

  void Start() override;
  void LateUpdate() override;
};

/// Loops a closed path and three material tweens.
class DotweenDemo : public engine::Component {
 public:
  reflect::Ref<engine::SceneObject> targetMat;
  engine::Color toColorMat{1, 1, 1, 1};
  reflect::Ref<engine::Tween> colorTween, emissionTween, offsetTween;
  reflect::Ref<engine::Transform> target;
  engine::PathType pathType = engine::PathType::CatmullRom;
  std::vector<engine::Vector3> waypoints = {
      {-0.1600456f, 6.08342f, 4.091033f},  {-0.601099f, 3.62583f, 4.585644f},
      {-0.7716999f, 3.670125f, 5.471245f}, {-0.1890011f, 4.928549f, 5.897391f},
      {1.823636f, 6.629008f, 4.50497f},    {1.076195f, 5.754259f, 4.593299f},
      {0.417979f, 5.10138f, 4.898045f}};

  void Start() override;
};
