// Frames back to the CPU: ReadPixels, screenshots, and the picture encoders.
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "base/file.h"
#include "engine/assets/texture.h"
#include "engine/log/log.h"
#include "engine/render/display.h"
#include "engine/render/gl/device.h"
#include "engine/render/render_stats.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Names wait here from CaptureScreenshot until flush at the end of the frame.
std::vector<std::string>& pending() {
  static std::vector<std::string> names;
  return names;
}

// The encoder may call this many times for one picture, so each piece is added to the end.
void append(void* context, void* data, int size) {
  auto* out = static_cast<base::Bytes*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The encoders want the top row first and three or four channels.
base::Bytes encode(const Texture2D& texture, bool png, int quality) {
  const int w = texture.width(), h = texture.height();
  if (w <= 0 || h <= 0) return {};
  // JPEG has no alpha channel and an RGB24 texture has no alpha worth keeping, so both are written
  // with three channels.
  const bool alpha = png && texture.format() != TextureFormat::RGB24;
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
  const uint8_t* pixels = texture.pixels().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The source has four bytes a pixel whatever the texture's format; copying only the first
      // three drops alpha.
      const uint8_t* from =
          pixels + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      // Rows are flipped: with h = 3, row 0 goes to row 2 and row 2 to row 0.
      uint8_t* to =
          rows.data() + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                            static_cast<size_t>(channels);
      std::memcpy(to, from, static_cast<size_t>(channels));
    }
  base::Bytes out;
  const bool ok = png ? stbi_write_png_to_func(&append, &out, w, h, channels, rows.data(), w * channels)
                      : stbi_write_jpg_to_func(&append, &out, w, h, channels, rows.data(), quality);
  // A failed encoder may already have delivered some bytes; clearing them makes empty output the
  // one sign of failure.
  if (!ok) out.clear();
  return out;
}

// The screen buffer as a texture, top row last like every texture here.
reflect::Ref<Texture2D> grab_screen() {
  // Without a device the result is null, which save reports as false.
  gl::Device* device = gl::Device::current();
  if (!device) return {};
  auto texture = reflect::make<Texture2D>(device->width(), device->height(), TextureFormat::RGB24);
  device->bind_target(nullptr);
  device->read_pixels(0, 0, device->width(), device->height(), texture->mutable_pixels().data());
  // Bytes 3, 7, 11 and so on are alpha, made opaque whatever the screen buffer held there.
  for (size_t i = 3; i < texture->pixels().size(); i += 4) texture->mutable_pixels()[i] = 255;
  return texture;
}

}  // namespace

// Copies a rectangle of the active render texture, or of the screen if none is active, into this
// texture's CPU pixels. Parts outside either side are cut off, and pixels not covered keep their
// values.
void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY) {
  gl::Device* device = gl::Device::current();
  if (!device) return;
  const reflect::Ref<RenderTexture> active = RenderTexture::get_active();
  const RenderTexture* target = active && !active->destroyed() ? active.get() : nullptr;
  const int32_t target_w = target ? target->width() : device->width();
  const int32_t target_h = target ? target->height() : device->height();
  // Clip the source to the target, then the destination to this texture, moving both together.
  int32_t x0 = static_cast<int32_t>(source.x), y0 = static_cast<int32_t>(source.y);
  // Conversion drops fractions: x 10.7 with width 5.9 reads columns 10 to 14.
  int32_t x1 = x0 + static_cast<int32_t>(source.width), y1 = y0 + static_cast<int32_t>(source.height);
  // Source -3 to 7 at dest 0, with limit 100 and dest_limit 8: lo becomes 0 and dest 3, then hi
  // falls to 5, so five pixels land in columns 3 to 7.
  auto clip = [](int32_t& lo, int32_t& hi, int32_t& dest, int32_t limit, int32_t dest_limit) {
    if (lo < 0) dest -= lo, lo = 0;
    hi = std::min(hi, limit);
    if (dest < 0) lo -= dest, dest = 0;
    hi = std::min(hi, lo + (dest_limit - dest));
  };
  clip(x0, x1, destX, target_w, width_);
  clip(y0, y1, destY, target_h, height_);
  // Clipping can leave the end below the start; returning here keeps negative sizes out of the
  // unsigned arithmetic below.
  if (x1 <= x0 || y1 <= y0) return;
  const int32_t w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> read(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  device->bind_target(target);
  device->read_pixels(x0, y0, w, h, read.data());
  // The screen is left bound, whatever was bound before the call.
  device->bind_target(nullptr);
  const bool opaque = format_ == TextureFormat::RGB24;
  for (int32_t row = 0; row < h; ++row) {
    uint8_t* to = pixels_.data() + offset(destX, destY + row);
    std::memcpy(to, read.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4,
                static_cast<size_t>(w) * 4);
    if (opaque)
      for (int32_t x = 0; x < w; ++x) to[x * 4 + 3] = 255;
  }
}

base::Bytes Texture2D::EncodeToPNG() const { return encode(*this, true, 0); }
base::Bytes Texture2D::EncodeToJPG(int32_t quality) const {
  // Quality 0 is encoded as 1, and 250 as 100.
  return encode(*this, false, std::clamp(quality, 1, 100));
}

// Only queues the name: the file does not exist until flush runs, so it shows the finished frame.
// An empty name is ignored and the second argument is unused.
void ScreenCapture::CaptureScreenshot(const std::string& filename, int32_t) {
  if (!filename.empty()) pending().push_back(filename);
}

bool ScreenCapture::save(const std::filesystem::path& path) {
  const auto screen = grab_screen();
  if (!screen) return false;
  try {
    // A bare file name has no parent, so there is no folder to make.
    if (path.has_parent_path()) base::create_folders(path.parent_path());
    base::write_file_atomic(path, encode(*screen, true, 0));
    return true;
  } catch (const base::Failure& failure) {
    Log::write(LogType::Error, failure.what());
    return false;
  }
}

void ScreenCapture::flush() {
  auto& names = pending();
  if (names.empty()) return;
  // The names are taken out before any file is written, so the loop walks a list of its own. The
  // clear is needed because a moved-from vector has no specified contents.
  const auto asked = std::move(names);
  names.clear();
  for (const std::string& name : asked) {
    std::filesystem::path path(name);
    // "shots/a.png" lands below the persistent folder; an absolute path is used as given.
    if (path.is_relative()) path = std::filesystem::path(Folders::current().persistent()) / path;
    // The result is dropped: save logs a write failure, and the remaining names still get their
    // turn.
    save(path);
  }
}

}  // namespace engine

VUSK_CLASS(engine::ScreenCapture, void) {
  type.method("CaptureScreenshot", &Self::CaptureScreenshot).defaults(1);
}
