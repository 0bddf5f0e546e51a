#pragma once
// What the drawing back end can do, as image effects ask before they run.
#include "engine/render/render_texture.h"

namespace engine {

class SystemInfo {
 public:
  /// Cameras draw through textures and chain their image effects on every back end.
  static bool supportsImageEffects() { return true; }
  static bool supportsRenderTextures() { return true; }
  /// Whether a render texture of the format keeps what its name promises. Colour targets are
  /// stored at 8 bits a channel, so the 16-bit formats are kept (at more precision) and the
  /// half-float one is not.
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
};

}  // namespace engine
