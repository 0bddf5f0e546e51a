/*
 * Builds a UI mesh as a list of vertices and a list of indices, where three indices in a row make
 * a triangle. The methods that append whole shapes note the vertex count first and shift their
 * indices by it. Indices from callers are checked before they are stored, because
 * GetUIVertexStream looks vertices up by them unchecked.
 */
#include "engine/canvas/vertex_helper.h"

#include "base/failure.h"

namespace engine {

namespace {

void check_index(int32_t index, size_t count, const char* what) {
  // With 4 vertices 0 to 3 pass; with none, every index fails.
  if (index < 0 || static_cast<size_t>(index) >= count)
    base::fail(base::FailureKind::IndexOutOfRange, "VertexHelper.{}: no vertex {}", what, index);
}

}  // namespace

void VertexHelper::Clear() {
  // Both lists go together, since the indices refer to these vertices.
  vertices_.clear();
  indices_.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int32_t index) const {
  check_index(index, vertices_.size(), "PopulateUIVertex");
  vertex = vertices_[index];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int32_t index) {
  check_index(index, vertices_.size(), "SetUIVertex");
  vertices_[index] = vertex;
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0) {
  // Normal, tangent and the other uv sets keep the defaults of UIVertex.
  UIVertex v;
  v.position = position.glm();
  v.color = color;
  v.uv0 = uv0.glm();
  vertices_.push_back(v);
}

void VertexHelper::AddTriangle(int32_t a, int32_t b, int32_t c) {
  // The corners must already have been added.
  for (int32_t i : {a, b, c}) check_index(i, vertices_.size(), "AddTriangle");
  indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex> quad) {
  if (quad.size() != 4)
    base::fail(base::FailureKind::Argument, "VertexHelper.AddUIVertexQuad takes 4 vertices");
  const auto start = static_cast<int32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
  // With 4 vertices present this adds 4, 5, 6 and 6, 7, 4: two triangles sharing a diagonal, so
  // the corners must run round the outline.
  indices_.insert(indices_.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

void VertexHelper::AddUIVertexTriangleStream(std::span<const UIVertex> stream) {
  const auto start = static_cast<int32_t>(vertices_.size());
  // Drops an unfinished triangle at the end: 7 vertices give 6.
  const auto whole = static_cast<int32_t>(stream.size() / 3 * 3);
  vertices_.insert(vertices_.end(), stream.begin(), stream.begin() + whole);
  for (int32_t i = 0; i < whole; ++i) indices_.push_back(start + i);
}

void VertexHelper::AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int32_t> indices) {
  const auto start = static_cast<int32_t>(vertices_.size());
  // The indices count within the given vertices, not the stored ones; with 10 stored, 2 becomes 12
  // below.
  for (int32_t i : indices) check_index(i, vertices.size(), "AddUIVertexStream");
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int32_t i : indices) indices_.push_back(start + i);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
  out.clear();
  // Shared corners are repeated, so a quad gives 6 vertices, and vertices that no triangle uses
  // are left out.
  for (int32_t i : indices_) out.push_back(vertices_[i]);
}

void VertexHelper::s_AddUIVertexQuad(const std::vector<UIVertex>& quad) { AddUIVertexQuad(quad); }

std::vector<UIVertex> VertexHelper::s_GetUIVertexStream() const {
  std::vector<UIVertex> out;
  GetUIVertexStream(out);
  return out;
}

UIVertex VertexHelper::s_GetUIVertex(int32_t index) const {
  UIVertex v;
  PopulateUIVertex(v, index);
  return v;
}

}  // namespace engine
