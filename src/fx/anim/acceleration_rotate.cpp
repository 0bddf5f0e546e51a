/*
 * Moves a camera and a canvas around their recorded positions as the device tilts. Starting
 * records both origins, jumps to the current tilt and enables the component; from then on Update
 * averages the acceleration samples and, when the change is large enough, blends both objects
 * towards targets computed from the origins. Since targets come from the origins and not from the
 * current positions, offsets do not add up over time. ClearData restores the origins and must run
 * before the objects are let go.
 */
#include "fx/anim/acceleration_rotate.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

// Nothing is followed until StartApplyAccelerationForLua has recorded the origins.
void AccelerationRotate::Awake() { set_enabled(false); }

void AccelerationRotate::StartApplyAccelerationForLua(const reflect::Ref<engine::SceneObject>& camObj,
                                                      const reflect::Ref<engine::SceneObject>& canvasObj) {
  camTran = camObj ? reflect::Ref<engine::Transform>(&camObj->transform()) : nullptr;
  canvasTran = canvasObj ? reflect::Ref<engine::Transform>(&canvasObj->transform()) : nullptr;
  originCamPos = camTran ? engine::Vector3(camTran->local_position()) : engine::Vector3();
  originCanvasPos = canvasTran ? engine::Vector3(canvasTran->local_position()) : engine::Vector3();
  // Drops samples of an earlier run before ForceUpdatePos takes its first one, so the opening
  // position comes from a fresh reading alone.
  Clear();
  set_enabled(true);
  ForceUpdatePos();
}

void AccelerationRotate::ClearData() {
  // Restored before the references and origins are reset, as both are needed here.
  if (camTran) camTran->set_local_position(originCamPos.glm());
  if (canvasTran) canvasTran->set_local_position(originCanvasPos.glm());
  camTran = nullptr;
  canvasTran = nullptr;
  originCamPos = originCanvasPos = engine::Vector3();
  Clear();
  set_enabled(false);
}

void AccelerationRotate::Clear() {
  oldAcceleration = engine::Vector3();
  accelerationQueue.clear();
  xPlus = yPlus = zPlus = 0;
}

// Each call also adds a sample, so calling it twice in a frame shifts the averaging window by two.
engine::Vector3 AccelerationRotate::GetInputAcceleration() {
  accelerationQueue.push_back(engine::Input::acceleration());
  if (int32_t(accelerationQueue.size()) > AvgCount) accelerationQueue.pop_front();
  glm::vec3 sum(0);
  for (const engine::Vector3& sample : accelerationQueue) sum += sample.glm();
  const glm::vec3 a = sum / float(accelerationQueue.size());
  // An average of (0, -0.4, -1) comes out as zero and leaves both objects at their origins.
  return engine::Vector3(a.x, a.y + 0.4f, a.z + 1);
}

engine::Vector3 AccelerationRotate::GetProcessInput(engine::Vector3 avg) const {
  // With the defaults an x of 1.5 is cut to 1 and a y of 0.25 to 0.1. Each range needs its lower
  // bound in x and its upper in y.
  return engine::Vector3(std::clamp(avg.x * horizontalFactor, xRange.x, xRange.y),
                         std::clamp(avg.y * verticalFactor, yRange.x, yRange.y), avg.z);
}

engine::Vector3 AccelerationRotate::GetProcessPos(engine::Vector3 avg, engine::Vector3 originPos) const {
  const engine::Vector3 input = GetProcessInput(avg);
  // The x shift runs against the input and the y shift along it: origin (2, 3) with input (0.5,
  // 0.05) gives (1.5, 3.05). Depth stays at the origin's.
  return engine::Vector3(originPos.x - input.x, originPos.y + input.y, originPos.z);
}

void AccelerationRotate::MoveTowards(engine::Vector3 avg) {
  const float dt = engine::Time::current().delta_time();
  if (camTran)
    camTran->set_local_position(glm::mix(camTran->local_position(), GetProcessPos(avg, originCamPos).glm(),
                                         std::min(dt * lerpFactor.x, 1.f)));
  if (canvasTran)
    canvasTran->set_local_position(glm::mix(canvasTran->local_position(),
                                            GetProcessPos(avg, originCanvasPos).glm(),
                                            std::min(dt * lerpFactor.y, 1.f)));
}

void AccelerationRotate::Update() {
  const engine::Vector3 avg = GetInputAcceleration();
  const glm::vec3 change = glm::abs(avg.glm() - oldAcceleration.glm());
  // Compared with the last average acted on, not the last frame's, so a slow drift still adds up
  // until one axis passes its threshold.
  if (change.x <= changeThreshold.x && change.y <= changeThreshold.y && change.z <= changeThreshold.z) return;
  oldAcceleration = avg;
  MoveTowards(avg);
}

void AccelerationRotate::ForceUpdatePos() {
  // oldAcceleration is left alone, so the next Update after a start compares with zero.
  const engine::Vector3 avg = GetInputAcceleration();
  if (camTran) camTran->set_local_position(GetProcessPos(avg, originCamPos).glm());
  if (canvasTran) canvasTran->set_local_position(GetProcessPos(avg, originCanvasPos).glm());
}

void AccelerationRotate::ApplyAcceleration(float x, float y, float z) {
  MoveTowards(engine::Vector3(x, y, z));
}

VUSK_CLASS(AccelerationRotate, engine::Component) {
  type.constructor<>();
  type.field("camTran", &Self::camTran);
  type.field("canvasTran", &Self::canvasTran);
  type.field("horizontalFactor", &Self::horizontalFactor);
  type.field("verticalFactor", &Self::verticalFactor);
  type.field("changeThreshold", &Self::changeThreshold);
  type.field("lerpFactor", &Self::lerpFactor);
  type.field("AvgCount", &Self::AvgCount);
  type.field("xRange", &Self::xRange);
  type.field("yRange", &Self::yRange);
  type.method("StartApplyAccelerationForLua", &Self::StartApplyAccelerationForLua);
  type.method("ClearData", &Self::ClearData);
}
