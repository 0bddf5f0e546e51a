/*
 * Answers ray queries against box, sphere and mesh shapes, and keeps the list of enabled
 * colliders. Boxes and meshes go through local_raycast, which takes the ray into local space, runs
 * a shape test there and maps the hit back; spheres are tested in world space against their own
 * bounds. Transforms and vertices are read at each call, so a moved object needs no update. The
 * hit record is written only when a raycast returns true.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// The list holds plain pointers and owns nothing: what OnEnable adds OnDisable must remove, or the
// entry could outlive its collider.
std::vector<Collider*>& enabled_colliders() {
  static std::vector<Collider*> list;
  return list;
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Slab test against the box [lo, hi]; the entry face's normal. A start inside is no hit.
bool ray_box(glm::vec3 lo, glm::vec3 hi, glm::vec3 origin, glm::vec3 direction, float& t, glm::vec3& normal) {
  float near_t = -std::numeric_limits<float>::infinity(), far_t = std::numeric_limits<float>::infinity();
  int near_axis = -1;
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of faces can hit only if it runs between them. Handling it here
    // keeps 0 / 0, a NaN, out of the slab limits.
    if (direction[a] == 0) {
      if (origin[a] < lo[a] || origin[a] > hi[a]) return false;
      continue;
    }
    float t1 = (lo[a] - origin[a]) / direction[a], t2 = (hi[a] - origin[a]) / direction[a];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > near_t) {
      near_t = t1;
      near_axis = a;
    }
    far_t = std::min(far_t, t2);
    if (near_t > far_t || far_t < 0) return false;
  }
  // near_t is negative when the start is inside, and near_axis stays -1 when the direction is zero
  // on all axes. For a box from -0.5 to 0.5, a ray from z = -5 along +z gives near_t 4.5, far_t
  // 5.5 and the normal (0, 0, -1).
  if (near_axis < 0 || near_t < 0) return false;
  t = near_t;
  normal = glm::vec3(0);
  normal[near_axis] = direction[near_axis] > 0 ? -1.f : 1.f;
  return true;
}

// Both faces count; the normal faces the ray.
bool ray_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 origin, glm::vec3 direction, float& t,
                  glm::vec3& normal) {
  const glm::vec3 e1 = b - a, e2 = c - a;
  const glm::vec3 p = glm::cross(direction, e2);
  const float det = glm::dot(e1, p);
  // det nears zero when the ray is parallel to the triangle or the triangle has no area; dividing
  // by it would give meaningless u and v.
  if (std::abs(det) < 1e-12f) return false;
  const float inv = 1 / det;
  const glm::vec3 s = origin - a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(direction, q) * inv;
  if (v < 0 || u + v > 1) return false;
  const float hit_t = glm::dot(e2, q) * inv;
  if (hit_t < 0) return false;
  t = hit_t;
  // Not unit length; local_raycast normalises it after mapping it to world space.
  normal = glm::cross(e1, e2);
  if (glm::dot(normal, direction) > 0) normal = -normal;
  return true;
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->get_transform() : nullptr; }

void Collider::OnEnable() { enabled_colliders().push_back(this); }
void Collider::OnDisable() { std::erase(enabled_colliders(), this); }
const std::vector<Collider*>& Collider::all() { return enabled_colliders(); }

Vector3 Collider::ClosestPointOnBounds(Vector3 position) const {
  const Bounds b = bounds();
  const Vector3 lo = b.min(), hi = b.max();
  return {std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y),
          std::clamp(position.z, lo.z, hi.z)};
}

bool Collider::local_raycast(const Ray& ray, RaycastHit& hit, float max_distance,
                             bool (*test)(const Collider&, glm::vec3, glm::vec3, float&, glm::vec3&)) const {
  const glm::mat4 to_local = transform().world_to_local();
  // Not renormalised: the parameter along the local ray is the world distance.
  const glm::vec3 origin = glm::vec3(to_local * glm::vec4(ray.origin.glm(), 1));
  // w = 0 leaves translation out. With a scale of 2, a unit ray starting 5 from the centre of a
  // unit box becomes a start at 2.5 with a direction of length 0.5, and the face at 0.5 is met at
  // t = 4, the world distance.
  const glm::vec3 direction = glm::vec3(to_local * glm::vec4(ray.direction.glm(), 0));
  if (!finite(origin) || !finite(direction)) return false;  // a collapsed scale
  float t = 0;
  glm::vec3 normal;
  if (!test(*this, origin, direction, t, normal) || t > max_distance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  // Normals map by the inverse transpose of local-to-world, and to_local is already that inverse.
  // This keeps them perpendicular to the surface under uneven scale.
  const glm::vec3 world_normal = glm::transpose(glm::mat3(to_local)) * normal;
  hit.normal = Vector3(glm::normalize(world_normal));
  hit.collider = reflect::Ref<Collider>(const_cast<Collider*>(this));
  return true;
}

Bounds Collider::world_bounds(glm::vec3 center, glm::vec3 size) const {
  const glm::mat4 to_world = transform().local_to_world();
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  // Each bit of corner picks a side on one axis: 5 is +x, -y, +z. All eight are needed because
  // rotation can make any of them the extreme one.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 offset((corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y,
                           (corner & 4 ? 0.5f : -0.5f) * size.z);
    const glm::vec3 p = glm::vec3(to_world * glm::vec4(center + offset, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds(Vector3((lo + hi) * 0.5f), Vector3(hi - lo));
}

Bounds BoxCollider::bounds() const { return world_bounds(center.glm(), size.glm()); }

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const {
  return local_raycast(ray, hit, max_distance,
                       [](const Collider& self, glm::vec3 o, glm::vec3 d, float& t, glm::vec3& n) {
                         const auto& box = static_cast<const BoxCollider&>(self);
                         // abs keeps lo at or below hi for a negative size, which ray_box relies
                         // on.
                         const glm::vec3 half = glm::abs(box.size.glm()) * 0.5f;
                         return ray_box(box.center.glm() - half, box.center.glm() + half, o, d, t, n);
                       });
}

Bounds SphereCollider::bounds() const {
  const glm::vec3 scale = glm::abs(transform().lossy_scale());
  // Raycast reads r back from the extents of this box. Radius 0.5 under scale (1, 2, 3) gives r =
  // 1.5.
  const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return Bounds(Vector3(transform().TransformPoint(center.glm())), Vector3(2 * r, 2 * r, 2 * r));
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const {
  const Bounds b = bounds();
  const glm::vec3 c = b.center.glm(), o = ray.origin.glm(), d = ray.direction.glm();
  const float r = b.extents.x;
  const glm::vec3 to_origin = o - c;
  // The quadratic takes d as unit length. Head on from 5 away with r = 1, beyond is 24, along is
  // -5, the discriminant is 1 and t is 5 - 1 = 4, the nearer root.
  const float beyond = glm::dot(to_origin, to_origin) - r * r;
  if (beyond < 0 || !finite(c)) return false;  // starts inside
  const float along = glm::dot(to_origin, d);
  const float discriminant = along * along - beyond;
  if (discriminant < 0) return false;
  const float t = -along - std::sqrt(discriminant);
  if (t < 0 || t > max_distance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  // With r = 0 the hit point is the centre, which leaves no direction to normalise, so the normal
  // turns back along the ray.
  hit.normal = r > 0 ? Vector3(glm::normalize(hit.point.glm() - c)) : Vector3(-d.x, -d.y, -d.z);
  hit.collider = reflect::Ref<Collider>(const_cast<SphereCollider*>(this));
  return true;
}

Bounds MeshCollider::bounds() const {
  if (!sharedMesh || sharedMesh->vertices.empty()) return Bounds(Vector3(transform().position()), Vector3());
  glm::vec3 lo = sharedMesh->vertices.front(), hi = lo;
  for (const auto& v : sharedMesh->vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return world_bounds((lo + hi) * 0.5f, hi - lo);
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const {
  if (!sharedMesh) return false;
  return local_raycast(
      ray, hit, max_distance, [](const Collider& self, glm::vec3 o, glm::vec3 d, float& t, glm::vec3& n) {
        const Mesh& mesh = *static_cast<const MeshCollider&>(self).sharedMesh;
        const auto& v = mesh.vertices;
        // t and n hold the nearest hit so far and mean nothing until found is set.
        bool found = false;
        for (const auto& triangles : mesh.submeshes) {
          for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // A triangle with an index past the vertices is skipped, not read out of range.
            if (triangles[i] >= v.size() || triangles[i + 1] >= v.size() || triangles[i + 2] >= v.size())
              continue;
            float ti = 0;
            glm::vec3 ni;
            if (ray_triangle(v[triangles[i]], v[triangles[i + 1]], v[triangles[i + 2]], o, d, ti, ni) &&
                (!found || ti < t)) {
              t = ti;
              n = ni;
              found = true;
            }
          }
        }
        return found;
      });
}

void MeshCollider::on_destroyed() {
  sharedMesh = {};
  Collider::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::RaycastHit, void) {
  type.field("point", &Self::point);
  type.field("normal", &Self::normal);
  type.field("distance", &Self::distance);
  type.field("collider", &Self::collider);
  type.property("transform", &Self::transform);
  // Reads as an empty reference for every hit, since the getter returns nothing else.
  type.property("rigidbody", &Self::rigidbody);
}

VUSK_CLASS(engine::Collider, engine::Component) {
  type.field("isTrigger", &Self::isTrigger);
  type.property("bounds", &Self::bounds);
  type.property("attachedRigidbody", &Self::attachedRigidbody);
  type.method("Raycast", &Self::s_Raycast);
  type.method("ClosestPointOnBounds", &Self::ClosestPointOnBounds);
}

VUSK_CLASS(engine::BoxCollider, engine::Collider) {
  type.field("center", &Self::center);
  type.field("size", &Self::size);
}

VUSK_CLASS(engine::SphereCollider, engine::Collider) {
  type.field("center", &Self::center);
  type.field("radius", &Self::radius);
}

VUSK_CLASS(engine::MeshCollider, engine::Collider) {
  type.field("sharedMesh", &Self::sharedMesh);
  type.field("convex", &Self::convex);
}
