#pragma once
// The GPU side of textures, render targets and meshes, kept in the objects' GPU slots.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/render_stats.h"
#include "engine/render/render_texture.h"

namespace engine::gl {

/// The texture's GL name, uploaded first if its version moved; wrap and filter follow its fields.
uint32_t upload_texture(const Texture& texture, RenderStats& stats);
/// The framebuffer that draws into a render texture (colour, and depth 24 with stencil 8).
uint32_t target_framebuffer(const RenderTexture& texture, RenderStats& stats);
/// Replaces a render texture's colour with RGBA pixels of its own size, bottom row first.
void write_target_pixels(const RenderTexture& texture, const uint8_t* pixels, RenderStats& stats);

struct MeshBuffers {
  uint32_t vao = 0;
  uint32_t vertex_count = 0;
  /// Per sub-mesh: first index in the index buffer and count; count 0 for a sub-mesh whose indexes
  /// point past the vertices (it draws nothing rather than read outside the buffer).
  std::vector<std::pair<uint32_t, uint32_t>> submeshes;
};

/// The mesh's buffers, uploaded first if its version moved.
const MeshBuffers& upload_mesh(const Mesh& mesh, RenderStats& stats);
/// The mesh with bones and blend weights applied on the CPU, in one scratch buffer that the next
/// call overwrites: draw at once.
const MeshBuffers& deformed_mesh(const Mesh& mesh, std::span<const glm::mat4> bones,
                                 std::span<const float> blend_weights, RenderStats& stats);

}  // namespace engine::gl
