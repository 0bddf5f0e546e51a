#pragma once
// Shakes of a camera's object: each fades in, then out, moving and turning the object by smooth
// noise. The offset is added after the frame's updates and tweens and taken away once the frame is
// drawn, so whatever moves the camera sees it unshaken.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace engine {

class CameraShaker : public Component {
 public:
  /// The shared shaker: the one enabled last that is still enabled, or none.
  static reflect::Ref<CameraShaker> Instance();

  /// One shake. `magnitude` scales the noise (world units for position before the influence,
  /// degrees for rotation), `roughness` is its speed; the fades are in seconds.
  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime, Vector3 posInfluence,
                 Vector3 rotInfluence);
  int32_t ShakeCount() const { return static_cast<int32_t>(shakes_.size()); }
  /// What the shakes add this frame, after LateUpdate and before the frame is drawn.
  Vector3 positionOffset() const { return Vector3(applied_position_); }
  Vector3 rotationOffset() const { return Vector3(applied_rotation_); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Shake {
    float magnitude, roughness, fade_in, fade_out;
    glm::vec3 position_influence, rotation_influence;
    glm::vec3 phase;
    float tick = 0;
    float fade = 0;
    bool fading_in = true;
  };
  void restore();

  std::vector<Shake> shakes_;
  glm::vec3 applied_position_{0}, applied_rotation_{0};
  int callback_ = -1;
};

}  // namespace engine
