// Decoding an animated GIF of 60 frames of 256 x 256: giflib's own decode of the whole file plus
// one copy a frame into RGBA pixels, beside the client's decoder, which also reads the file's
// structure first, composes each frame on the screen and makes a texture of it. The target: the
// decoder at most 1.5 times the bare decode ("ratio", both timed in the same iterations).
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>

#include "../tests/support/gif_file.h"
#include "engine/gif/gif_decoder.h"

namespace {

constexpr int32_t kSide = 256;
constexpr int kFrames = 60;

/// Soft bands under noise, moving from frame to frame, on a 256-colour table: about as much work
/// for the decompressor as a drawn animation.
const base::Bytes& animation() {
  static const base::Bytes bytes = [] {
    test_support::GifSpec spec{kSide, kSide, {}, 0, {}};
    for (int i = 0; i < 256; ++i)
      spec.palette.push_back(
          {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
    std::mt19937 noise(7);
    for (int f = 0; f < kFrames; ++f) {
      auto frame = test_support::gif_fill(0, 0, kSide, kSide, 0);
      for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
          frame.indexes[static_cast<size_t>(y * kSide + x)] =
              static_cast<uint8_t>(((x + f * 3) / 8 + y / 16) * 9 + (noise() % 4));
      frame.delay = 4;
      spec.frames.push_back(std::move(frame));
    }
    return test_support::write_gif(spec);
  }();
  return bytes;
}

struct Reader {
  const base::Bytes* bytes;
  size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* out, int length) {
  auto& reader = *static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(length), reader.bytes->size() - reader.at);
  std::memcpy(out, reader.bytes->data() + reader.at, n);
  reader.at += n;
  return static_cast<int>(n);
}

/// giflib's DGifSlurp, then each frame's indexes looked up into RGBA pixels of their own.
size_t bare_decode(const base::Bytes& bytes) {
  Reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read_bytes, &error);
  size_t frames = 0;
  if (gif && DGifSlurp(gif) == GIF_OK) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      uint32_t palette[256] = {};
      for (int c = 0; c < map->ColorCount; ++c) {
        const uint8_t rgba[4] = {map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue, 255};
        std::memcpy(&palette[c], rgba, 4);
      }
      const size_t pixels = static_cast<size_t>(image.ImageDesc.Width) * image.ImageDesc.Height;
      std::unique_ptr<uint32_t[]> out(new uint32_t[pixels]);
      for (size_t p = 0; p < pixels; ++p) out[p] = palette[image.RasterBits[p]];
      benchmark::DoNotOptimize(out.get());
      ++frames;
    }
  }
  if (gif) DGifCloseFile(gif, &error);
  return frames;
}

size_t client_decode(const base::Bytes& bytes) {
  auto decoder = engine::GifDecoder::open(bytes, {});
  size_t frames = 0;
  while (decoder && !decoder->done()) {
    auto frame = decoder->next();
    if (!frame) return 0;
    benchmark::DoNotOptimize(frame->texture->pixels().data());
    ++frames;
  }
  return frames;
}

double seconds_of(size_t (*decode)(const base::Bytes&), const base::Bytes& bytes, size_t* frames) {
  const auto start = std::chrono::steady_clock::now();
  *frames = decode(bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GifBareDecode(benchmark::State& state) {
  const base::Bytes& bytes = animation();
  size_t frames = 0;
  for (auto _ : state) frames = bare_decode(bytes);
  if (frames != kFrames) state.SkipWithError("giflib did not decode every frame");
  state.counters["frames"] = static_cast<double>(frames);
}

void BM_GifDecoder(benchmark::State& state) {
  const base::Bytes& bytes = animation();
  size_t frames = 0, bare_frames = 0;
  double own = 0, bare = 0;
  for (auto _ : state) {
    own += seconds_of(client_decode, bytes, &frames);
    state.PauseTiming();
    bare += seconds_of(bare_decode, bytes, &bare_frames);
    state.ResumeTiming();
  }
  if (frames != kFrames || bare_frames != kFrames) state.SkipWithError("a decode lost frames");
  state.counters["ratio"] = own / bare;
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

}  // namespace

BENCHMARK(BM_GifBareDecode)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_GifDecoder)->Unit(benchmark::kMillisecond)->MinTime(0.5);
