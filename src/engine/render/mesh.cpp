/*
 * Empties a mesh, recomputes its box, finds blend shapes by name or index, and registers these
 * members with reflection. The box is stored, not worked out when read, so code that edits the
 * vertices calls RecalculateBounds for it. That call does not raise the version; MarkChanged does.
 */
#include "engine/render/mesh.h"

#include "base/failure.h"
#include "reflect/builder.h"

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  colors.clear();
  for (auto& channel : uv) channel.clear();
  submeshes.clear();
  boneWeights.clear();
  bindposes.clear();
  blendShapes.clear();
  bounds_ = {};
  // The version goes up here, so callers need no MarkChanged after a Clear. The name is kept.
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a vertex, not from zero, keeps the origin out of the box: x values 2 and 6 give
  // centre 4, size 4.
  glm::vec3 lo = vertices[0], hi = vertices[0];
  for (const auto& v : vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
  bounds_ = Bounds(Vector3((lo + hi) * 0.5f), Vector3(hi - lo));
}

int32_t Mesh::GetBlendShapeIndex(const std::string& shape) const {
  // With duplicate names the lowest index wins.
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == shape) return static_cast<int32_t>(i);
  return -1;
}

const std::string& Mesh::GetBlendShapeName(int32_t index) const {
  if (index < 0 || index >= blendShapeCount())
    base::fail(base::FailureKind::IndexOutOfRange, "blend shape {} of {}", index, blendShapeCount());
  return blendShapes[index].name;
}

void Mesh::on_destroyed() {
  gpu_.reset();
  reflect::Object::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::Mesh, reflect::Object) {
  type.field("name", &Self::name);
  type.property("vertexCount", &Self::vertexCount);
  type.property("subMeshCount", &Self::subMeshCount);
  type.property("bounds", &Self::bounds);
  type.method("Clear", &Self::Clear);
  type.method("RecalculateBounds", &Self::RecalculateBounds);
  type.method("GetBlendShapeIndex", &Self::GetBlendShapeIndex);
  type.property("blendShapeCount", &Self::blendShapeCount);
  type.method("GetBlendShapeName", &Self::GetBlendShapeName);
}
