#pragma once
// Flat shapes for point tests in the plane of the world's x and y.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace engine {

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;

  /// Whether the world point (x, y) lies inside the shape as its transform places it, seen along z.
  virtual bool OverlapPoint(Vector2 point) const = 0;

  /// Colliders taking part in queries, in the order they were enabled.
  static const std::vector<Collider2D*>& all();
  void OnEnable() override;
  void OnDisable() override;
};

/// One closed path of points in local space; edges join consecutive points and the last to the first.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;

  bool OverlapPoint(Vector2 point) const override;
};

class Physics2D {
 public:
  /// The first enabled collider on the mask's layers that contains the point, or none.
  static reflect::Ref<Collider2D> OverlapPoint(Vector2 point, int32_t layer_mask = -1);
  static std::vector<reflect::Ref<Collider2D>> OverlapPointAll(Vector2 point, int32_t layer_mask = -1);
};

}  // namespace engine
