#pragma once
// Lets the event system find 3D colliders: casts from the camera on its object through the pointer.
#include "engine/input/event_data.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
 public:
  /// Layers it sees, within the camera's culling mask.
  int32_t eventMask = -1;

  /// The camera on the same object, or none (then nothing is hit).
  reflect::Ref<Camera> eventCamera() const override;
  int32_t finalEventMask() const;
  /// Hits from the near plane to the far plane, nearest first, when the pointer is inside the
  /// camera's viewport.
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& hits) override;
};

}  // namespace engine
