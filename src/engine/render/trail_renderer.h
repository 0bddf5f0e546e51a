#pragma once
// A ribbon behind a moving object: where its transform has been in the last `time` seconds, drawn as
// a strip that faces each camera and narrows and fades from head to tail.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer, public DrawSource {
 public:
  /// How long a point stays, in scaled seconds. 0 (or less) erases the trail, and keeps it empty.
  float time = 5;
  /// Across the trail at its head (the newest point) and at its tail, times the multiplier.
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  /// How far the object must move before a new point is laid.
  float minVertexDistance = 0.1f;
  /// False lays no new points; the old ones still age away.
  bool emitting = true;

  /// Forgets every point.
  void Clear() { points_.clear(); }
  int32_t positionCount() const { return static_cast<int32_t>(points_.size()); }
  Vector3 GetPosition(int32_t index) const;

  /// Lays a point where the object now is, after the frame's updates moved it.
  void LateUpdate() override;
  void OnEnable() override { DrawSource::add(this); }
  void OnDisable() override { DrawSource::remove(this); }
  void collect(const Camera* camera, DrawList& out) override;

  /// The strip last built for `camera` (in world space), or null; for tests and tools.
  const Mesh* strip(const Camera* camera) const;

 protected:
  void on_destroyed() override;

 private:
  struct Point {
    glm::vec3 position;
    float born;
  };
  void age(float now);
  Mesh& strip_for(const Camera* camera);
  bool build(const Camera& camera, Mesh& mesh) const;

  std::vector<Point> points_;  // oldest first
  float now_ = 0;
  // One strip a camera, since each faces its own camera and all are drawn after collection.
  std::vector<std::pair<const Camera*, reflect::Ref<Mesh>>> strips_;
};

}  // namespace engine
