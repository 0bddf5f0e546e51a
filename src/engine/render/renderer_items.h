#pragma once
// What every 3D renderer does the same way when a camera collects: whether it draws for that camera,
// and one item a sub-mesh with the material of its slot.
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine {

/// Enabled on an active object whose layer the camera's culling mask holds. 3D renderers have no
/// part in the overlay pass (null camera).
bool draws_for(const Renderer& renderer, const Camera* camera);

/// Far to near in the transparent queues: the distance from a perspective camera's position, or the
/// depth in front of an orthographic one.
float sort_distance(const Camera& camera, glm::vec3 world_point);

/// The box around `local` once placed by `model`.
Bounds world_bounds(const Bounds& local, const glm::mat4& model);

/// Pushes one item for each sub-mesh whose material slot is filled; the sequence keeps sub-mesh
/// order among equal keys. `centre` is the world point the distance is measured to.
void push_submeshes(const Renderer& renderer, const Mesh& mesh, const glm::mat4& model, glm::vec3 centre,
                    const Camera& camera, DrawList& out);

}  // namespace engine
