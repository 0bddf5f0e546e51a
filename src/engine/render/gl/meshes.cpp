/*
 * Puts meshes into GL vertex array objects, each with one vertex buffer and one index buffer.
 * upload_mesh keeps the result in the mesh's GPU slot and refills it when the version or the
 * device has changed; deformed_mesh recomputes positions and normals on each call and writes them
 * to one shared scratch mesh. Both go through fill and then fill_indexes, which leave the vertex
 * array bound, so the callers unbind it. A device must be live, as both read its generation.
 */
#include <GLES3/gl3.h>

#include <cstring>

#include "engine/render/gl/device.h"
#include "engine/render/gl/objects.h"

namespace engine::gl {

namespace {

// Owns its GL names. They mean something only in the context that made them: after that device is
// gone the same numbers may belong to another context's objects, so the destructor deletes nothing
// then.
struct GpuMesh : GpuResource {
  uint64_t generation = 0;
  uint64_t version = 0;
  GLuint vbo = 0, ibo = 0;
  MeshBuffers buffers;
  ~GpuMesh() override {
    if (!Device::alive(generation)) return;
    glDeleteVertexArrays(1, &buffers.vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// Attribute locations match the prelude: position, normal, tangent, colour, uv0..uv3.
struct Stream {
  GLuint location;
  GLint size;
  GLenum type;
  GLboolean normalised;
  const void* data;
  size_t bytes;
};

// Lays the streams out one after another in a single buffer, not interleaved. positions must hold
// as many elements as mesh.vertices, because its byte count comes from n unchecked; any other
// stream of a different length counts as missing.
void fill(GpuMesh& gpu, const Mesh& mesh, std::span<const glm::vec3> positions,
          std::span<const glm::vec3> normals, GLenum usage) {
  const size_t n = mesh.vertices.size();
  auto stream = [n](GLuint location, GLint size, GLenum type, GLboolean norm, const auto& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    return Stream{location, size, type, norm, v.data(), v.size() == n ? n * sizeof(T) : 0};
  };
  const Stream streams[] = {
      {0, 3, GL_FLOAT, GL_FALSE, positions.data(), n * sizeof(glm::vec3)},
      {1, 3, GL_FLOAT, GL_FALSE, normals.data(), normals.size() == n ? n * sizeof(glm::vec3) : 0},
      stream(2, 4, GL_FLOAT, GL_FALSE, mesh.tangents),
      stream(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, mesh.colors),
      stream(4, 2, GL_FLOAT, GL_FALSE, mesh.uv[0]),
      stream(5, 2, GL_FLOAT, GL_FALSE, mesh.uv[1]),
      stream(6, 2, GL_FLOAT, GL_FALSE, mesh.uv[2]),
      stream(7, 2, GL_FLOAT, GL_FALSE, mesh.uv[3]),
  };
  size_t total = 0;
  for (const Stream& s : streams) total += s.bytes;
  glBindVertexArray(gpu.buffers.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, usage);
  // With 4 vertices, positions take bytes 0 to 47 and normals 48 to 95; without normals the next
  // stream present starts at 48.
  size_t offset = 0;
  for (const Stream& s : streams) {
    if (s.bytes == 0) {
      // A missing stream reads the constant the device set (white colour, zero uv).
      glDisableVertexAttribArray(s.location);
      continue;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(s.bytes), s.data);
    glEnableVertexAttribArray(s.location);
    // Stride 0 means tightly packed. The call also records the buffer bound to GL_ARRAY_BUFFER in
    // the vertex array, so vbo has to be bound by now.
    glVertexAttribPointer(s.location, s.size, s.type, s.normalised, 0, reinterpret_cast<const void*>(offset));
    offset += s.bytes;
  }
  gpu.buffers.vertex_count = static_cast<uint32_t>(n);
}

// Joins the sub-meshes' indexes into one buffer. A rejected sub-mesh still gets an entry, so
// sub-mesh numbers stay valid: sizes 6, 3 (rejected) and 3 give (0,6), (6,0) and (6,3).
void fill_indexes(GpuMesh& gpu, const Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  std::vector<uint32_t> all;
  gpu.buffers.submeshes.clear();
  for (const auto& triangles : mesh.submeshes) {
    bool inside = true;
    for (uint32_t index : triangles) inside &= index < n;
    const auto first = static_cast<uint32_t>(all.size());
    if (inside) all.insert(all.end(), triangles.begin(), triangles.end());
    gpu.buffers.submeshes.emplace_back(first, inside ? static_cast<uint32_t>(triangles.size()) : 0);
  }
  // The index buffer binding is part of the vertex array's state, so the array is bound first.
  glBindVertexArray(gpu.buffers.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(),
               GL_STATIC_DRAW);
}

// The caller must take ownership of the returned object: upload_mesh gives it to the mesh,
// deformed_mesh to its static pointer.
GpuMesh& make(uint64_t generation) {
  auto* gpu = new GpuMesh;
  gpu->generation = generation;
  glGenVertexArrays(1, &gpu->buffers.vao);
  glGenBuffers(1, &gpu->vbo);
  glGenBuffers(1, &gpu->ibo);
  return *gpu;
}

}  // namespace

const MeshBuffers& upload_mesh(const Mesh& mesh, RenderStats& stats) {
  auto* gpu = dynamic_cast<GpuMesh*>(mesh.gpu());
  const uint64_t generation = Device::current()->generation();
  if (!gpu || gpu->generation != generation) {
    gpu = &make(generation);
    mesh.set_gpu(std::unique_ptr<GpuResource>(gpu));
  }
  if (gpu->version != mesh.version()) {
    gpu->version = mesh.version();
    ++stats.mesh_uploads;
    fill(*gpu, mesh, mesh.vertices, mesh.normals, GL_STATIC_DRAW);
    fill_indexes(*gpu, mesh);
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
  }
  return gpu->buffers;
}

const MeshBuffers& deformed_mesh(const Mesh& mesh, std::span<const glm::mat4> bones,
                                 std::span<const float> blend_weights, RenderStats& stats) {
  static std::unique_ptr<GpuMesh> scratch;
  // Static so their capacity is reused from call to call.
  static std::vector<glm::vec3> positions, normals;
  const uint64_t generation = Device::current()->generation();
  if (!scratch || scratch->generation != generation) scratch.reset(&make(generation));
  positions = mesh.vertices;
  normals = mesh.normals;
  const bool has_normals = normals.size() == positions.size();
  // Shapes first, at weights 0..100, then the skin.
  for (size_t s = 0; s < blend_weights.size() && s < mesh.blendShapes.size(); ++s) {
    // Weight 50 gives 0.5, so a delta of 2 moves the vertex by 1. Shapes add up, and weights
    // outside 0..100 are not clamped.
    const float w = blend_weights[s] / 100.f;
    const BlendShape& shape = mesh.blendShapes[s];
    if (w == 0) continue;
    for (size_t v = 0; v < positions.size() && v < shape.delta_positions.size(); ++v)
      positions[v] += shape.delta_positions[v] * w;
    if (has_normals)
      for (size_t v = 0; v < normals.size() && v < shape.delta_normals.size(); ++v)
        normals[v] += shape.delta_normals[v] * w;
  }
  if (!bones.empty() && mesh.boneWeights.size() == positions.size()) {
    for (size_t v = 0; v < positions.size(); ++v) {
      const BoneWeight& bw = mesh.boneWeights[v];
      glm::mat4 skin(0);
      float total = 0;
      for (int i = 0; i < 4; ++i) {
        const int32_t bone = bw.index[static_cast<size_t>(i)];
        const float weight = bw.weight[static_cast<size_t>(i)];
        if (weight <= 0 || bone < 0 || static_cast<size_t>(bone) >= bones.size()) continue;
        skin += bones[static_cast<size_t>(bone)] * weight;
        total += weight;
      }
      // A vertex with no usable bone keeps its shaped position.
      if (total <= 0) continue;
      // Rescales for skipped or uneven weights: 0.5 and 0.25 sum to 0.75, and dividing by it makes
      // them 2/3 and 1/3.
      skin /= total;
      positions[v] = glm::vec3(skin * glm::vec4(positions[v], 1));
      if (has_normals) normals[v] = glm::normalize(glm::mat3(skin) * normals[v]);
    }
  }
  fill(*scratch, mesh, positions, normals, GL_STREAM_DRAW);
  fill_indexes(*scratch, mesh);
  glBindVertexArray(0);
  (void)stats;
  return scratch->buffers;
}

}  // namespace engine::gl
