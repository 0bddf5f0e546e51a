/*
 * Converts between screen points, world points and a rectangle's local space. The
 * screen-to-rectangle queries go through screen_to_world, which intersects a ray with the
 * rectangle's plane; the local and containment tests build on its result. Bounds and pixel
 * snapping work from the rectangle's corners instead, the latter making a round trip through the
 * screen.
 */
#include "engine/canvas/rect_transform_utility.h"

#include <cmath>

#include "base/failure.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Callers run this before their own use of the pointer, so a null rectangle ends in a
// NullReference failure rather than a null dereference.
const RectTransform& need(const RectTransform* rect) {
  if (!rect) base::fail(base::FailureKind::NullReference, "RectTransformUtility: no rect transform");
  return *rect;
}

}  // namespace

std::optional<glm::vec3> RectTransformUtility::screen_to_world(const RectTransform& rect,
                                                               Vector2 screen_point, const Camera* camera) {
  // Without a camera the ray starts far down the z axis and runs along +z, keeping x and y as
  // pixels.
  glm::vec3 origin{screen_point.x, screen_point.y, -1e4f}, direction{0, 0, 1};
  if (camera) {
    const Ray ray = camera->ScreenPointToRay({screen_point.x, screen_point.y, 0});
    origin = ray.origin.glm();
    direction = ray.direction.glm();
  }
  const glm::vec3 normal = rect.rotation() * glm::vec3(0, 0, 1);
  const float facing = glm::dot(direction, normal);
  // Dividing by a facing this close to zero would throw the hit point towards infinity.
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  // For a plane at z = 0 facing +z and a ray from (50, 20, -10000) along +z, the distance is 10000
  // and the hit (50, 20, 0). A negative distance is accepted, so a plane behind the origin also
  // yields a point.
  const float distance = glm::dot(rect.position() - origin, normal) / facing;
  return origin + direction * distance;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen_point,
                                                              const Camera* camera, Vector3& world_point) {
  const auto hit = screen_to_world(need(rect), screen_point, camera);
  // A miss overwrites the output with a default value, so only the return value tells it from a
  // real hit.
  world_point = hit ? Vector3(*hit) : Vector3();
  return hit.has_value();
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen_point,
                                                              const Camera* camera, Vector2& local_point) {
  const auto hit = screen_to_world(need(rect), screen_point, camera);
  local_point = hit ? Vector2(glm::vec2(rect->InverseTransformPoint(*hit))) : Vector2();
  return hit.has_value();
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen_point,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen_point, camera, local)) return false;
  const glm::vec4 r = rect->rect();
  // The rectangle is x, y, width, height, and points exactly on any edge count as inside.
  return local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world_point) {
  if (!camera) return {world_point.x, world_point.y};
  const Vector3 s = camera->WorldToScreenPoint(world_point);
  return {s.x, s.y};
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform& root,
                                                                  const Transform& child) {
  const auto rects = child.object()->GetComponentsInChildren<RectTransform>();
  if (rects.empty()) return {};
  const glm::mat4 to_root = root.world_to_local();
  glm::vec3 lo{INFINITY}, hi{-INFINITY};
  for (const auto& r : rects) {
    for (const glm::vec3& corner : r->world_corners()) {
      const glm::vec3 p{to_root * glm::vec4(corner, 1)};
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
  }
  // Bounds takes centre and size: corners (0, 0, 0) and (100, 50, 0) give (50, 25, 0) and (100,
  // 50, 0).
  return Bounds(Vector3((lo + hi) / 2.f), Vector3(hi - lo));
}

Rect RectTransformUtility::PixelAdjustRect(const RectTransform& rect, const Camera* camera) {
  const glm::vec4 r = rect.rect();
  // Goes local to world to screen, rounds there, and casts back onto the plane. When the ray
  // misses, the corner stays unsnapped.
  auto snap = [&](glm::vec2 local) {
    const Vector2 s = WorldToScreenPoint(camera, Vector3(rect.TransformPoint({local, 0})));
    const glm::vec2 snapped{std::round(s.x), std::round(s.y)};
    const auto back = screen_to_world(rect, Vector2(snapped), camera);
    return back ? glm::vec2(rect.InverseTransformPoint(*back)) : local;
  };
  const glm::vec2 lo = snap({r.x, r.y}), hi = snap({r.x + r.z, r.y + r.w});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
