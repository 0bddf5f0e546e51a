/*
 * Shared steps by which a 3D renderer turns its mesh into draw items for one camera. A renderer
 * first asks draws_for, then hands its mesh, matrix and centre to push_submeshes, which measures
 * the sort distance once and gives it to every sub-mesh.
 */
#include "engine/render/renderer_items.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"

namespace engine {

bool draws_for(const Renderer& renderer, const Camera* camera) {
  if (!camera || !renderer.isActiveAndEnabled()) return false;
  const int layer = renderer.object()->layer();
  // The range check comes first because shifting a 32-bit value by a negative count or by 32 and
  // more is undefined. With mask 0x21, layer 5 gives 1 and layer 1 gives 0.
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(camera->cullingMask) >> layer & 1u);
}

float sort_distance(const Camera& camera, glm::vec3 world_point) {
  const Transform& eye = camera.transform();
  const glm::vec3 offset = world_point - eye.position();
  // The dot product with the forward axis ignores sideways offset, and is negative behind the
  // camera.
  if (camera.orthographic) return glm::dot(offset, eye.TransformDirection({0, 0, 1}));
  return glm::length(offset);
}

Bounds world_bounds(const Bounds& local, const glm::mat4& model) {
  // A quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
  const glm::vec3 centre = glm::vec3(model * glm::vec4(local.center.glm(), 1));
  // The extents of a box turned by the model are the absolute matrix times the extents.
  glm::vec3 extents(0);
  for (int axis = 0; axis < 3; ++axis)
    extents += glm::abs(glm::vec3(model[axis])) * local.extents.glm()[axis];
  // Bounds takes the full size, hence the doubling.
  return Bounds(Vector3(centre), Vector3(extents * 2.f));
}

void push_submeshes(const Renderer& renderer, const Mesh& mesh, const glm::mat4& model, glm::vec3 centre,
                    const Camera& camera, DrawList& out) {
  const auto& slots = renderer.sharedMaterials;
  // Slots beyond the sub-meshes, or sub-meshes beyond the slots, draw nothing.
  const size_t count = std::min(slots.size(), mesh.submeshes.size());
  DrawItem item;
  item.mesh = &mesh;
  item.model = model;
  // Points into the renderer's own block, so the renderer must outlive the use of the item, as
  // must the mesh.
  item.overrides = renderer.overrides();
  item.layer = renderer.object()->layer();
  item.key.layer_value = SortingLayer::GetLayerValueFromID(renderer.sortingLayerID);
  item.key.order = renderer.sortingOrder;
  item.key.distance = sort_distance(camera, centre);
  for (size_t i = 0; i < count; ++i) {
    // A destroyed material still goes to the pass, which draws it in the error colour.
    if (slots[i].none() || mesh.submeshes[i].empty()) continue;
    item.submesh = static_cast<int32_t>(i);
    item.material = slots[i].get();
    // A destroyed material is not asked for its queue; it sorts at 2000.
    item.key.queue = slots[i].destroyed() ? 2000 : slots[i]->queue();
    item.key.sequence = static_cast<uint32_t>(i);
    out.push(item);
  }
}

}  // namespace engine
