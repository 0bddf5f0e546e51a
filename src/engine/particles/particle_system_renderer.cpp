/*
 * Turns the live particles of the ParticleSystem on the same object into camera-facing geometry,
 * kept in one mesh for each camera. A collect call finds the mesh, build rewrites it from the
 * system's arrays, and the result goes to the draw list. Submesh 0 holds a quad for each particle
 * and submesh 1 the trail ribbons; both index the same vertex streams and pair with the material
 * slots of the same number. Vertices are written in world space, so items draw with an identity
 * matrix.
 */
#include "engine/particles/particle_system_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_items.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

namespace engine {

namespace {

Color32 to_color32(glm::vec4 c) {
  // Clamping first keeps the cast within a byte, and the added half rounds to nearest: 0.5 becomes
  // 128.
  const auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

void ParticleSystemRenderer::set_trailMaterial(const reflect::Ref<Material>& material) {
  // Slot 1 is the trail submesh's material. Growing an empty list leaves slot 0 unset, which the
  // overlay pass in collect skips.
  if (sharedMaterials.size() < 2) sharedMaterials.resize(2);
  sharedMaterials[1] = material;
}

Mesh& ParticleSystemRenderer::mesh_for(const Camera* camera) {
  // A null camera is a key like any other: the overlay pass keeps its own mesh under it.
  for (auto& [owner, mesh] : meshes_)
    if (owner == camera) return *mesh;
  meshes_.emplace_back(camera, reflect::make<Mesh>());
  meshes_.back().second->name = "Particles";
  meshes_.back().second->submeshes.resize(2);
  return *meshes_.back().second;
}

// Lookup only, unlike mesh_for: null until a mesh has been made for that camera.
const Mesh* ParticleSystemRenderer::mesh(const Camera* camera) const {
  for (const auto& [owner, mesh] : meshes_)
    if (owner == camera) return mesh.get();
  return nullptr;
}

namespace {

ParticleSystemRenderer::View view_of(const Camera& camera) {
  const Transform& eye = camera.transform();
  return {eye.TransformDirection({1, 0, 0}), eye.TransformDirection({0, 1, 0}),
          eye.TransformDirection({0, 0, 1}), eye.position(), camera.orthographic};
}

// The nearest canvas above, found without a list so that a frame allocates nothing.
const Canvas* enclosing_canvas(const Transform& start) {
  // The search starts at the object itself, and a disabled canvas is passed over in favour of one
  // further up.
  for (const Transform* t = &start; t; t = t->parent())
    for (const auto& c : t->object()->components())
      if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->enabled()) return canvas;
  return nullptr;
}

}  // namespace

bool ParticleSystemRenderer::build(const ParticleSystem& system, const Camera& camera, Mesh& mesh) const {
  return build(system, view_of(camera), mesh);
}

// Returns false, with the streams emptied, when no particle is alive; collect then pushes nothing.
bool ParticleSystemRenderer::build(const ParticleSystem& system, const View& view, Mesh& mesh) const {
  if (mesh.submeshes.size() < 2) mesh.submeshes.resize(2);
  const auto& s = system.store();
  const size_t n = s.size();
  // Sized, then written in place: the streams keep their capacity from frame to frame.
  mesh.vertices.resize(n * 4);
  // Every stream must match the vertex count. Resizing also cuts off the trail vertices appended
  // by the previous build: 10 particles leave 40 vertices and 60 quad indices.
  mesh.colors.resize(n * 4);
  mesh.uv[0].resize(n * 4);
  mesh.submeshes[0].resize(n * 6);
  mesh.submeshes[1].clear();
  if (n == 0) return false;
  const glm::mat4 to_world = system.simulation_to_world();
  const glm::vec3 right = view.right, up = view.up, forward = view.forward, eye_position = view.position;
  // The 3x3 part drops the translation, which must not affect a velocity.
  const glm::mat3 velocity_to_world = glm::mat3(to_world);
  const float scale = system.scale_factor();
  const bool stretch = renderMode == ParticleSystemRenderMode::Stretch;
  glm::vec3* vertices = mesh.vertices.data();
  Color32* colors = mesh.colors.data();
  glm::vec2* uv = mesh.uv[0].data();
  uint32_t* quads = mesh.submeshes[0].data();
  for (size_t i = 0; i < n; ++i) {
    glm::vec3 centre = glm::vec3(to_world * glm::vec4(s.position[i], 1));
    const float size = system.current_size(i, scale);
    glm::vec3 a, b;  // half of each side of the quad
    if (stretch) {
      const glm::vec3 velocity = velocity_to_world * s.velocity[i];
      const float speed = glm::length(velocity);
      // A particle at rest has no direction of travel, so it stretches along the view's up axis.
      const glm::vec3 along = speed > 1e-6f ? velocity / speed : up;
      // Orthographic sight lines are all parallel, so the eye's position plays no part there.
      const glm::vec3 to_eye = view.orthographic ? -forward : eye_position - centre;
      glm::vec3 side = glm::cross(along, to_eye);
      const float side_length = glm::length(side);
      // The cross product vanishes when the particle moves straight along the line of sight; the
      // view's right axis then stands in.
      side = side_length > 1e-6f ? side / side_length : right;
      // With size 1, lengthScale 2, speed 10 and velocityScale 0.1 the length is 2 + 1 = 3; the
      // centre then moves back 1.5, so the quad ends at the particle.
      const float length = size * lengthScale + speed * velocityScale;
      // The quad trails behind the particle: its head sits at the particle.
      a = along * (0.5f * length);
      b = side * (0.5f * size);
      centre -= a;
    } else {
      // Turned about the view axis, clockwise as seen by the camera for a positive angle.
      const float c = s.rotation_cos[i], sn = s.rotation_sin[i];
      a = (right * c - up * sn) * (0.5f * size);
      b = (right * sn + up * c) * (0.5f * size);
    }
    glm::vec3* v = vertices + 4 * i;
    // Corners go round the quad, and u grows along a: in stretch mode the texture's u = 1 edge is
    // the leading one.
    v[0] = centre - a - b;
    v[1] = centre + a - b;
    v[2] = centre + a + b;
    v[3] = centre - a + b;
    glm::vec2* t = uv + 4 * i;
    t[0] = {0, 0};
    t[1] = {1, 0};
    t[2] = {1, 1};
    t[3] = {0, 1};
    const Color32 colour = to_color32(system.current_color(i));
    Color32* c = colors + 4 * i;
    c[0] = c[1] = c[2] = c[3] = colour;
    // Particle 2 owns vertices 8 to 11 and indices 12 to 17; its two triangles share the diagonal
    // from corner 0 to corner 2.
    const uint32_t base = static_cast<uint32_t>(4 * i);
    uint32_t* q = quads + 6 * i;
    q[0] = base;
    q[1] = base + 1;
    q[2] = base + 2;
    q[3] = base;
    q[4] = base + 2;
    q[5] = base + 3;
  }
  // Must follow the quad loop: trails append to the same streams, which may reallocate and leave
  // the raw pointers above dangling. It must also precede the bounds, so that they take in the
  // ribbons.
  if (system.trails.enabled && !s.trail_head.empty()) build_trails(system, view, mesh);
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  return true;
}

void ParticleSystemRenderer::build_trails(const ParticleSystem& system, const View& view, Mesh& mesh) const {
  const auto& s = system.store();
  const auto& t = system.trails;
  constexpr int32_t kMax = ParticleSystem::TrailModule::kMaxPoints;
  const glm::mat4 to_world = system.simulation_to_world();
  const glm::vec3 forward = view.forward, eye_position = view.position;
  auto& strip = mesh.submeshes[1];
  const float scale = system.scale_factor();
  // One more than the ring holds, for the particle's own position at the end.
  glm::vec3 points[kMax + 1];
  for (size_t i = 0; i < s.size(); ++i) {
    const int32_t laid = s.trail_size[i];
    if (laid == 0) continue;
    // Tail first, then the laid points, then the particle itself as the head.
    int32_t count = 0;
    // Walks the ring from oldest to newest. With the head at 2 and 5 points laid it reads slots
    // 30, 31, 0, 1, 2; adding kMax keeps the remainder from going negative.
    for (int32_t k = laid - 1; k >= 0; --k)
      points[count++] = s.trail_points[i * kMax + (s.trail_head[i] + kMax - k) % kMax];
    const glm::vec3 head = glm::vec3(to_world * glm::vec4(s.position[i], 1));
    // Laid points are already in world space, so only the head is transformed. One that coincides
    // with the newest point is dropped, as it would add a segment without length.
    if (glm::distance(points[count - 1], head) > 1e-5f) points[count++] = head;
    if (count < 2) continue;
    const float size = system.current_size(i, scale);
    const glm::vec4 particle_colour = t.inheritParticleColor ? system.current_color(i) : glm::vec4(1);
    // Picks drawn from the particle's seed stay the same all its life, so width and colour do not
    // flicker between frames.
    const uint32_t seed = s.seed[i];
    glm::vec3 last_side(0, 1, 0);
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int32_t k = 0; k < count; ++k) {
      // Runs from 1 at the tail to 0 at the head: with 5 points, 1, 0.75, 0.5, 0.25, 0.
      const float from_head = count > 1 ? 1 - static_cast<float>(k) / static_cast<float>(count - 1) : 0;
      const glm::vec3 p = points[k];
      // The direction spans both neighbours, which smooths the bends; at either end it falls back
      // to the single adjoining segment.
      const glm::vec3 along = points[std::min(k + 1, count - 1)] - points[std::max(k - 1, 0)];
      const glm::vec3 to_eye = view.orthographic ? -forward : eye_position - p;
      glm::vec3 side = glm::cross(along, to_eye);
      const float length = glm::length(side);
      // Where the ribbon points at the eye, the previous point's side carries on, so the strip
      // keeps its width there.
      side = length > 1e-6f ? side / length : last_side;
      last_side = side;
      const float half = 0.5f * size *
                         t.widthOverTrail.Evaluate(
                             from_head, ParticleSystem::random_pick(seed, ParticleSystem::kTrailWidthPick));
      const Color32 colour =
          to_color32(particle_colour * t.colorOverTrail
                                           .Evaluate(from_head, ParticleSystem::random_pick(
                                                                    seed, ParticleSystem::kTrailColorPick))
                                           .glm());
      mesh.vertices.insert(mesh.vertices.end(), {p - side * half, p + side * half});
      mesh.colors.insert(mesh.colors.end(), 2, colour);
      mesh.uv[0].insert(mesh.uv[0].end(), {{1 - from_head, 0}, {1 - from_head, 1}});
    }
    for (uint32_t k = 0; k + 1 < static_cast<uint32_t>(count); ++k) {
      // Each point has two vertices, so a and a + 1 belong to point k and the next two to point k
      // + 1. Five points give 10 vertices, 4 quads and 24 indices.
      const uint32_t a = base + 2 * k;
      strip.insert(strip.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
}

void ParticleSystemRenderer::collect(const Camera* camera, DrawList& out) {
  if (!isActiveAndEnabled()) return;
  // An enclosing canvas alone decides which cameras see the particles; the renderer's own test
  // applies only without one.
  if (const Canvas* canvas = enclosing_canvas(transform())) {
    if (!canvas->draws_for(camera)) return;
  } else if (!draws_for(*this, camera)) {
    return;
  }
  auto system = object()->GetComponent<ParticleSystem>();
  if (!system) return;
  Mesh& mesh = mesh_for(camera);
  if (camera) {
    if (build(*system, *camera, mesh))
      push_submeshes(*this, mesh, glm::mat4(1), transform().position(), *camera, out);
    return;
  }
  // The overlay pass: screen pixels seen from the front, no distance to sort by.
  if (!build(*system, View{}, mesh)) return;
  DrawItem item;
  item.mesh = &mesh;
  item.overrides = overrides();
  item.layer = object()->layer();
  item.key.layer_value = SortingLayer::GetLayerValueFromID(sortingLayerID);
  item.key.order = sortingOrder;
  // Materials beyond the second have no submesh here and are ignored.
  for (size_t i = 0; i < std::min<size_t>(sharedMaterials.size(), 2); ++i) {
    if (sharedMaterials[i].none() || mesh.submeshes[i].empty()) continue;
    item.submesh = static_cast<int32_t>(i);
    item.material = sharedMaterials[i].get();
    // A destroyed material still gets its item, but with a fixed queue, so that its object is not
    // read for one.
    item.key.queue = sharedMaterials[i].destroyed() ? 2000 : sharedMaterials[i]->queue();
    item.key.sequence = static_cast<uint32_t>(i);
    out.push(item);
  }
}

void ParticleSystemRenderer::on_destroyed() {
  DrawSource::remove(this);
  meshes_.clear();
  Renderer::on_destroyed();
}

}  // namespace engine

VUSK_ENUM(engine::ParticleSystemRenderMode) {
  type.value("Billboard", engine::ParticleSystemRenderMode::Billboard);
  type.value("Stretch", engine::ParticleSystemRenderMode::Stretch);
}

VUSK_ENUM(engine::SpriteMaskInteraction) {
  type.value("None", engine::SpriteMaskInteraction::None);
  type.value("VisibleInsideMask", engine::SpriteMaskInteraction::VisibleInsideMask);
  type.value("VisibleOutsideMask", engine::SpriteMaskInteraction::VisibleOutsideMask);
}

VUSK_CLASS(engine::ParticleSystemRenderer, engine::Renderer) {
  type.field("renderMode", &Self::renderMode);
  type.field("lengthScale", &Self::lengthScale);
  type.field("velocityScale", &Self::velocityScale);
  type.field("maskInteraction", &Self::maskInteraction);
  // A property, not a field, so that assignment goes through the setter and the material list
  // grows to hold slot 1.
  type.property("trailMaterial", &Self::trailMaterial, &Self::set_trailMaterial);
}
