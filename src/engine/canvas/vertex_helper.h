#pragma once
// The mesh a graphic builds on the CPU: vertices and triangles, which mesh effects then edit.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/canvas/ui_vertex.h"
#include "reflect/object.h"

namespace engine {

class Mesh;

/// Quads go in as four corners and triangles (0, 1, 2) and (2, 3, 0); the triangle stream that
/// GetUIVertexStream gives back has three vertices a triangle in that order, six a quad.
class VertexHelper : public reflect::Object {
 public:
  /// Keeps the capacity, so that a steady rebuild allocates nothing.
  void Clear();
  int32_t currentVertCount() const { return static_cast<int32_t>(vertices_.size()); }
  int32_t currentIndexCount() const { return static_cast<int32_t>(indices_.size()); }

  /// Throws IndexOutOfRange for a vertex that is not there.
  void PopulateUIVertex(UIVertex& vertex, int32_t index) const;
  void SetUIVertex(const UIVertex& vertex, int32_t index);

  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  void AddVert(Vector3 position, Color32 color, Vector2 uv0);
  /// Throws IndexOutOfRange for an index past the vertices added so far.
  void AddTriangle(int32_t a, int32_t b, int32_t c);
  /// Four corners and the two triangles over them.
  void AddUIVertexQuad(std::span<const UIVertex> quad);
  /// Every three vertices a triangle.
  void AddUIVertexTriangleStream(std::span<const UIVertex> stream);
  /// Vertices and the triangles over them, indexes counted from the first vertex given.
  void AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int32_t> indices);
  /// Replaces `out` with the triangle stream: one vertex per index.
  void GetUIVertexStream(std::vector<UIVertex>& out) const;

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int32_t>& indices() const { return indices_; }

  // Script-facing forms.
  void s_AddVert(Vector3 position, Color32 color, Vector2 uv0) { AddVert(position, color, uv0); }
  void s_AddUIVertexQuad(const std::vector<UIVertex>& quad);
  void s_AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) { AddUIVertexTriangleStream(stream); }
  std::vector<UIVertex> s_GetUIVertexStream() const;
  UIVertex s_GetUIVertex(int32_t index) const;

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int32_t> indices_;
};

}  // namespace engine
