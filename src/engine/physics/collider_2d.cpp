/*
 * Finds which enabled 2D colliders cover a world-space point. Enabling a collider adds it to a
 * shared list, which the Physics2D calls scan in order, checking the layer before the costlier
 * shape test. Only x and y count; world z is dropped.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

namespace engine {

namespace {

std::vector<Collider2D*>& enabled_colliders_2d() {
  static std::vector<Collider2D*> list;
  return list;
}

bool on_layers(const Collider2D& c, int32_t mask) {
  const int layer = c.object()->layer();
  // The range check comes first because shifting by 32 or more is undefined. A mask of 5 accepts
  // layers 0 and 2.
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

}  // namespace

const std::vector<Collider2D*>& Collider2D::all() { return enabled_colliders_2d(); }
void Collider2D::OnEnable() { enabled_colliders_2d().push_back(this); }
void Collider2D::OnDisable() { std::erase(enabled_colliders_2d(), this); }

bool PolygonCollider2D::OverlapPoint(Vector2 point) const {
  if (points.size() < 3) return false;
  const glm::mat4 to_world = transform().local_to_world();
  std::vector<glm::vec2> corners;
  corners.reserve(points.size());
  for (const auto& p : points)
    corners.emplace_back(to_world * glm::vec4(p.x + offset.x, p.y + offset.y, 0, 1));
  // Even-odd rule: count the edges a ray to the right of the point crosses.
  bool inside = false;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const glm::vec2 a = corners[i], b = corners[j];
    // The first test passes only when the edge's ends lie on different sides of the point's
    // height, so b.y - a.y is never zero in the division.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

reflect::Ref<Collider2D> Physics2D::OverlapPoint(Vector2 point, int32_t layer_mask) {
  // When several colliders overlap the point, the one enabled first wins; depth is not compared.
  for (Collider2D* c : Collider2D::all()) {
    if (c->isActiveAndEnabled() && on_layers(*c, layer_mask) && c->OverlapPoint(point))
      return reflect::Ref<Collider2D>(c);
  }
  return {};
}

std::vector<reflect::Ref<Collider2D>> Physics2D::OverlapPointAll(Vector2 point, int32_t layer_mask) {
  std::vector<reflect::Ref<Collider2D>> out;
  for (Collider2D* c : Collider2D::all()) {
    if (c->isActiveAndEnabled() && on_layers(*c, layer_mask) && c->OverlapPoint(point)) out.emplace_back(c);
  }
  return out;
}

}  // namespace engine

VUSK_CLASS(engine::Collider2D, engine::Component) {
  type.field("isTrigger", &Self::isTrigger);
  type.field("offset", &Self::offset);
  type.method("OverlapPoint", &Self::OverlapPoint);
}

VUSK_CLASS(engine::PolygonCollider2D, engine::Collider2D) { type.field("points", &Self::points); }

VUSK_CLASS(engine::Physics2D, void) {
  // -1 has every bit set, so a call without a mask accepts layers 0 to 31.
  type.method("OverlapPoint", &Self::OverlapPoint).defaults(-1);
  type.method("OverlapPointAll", &Self::OverlapPointAll).defaults(-1);
}
