#pragma once
// Pictures as assets: a texture holds decoded pixels on the CPU; a sprite shows a texture (or a
// part of one). Drawing reads them; nothing is uploaded here.
#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/scene/maths.h"
#include "reflect/object.h"

namespace engine {

enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2 };

/// The size a picture's header claims.
struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};

class Texture2D : public reflect::Object {
 public:
  Texture2D() = default;
  Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32);

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  TextureFormat format() const { return format_; }
  /// Four bytes a pixel (r, g, b, a), rows from the bottom up, whatever the format says.
  const base::Bytes& pixels() const { return pixels_; }

  /// (0, 0) is the bottom-left pixel; outside the texture, clamped to its edge.
  Color GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, const Color& color);

  /// PNG or JPEG bytes, decoded; none for anything else. Decoded pictures read as ARGB32. Pure: any
  /// thread may call it.
  static reflect::Ref<Texture2D> decode(base::ByteView bytes);
  /// The size in a PNG or JPEG header, read without decoding; none when the header is not one.
  /// Lets a caller refuse an absurd size before decode allocates for it.
  static std::optional<PictureSize> peek_size(base::ByteView bytes);

 private:
  size_t offset(int32_t x, int32_t y) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  base::Bytes pixels_;
};

class Sprite : public reflect::Object {
 public:
  std::string name;
  reflect::Ref<Texture2D> texture;
  Vector4 rect;  ///< x, y, width, height in the texture's pixels
};

}  // namespace engine
