/*
 * Turns a pointer position into a ray through the camera on the same object and appends a result
 * for each collider that Physics reports along it.
 */
#include "engine/physics/physics_raycaster.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

reflect::Ref<Camera> PhysicsRaycaster::eventCamera() const {
  return object() ? object()->GetComponent<Camera>() : reflect::Ref<Camera>();
}

// A layer must be in both masks: culling 0b0110 with event 0b0011 leaves 0b0010.
int32_t PhysicsRaycaster::finalEventMask() const {
  const auto camera = eventCamera();
  return camera ? camera->cullingMask & eventMask : -1;
}

void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& hits) {
  const auto camera = eventCamera();
  if (!camera || !camera->pixelRect().Contains(data.position)) return;
  const Ray ray = camera->ScreenPointToRay(Vector3(data.position.x, data.position.y, 0));
  // The ray starts on the near plane; it ends on the far one.
  const glm::vec3 forward = glm::normalize(camera->transform().TransformDirection({0, 0, 1}));
  // The planes are a fixed depth apart, but a slanted ray travels farther between them. With
  // planes at 0.3 and 1000 and `along` at 0.5, the reach is 999.7 / 0.5 = 1999.4. A ray almost
  // parallel to the planes gets no limit instead of a division by nearly zero.
  const float along = std::abs(glm::dot(ray.direction.glm(), forward));
  const float reach =
      along < 1e-6f ? Physics::kNoLimit : (camera->farClipPlane - camera->nearClipPlane) / along;
  for (const auto& hit : Physics::RaycastAll(ray, reach, finalEventMask())) {
    RaycastResult r;
    r.gameObject = hit.collider->gameObject();
    r.module = reflect::Ref<BaseRaycaster>(this);
    r.distance = hit.distance;
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    r.screenPosition = data.position;
    // `hits` may already hold entries; numbering goes on from its current size.
    r.index = static_cast<float>(hits.size());
    hits.push_back(std::move(r));
  }
}

}  // namespace engine

VUSK_CLASS(engine::PhysicsRaycaster, engine::BaseRaycaster) {
  type.field("eventMask", &Self::eventMask);
  type.property("finalEventMask", &Self::finalEventMask);
}
