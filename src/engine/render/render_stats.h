#pragma once
// What the last frame cost the drawing back end, for tests and the benchmark.
#include <cstdint>

namespace engine {

struct RenderStats {
  uint32_t items = 0;       ///< items drawn, after culling
  uint32_t draw_calls = 0;  ///< after batching
  uint32_t mesh_uploads = 0;
  uint32_t texture_uploads = 0;
  uint32_t cameras = 0;
};

}  // namespace engine
