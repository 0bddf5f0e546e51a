/*
 * Decodes a GIF held in memory in two passes over the same bytes. The first, `scan`, walks all
 * blocks without decoding pixels, checks the sizes and records one `FrameInfo` per frame. The
 * second, `GifDecoder::next`, reopens the stream at the first call and draws one frame after
 * another onto a shared canvas, copying it into a texture each time. Both passes meet the frames
 * in the same order, so the running index finds the right record. `DecodeGif` drives the decoder
 * as a step and spreads the work over several turns.
 */
#include "engine/gif/gif_decoder.h"

#include <fmt/format.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "engine/log/log.h"

namespace engine {

namespace {

// The read position over the bytes; `at` never passes the end, so the subtraction in `read_bytes`
// cannot wrap.
struct Reader {
  base::ByteView bytes;
  size_t at = 0;
};

// The library's read callback. It copies what is left when less than `length` remains, and the
// short count is how the library learns that the data has ended.
int read_bytes(GifFileType* gif, GifByteType* out, int length) {
  auto& reader = *static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), reader.bytes.size() - reader.at);
  if (n > 0) std::memcpy(out, reader.bytes.data() + reader.at, n);
  reader.at += n;
  return static_cast<int>(n);
}

// The close error is dropped, since a deleter has no way to report it.
struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, CloseGif>;

/// Reads the header, the screen and the global colour table.
GifFile open_gif(Reader& reader, std::string* error) {
  int code = D_GIF_SUCCEEDED;
  GifFile gif(DGifOpen(&reader, read_bytes, &code));
  if (!gif) *error = GifErrorString(code);
  return gif;
}

// The library has no text for some codes and returns null, from which a std::string must not be
// built.
std::string error_of(const GifFileType& gif) {
  const char* text = GifErrorString(gif.Error);
  return text ? text : "unknown error";
}

// What a frame gets when no graphic control block precedes it: no delay, no disposal, and a
// negative transparent index, which `next` takes as none.
GraphicsControlBlock no_control() {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  return control;
}

/// Reads one extension to its end, keeping a graphic control block and the looping block's count.
bool read_extension(GifFileType& gif, GraphicsControlBlock* control, int32_t* loopCount) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(&gif, &code, &block) == GIF_ERROR) return false;
  // A sub-block starts with its length, so `block[0]` is checked before the bytes after it are
  // read.
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4)
    DGifExtensionToGCB(block[0], block + 1, control);
  bool looping = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                 std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
  // Reading on to the null block leaves the stream at the next record, where the callers go on
  // reading.
  while (block) {
    if (DGifGetExtensionNext(&gif, &block) == GIF_ERROR) return false;
    // The count is stored low byte first: bytes 5, 0 give 5, and 5, 1 give 5 + 256 = 261.
    if (looping && block && block[0] >= 3 && (block[1] & 7) == 1) *loopCount = block[2] | (block[3] << 8);
    // Only the sub-block right after the identifier is looked at for a count.
    looping = false;
  }
  return true;
}

/// Passes over a frame's compressed data without decoding it.
bool skip_image(GifFileType& gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(&gif, &codeSize, &block) == GIF_ERROR) return false;
  // A null block marks the end of the frame's data.
  while (block)
    if (DGifGetCodeNext(&gif, &block) == GIF_ERROR) return false;
  return true;
}

/// Skips extensions up to the next frame and reads its descriptor.
bool seek_image(GifFileType& gif) {
  // The control blocks and loop counts met on the way are thrown away, because `scan` has already
  // kept them.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(&gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(&gif) != GIF_ERROR;
    if (type != EXTENSION_RECORD_TYPE) return false;
    GraphicsControlBlock ignored{};
    int32_t loops = 0;
    if (!read_extension(gif, &ignored, &loops)) return false;
  }
}

/// Rows in the order the stream holds them: four passes when interlaced.
std::vector<int32_t> row_order(int32_t height, bool interlaced) {
  std::vector<int32_t> rows;
  rows.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int32_t y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // A height of 10 gives rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9: each row once.
  static constexpr int32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int32_t y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

// One frame as `scan` recorded it, with the values of the control block before it. The rectangle
// may reach past the screen; `next` clips it.
struct FrameInfo {
  int32_t left, top, width, height;
  int32_t delay;  // hundredths
  int32_t disposal;
  int32_t transparent;  // -1 for none
};

}  // namespace

// State of both passes. The readers only view `bytes`, so it must stay unchanged while a pass is
// open. `next` indexes `frames`, and setting it to the frame count ends decoding.
struct GifDecoder::Impl {
  base::Bytes bytes;
  GifOptions options;
  int32_t width = 0, height = 0;
  int32_t loopCount = 1;
  std::vector<FrameInfo> frames;
  size_t next = 0;

  // The decoding pass, opened at the first frame.
  Reader reader;
  // The library keeps a pointer to `reader`, so that must be declared first: members are destroyed
  // in reverse order, and the file closes while the reader still exists.
  GifFile file;
  std::vector<uint32_t> canvas;  // bottom row first, as textures keep their pixels
  std::vector<uint32_t> saved;   // the canvas before a frame that restores it afterwards
  std::vector<GifPixelType> row;
};

namespace {

// Always returns false, so that a caller can report and leave in one statement; a null `why` is
// allowed.
bool fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Copying bytes rather than shifting puts red first in memory on any byte order, as the RGBA32
// texture data needs.
uint32_t rgba(const GifColorType& c) {
  const uint8_t bytes[4] = {c.Red, c.Green, c.Blue, 255};
  uint32_t pixel;
  std::memcpy(&pixel, bytes, 4);
  return pixel;
}

/// Reads the blocks up to the trailer; an end of data between blocks after the last frame is taken as
/// the trailer, as files are often cut there.
bool scan(GifDecoder::Impl& d, std::string* why) {
  Reader reader{d.bytes};
  std::string error;
  GifFile gif = open_gif(reader, &error);
  if (!gif) return fail(why, "damaged: " + error);
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  const int32_t side = d.options.maxScreenSide;
  if (d.width > side || d.height > side)
    return fail(why, fmt::format("too large: screen {}x{}", d.width, d.height));
  if (d.width < 1 || d.height < 1) return fail(why, fmt::format("damaged: screen {}x{}", d.width, d.height));
  // 64-bit, like the sums below, so that the limits are compared with products that have not
  // overflowed.
  const int64_t screen = int64_t{d.width} * d.height;
  int64_t rectangles = 0;
  GraphicsControlBlock control = no_control();
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
      // The reader must have used up every byte; an error earlier in the data still fails the
      // file.
      if (!d.frames.empty() && reader.at == reader.bytes.size()) break;
      return fail(why, "damaged: " + error_of(*gif));
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!read_extension(*gif, &control, &d.loopCount)) return fail(why, "damaged: " + error_of(*gif));
      continue;
    }
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return fail(why, "damaged: " + error_of(*gif));
    const GifImageDesc& image = gif->Image;
    // Summed apart from the screens, because a rectangle may be larger than the screen and its
    // rows are decoded all the same.
    rectangles += int64_t{image.Width} * image.Height;
    // Counts the frame about to be added. With a limit of 64,000,000 and a 1000x1000 screen, frame
    // 64 passes and frame 65 is refused.
    if (static_cast<int64_t>(d.frames.size() + 1) * screen > d.options.maxTotalPixels)
      return fail(why, fmt::format("too large: {} frames of {}x{}", d.frames.size() + 1, d.width, d.height));
    if (rectangles > d.options.maxTotalPixels)
      return fail(why, fmt::format("too large: frames of {} pixels", rectangles));
    // A frame's own table takes precedence over the global one; with neither, its indexes have no
    // colours.
    if (!image.ColorMap && !gif->SColorMap)
      return fail(why, fmt::format("damaged: frame {} has no colour table", d.frames.size()));
    d.frames.push_back({image.Left, image.Top, image.Width, image.Height, control.DelayTime,
                        control.DisposalMode, control.TransparentColor});
    // A control block applies to one frame only, so the next starts from the defaults again.
    control = no_control();
    if (!skip_image(*gif)) return fail(why, "damaged: " + error_of(*gif));
  }
  if (d.frames.empty()) return fail(why, "damaged: no frames");
  return true;
}

}  // namespace

GifDecoder::GifDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where `Impl` is complete, as the unique_ptr needs in order to delete it.
GifDecoder::~GifDecoder() = default;

std::unique_ptr<GifDecoder> GifDecoder::open(base::Bytes bytes, const GifOptions& options, std::string* why) {
  auto impl = std::make_unique<Impl>();
  // The bytes move to their final place before `scan` takes a view of them.
  impl->bytes = std::move(bytes);
  impl->options = options;
  if (!scan(*impl, why)) return nullptr;
  return std::unique_ptr<GifDecoder>(new GifDecoder(std::move(impl)));
}

int32_t GifDecoder::width() const { return impl_->width; }
int32_t GifDecoder::height() const { return impl_->height; }
int32_t GifDecoder::loop_count() const { return impl_->loopCount; }
int32_t GifDecoder::frame_count() const { return static_cast<int32_t>(impl_->frames.size()); }
// Also true after a failed `next`, which ends the sequence early.
bool GifDecoder::done() const { return impl_->next >= impl_->frames.size(); }

std::optional<GifFrame> GifDecoder::next(std::string* why) {
  Impl& d = *impl_;
  if (done()) return std::nullopt;
  // Later frames are drawn over earlier ones, so one damaged frame ends the decoding instead of
  // being passed over.
  auto damaged = [&] {
    fail(why, fmt::format("damaged: frame {}: {}", d.next, error_of(*d.file)));
    d.next = d.frames.size();  // the stream cannot be followed any further
    return std::nullopt;
  };
  if (!d.file) {
    d.reader = Reader{d.bytes};
    std::string error;
    d.file = open_gif(d.reader, &error);
    if (!d.file) {
      fail(why, "damaged: " + error);
      d.next = d.frames.size();
      return std::nullopt;
    }
    // Zero is transparent black, the state before the first frame.
    d.canvas.assign(static_cast<size_t>(d.width) * static_cast<size_t>(d.height), 0);
  }
  GifFileType& gif = *d.file;
  if (!seek_image(gif)) return damaged();
  const FrameInfo& info = d.frames[d.next];
  const ColorMapObject* map = gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
  uint32_t palette[256] = {};  // indexes past the table read as transparent
  for (int i = 0; map && i < std::min(map->ColorCount, 256); ++i) palette[i] = rgba(map->Colors[i]);

  // Must be taken before any row is drawn, as it is what the frame after this one starts from.
  if (info.disposal == DISPOSE_PREVIOUS) d.saved = d.canvas;
  // Clipped to the screen; rows below it are decoded all the same, to follow the stream.
  const int32_t columns = std::clamp(d.width - info.left, 0, info.width);
  d.row.resize(static_cast<size_t>(std::max(info.width, 1)));
  const bool empty = info.width == 0 || info.height == 0;
  for (const int32_t y : row_order(empty ? 0 : info.height, gif.Image.Interlace)) {
    if (DGifGetLine(&gif, d.row.data(), info.width) == GIF_ERROR) return damaged();
    const int32_t screenY = info.top + y;
    if (screenY >= d.height || columns == 0) continue;
    // Flips the row: on a screen 100 high, screen row 0 goes to canvas row 99.
    uint32_t* out = d.canvas.data() + static_cast<size_t>(d.height - 1 - screenY) * d.width + info.left;
    const GifPixelType* in = d.row.data();
    if (info.transparent < 0) {
      for (int32_t x = 0; x < columns; ++x) out[x] = palette[in[x]];
    } else {
      const auto clear = static_cast<GifPixelType>(info.transparent);
      // Pixels with the transparent index leave what earlier frames drew.
      for (int32_t x = 0; x < columns; ++x)
        if (in[x] != clear) out[x] = palette[in[x]];
    }
  }
  // A frame without pixels has no lines to read, yet its data must be passed over to reach the
  // next record.
  if (empty && !skip_image(gif)) return damaged();

  // The texture gets its own copy of the canvas, which the disposal below and later frames go on
  // changing.
  GifFrame frame;
  const auto* bytes = reinterpret_cast<const uint8_t*>(d.canvas.data());
  frame.texture = reflect::make<Texture2D>();
  frame.texture->Reset(d.width, d.height, TextureFormat::RGBA32,
                       base::Bytes(bytes, bytes + d.canvas.size() * sizeof(uint32_t)));
  frame.texture->filterMode = d.options.filterMode;
  frame.texture->wrapMode = d.options.wrapMode;
  frame.delaySec = static_cast<float>(info.delay) / 100.f;

  // Disposal runs after the copy, so it shows only in the next frame. Background disposal clears
  // the clipped rectangle to transparent, not to a colour from the file.
  if (info.disposal == DISPOSE_BACKGROUND) {
    const int32_t rows = std::clamp(d.height - info.top, 0, info.height);
    for (int32_t y = 0; y < rows; ++y) {
      uint32_t* out =
          d.canvas.data() + static_cast<size_t>(d.height - 1 - info.top - y) * d.width + info.left;
      std::fill(out, out + columns, 0u);
    }
  } else if (info.disposal == DISPOSE_PREVIOUS) {
    // A swap avoids a second copy; the drawn canvas left in `saved` is overwritten before it is
    // used again.
    d.canvas.swap(d.saved);
  }
  ++d.next;
  return frame;
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
Step DecodeGif(base::Bytes bytes, GifOptions options, std::function<void(GifImage)> done) {
  GifImage image;
  std::string why;
  if (auto decoder = GifDecoder::open(std::move(bytes), options, &why)) {
    image.width = decoder->width();
    image.height = decoder->height();
    image.loopCount = decoder->loop_count();
    image.frames.reserve(static_cast<size_t>(decoder->frame_count()));
    if (options.debugLog)
      Log::write(LogType::Log, fmt::format("GIF {}x{}, {} frames, loop count {}", image.width, image.height,
                                           decoder->frame_count(), image.loopCount));
    const int64_t screen = int64_t{image.width} * image.height;
    int64_t turn = 0;
    while (!decoder->done()) {
      std::optional<GifFrame> frame = decoder->next(&why);
      if (!frame) {
        // A failure in a later frame drops the earlier ones too, so `done` never gets part of an
        // animation; the size and loop count stay set.
        image.frames.clear();
        break;
      }
      image.frames.push_back(std::move(*frame));
      turn += screen;
      // With the default 1,048,576 pixels a turn, a 512x512 screen (262,144 pixels) yields after
      // four frames. There is no wait after the last frame, so `done` runs in that same turn.
      if (turn >= options.pixelsPerTurn && !decoder->done()) {
        turn = 0;
        co_await NextFrame{};
      }
    }
  }
  if (image.frames.empty() && options.debugLog) Log::write(LogType::Warning, "GIF not decoded: " + why);
  if (done) done(std::move(image));
}

}  // namespace engine
