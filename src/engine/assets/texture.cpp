/*
 * Holds pictures in memory as four bytes a pixel and gives access to single pixels, with decoding
 * by stb_image. GetPixel and SetPixel both find their place through offset, which clamps the
 * coordinates. Writing a pixel does not change the version that drawing watches; Apply and Reset
 * do. A process-wide count follows each picture through its Live member, which ends either when
 * the object is destroyed or when its memory is freed, whichever comes first.
 */
#include "engine/assets/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "base/failure.h"
#include "reflect/builder.h"

namespace engine {

namespace {
// Atomic because decode, which makes textures, may run on any thread.
std::atomic<int64_t> live_textures{0};
}

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format)
    : width_(width), height_(height), format_(format) {
  // Widened before multiplying, as 65536 x 65536 does not fit in 32 bits. The limit of 2^28
  // pixels, 1 GiB of data, is inclusive: 16384 x 16384 passes. When this throws, `live_` is
  // already built and its destructor takes the count back.
  if (width < 0 || height < 0 || int64_t{width} * height > (int64_t{1} << 28))
    base::fail(base::FailureKind::Argument, "texture size {}x{}", width, height);
  // Starts as transparent black; a zero width or height is allowed and gives no pixels.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Texture2D::Live::Live() { ++live_textures; }

void Texture2D::Live::end() {
  // The flag makes a second call harmless: a picture that is destroyed and later freed comes here
  // twice but is counted down once.
  if (!std::exchange(counted_, false)) return;
  --live_textures;
}

int64_t Texture2D::live_count() { return live_textures.load(); }

void Texture2D::on_destroyed() {
  // Ends the count now, although references may keep the object's memory for longer.
  live_.end();
  Texture::on_destroyed();
}

void Texture::on_destroyed() {
  gpu_.reset();
  reflect::Object::on_destroyed();
}

void Texture2D::Reset(int32_t width, int32_t height, TextureFormat format, base::Bytes pixels) {
  // Checked before any member changes, so a refused call leaves the picture as it was. A 2 x 3
  // picture needs exactly 24 bytes.
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    base::fail(base::FailureKind::Argument, "texture size {}x{} with {} bytes", width, height, pixels.size());
  width_ = width;
  height_ = height;
  format_ = format;
  pixels_ = std::move(pixels);
  // The new contents reach drawing without a call to Apply().
  touch();
}

size_t Texture2D::offset(int32_t x, int32_t y) const {
  // Must come before the clamps, whose upper bound would be -1 for an empty side, below the lower
  // one.
  if (width_ == 0 || height_ == 0) base::fail(base::FailureKind::InvalidOperation, "empty texture");
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  const uint8_t* p = pixels_.data() + offset(x, y);
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int32_t x, int32_t y, const Color& color) {
  uint8_t* p = pixels_.data() + offset(x, y);
  const float parts[] = {color.r, color.g, color.b, color.a};
  // Adding 0.5 rounds to nearest where the cast alone would cut off: 0.5 gives 127.5 and is stored
  // as 128. Clamping first keeps the result within a byte.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(parts[i], 0.f, 1.f) * 255.f + 0.5f);
}

std::optional<PictureSize> Texture2D::peek_size(base::ByteView bytes) {
  // stb_image takes the length as an int, so longer input is refused rather than cut by the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
    return std::nullopt;
  return PictureSize{width, height};
}

reflect::Ref<Texture2D> Texture2D::decode(base::ByteView bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return {};
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so grey and RGB pictures get the same
  // layout. `channels` still receives the file's own count.
  stbi_uc* decoded =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) return {};
  reflect::Ref<Texture2D> texture;
  // The constructor's own limit, tested here so that an oversized picture gives none instead of a
  // throw that would skip the free below.
  if (int64_t{width} * height <= (int64_t{1} << 28)) {
    texture = reflect::make<Texture2D>(width, height, TextureFormat::ARGB32);
    // Files store the top row first; pixels here start at the bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, file rows 0, 1 and 2 land in rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
      std::memcpy(texture->pixels_.data() + static_cast<size_t>(height - 1 - y) * row,
                  decoded + static_cast<size_t>(y) * row, row);
  }
  stbi_image_free(decoded);
  return texture;
}

}  // namespace engine

VUSK_ENUM(engine::TextureFormat) {
  type.value("Alpha8", engine::TextureFormat::Alpha8);
  type.value("RGB24", engine::TextureFormat::RGB24);
  type.value("RGBA32", engine::TextureFormat::RGBA32);
  type.value("ARGB32", engine::TextureFormat::ARGB32);
}

VUSK_ENUM(engine::TextureWrapMode) {
  type.value("Repeat", engine::TextureWrapMode::Repeat);
  type.value("Clamp", engine::TextureWrapMode::Clamp);
  type.value("Mirror", engine::TextureWrapMode::Mirror);
}

VUSK_ENUM(engine::FilterMode) {
  type.value("Point", engine::FilterMode::Point);
  type.value("Bilinear", engine::FilterMode::Bilinear);
  type.value("Trilinear", engine::FilterMode::Trilinear);
}

VUSK_CLASS(engine::Texture, reflect::Object) {
  type.field("name", &Self::name);
  type.field("wrapMode", &Self::wrapMode);
  type.field("filterMode", &Self::filterMode);
  type.property("width", &Self::width);
  type.property("height", &Self::height);
}

VUSK_CLASS(engine::Texture2D, engine::Texture) {
  // Names no format, so a texture made this way takes the RGBA32 default.
  type.constructor<int32_t, int32_t>();
  type.static_property("liveCount", &Self::live_count);
  type.property("format", &Self::format);
  type.method("GetPixel", &Self::GetPixel);
  type.method("SetPixel", &Self::SetPixel);
  type.method("Apply", &Self::Apply);
  type.method("ReadPixels", &Self::ReadPixels);
  type.method("EncodeToPNG", &Self::EncodeToPNG);
  // The default is repeated because a member pointer does not carry C++ default arguments.
  type.method("EncodeToJPG", &Self::EncodeToJPG).defaults(75);
}

VUSK_CLASS(engine::Sprite, reflect::Object) {
  type.field("name", &Self::name);
  type.field("texture", &Self::texture);
  type.field("rect", &Self::rect);
  type.field("border", &Self::border);
  type.field("pixelsPerUnit", &Self::pixelsPerUnit);
}
