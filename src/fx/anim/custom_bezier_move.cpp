/*
 * Runs one move at a time as a coroutine: Vello_Bezier or the test entry Bezier gathers world
 * positions, stops the running move and starts Move, which sets the position each frame. The
 * callback waits in m_Callback until Move reaches its end.
 */
#include "fx/anim/custom_bezier_move.h"

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "fx/anim/motion_behaviours.h"
#include "host/logging/d.h"
#include "host/timing/client_version.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager_tween.h"

void CustomBezierMove::Vello_Bezier(const reflect::Ref<engine::SceneObject>& begin,
                                    const reflect::Ref<engine::SceneObject>& end,
                                    const std::vector<std::vector<float>>& pathLst, float duration,
                                    const Callback& callback) {
  // Without both ends there is no move: the callback is not called and a running move carries on.
  if (!begin || !end) return;
  const glm::vec3 p = begin->transform().position();
  const glm::vec3 q = end->transform().position();
  const glm::vec3 v = q - p;
  const float length = glm::length(v);
  const glm::vec3 u = length > 0 ? v / length : glm::vec3(0);
  // At right angles to v in the x-y plane, since -v.y / v.x * v.x + v.y = 0. Its y is fixed at 1,
  // so a positive b bends the path towards +y whether the end lies left or right.
  const glm::vec3 across(-v.y / v.x, 1, 0);
  const glm::vec3 w = glm::normalize(across);
  std::vector<engine::Vector3> points;
  for (const std::vector<float>& entry : pathLst) {
    const float a = entry.empty() ? 0 : entry[0];
    const float b = entry.size() < 2 ? 0 : entry[1];
    // From (0, 0, 0) to (10, 0, 0), the entry {0.5, 0.2} gives (5, 2, 0). The two ends are not
    // added by themselves: a path that should touch them needs the entries {0, 0} and {1, 0}.
    points.emplace_back(p + u * length * a + w * length * b);
  }
  m_Callback = callback;
  m_Duration = duration;
  // Two moves running together would both set the position each frame.
  StopAllCoroutines();
  StartCoroutine(Move(std::move(points), duration));
}

void CustomBezierMove::Bezier() {
  std::vector<engine::Vector3> points;
  for (const auto& object : m_ObjLst)
    if (object) points.emplace_back(object->transform().position());
  StopAllCoroutines();
  StartCoroutine(Move(std::move(points), m_Duration));
}

// The points are taken by value because the coroutine outlives the call that started it.
engine::Step CustomBezierMove::Move(std::vector<engine::Vector3> points, float duration) {
  float elapsed = 0;
  // With a duration of 1 and frames of 0.4 seconds the shares are 0, 0.4 and 0.8; at 1.2 the loop
  // ends.
  while (elapsed <= duration) {
    // A move of no length is at its end from the first frame, rather than at 0 / 0.
    transform().set_position(BezierCore(points, duration > 0 ? elapsed / duration : 1.f).glm());
    co_await engine::NextFrame{};
    elapsed += engine::Time::current().delta_time();
  }
  // The last frame's share falls short of the end: settle there before the callback.
  transform().set_position(BezierCore(points, 1).glm());
  // Emptied before the call, so that a callback which starts the next move does not have its new
  // callback wiped here.
  const Callback callback = std::move(m_Callback);
  m_Callback = {};
  if (!callback) co_return;
  try {
    callback();
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void CustomBezierMove::Update() {
  if (VUSK::Engine::CClientVersion::development() && engine::Input::GetKeyDown(engine::KeyCode::F2)) Bezier();
}

engine::Vector3 CustomBezierMove::BezierCore(const std::vector<engine::Vector3>& posLst, float progress) {
  return VUSK::UI::UIManagerTween::BezierCore(posLst, progress);
}

bool CustomBezierMove::LineLineIntersection(engine::Vector3& intersection, engine::Vector3 linePoint1,
                                            engine::Vector3 lineVec1, engine::Vector3 linePoint2,
                                            engine::Vector3 lineVec2) {
  return AutoSwing::LineLineIntersection(intersection, linePoint1, lineVec1, linePoint2, lineVec2);
}

VUSK_CLASS(CustomBezierMove, engine::Component) {
  type.constructor<>();
  type.field("m_ObjLst", &Self::m_ObjLst);
  type.field("m_Duration", &Self::m_Duration);
  type.field("m_PosLst", &Self::m_PosLst);
  type.method("Vello_Bezier", &Self::Vello_Bezier);
  type.method("Bezier", &Self::Bezier);
  type.method("BezierCore", &Self::BezierCore);
}
