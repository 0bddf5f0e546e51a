/*
 * Records where an object has been and turns those points into a camera-facing ribbon. LateUpdate
 * drops expired points and may lay a new one; collect then builds one strip for each camera from
 * the shared points_ and queues it. now_ is the time of the last ageing, and build measures each
 * point's age against it, so widths and colours move on with LateUpdate and not with each camera.
 */
#include "engine/render/trail_renderer.h"

#include "base/failure.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_items.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int32_t index) const {
  if (index < 0 || index >= positionCount())
    base::fail(base::FailureKind::IndexOutOfRange, "trail position {} of {}", index, positionCount());
  return Vector3(points_[index].position);
}

void TrailRenderer::age(float now) {
  now_ = now;
  if (time <= 0) {
    points_.clear();
    return;
  }
  // A point exactly `time` seconds old is kept. The order stays oldest first, which build relies
  // on.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
}

void TrailRenderer::LateUpdate() {
  age(Time::current().time());
  if (!emitting || time <= 0) return;
  const glm::vec3 head = transform().position();
  // The first point is laid at once. After that the object must be at least minVertexDistance from
  // the newest point, so a resting object adds none unless that distance is 0 or less.
  if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance)
    points_.push_back({head, now_});
}

Mesh& TrailRenderer::strip_for(const Camera* camera) {
  // A linear search by camera address. The returned mesh is held through a Ref, so growing strips_
  // does not move it.
  for (auto& [owner, mesh] : strips_)
    if (owner == camera) return *mesh;
  strips_.emplace_back(camera, reflect::make<Mesh>());
  strips_.back().second->name = "Trail";
  strips_.back().second->submeshes.resize(1);
  return *strips_.back().second;
}

const Mesh* TrailRenderer::strip(const Camera* camera) const {
  for (const auto& [owner, mesh] : strips_)
    if (owner == camera) return mesh.get();
  return nullptr;
}

bool TrailRenderer::build(const Camera& camera, Mesh& mesh) const {
  // The head follows the object between laid points.
  const glm::vec3 head = transform().position();
  // While emitting, the object's present place serves as an extra newest point with age 0. It is
  // not stored, so the ribbon reaches the object even when the last laid point is closer than
  // minVertexDistance.
  const bool moving = emitting && time > 0 && !points_.empty() && points_.back().position != head;
  const size_t n = points_.size() + (moving ? 1 : 0);
  mesh.vertices.clear();
  mesh.colors.clear();
  mesh.uv[0].clear();
  mesh.submeshes[0].clear();
  // One point spans no ribbon. This return also guards the division by `time` below: collect
  // empties points_ when time is 0 or less, which leaves n at 0.
  if (n < 2) return false;
  const auto at = [&](size_t i) { return i < points_.size() ? points_[i].position : head; };
  const auto born = [&](size_t i) { return i < points_.size() ? points_[i].born : now_; };
  const Transform& eye = camera.transform();
  glm::vec3 last_side(0, 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 p = at(i);
    // Uses the neighbours on both sides, so the ribbon's edge turns smoothly at a bend; the two
    // ends use their single neighbour.
    const glm::vec3 along = at(std::min(i + 1, n - 1)) - at(i == 0 ? 0 : i - 1);
    // An orthographic camera sees each point from the same direction, so its own axis replaces the
    // line from the point to the eye.
    const glm::vec3 to_eye = camera.orthographic ? -eye.TransformDirection({0, 0, 1}) : eye.position() - p;
    glm::vec3 side = glm::cross(along, to_eye);
    const float length = glm::length(side);
    side = length > 1e-6f ? side / length : last_side;  // a turn straight at the camera keeps the last side
    last_side = side;
    // With `time` at 5, a point laid 2 seconds ago gets 0.4, so widths going from 1 to 0 give 0.6
    // there and a half of 0.3.
    const float tail = std::clamp((now_ - born(i)) / time, 0.f, 1.f);  // 0 at the head, 1 at the tail
    const float half = 0.5f * widthMultiplier * (startWidth + (endWidth - startWidth) * tail);
    const Color c(
        startColor.r + (endColor.r - startColor.r) * tail, startColor.g + (endColor.g - startColor.g) * tail,
        startColor.b + (endColor.b - startColor.b) * tail, startColor.a + (endColor.a - startColor.a) * tail);
    mesh.vertices.push_back(p - side * half);
    mesh.vertices.push_back(p + side * half);
    mesh.colors.insert(mesh.colors.end(), 2, Color32(c));
    // u runs by point index, not by distance: 1 at the oldest point and 0 at the newest.
    const float u = 1.f - static_cast<float>(i) / static_cast<float>(n - 1);
    mesh.uv[0].emplace_back(u, 0.f);
    mesh.uv[0].emplace_back(u, 1.f);
  }
  // Each point owns two vertices, so neighbouring pairs form a quad of two triangles. Three points
  // give 6 vertices and 12 indices, starting with 0, 1, 2, 1, 3, 2.
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = 2 * i;
    mesh.submeshes[0].insert(mesh.submeshes[0].end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  return true;
}

void TrailRenderer::collect(const Camera* camera, DrawList& out) {
  if (!draws_for(*this, camera)) return;
  if (time <= 0) points_.clear();  // takes effect before the next frame's update
  Mesh& mesh = strip_for(camera);
  if (!build(*camera, mesh)) return;
  // The vertices are already in world space, hence the identity matrix.
  push_submeshes(*this, mesh, glm::mat4(1), mesh.bounds().center.glm(), *camera, out);
}

void TrailRenderer::on_destroyed() {
  DrawSource::remove(this);
  strips_.clear();
  Renderer::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::TrailRenderer, engine::Renderer) {
  type.field("time", &Self::time);
  type.field("startWidth", &Self::startWidth);
  type.field("endWidth", &Self::endWidth);
  type.field("widthMultiplier", &Self::widthMultiplier);
  type.field("startColor", &Self::startColor);
  type.field("endColor", &Self::endColor);
  type.field("minVertexDistance", &Self::minVertexDistance);
  type.field("emitting", &Self::emitting);
  type.method("Clear", &Self::Clear);
  type.property("positionCount", &Self::positionCount);
  type.method("GetPosition", &Self::GetPosition);
}
