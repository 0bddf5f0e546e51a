#pragma once
// A texture that cameras and blits draw into.
#include <cstdint>

#include "engine/assets/texture.h"

namespace engine {

/// Colour targets are stored at 8 bits a channel whatever the format; see SystemInfo.
enum class RenderTextureFormat : int32_t {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  RGB565 = 4,
  ARGB4444 = 5,
  Default = 7
};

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

  /// A render texture from the pool (RGBA8), made when none of that size and depth is free. It
  /// stays valid after ReleaseTemporary (a material may still show it) until the pool reuses or
  /// frees it; a freed one reads as destroyed and draws as the default texture.
  static reflect::Ref<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(const reflect::Ref<RenderTexture>& texture);
  /// Frees temporaries released some frames ago; the pass calls it once a frame.
  static void tick_temporaries();
  /// The pool's temporaries: handed out and not given back, and all it holds (those too).
  struct TemporaryCounts {
    int32_t taken = 0;
    int32_t live = 0;
  };
  static TemporaryCounts temporary_counts();
  /// Where Texture2D::ReadPixels reads from; none reads the screen.
  static reflect::Ref<RenderTexture> get_active();
  static void set_active(const reflect::Ref<RenderTexture>& texture);

 private:
  int32_t width_ = 256, height_ = 256, depth_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
};

}  // namespace engine
