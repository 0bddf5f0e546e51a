#pragma once
// Pictures as assets: a texture holds decoded pixels on the CPU; a sprite shows a texture (or a
// part of one). The renderer uploads a texture when it first draws it and again after Apply().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/scene/maths.h"
#include "reflect/object.h"

namespace engine {

enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2 };
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };

/// What a drawing back end keeps for an object (a texture's name on the GPU, a mesh's buffers). The
/// object owns it and frees it with itself, on the main thread.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

/// Base of everything a material can sample: pictures and render targets.
class Texture : public reflect::Object {
 public:
  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;
  /// Changes whenever the contents the GPU must see change; a back end re-uploads on a new value.
  uint64_t version() const { return version_; }

  /// The back end's state for this texture; null until it first draws it.
  GpuResource* gpu() const { return gpu_.get(); }
  void set_gpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

 protected:
  void touch() { ++version_; }
  /// Frees the GPU side with the object, so a destroyed texture holds no GPU memory.
  void on_destroyed() override;

 private:
  uint64_t version_ = 1;
  mutable std::unique_ptr<GpuResource> gpu_;
};

/// The size a picture's header claims.
struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};

class Texture2D : public Texture {
 public:
  Texture2D() = default;
  Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32);
  /// Pictures made and neither destroyed nor freed yet, in the whole process: for leak checks.
  static int64_t live_count();

  int32_t width() const override { return width_; }
  int32_t height() const override { return height_; }
  TextureFormat format() const { return format_; }
  /// Four bytes a pixel (r, g, b, a), rows from the bottom up, whatever the format says.
  const base::Bytes& pixels() const { return pixels_; }

  /// Writable pixels; call Apply() afterwards so that drawing sees them.
  base::Bytes& mutable_pixels() { return pixels_; }

  /// (0, 0) is the bottom-left pixel; outside the texture, clamped to its edge.
  Color GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, const Color& color);
  /// Makes pixel writes visible to drawing.
  void Apply() { touch(); }
  /// Copies a rectangle of the frame drawn so far (RenderTexture.active, else the screen; origin
  /// at the lower left) to (destX, destY). What overhangs either side is skipped. Without a
  /// display nothing changes.
  void ReadPixels(Rect source, int32_t destX, int32_t destY);
  /// The pixels as a PNG, or a JPEG of quality 1..100 (clamped).
  base::Bytes EncodeToPNG() const;
  base::Bytes EncodeToJPG(int32_t quality = 75) const;
  /// Takes new size, format and pixels (four bytes a pixel, bottom row first) in one step.
  void Reset(int32_t width, int32_t height, TextureFormat format, base::Bytes pixels);

  /// PNG or JPEG bytes, decoded; none for anything else. Decoded pictures read as ARGB32. Pure: any
  /// thread may call it.
  static reflect::Ref<Texture2D> decode(base::ByteView bytes);
  /// The size in a PNG or JPEG header, read without decoding; none when the header is not one.
  /// Lets a caller refuse an absurd size before decode allocates for it.
  static std::optional<PictureSize> peek_size(base::ByteView bytes);

 protected:
  void on_destroyed() override;

 private:
  size_t offset(int32_t x, int32_t y) const;

  /// Counts this picture among the live ones from its making, copies included, until it is
  /// destroyed or freed.
  class Live {
   public:
    Live();
    Live(const Live&) : Live() {}
    Live& operator=(const Live&) { return *this; }
    ~Live() { end(); }
    void end();

   private:
    bool counted_ = true;
  };

  int32_t width_ = 0;
  int32_t height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  base::Bytes pixels_;
  Live live_;
};

class Sprite : public reflect::Object {
 public:
  std::string name;
  reflect::Ref<Texture2D> texture;
  Vector4 rect;  ///< x, y, width, height in the texture's pixels
  /// Edges a sliced image keeps unscaled: left, bottom, right, top, in pixels.
  Vector4 border;
  /// Texture pixels per world unit; a UI image divides by its canvas's reference value.
  float pixelsPerUnit = 100;
};

}  // namespace engine
