#pragma once
// Meshes on the CPU: vertex streams, triangle lists per sub-mesh, skin weights and blend shapes. The
// drawing back end uploads a mesh when it first draws it and again when version() changes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/scene/maths.h"
#include "reflect/object.h"

namespace engine {

/// Up to four bones a vertex; weights sum to 1.
struct BoneWeight {
  std::array<int32_t, 4> index{};
  std::array<float, 4> weight{};
};

/// One named shape: per-vertex offsets at full weight (100).
struct BlendShape {
  std::string name;
  std::vector<glm::vec3> delta_positions;
  std::vector<glm::vec3> delta_normals;
};

class Mesh : public reflect::Object {
 public:
  std::string name;

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> tangents;
  std::vector<Color32> colors;
  std::array<std::vector<glm::vec2>, 4> uv;  ///< uv0..uv3
  /// Triangle lists, one a sub-mesh (a sub-mesh draws with the renderer's material of that index).
  std::vector<std::vector<uint32_t>> submeshes;

  std::vector<BoneWeight> boneWeights;
  std::vector<glm::mat4> bindposes;  ///< per bone: mesh space to the bone's space at bind time
  std::vector<BlendShape> blendShapes;

  int32_t vertexCount() const { return static_cast<int32_t>(vertices.size()); }
  int32_t subMeshCount() const { return static_cast<int32_t>(submeshes.size()); }
  /// Empties every stream.
  void Clear();
  /// Recomputes the bounding box from the vertices.
  void RecalculateBounds();
  Bounds bounds() const { return bounds_; }
  /// Marks the streams changed; call after editing them so drawing sees the edit.
  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }
  /// -1 for a name no shape has.
  int32_t GetBlendShapeIndex(const std::string& shape) const;
  int32_t blendShapeCount() const { return static_cast<int32_t>(blendShapes.size()); }
  /// Throws IndexOutOfRange for an index no shape has.
  const std::string& GetBlendShapeName(int32_t index) const;

  GpuResource* gpu() const { return gpu_.get(); }
  void set_gpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

 protected:
  void on_destroyed() override;

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
