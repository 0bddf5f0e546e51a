#pragma once
// Drawing outside cameras: whole-target copies through a material, as image effects chain them.
#include <cstdint>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

class Graphics {
 public:
  /// Draws `source` over all of `destination` (none: the screen) with `material` (none: a plain
  /// copy), which reads the picture as "_MainTex" and the pass as the float "_Pass" (-1 when none
  /// is given). Nothing without a display.
  static void Blit(const reflect::Ref<Texture>& source, const reflect::Ref<RenderTexture>& destination,
                   const reflect::Ref<Material>& material = {}, int32_t pass = -1);
};

/// A component on a camera's object that reworks the camera's picture. After the camera drew into
/// a temporary texture, each enabled effect, in component order, reads `source` and must fill
/// `destination`; the last one's destination is the camera's target (none: the screen).
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnRenderImage(const reflect::Ref<RenderTexture>& source,
                             const reflect::Ref<RenderTexture>& destination) = 0;
};

}  // namespace engine
