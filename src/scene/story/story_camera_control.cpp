/*
 * Moves the story camera by touch, either around a pivot (eRotate) or along key points (eMove),
 * with both modes reduced to one number, the state. Update turns touches into a target state, and
 * LateUpdate follows that target, shifts the camera sideways towards the key point path and passes
 * the progress to the lights. On release the camera may coast on in a coroutine, or tween back if
 * it lies outside the bounce bounds. Touch handling, coasting and tweening share the speed and
 * state fields, so a new motion first stops the running coroutines.
 */
#include "scene/story/story_camera_control.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "host/config/global_switch_manager.h"
#include "reflect/builder.h"
#include "scene/input/input_helper.h"
#include "scene/input/ui_hits.h"

namespace {

constexpr glm::vec3 kWorldUp{0, 1, 0}, kWorldRight{1, 0, 0};
constexpr float kDegrees = 57.29578f;

/// The angle between two vectors in degrees; 0 when either is (nearly) zero.
float angle_between(glm::vec3 a, glm::vec3 b) {
  const float lengths = glm::length(a) * glm::length(b);
  if (lengths < 1e-15f) return 0;
  // Rounding can push the cosine slightly past 1, where acos would give NaN, hence the clamp.
  return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f)) * kDegrees;
}

}  // namespace

// Marks the source itself as initialised, then returns a copy that carries the same mark.
StoryCameraControl::StoryCamParam StoryCameraControl::StoryCamParam::CopyTo() {
  Init = true;
  return *this;
}

void StoryCameraControl::Awake() {
  engine::Shader::SetGlobalFloat("_TerrainXDownPercent", -XDownHeightPercent);
  engine::Shader::SetGlobalFloat("_TerrainZDownPercent", -ZDownHeightPercent);
  engine::Shader::SetGlobalFloat("_TerrainStartDownOffset", StartDownOffset);
  // Update overwrites the camera's mask every frame, so the original must be saved here to be
  // restored later.
  if (m_MainCamera) m_OriCullingMask = m_MainCamera->cullingMask;
  Inst = reflect::Ref<StoryCameraControl>(this);
}

void StoryCameraControl::OnDestroy() {
  if (Inst.get() == this) Inst = nullptr;
}

// In eRotate the state is the signed angle in degrees between world up and the camera's offset
// from this object, with x dropped. Straight above is 0; an offset of y 1, z -1 gives 45, and y 1,
// z 1 gives -45. In eMove it is the fraction of the path covered. Without a camera it is -1.
float StoryCameraControl::GetCurState() const {
  if (!m_MainCamera) return -1;
  switch (runMode) {
    case RunMode::eRotate: {
      glm::vec3 v = m_MainCamera->transform().position() - transform().position();
      v.x = 0;
      const float sign = glm::dot(glm::cross(v, kWorldUp), kWorldRight) >= 0 ? 1.f : -1.f;
      return angle_between(v, kWorldUp) * sign;
    }
    case RunMode::eMove:
      return GetWayPercent();
  }
  return -1;
}

// Maps the state onto 0 to 1 between the bounce bounds: with bounds 10 and 50, a state of 20 gives
// 0.25. States beyond the bounds are clamped, and equal bounds give 0 instead of a division by
// zero.
float StoryCameraControl::GetCurRollProgress() const {
  const float low = get_CamLowBounceBound(), high = get_CamHighBounceBound();
  if (low == high) return 0;
  return std::clamp((GetCurState() - low) / (high - low), 0.f, 1.f);
}

// Progress counts towards falling z: with the first key point at z 0, the last at -100 and the
// camera at -25, the result is 0.25. It is not clamped, so a camera past either end reads below 0
// or above 1. Only the first and last key points matter; if either is missing, or they share one
// z, the result is 0.
float StoryCameraControl::GetWayPercent() const {
  if (m_KeyPoints.empty() || !m_KeyPoints.front() || !m_KeyPoints.back() || !m_MainCamera) return 0;
  const float first = m_KeyPoints.front()->transform().position().z;
  const float length = std::abs(m_KeyPoints.back()->transform().position().z - first);
  if (length == 0) return 0;
  return (first - m_MainCamera->transform().position().z) / length;
}

// Turns a path fraction back into a z: from 0 to -100, a fraction of 0.25 gives -25. Without
// usable key points it returns the camera's own z, so a move based on it goes nowhere.
float StoryCameraControl::GetTargetZ(float percent) const {
  if (m_KeyPoints.empty() || !m_KeyPoints.front() || !m_KeyPoints.back())
    return m_MainCamera ? m_MainCamera->transform().position().z : 0;
  const float first = m_KeyPoints.front()->transform().position().z;
  return first + (m_KeyPoints.back()->transform().position().z - first) * percent;
}

float StoryCameraControl::clamp_bounce(float state) const {
  return std::clamp(state, get_CamLowBounceBound(), get_CamHighBounceBound());
}

// Turns the camera about the world x axis through this object's position. The axis is negated so
// that positive degrees raise the angle GetCurState reports, which lets callers pass target minus
// current.
void StoryCameraControl::rotate_by(float degrees) {
  if (m_MainCamera) m_MainCamera->transform().RotateAround(transform().position(), -kWorldRight, degrees);
}

// Covers the share factor of the remaining way, in z only; x and y stay as they are. A factor of
// 0.25 with 8 units to go moves 2. The clamp to 1 keeps a long frame from overshooting the target.
void StoryCameraControl::move_towards(float state, float factor) {
  if (!m_MainCamera) return;
  engine::Transform& camera = m_MainCamera->transform();
  const glm::vec3 from = camera.position();
  const glm::vec3 to{from.x, from.y, GetTargetZ(state)};
  camera.set_position(from + (to - from) * std::clamp(factor, 0.f, 1.f));
}

// Stopping first leaves a single motion in charge of the camera. A tween stopped midway does not
// reach its endCb.
void StoryCameraControl::TweenToTarget(float target, float tweenSpeedFactor, const EndCb& endCb) {
  target = clamp_bounce(target);
  StopAllCoroutines();
  StartCoroutine(
      Tween(reflect::Ref<StoryCameraControl>(this), GetCurState(), target, tweenSpeedFactor, endCb));
}

// Places the camera within this call, and endCb also runs before it returns, even when there is no
// camera to move.
void StoryCameraControl::JumpToTarget(float target, const EndCb& endCb) {
  target = clamp_bounce(target);
  if (m_MainCamera) {
    if (runMode == RunMode::eMove) {
      engine::Transform& camera = m_MainCamera->transform();
      glm::vec3 at = camera.position();
      at.z = GetTargetZ(target);
      camera.set_position(at);
    } else if (runMode == RunMode::eRotate) {
      rotate_by(target - GetCurState());
    }
  }
  if (endCb) endCb();
}

void StoryCameraControl::Update() {
  // A mask of 0 makes the camera draw no layer while the switch is off; the saved mask brings the
  // scene back.
  if (m_MainCamera)
    m_MainCamera->cullingMask =
        GlobalSwitchManager::TURN_ON_MODULE_STORY_RENDERSCENE_SWITCHER ? m_OriCullingMask : 0;
  CurFrameTouches = &InputHelper::GetTouches();
  // Handlers may read the shared list again; walk this frame's copy.
  const std::vector<engine::Touch> touches = *CurFrameTouches;
  for (const engine::Touch& touch : touches) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        OnFingerDown(touch.position);
        break;
      case engine::TouchPhase::Moved:
        if (touch.deltaPosition.magnitude() >= fMoveDeltaMagValue) OnFingerMove(touch);
        break;
      case engine::TouchPhase::Ended:
        OnFingerUp(touch.position);
        break;
      default:
        break;
    }
  }
}

// Both state fields start from the camera's present state, so a new drag begins without a jump and
// with no speed left from an earlier position. A touch that hits no UI also halts any coasting or
// tween. Dragging is enabled by a separate test, because CheckHitFilterUI lets touches on the
// story window through.
void StoryCameraControl::OnFingerDown(engine::Vector2 position) {
  m_TouchEndState = m_LastState = GetCurState();
  if (!Cacl_FirstTouchUI(position).empty())
    m_TouchUI = true;
  else
    StopAllCoroutines();
  if (!CheckHitFilterUI(position)) m_Touched = true;
}

// Only moves the target; FollowDrag brings the camera after it. An upward drag lowers the state: a
// corrected delta of 20 gives d = 10, and with a roll factor of 0.1 the target drops by 1.
void StoryCameraControl::OnFingerMove(const engine::Touch& touch) {
  if (!m_Touched) return;
  m_IsDraging = true;
  const float d = 0.5f * FixTouchDelta(touch).y;
  // In eMove a corrected delta of up to 0.2 either way is ignored as too small.
  if (runMode == RunMode::eMove && std::abs(d) <= 0.1f) return;
  if (runMode != RunMode::eMove && runMode != RunMode::eRotate) return;
  // The clamp uses the drag bounds, not the bounce bounds, so where they are wider a drag can pass
  // the bounce range until OnFingerUp pulls it back.
  m_TouchEndState =
      std::clamp(m_TouchEndState - d * m_RollSpeedFactor, get_CamLowBound(), get_CamHighBound());
}

// Ends the drag, then picks what follows: inside the bounce bounds the camera coasts if its last
// speed exceeds the threshold, otherwise it stays put. Outside them it tweens to the nearer bound.
void StoryCameraControl::OnFingerUp(engine::Vector2 position) {
  m_IsDraging = m_Touched = false;
  if (Cacl_FirstTouchUI(position).empty() && !m_TouchUI) StopAllCoroutines();
  const float cur = m_CurState = GetCurState();
  if (cur >= get_CamLowBounceBound() && cur <= get_CamHighBounceBound()) {
    if (std::abs(m_CurrendSpeed) > m_RollLerpSpeedMagValue) StartCoasting();
    return;
  }
  StopAllCoroutines();
  StartCoroutine(
      Tween(reflect::Ref<StoryCameraControl>(this), cur, clamp_bounce(cur), m_BounceSpeedFactor, {}));
}

void StoryCameraControl::StartCoasting() {
  StopAllCoroutines();
  StartCoroutine(Coasting(reflect::Ref<StoryCameraControl>(this)));
}

void StoryCameraControl::LateUpdate() { ForceUpdate(); }

// The order matters: the drag places the camera first, the sideways shift works from that new
// position, and the lights then read the resulting progress.
void StoryCameraControl::ForceUpdate() {
  FollowDrag();
  SwingSideways();
  UpdateLights();
}

// The state is read before the camera moves, so the speed measures the change since the previous
// reading, in state units per second. From 10 to 10.5 in 0.05 s is a speed of 10, which OnFingerUp
// later compares with the coasting threshold.
void StoryCameraControl::FollowDrag() {
  if (!m_IsDraging) return;
  const float cur = GetCurState(), dt = engine::Time::current().delta_time();
  if (runMode == RunMode::eMove) {
    move_towards(m_TouchEndState, dt * m_Param.m_CamFllowFactor);
  } else if (runMode == RunMode::eRotate) {
    rotate_by(engine::lerp_clamped(cur, m_TouchEndState, dt * m_Param.m_CamFllowFactor) - cur);
  }
  // A frame of no length has no speed; the last one stands.
  if (dt > 0) m_CurrendSpeed = (cur - m_LastState) / dt;
  m_LastState = cur;
}

// Shifts the camera in x so that its view ray meets the key point path. The ray and the world x
// axis span a plane; the first path segment that crosses this plane close enough to the camera
// decides the shift, and the rest are not looked at.
void StoryCameraControl::SwingSideways() {
  if (!m_MainCamera) return;
  const engine::Ray ray = m_MainCamera->ViewportPointToRay({m_ViewCenter.x, m_ViewCenter.y, 0});
  const glm::vec3 origin = ray.origin.glm();
  const engine::Vector3 normal(glm::cross(ray.direction.glm(), kWorldRight));
  for (size_t i = 0; i + 1 < m_KeyPoints.size(); ++i) {
    if (!m_KeyPoints[i] || !m_KeyPoints[i + 1]) continue;
    const glm::vec3 a = m_KeyPoints[i]->transform().position(),
                    b = m_KeyPoints[i + 1]->transform().position();
    engine::Vector3 x;
    if (!GetIntersectWithLineAndPlane(engine::Vector3(a), engine::Vector3(a - b), normal, ray.origin, x))
      continue;
    const glm::vec3 cross_at = x.glm();
    // The vectors from the crossing to the two ends point in opposite directions only when it lies
    // between them, so a dot product of 0 or more means the segment itself is not crossed.
    // Crossings at bianchang or further from the ray's origin are passed over too.
    if (glm::dot(a - cross_at, b - cross_at) >= 0 || glm::length(cross_at - origin) >= bianchang) continue;
    engine::Vector3 y, z;
    if (!LinePlaneIntersection(engine::Vector3(a), engine::Vector3(b - a), normal, ray.origin, y)) return;
    // z is where the view ray meets the line through y along the x axis. With the path at x 3 and
    // the ray at x 1, the shift is -(1 - 3) = 2.
    if (LineLineIntersection(y, engine::Vector3(kWorldRight), ray.origin, ray.direction, z))
      m_MainCamera->transform().Translate({-(z.x - y.x), 0, 0}, true);
    return;
  }
}

// PointLightMgr, when set, replaces pointLightMgr on each call. The diffuse lights are updated
// only while pointLightMgr is set, and after the point lights.
void StoryCameraControl::UpdateLights() {
  const float progress = GetCurRollProgress();
  if (PointLightMgr) {
    pointLightMgr = PointLightMgr;
    pointLightMgr->UpdatePointLight(progress);
  }
  if (pointLightMgr && diffuseLightMgr) diffuseLightMgr->UpdateDiffuseLight(progress);
}

// Carries on with the release speed, one step a frame, until the speed is used up or a bounce
// bound is reached. The direction is fixed at the start, because the slowdown works on the size of
// the speed alone.
engine::Step StoryCameraControl::Coasting(reflect::Ref<StoryCameraControl> self) {
  const float dir = self->m_CurrendSpeed < 0 ? -1.f : 1.f;
  while (self.alive() && self->m_CurrendSpeed != 0) {
    const float cur = self->GetCurState();
    const float p = self->clamp_bounce(cur + self->m_CurrendSpeed * engine::Time::current().delta_time() *
                                                 self->m_RollSpeedInitiaFactor);
    if (self->runMode == RunMode::eMove)
      self->move_towards(p, 0.7f);
    else if (self->runMode == RunMode::eRotate)
      self->rotate_by(p - cur);
    self->m_LastState = cur;
    const bool at_bound = p <= self->get_CamLowBounceBound() || p >= self->get_CamHighBounceBound();
    // The loss is a fixed amount per frame, not per second: a speed of -5 with a loss of 2 runs
    // -5, -3, -1 and then 0, which ends the loop. The max stops the speed from changing sign.
    self->m_CurrendSpeed =
        at_bound ? 0
                 : std::max(std::abs(self->m_CurrendSpeed) - self->m_Param.m_RollLerpInitiaFactor, 0.f) * dir;
    co_await engine::NextFrame{};
  }
}

// Each frame covers the share dt * factor of what is left, so the motion slows as it nears the
// target and would hardly ever hit it exactly. It therefore ends within m_RollDiffValue of the
// target, without a final snap. If it starts that close, endCb runs without any movement.
engine::Step StoryCameraControl::Tween(reflect::Ref<StoryCameraControl> self, float from, float target,
                                       float factor, EndCb endCb) {
  float current = from;
  for (;;) {
    if (std::abs(target - current) <= self->m_RollDiffValue) {
      if (endCb) endCb();
      co_return;
    }
    const float dt = engine::Time::current().delta_time();
    if (self->runMode == RunMode::eMove)
      self->move_towards(target, dt * factor);
    else if (self->runMode == RunMode::eRotate)
      self->rotate_by(engine::lerp_clamped(current, target, dt * factor) - current);
    co_await engine::NextFrame{};
    // The component may be destroyed while the coroutine waits, so this check must come before
    // self is used again.
    if (!self.alive()) co_return;
    // The state is read back from the camera, not computed, so movement from elsewhere is taken
    // into account.
    current = self->GetCurState();
  }
}

engine::Vector2 StoryCameraControl::FixTouchDelta(const engine::Touch& touch) {
  return ui_hits::fixed_touch_delta(touch);
}

// True means the touch belongs to some other UI and must not start a drag. No hit at all, or a
// first hit whose raycaster object has StoryMainWnd in its name, gives false.
bool StoryCameraControl::CheckHitFilterUI(engine::Vector2 position) {
  std::vector<engine::RaycastResult> hits;
  if (!ui_hits::raycast(position, hits) || hits.empty()) return false;
  const auto& raycaster = hits.front().module;
  return !(raycaster && raycaster->object() &&
           raycaster->object()->name().find("StoryMainWnd") != std::string::npos);
}

// Empty when the raycast finds nothing; the touch handlers here test only for emptiness, not for a
// particular name.
std::string StoryCameraControl::Cacl_FirstTouchUI(engine::Vector2 position) {
  std::vector<engine::RaycastResult> hits;
  std::vector<reflect::Ref<engine::Canvas>> canvases;
  if (!ui_hits::raycast(position, hits)) return {};
  return ui_hits::top_canvas_name(hits, canvases);
}

reflect::Ref<engine::Canvas> StoryCameraControl::GetNearestCanvas(engine::Transform* transform) {
  return ui_hits::nearest_canvas(transform);
}

// The normal's length cancels out of the distance, so it need not be a unit vector, and reversing
// direct gives the same point. From y 5 with direct (0, -2, 0) and the plane y 0, the distance is
// -5 / -1 = 5 and the hit is at y 0. On failure the intersection is left at zero.
bool StoryCameraControl::GetIntersectWithLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                                      engine::Vector3 planeNormal, engine::Vector3 planePoint,
                                                      engine::Vector3& intersection) {
  intersection = {};
  const glm::vec3 u = glm::normalize(direct.glm()), normal = planeNormal.glm();
  const float den = glm::dot(u, normal);
  // A zero direction normalises to NaN, which passes the first comparison and is caught by
  // isfinite.
  if (std::abs(den) < 1e-6f || !std::isfinite(den)) return false;  // parallel, or no direction
  intersection = engine::Vector3(point.glm() + u * (glm::dot(planePoint.glm() - point.glm(), normal) / den));
  return true;
}

bool StoryCameraControl::LinePlaneIntersection(engine::Vector3 linePoint, engine::Vector3 lineVec,
                                               engine::Vector3 planeNormal, engine::Vector3 planePoint,
                                               engine::Vector3& intersection) {
  intersection = {};
  const glm::vec3 line = lineVec.normalized().glm(), normal = planeNormal.normalized().glm();
  const float den = glm::dot(line, normal);
  if (den == 0) return false;
  // The distance is signed: a plane behind linePoint gives a negative length, and SetVectorLength
  // then points backwards along the line.
  const float length = glm::dot(planePoint.glm() - linePoint.glm(), normal) / den;
  intersection = engine::Vector3(linePoint.glm() + SetVectorLength(engine::Vector3(line), length).glm());
  return true;
}

// Solves for the distance along the first line with cross products. For a line from the origin
// along x and one through (2, -3, 0) along y, c12 is (0, 0, 1) and c32 is (0, 0, 2), so the hit is
// (2, 0, 0). Neither direction is normalised, so both tolerances scale with the lengths passed in.
bool StoryCameraControl::LineLineIntersection(engine::Vector3 linePoint1, engine::Vector3 lineVec1,
                                              engine::Vector3 linePoint2, engine::Vector3 lineVec2,
                                              engine::Vector3& intersection) {
  intersection = {};
  const glm::vec3 w = linePoint2.glm() - linePoint1.glm();
  const glm::vec3 c12 = glm::cross(lineVec1.glm(), lineVec2.glm());
  const glm::vec3 c32 = glm::cross(w, lineVec2.glm());
  const float square = glm::dot(c12, c12);
  if (std::abs(glm::dot(w, c12)) >= 0.0001f || square <= 0.0001f) return false;  // skew or parallel
  intersection = engine::Vector3(linePoint1.glm() + lineVec1.glm() * (glm::dot(c32, c12) / square));
  return true;
}

// A negative size reverses the direction, which LinePlaneIntersection relies on.
engine::Vector3 StoryCameraControl::SetVectorLength(engine::Vector3 vector, float size) {
  return engine::Vector3(vector.normalized().glm() * size);
}

VUSK_ENUM(RunMode) {
  type.value("eRotate", RunMode::eRotate);
  type.value("eMove", RunMode::eMove);
}

VUSK_CLASS(StoryCameraControl::StoryCamParam, void) {
  type.constructor<>();
  type.field("m_CamLowBound", &Self::m_CamLowBound);
  type.field("m_CamHighBound", &Self::m_CamHighBound);
  type.field("m_CamLowBounceBound", &Self::m_CamLowBounceBound);
  type.field("m_CamHighBounceBound", &Self::m_CamHighBounceBound);
  type.field("m_CamFllowFactor", &Self::m_CamFllowFactor);
  type.field("m_RollLerpInitiaFactor", &Self::m_RollLerpInitiaFactor);
  type.field("Init", &Self::Init);
  type.method("CopyTo", &Self::CopyTo);
}

// Names are case-sensitive here: pointLightMgr and PointLightMgr are two separate fields, both
// used by UpdateLights.
VUSK_CLASS(StoryCameraControl, engine::Component) {
  type.constructor<>();
  type.static_field("Inst", &Self::Inst);
  type.field("fMoveDeltaMagValue", &Self::fMoveDeltaMagValue);
  type.field("m_RollSpeedFactor", &Self::m_RollSpeedFactor);
  type.field("m_RollLerpSpeedMagValue", &Self::m_RollLerpSpeedMagValue);
  type.field("m_RollDiffValue", &Self::m_RollDiffValue);
  type.field("m_BounceSpeedFactor", &Self::m_BounceSpeedFactor);
  type.field("m_MainCamera", &Self::m_MainCamera);
  type.field("pointLightMgr", &Self::pointLightMgr);
  type.field("diffuseLightMgr", &Self::diffuseLightMgr);
  type.field("PointLightMgr", &Self::PointLightMgr);
  type.field("m_KeyPoints", &Self::m_KeyPoints);
  type.field("m_ViewCenter", &Self::m_ViewCenter);
  type.field("XDownHeightPercent", &Self::XDownHeightPercent);
  type.field("ZDownHeightPercent", &Self::ZDownHeightPercent);
  type.field("StartDownOffset", &Self::StartDownOffset);
  type.field("m_RollSpeedInitiaFactor", &Self::m_RollSpeedInitiaFactor);
  type.field("bianchang", &Self::bianchang);
  type.field("m_OriCullingMask", &Self::m_OriCullingMask);
  type.field("runMode", &Self::runMode);
  type.field("m_Param", &Self::m_Param);
  type.field("m_Touched", &Self::m_Touched);
  type.field("m_TouchUI", &Self::m_TouchUI);
  type.field("m_IsDraging", &Self::m_IsDraging);
  type.field("m_LastState", &Self::m_LastState);
  type.field("m_CurrendSpeed", &Self::m_CurrendSpeed);
  type.field("m_TouchEndState", &Self::m_TouchEndState);
  type.field("m_CurState", &Self::m_CurState);
  type.property("Camera", &Self::get_Camera);
  type.property("CamLowBound", &Self::get_CamLowBound);
  type.property("CamHighBound", &Self::get_CamHighBound);
  type.property("CamLowBounceBound", &Self::get_CamLowBounceBound);
  type.property("CamHighBounceBound", &Self::get_CamHighBounceBound);
  type.method("GetCurState", &Self::GetCurState);
  type.method("GetCurRollProgress", &Self::GetCurRollProgress);
  type.method("GetWayPercent", &Self::GetWayPercent);
  type.method("GetTargetZ", &Self::GetTargetZ);
  type.method("TweenToTarget", &Self::TweenToTarget);
  type.method("JumpToTarget", &Self::JumpToTarget);
  type.method("ForceUpdate", &Self::ForceUpdate);
  type.method("FixTouchDelta", &Self::FixTouchDelta);
  type.method("CheckHitFilterUI", &Self::CheckHitFilterUI);
  type.method("Cacl_FirstTouchUI", &Self::Cacl_FirstTouchUI);
  type.method("GetNearestCanvas", &Self::GetNearestCanvas);
  type.method("GetIntersectWithLineAndPlane", &Self::GetIntersectWithLineAndPlane);
  type.method("LinePlaneIntersection", &Self::LinePlaneIntersection);
  type.method("LineLineIntersection", &Self::LineLineIntersection);
  type.method("SetVectorLength", &Self::SetVectorLength);
}
