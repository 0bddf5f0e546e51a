#pragma once
// A texture that cameras and blits draw into.
#include <cstdint>

#include "engine/assets/texture.h"

namespace engine {

enum class RenderTextureFormat : int32_t { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, RGB565 = 4 };

class RenderTexture : public Texture {
 public:
  RenderTexture() = default;
  /// `depth` is the depth buffer's bits: 0, 16 or 24.
  RenderTexture(int32_t width, int32_t height, int32_t depth,
                RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int32_t width() const override { return width_; }
  int32_t height() const override { return height_; }
  int32_t depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  int32_t antiAliasing = 1;

 private:
  int32_t width_ = 256, height_ = 256, depth_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
};

}  // namespace engine
