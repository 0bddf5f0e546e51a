/*
 * Answers ray queries by testing the ray against each enabled collider in turn; there is no
 * spatial index, so the cost grows with the number of colliders. Both query forms share one
 * filtering loop and differ in what they do with a hit: one keeps the nearest, the other collects
 * and sorts. The overloads taking an origin and a direction build a ray and forward. The block at
 * the end exposes the same calls, constants and settings to reflection.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// An infinite distance passes, since it means no limit; a NaN or negative one does not, nor does a
// direction that is zero or not finite. A query refused here reports no hits.
bool usable(const Ray& ray, float max_distance) {
  const Vector3 d = ray.direction;
  return !std::isnan(max_distance) && max_distance >= 0 && std::isfinite(d.x) && std::isfinite(d.y) &&
         std::isfinite(d.z) && d.sqrMagnitude() > 0;
}

// Visits every collider that the query may see, with its hit.
template <class Visit>
void cast(const Ray& ray, float max_distance, int32_t layer_mask, const Visit& visit) {
  if (!usable(ray, max_distance)) return;
  for (Collider* c : Collider::all()) {
    if (!c->isActiveAndEnabled() || (c->isTrigger && !Physics::queriesHitTriggers)) continue;
    const int layer = c->object()->layer();
    // Bit n of the mask stands for layer n. With the default mask, ~(1 << 2), layer 2 shifts down
    // to a 0 bit and is skipped. The unsigned cast keeps the shift free of sign extension for
    // masks such as -1.
    if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(layer_mask) >> layer) & 1u)) continue;
    RaycastHit hit;
    if (c->Raycast(ray, hit, max_distance)) visit(std::move(hit));
  }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float max_distance, int32_t layer_mask) {
  bool found = false;
  cast(ray, max_distance, layer_mask, [&](RaycastHit h) {
    // On equal distances the collider visited first stays. The caller's `hit` is left untouched
    // when nothing is met.
    if (!found || h.distance < hit.distance) {
      hit = std::move(h);
      found = true;
    }
  });
  return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance,
                      int32_t layer_mask) {
  return Raycast(Ray(origin, direction), hit, max_distance, layer_mask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float max_distance, int32_t layer_mask) {
  std::vector<RaycastHit> hits;
  cast(ray, max_distance, layer_mask, [&](RaycastHit h) { hits.push_back(std::move(h)); });
  // Stability keeps equal distances in visiting order, so the first entry is the hit that Raycast
  // would pick.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float max_distance,
                                            int32_t layer_mask) {
  return RaycastAll(Ray(origin, direction), max_distance, layer_mask);
}

}  // namespace engine

VUSK_CLASS(engine::Physics, void) {
  using P = engine::Physics;
  using engine::Ray;
  using engine::RaycastHit;
  using engine::Vector3;
  type.constant("IgnoreRaycastLayer", reflect::Value(P::IgnoreRaycastLayer));
  type.constant("DefaultRaycastLayers", reflect::Value(P::DefaultRaycastLayers));
  type.constant("AllLayers", reflect::Value(P::AllLayers));
  type.static_field("queriesHitTriggers", &P::queriesHitTriggers);
  type.static_field("gravity", &P::gravity);
  // The casts choose one overload each; the defaults repeat those of the header and must change
  // with them.
  type.method("Raycast", static_cast<bool (*)(const Ray&, RaycastHit&, float, int32_t)>(&P::Raycast))
      .defaults(P::kNoLimit, P::DefaultRaycastLayers);
  type.method("Raycast", static_cast<bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t)>(&P::Raycast))
      .defaults(P::kNoLimit, P::DefaultRaycastLayers);
  type.method("RaycastAll",
              static_cast<std::vector<RaycastHit> (*)(const Ray&, float, int32_t)>(&P::RaycastAll))
      .defaults(P::kNoLimit, P::DefaultRaycastLayers);
  type.method("RaycastAll",
              static_cast<std::vector<RaycastHit> (*)(Vector3, Vector3, float, int32_t)>(&P::RaycastAll))
      .defaults(P::kNoLimit, P::DefaultRaycastLayers);
}
