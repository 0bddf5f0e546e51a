#pragma once
// Moves its object along a Bezier curve of any degree, through points placed relative to a start and
// an end object, then calls back once.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step.h"
#include "reflect/delegate.h"

class CustomBezierMove : public engine::Component {
 public:
  using Callback = reflect::Delegate<void()>;

  std::vector<reflect::Ref<engine::SceneObject>> m_ObjLst;  ///< the test move's control points
  float m_Duration = 1;                                     ///< seconds
  std::vector<engine::Vector3> m_PosLst;
  Callback m_Callback;

  /// Each entry {a, b} of `pathLst` is a point a of the way from begin to end and b of that length
  /// across it, in the x-y plane; the move takes `duration` seconds, then calls `callback`.
  void Vello_Bezier(const reflect::Ref<engine::SceneObject>& begin,
                    const reflect::Ref<engine::SceneObject>& end,
                    const std::vector<std::vector<float>>& pathLst, float duration, const Callback& callback);
  /// The test move through `m_ObjLst`, without a callback.
  void Bezier();
  static engine::Vector3 BezierCore(const std::vector<engine::Vector3>& posLst, float progress);
  static bool LineLineIntersection(engine::Vector3& intersection, engine::Vector3 linePoint1,
                                   engine::Vector3 lineVec1, engine::Vector3 linePoint2,
                                   engine::Vector3 lineVec2);

  /// Test key, in development runs: F2 runs Bezier().
  void Update() override;

 private:
  engine::Step Move(std::vector<engine::Vector3> points, float duration);
};
