/*
 * Works on raw pixel bytes, four to a pixel, on the CPU. DisturbCaptchaImage unpacks two packed
 * colours and mixes them pixel by pixel through AlphaBlend, while SplitToRGBAndAlpha moves alpha
 * bytes into a second texture. The registration wraps AlphaBlend, because scripts pass lists whose
 * length must be checked before they become fixed arrays.
 */
#include "scene/c_texture_utility.h"

#include <algorithm>

#include "base/failure.h"
#include "reflect/builder.h"

void CTextureUtility::AlphaBlend(const std::array<int32_t, 3>& fore, const std::array<int32_t, 3>& back,
                                 int32_t alpha, std::array<int32_t, 4>& colour) {
  for (int i = 0; i < 3; ++i) {
    const int64_t v = int64_t{alpha} * fore[i] + int64_t{back[i]} * (255 - alpha);
    // For alpha 128, fore 200 and back 100, v is 38300 and the channel 150. 65280 is 256 x 255,
    // the first sum whose quotient would exceed 255; sums from -254 to -1 already divide to 0.
    colour[i] = v <= -255 ? 0 : v >= 65280 ? 255 : static_cast<int32_t>(v / 255);
  }
  colour[3] = alpha;
}

bool CTextureUtility::DisturbCaptchaImage(const reflect::Ref<engine::Texture2D>& tex, int32_t foreColor,
                                          int32_t backColor) {
  if (!tex || tex->format() != engine::TextureFormat::ARGB32) return false;
  const auto unpack = [](int32_t c) {
    return std::array<int32_t, 3>{c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
  };
  const auto fore = unpack(foreColor);
  const auto back = unpack(backColor);
  base::Bytes& pixels = tex->mutable_pixels();
  std::array<int32_t, 4> colour{};
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const float red = static_cast<float>(pixels[i]) / 255.0f;
    // Only the first byte of a pixel decides: 0 gives weight 255, pure foreground and opaque, and
    // 255 gives weight 0.
    const auto weight = static_cast<int32_t>((1.0f - red) * 255.0f);
    AlphaBlend(fore, back, weight, colour);
    for (int c = 0; c < 4; ++c) pixels[i + c] = static_cast<uint8_t>(colour[c]);
  }
  tex->Apply();
  return true;
}

void CTextureUtility::SplitToRGBAndAlpha(const reflect::Ref<engine::Texture2D>& tex,
                                         reflect::Ref<engine::Texture2D>& alphaTex) {
  engine::Texture2D& source = *tex;
  alphaTex = reflect::make<engine::Texture2D>(source.width(), source.height(), engine::TextureFormat::Alpha8);
  // Pixels are kept as RGBA whatever the format; an alpha texture keeps its value in all four.
  base::Bytes& alpha = alphaTex->mutable_pixels();
  base::Bytes& pixels = source.mutable_pixels();
  const bool has_alpha = source.format() != engine::TextureFormat::RGB24;
  for (size_t i = 0; i + 3 < pixels.size() && i + 3 < alpha.size(); i += 4) {
    const uint8_t a = has_alpha ? pixels[i + 3] : uint8_t{255};
    std::fill_n(alpha.begin() + static_cast<std::ptrdiff_t>(i), 4, a);
    // Cleared only after its value has been copied.
    if (has_alpha) pixels[i + 3] = 0;
  }
}

VUSK_CLASS(CTextureUtility, void) {
  type.method(
      "AlphaBlend", +[](const std::vector<int32_t>& fore, const std::vector<int32_t>& back, int32_t alpha,
                        std::vector<int32_t>& colour) {
        // Entries beyond the third are ignored, and the output list is replaced by four values
        // whatever it held.
        if (fore.size() < 3 || back.size() < 3)
          throw base::Failure(base::FailureKind::Argument, "AlphaBlend: colours need three channels");
        std::array<int32_t, 4> out{};
        CTextureUtility::AlphaBlend({fore[0], fore[1], fore[2]}, {back[0], back[1], back[2]}, alpha, out);
        colour.assign(out.begin(), out.end());
      });
  type.method("DisturbCaptchaImage", &Self::DisturbCaptchaImage);
  type.method("SplitToRGBAndAlpha", &Self::SplitToRGBAndAlpha);
}
