#pragma once
// Pixel helpers for textures the client recolours on the CPU.
#include <array>
#include <cstdint>

#include "engine/assets/texture.h"

class CTextureUtility {
 public:
  /// Per channel: (alpha x fore + (255 - alpha) x back) / 255, clamped to 0..255; colour[3] = alpha.
  static void AlphaBlend(const std::array<int32_t, 3>& fore, const std::array<int32_t, 3>& back,
                         int32_t alpha, std::array<int32_t, 4>& colour);
  /// Recolours a 32-bit ARGB texture: dark pixels take the foreground colour and become opaque,
  /// light ones the background and become transparent. Colours are packed red in bits 0-7. False,
  /// and nothing changes, for any other format.
  static bool DisturbCaptchaImage(const reflect::Ref<engine::Texture2D>& tex, int32_t foreColor,
                                  int32_t backColor);
  /// Moves the alpha of `tex` into a new 8-bit alpha texture of its size and clears it in `tex`.
  /// The caller uploads both (Apply). A texture without alpha gives an opaque alpha texture.
  static void SplitToRGBAndAlpha(const reflect::Ref<engine::Texture2D>& tex,
                                 reflect::Ref<engine::Texture2D>& alphaTex);
};
