#pragma once
// A transform with a rectangle: anchors in the parent's rectangle, a pivot and a size.
#include "engine/scene/transform.h"

namespace engine {

/// The local position stays the truth; the anchored position is the pivot's offset from the anchor
/// reference point in the parent's rectangle. Writing anchors or pivot compensates nothing else:
/// anchored position and size delta keep their values. When the rectangle's size changes, rect
/// children keep their anchored positions and OnRectTransformDimensionsChange runs on the object's
/// components.
class RectTransform final : public Transform {
 public:
  RectTransform() { is_rect_ = true; }

  glm::vec2 anchor_min() const { return r_.anchor_min; }
  glm::vec2 anchor_max() const { return r_.anchor_max; }
  glm::vec2 pivot() const { return r_.pivot; }
  glm::vec2 size_delta() const { return r_.size_delta; }
  void set_anchor_min(glm::vec2 v);
  void set_anchor_max(glm::vec2 v);
  void set_pivot(glm::vec2 v);
  void set_size_delta(glm::vec2 v);

  glm::vec3 anchored_position3d() const;
  void set_anchored_position3d(glm::vec3 v);
  glm::vec2 anchored_position() const { return glm::vec2(anchored_position3d()); }
  void set_anchored_position(glm::vec2 v);
  /// Offsets of the lower-left and upper-right corners from their anchors.
  glm::vec2 offset_min() const;
  glm::vec2 offset_max() const;
  void set_offset_min(glm::vec2 v);
  void set_offset_max(glm::vec2 v);

  /// Takes anchors, pivot, size delta and anchored position from another rect transform.
  void copy_frame(const RectTransform& other);

  /// The rectangle in local space, relative to the pivot: (x, y, width, height).
  glm::vec4 rect() const;
  glm::vec2 size() const;
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec3, 4> world_corners() const;

  Vector2 get_anchorMin() const { return Vector2(anchor_min()); }
  void put_anchorMin(Vector2 v) { set_anchor_min(v.glm()); }
  Vector2 get_anchorMax() const { return Vector2(anchor_max()); }
  void put_anchorMax(Vector2 v) { set_anchor_max(v.glm()); }
  Vector2 get_pivot() const { return Vector2(pivot()); }
  void put_pivot(Vector2 v) { set_pivot(v.glm()); }
  Vector2 get_sizeDelta() const { return Vector2(size_delta()); }
  void put_sizeDelta(Vector2 v) { set_size_delta(v.glm()); }
  Vector2 get_anchoredPosition() const { return Vector2(anchored_position()); }
  void put_anchoredPosition(Vector2 v) { set_anchored_position(v.glm()); }
  Vector3 get_anchoredPosition3D() const { return Vector3(anchored_position3d()); }
  void put_anchoredPosition3D(Vector3 v) { set_anchored_position3d(v.glm()); }
  Vector2 get_offsetMin() const { return Vector2(offset_min()); }
  void put_offsetMin(Vector2 v) { set_offset_min(v.glm()); }
  Vector2 get_offsetMax() const { return Vector2(offset_max()); }
  void put_offsetMax(Vector2 v) { set_offset_max(v.glm()); }

 private:
  friend class Transform;
  explicit RectTransform(Parts&& parts) : Transform(std::move(parts)) { is_rect_ = true; }

  struct Frame {
    glm::vec2 anchor_min{0.5f}, anchor_max{0.5f}, pivot{0.5f}, size_delta{100, 100};
  };
  /// The anchor reference point in the parent's local space (the origin under a plain parent).
  glm::vec2 anchor_reference() const;
  /// Applies a change that may move the reference point or resize, keeping anchored positions.
  template <class Change>
  void reshape(const Change& change);
  Frame r_;
};

inline RectTransform* Transform::as_rect() { return is_rect_ ? static_cast<RectTransform*>(this) : nullptr; }
inline const RectTransform* Transform::as_rect() const {
  return is_rect_ ? static_cast<const RectTransform*>(this) : nullptr;
}

}  // namespace engine
