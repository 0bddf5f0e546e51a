/*
 * Holds four independent movers. AutoSwing casts a ray through the view centre each frame, picks
 * the stretch of path around the hit and shifts the cylinder along its axis until that stretch
 * crosses the ray. RandomRotate chains tweens through their completion callbacks, from a fast spin
 * back to the idle turn. DoTweenPathRotationLocker corrects the rotation in LateUpdate, and
 * DotweenDemo starts its loops once in Start.
 */
#include "fx/anim/motion_behaviours.h"

#include <algorithm>
#include <numeric>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "host/timing/client_version.h"
#include "reflect/builder.h"

// AutoSwing.

void AutoSwing::Start() {
  // A missing point still takes a place, so the indices match m_KeyPoints. ForceUpdate reads the
  // positions afresh and does not use this list.
  m_KeyPoss.clear();
  for (const auto& point : m_KeyPoints)
    m_KeyPoss.push_back(point ? engine::Vector3(point->transform().position()) : engine::Vector3());
}

// The chosen axis of the centre object, turned into world space. Without a centre, or with a
// number outside the enum, it is zero; ForceUpdate then gets a plane without a normal and moves
// nothing.
glm::vec3 AutoSwing::Axis() const {
  if (!m_CylinderCenter) return glm::vec3(0);
  const engine::Transform& centre = m_CylinderCenter->transform();
  switch (m_CylinderHorizontalAxis) {
    case EAxis::X:
      return centre.TransformDirection({1, 0, 0});
    case EAxis::nX:
      return -centre.TransformDirection({1, 0, 0});
    case EAxis::Y:
      return centre.TransformDirection({0, 1, 0});
    case EAxis::nY:
      return -centre.TransformDirection({0, 1, 0});
    case EAxis::Z:
      return centre.TransformDirection({0, 0, 1});
    case EAxis::nZ:
      return -centre.TransformDirection({0, 0, 1});
  }
  return glm::vec3(0);
}

void AutoSwing::ForceUpdate() {
  if (!m_MainCamera || !m_CylinderCenter) return;
  const engine::Ray ray = m_MainCamera->ViewportPointToRay({m_ViewCenter.x, m_ViewCenter.y, 0});
  engine::RaycastHit hit;
  // Only the Terrain layer counts, up to 1000 units away. A miss leaves the cylinder where it is.
  if (!engine::Physics::Raycast(ray, hit, 1000, engine::LayerMask::GetMask({"Terrain"}))) return;
  const engine::Vector3 h = hit.point;
  const engine::Vector3 d = ray.direction;
  const glm::vec3 axis = Axis();
  if (m_KeyPoints.size() < 2) return;
  engine::Vector3 a, b;
  std::vector<engine::Vector3> points;
  for (const auto& point : m_KeyPoints)
    points.push_back(point ? engine::Vector3(point->transform().position()) : engine::Vector3());
  FindNeareastPoint(a, b, points, h);
  engine::Vector3 i1, i2;
  // The plane through the hit that holds both the view ray and the axis. Looking straight down at
  // the hit (3, 0, 5) with the axis (1, 0, 0), it is z = 5, and a path from (0, 0, 0) to (0, 0,
  // 10) crosses it at i1 = (0, 0, 5).
  if (!LinePlaneIntersection(i1, a, engine::Vector3(b.glm() - a.glm()),
                             engine::Vector3(glm::cross(d.glm(), axis)), h))
    return;
  // From i1 along the axis to the view ray: in the same example i2 = (3, 0, 5), so the cylinder
  // moves by (3, 0, 0) and the path comes under the view centre.
  if (!LineLineIntersection(i2, i1, engine::Vector3(axis), h, d)) return;
  m_CylinderCenter->transform().Translate(i2.glm() - i1.glm(), true);
}

void AutoSwing::FindNeareastPoint(engine::Vector3& a, engine::Vector3& b,
                                  const std::vector<engine::Vector3>& points,
                                  engine::Vector3 rayPoint) const {
  if (points.size() < 2) return;
  std::vector<size_t> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  const glm::vec3 r = rayPoint.glm();
  // Indices are sorted instead of points, because the path order is needed again at the end. Equal
  // distances keep that order.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    return glm::distance(points[x].glm(), r) < glm::distance(points[y].glm(), r);
  });
  size_t first = order[0], second = order[1];
  for (size_t k = 1; k < order.size(); ++k) {
    // A product of zero or less means the two points lie on opposite sides of the ray point. With
    // the ray point at 0 and points at -4, 1 and 2 on a line, 1 is nearest, 2 is passed over and
    // -4 is taken. If no point qualifies, the second nearest stays.
    if (glm::dot(points[first].glm() - r, points[order[k]].glm() - r) <= 0) {
      second = order[k];
      break;
    }
  }
  // Path order again: the example returns a = -4 and b = 1, though 1 was nearer.
  if (second < first) std::swap(first, second);
  a = points[first];
  b = points[second];
}

bool AutoSwing::LinePlaneIntersection(engine::Vector3& intersection, engine::Vector3 linePoint,
                                      engine::Vector3 lineVec, engine::Vector3 planeNormal,
                                      engine::Vector3 planePoint) {
  const glm::vec3 line = glm::length(lineVec.glm()) > 0 ? glm::normalize(lineVec.glm()) : glm::vec3(0);
  const glm::vec3 normal =
      glm::length(planeNormal.glm()) > 0 ? glm::normalize(planeNormal.glm()) : glm::vec3(0);
  // n is the distance to the plane along its normal, and m is how much of it one unit along the
  // line covers. From the origin along (0, 1, 1) to the plane z = 5, n = 5 and m is about 0.707,
  // so 7.07 units lead to (0, 5, 5). The line has no ends, so the result may lie outside the
  // stretch that gave its direction.
  const float n = glm::dot(planePoint.glm() - linePoint.glm(), normal);
  const float m = glm::dot(line, normal);
  // Covers a line parallel to the plane, and a direction or normal of zero length.
  if (m == 0) {
    intersection = engine::Vector3();
    return false;
  }
  intersection = engine::Vector3(linePoint.glm() + line * (n / m));
  return true;
}

bool AutoSwing::LineLineIntersection(engine::Vector3& intersection, engine::Vector3 linePoint1,
                                     engine::Vector3 lineVec1, engine::Vector3 linePoint2,
                                     engine::Vector3 lineVec2) {
  const glm::vec3 d = linePoint2.glm() - linePoint1.glm();
  const glm::vec3 c12 = glm::cross(lineVec1.glm(), lineVec2.glm());
  const glm::vec3 c32 = glm::cross(d, lineVec2.glm());
  const float square = glm::dot(c12, c12);
  // The first test asks that the lines share a plane, the second that they are not parallel, which
  // also keeps the division from zero. The vectors are not normalised, so their lengths affect
  // both limits. The factor on lineVec1 may be negative, as the lines run both ways.
  if (std::abs(glm::dot(d, c12)) < 0.0001f && square > 0.0001f) {
    intersection = engine::Vector3(linePoint1.glm() + lineVec1.glm() * (glm::dot(c32, c12) / square));
    return true;
  }
  intersection = engine::Vector3();
  return false;
}

// RandomRotate.

void RandomRotate::Update() {
  if (!VUSK::Engine::CClientVersion::development()) return;
  if (engine::Input::GetKeyUp(engine::KeyCode::Space))
    Rotate();
  else if (engine::Input::GetKeyUp(engine::KeyCode::KeypadEnter))
    Idle();
}

void RandomRotate::StopRotate() {
  engine::TweenManager::current().Kill(reflect::Ref<reflect::Object>(&transform()));
}

void RandomRotate::Idle() {
  StopRotate();
  IdleRotate();
}

void RandomRotate::IdleRotate() {
  reflect::Ref<RandomRotate> self(this);
  // One second per turn makes the angle a speed: 30 gives a full circle in 12 seconds. Each
  // completion starts the next turn and reads the speed again; the linear ease keeps the joins
  // even.
  engine::Tweens::Rotate(&transform(), {0, IdleRotateSpeed, 0}, 1, engine::RotateMode::WorldAxisAdd)
      ->SetEase(engine::Ease::Linear)
      ->OnComplete(engine::Tween::Callback::from([self] {
        if (self) self->IdleRotate();
      }));
}

void RandomRotate::Rotate() {
  // The idle turn must end first, or two tweens would drive the same rotation.
  StopRotate();
  reflect::Ref<RandomRotate> self(this);
  engine::Tweens::Rotate(&transform(), rotateAngles, singleRotateTime, engine::RotateMode::WorldAxisAdd)
      ->SetEase(engine::Ease(rotateEase))
      ->OnComplete(engine::Tween::Callback::from([self] {
        if (self) self->Idle();
      }));
  // Starting from 0.7 gives the scale tween a way to go even when the object already has its final
  // scale.
  transform().set_local_scale(glm::vec3(0.7f));
  engine::Tweens::Scale(&transform(), scale, singleScaleTime)->SetEase(engine::Ease(scaleEase));
}

// DoTweenPathRotationLocker.

void DoTweenPathRotationLocker::Start() {
  t = reflect::Ref<engine::Transform>(&transform());
  bInited = bool(t);
}

void DoTweenPathRotationLocker::LateUpdate() {
  if (!bInited || !t) return;
  temp1 = engine::Vector3(t->local_euler());
  // A locked axis is set to 0, not to its angle at the start: (10, 40, 5) with x and z locked
  // becomes (0, 40, 0).
  temp2 =
      engine::Vector3(LockXRotation ? 0 : temp1.x, LockYRotation ? 0 : temp1.y, LockZRotation ? 0 : temp1.z);
  t->set_local_euler(temp2.glm());
}

// DotweenDemo.

void DotweenDemo::Start() {
  if (target)
    engine::Tweens::LocalPath(target.get(), waypoints, 10, pathType, engine::PathMode::Full3D, 10)
        ->SetClosed(true)
        ->SetLookAhead(0.001f)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1);
  const auto renderer = targetMat ? targetMat->GetComponent<engine::MeshRenderer>() : nullptr;
  const auto material = renderer ? renderer->sharedMaterial() : nullptr;
  if (!material) return;
  colorTween = engine::Tweens::MaterialColor(material.get(), "_Color", toColorMat, 5);
  colorTween->SetLoops(-1, engine::LoopType::Yoyo);
  emissionTween =
      engine::Tweens::MaterialColor(material.get(), "_EmissionColor", engine::Color(0, 0, 0, 0), 5);
  emissionTween->SetLoops(-1, engine::LoopType::Yoyo);
  // Each loop goes on from where the last one ended, so with the linear ease the offset scrolls by
  // (1, 1) every 5 seconds without jumping back.
  offsetTween = engine::Tweens::MaterialOffset(material.get(), "_MainTex", {1, 1}, 5);
  offsetTween->SetEase(engine::Ease::Linear)->SetLoops(-1, engine::LoopType::Incremental);
}

VUSK_ENUM(AutoSwing::EAxis) {
  type.value("X", AutoSwing::EAxis::X);
  type.value("nX", AutoSwing::EAxis::nX);
  type.value("Y", AutoSwing::EAxis::Y);
  type.value("nY", AutoSwing::EAxis::nY);
  type.value("Z", AutoSwing::EAxis::Z);
  type.value("nZ", AutoSwing::EAxis::nZ);
}

VUSK_CLASS(AutoSwing, engine::Component) {
  type.constructor<>();
  type.field("m_KeyPoints", &Self::m_KeyPoints);
  type.field("m_KeyPoss", &Self::m_KeyPoss);
  type.field("m_CylinderCenter", &Self::m_CylinderCenter);
  type.field("m_MainCamera", &Self::m_MainCamera);
  type.field("m_CylinderHorizontalAxis", &Self::m_CylinderHorizontalAxis);
  type.field("m_ViewCenter", &Self::m_ViewCenter);
  type.method("ForceUpdate", &Self::ForceUpdate);
}

VUSK_CLASS(RandomRotate, engine::Component) {
  type.constructor<>();
  type.field("singleRotateTime", &Self::singleRotateTime);
  type.field("rotateAngles", &Self::rotateAngles);
  type.field("singleScaleTime", &Self::singleScaleTime);
  type.field("rotateEase", &Self::rotateEase);
  type.field("scale", &Self::scale);
  type.field("scaleEase", &Self::scaleEase);
  type.field("IdleRotateSpeed", &Self::IdleRotateSpeed);
  type.method("Rotate", &Self::Rotate);
  type.method("Idle", &Self::Idle);
  type.method("StopRotate", &Self::StopRotate);
  type.method("IdleRotate", &Self::IdleRotate);
}

VUSK_CLASS(DoTweenPathRotationLocker, engine::Component) {
  type.constructor<>();
  type.field("LockXRotation", &Self::LockXRotation);
  type.field("LockYRotation", &Self::LockYRotation);
  type.field("LockZRotation", &Self::LockZRotation);
}

VUSK_CLASS(DotweenDemo, engine::Component) {
  type.constructor<>();
  type.field("targetMat", &Self::targetMat);
  type.field("toColorMat", &Self::toColorMat);
  type.field("target", &Self::target);
  type.field("pathType", &Self::pathType);
  type.field("waypoints", &Self::waypoints);
}
