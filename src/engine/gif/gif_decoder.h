#pragma once
// Animated GIF pictures, decoded from memory: every frame is composed on the logical screen (disposal
// and transparency applied) into a texture of its own.
//
//   runner.start(engine::DecodeGif(std::move(bytes), {}, [](engine::GifImage image) { show(image); }));
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"

namespace engine {

struct GifFrame {
  reflect::Ref<Texture2D> texture;  ///< the whole logical screen, RGBA32
  float delaySec = 0;               ///< the stored hundredths; 0 stays 0
};

struct GifImage {
  std::vector<GifFrame> frames;  ///< empty when the file could not be decoded
  int32_t loopCount = 1;         ///< plays, as the looping block says; 0 endless; 1 without the block
  int32_t width = 0;             ///< the logical screen
  int32_t height = 0;
};

struct GifOptions {
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  bool debugLog = false;  ///< logs the file's shape, and why a decode failed
  int32_t maxScreenSide = 4096;
  /// Pixels of all frames' textures together, and of all frames' own rectangles together.
  int64_t maxTotalPixels = 64'000'000;
  /// Composed pixels the step decodes before it waits for the next frame; at least one frame a turn.
  int64_t pixelsPerTurn = int64_t{1} << 20;
};

/// One pass over a file: `open` reads its whole structure, `next` decodes one frame after another.
class GifDecoder {
 public:
  /// Reads every block without decoding pixels: the screen, each frame's rectangle, delay, disposal
  /// and transparency, the loop count. The sizes are checked here, before a canvas or texture is
  /// allocated. None for a damaged or oversized file; `why` then says which.
  static std::unique_ptr<GifDecoder> open(base::Bytes bytes, const GifOptions& options,
                                          std::string* why = nullptr);
  ~GifDecoder();

  int32_t width() const;
  int32_t height() const;
  int32_t loop_count() const;
  int32_t frame_count() const;
  bool done() const;

  /// Decodes and composes the next frame; none when its data is damaged (`why` then says how) or
  /// every frame has been given.
  std::optional<GifFrame> next(std::string* why = nullptr);

  struct Impl;

 private:
  explicit GifDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The decoder as a step: a few frames a turn (about `pixelsPerTurn` pixels), then `done` with the
/// image, in the turn that decodes the last frame; on a failure the image has no frames. Stopping the
/// step releases the frames made so far.
Step DecodeGif(base::Bytes bytes, GifOptions options, std::function<void(GifImage)> done);

}  // namespace engine
