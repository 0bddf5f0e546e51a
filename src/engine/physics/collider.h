#pragma once
// Colliders: shapes that rays hit. There is no simulation; colliders only answer queries, in world
// space, from their object's transform at the time of the query.
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace engine {

class Collider;

/// Where a ray met a collider.
struct RaycastHit {
  using IsReflectedValue = void;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  reflect::Ref<Collider> collider;
  Transform* transform() const;
  reflect::Ref<Component> rigidbody() const { return {}; }
};

/// Enabled colliders on active objects take part in queries.
class Collider : public Component {
 public:
  bool isTrigger = false;

  /// The world-space box around the shape.
  virtual Bounds bounds() const = 0;
  /// The nearest hit of a ray, within `max_distance` (in world units). A ray that starts inside
  /// the shape does not hit it.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const = 0;
  bool s_Raycast(Ray ray, RaycastHit& hit, float max_distance) const {
    return Raycast(ray, hit, max_distance);
  }
  /// The point of the shape nearest to `position`, on the bounds.
  Vector3 ClosestPointOnBounds(Vector3 position) const;
  reflect::Ref<Component> attachedRigidbody() const { return {}; }

  /// Colliders taking part in queries, in the order they were enabled.
  static const std::vector<Collider*>& all();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// A local-space ray test mapped through the transform: the hit in world space.
  bool local_raycast(const Ray& ray, RaycastHit& hit, float max_distance,
                     bool (*test)(const Collider& self, glm::vec3 origin, glm::vec3 direction, float& t,
                                  glm::vec3& normal)) const;
  /// A local box mapped to world space.
  Bounds world_bounds(glm::vec3 center, glm::vec3 size) const;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  Bounds bounds() const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const override;
};

/// A sphere scaled by the largest axis of its object's scale.
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  Bounds bounds() const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const override;
};

/// The triangles of a mesh, hit from either side; `convex` is stored only.
class MeshCollider : public Collider {
 public:
  reflect::Ref<Mesh> sharedMesh;
  bool convex = false;

  Bounds bounds() const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance) const override;

 protected:
  void on_destroyed() override;
};

}  // namespace engine
