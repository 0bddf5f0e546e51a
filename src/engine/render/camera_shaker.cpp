/*
 * Shakes a camera's object by adding an offset to its local transform late in the update and
 * removing it after drawing. LateUpdate advances the shakes, sums their noise, applies the sum and
 * remembers it; restore() undoes exactly what was remembered. restore() runs from the render
 * callback, at the start of the next LateUpdate and on disabling, and clears the remembered
 * offset, so repeated calls do no harm. Finished shakes are dropped in LateUpdate.
 */
#include "engine/render/camera_shaker.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/random/random.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// In enabling order, so the back is the latest shaker still enabled and Instance() falls back to
// the one before it when that is disabled.
std::vector<CameraShaker*>& enabled_shakers() {
  static std::vector<CameraShaker*> shakers;
  return shakers;
}

// Smooth noise in [-1, 1] per axis: two incommensurate sines with their own phases.
glm::vec3 noise(float t, const glm::vec3& phase) {
  // The weights 0.6 and 0.4 add up to 1, which keeps the sum within [-1, 1].
  auto axis = [t](float p) { return 0.6f * std::sin(t * 1.0f + p) + 0.4f * std::sin(t * 2.718f + 3.1f * p); };
  return {axis(phase.x), axis(phase.y), axis(phase.z)};
}

}  // namespace

reflect::Ref<CameraShaker> CameraShaker::Instance() {
  const auto& shakers = enabled_shakers();
  return shakers.empty() ? reflect::Ref<CameraShaker>() : reflect::Ref<CameraShaker>(shakers.back());
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                             Vector3 posInfluence, Vector3 rotInfluence) {
  Random& random = Random::current();
  // Negative fade times count as zero. The random phases span a full turn, so the axes, and shakes
  // started together, do not move in step.
  Shake shake{magnitude,
              roughness,
              std::max(fadeInTime, 0.0f),
              std::max(fadeOutTime, 0.0f),
              posInfluence.glm(),
              rotInfluence.glm(),
              glm::vec3(random.value(), random.value(), random.value()) * 6.2831853f};
  // Without a fade-in the shake starts at full strength, and LateUpdate does not divide by a zero
  // fade_in.
  if (shake.fade_in <= 0) {
    shake.fade = 1;
    shake.fading_in = false;
  }
  shakes_.push_back(shake);
}

void CameraShaker::OnEnable() {
  enabled_shakers().push_back(this);
  // After the frame is drawn (the renderer draws at order 0).
  callback_ = World::get().add_render_callback([this] { restore(); }, 1000000);
}

void CameraShaker::OnDisable() {
  std::erase(enabled_shakers(), this);
  // The world may already be gone at this point, and an id of -1 means no callback is registered.
  if (World* world = World::current(); world && callback_ >= 0) world->remove_render_callback(callback_);
  callback_ = -1;
  restore();
}

void CameraShaker::LateUpdate() {
  restore();  // a frame without drawing has left its offset
  const float dt = Time::current().delta_time();
  glm::vec3 position(0), rotation(0);
  for (Shake& s : shakes_) {
    if (s.fading_in) {
      // The fade moves by the share of the fade time that passed: with fade_in = 0.5 and dt = 0.1
      // it rises by 0.2 a frame. At 1 the fade-out begins on the next update, with no hold
      // between.
      s.fade = std::min(1.0f, s.fade + dt / s.fade_in);
      if (s.fade >= 1) s.fading_in = false;
    } else {
      s.fade = s.fade_out > 0 ? s.fade - dt / s.fade_out : 0.0f;
    }
    // The fade scales the noise's speed as well as its size, so a shake slows down as it dies
    // away.
    s.tick += dt * s.roughness * std::max(s.fade, 0.0f);
    const glm::vec3 amount = noise(s.tick, s.phase) * s.magnitude * std::max(s.fade, 0.0f);
    position += amount * s.position_influence;
    rotation += amount * s.rotation_influence;
  }
  // The fading_in test keeps a shake that is still at zero because it has only begun, as when dt
  // is 0.
  std::erase_if(shakes_, [](const Shake& s) { return !s.fading_in && s.fade <= 0; });
  Transform& transform = object()->transform();
  transform.set_local_position(transform.local_position() + position);
  // Multiplied on the right, so restore() can cancel it with the inverse on the right: q * r *
  // inverse(r) = q.
  transform.set_local_rotation(transform.local_rotation() * glm::quat(glm::radians(rotation)));
  applied_position_ = position;
  applied_rotation_ = rotation;
}

void CameraShaker::restore() {
  if (applied_position_ == glm::vec3(0) && applied_rotation_ == glm::vec3(0)) return;
  // Subtracts the offset from the current transform instead of writing back a saved one, so a move
  // made in the meantime is kept. A missing or destroyed host is left alone, but the offset is
  // still cleared.
  if (SceneObject* host = object(); host && !destroyed()) {
    Transform& transform = host->transform();
    transform.set_local_rotation(transform.local_rotation() *
                                 glm::inverse(glm::quat(glm::radians(applied_rotation_))));
    transform.set_local_position(transform.local_position() - applied_position_);
  }
  applied_position_ = applied_rotation_ = glm::vec3(0);
}

}  // namespace engine

VUSK_CLASS(engine::CameraShaker, engine::Component) {
  type.constructor<>();
  type.static_property("Instance", &Self::Instance);
  type.method("ShakeOnce", &Self::ShakeOnce);
  type.property("ShakeCount", &Self::ShakeCount);
}
