/*
 * Encodes a GIF in memory by letting giflib write through a callback that appends to a byte
 * vector. The order of the calls is the order of the file: screen and global table, the optional
 * looping block, then for each frame its control block, image header and pixel lines. Closing the
 * encoder completes the bytes.
 */
#include "gif_file.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>

namespace test_support {

namespace {

// giflib compares the returned count with what it asked to write, so the full length reports
// success.
int append(GifFileType* gif, const GifByteType* bytes, int length) {
  auto& out = *static_cast<base::Bytes*>(gif->UserData);
  out.insert(out.end(), bytes, bytes + length);
  return length;
}

/// Null for an empty palette; the caller frees it.
ColorMapObject* colour_map(const std::vector<GifColour>& palette) {
  if (palette.empty()) return nullptr;
  // GIF tables hold a power of two of colours, with at least two: 5 colours get a table of 8 whose
  // last three entries stay black.
  int size = 2;
  while (size < static_cast<int>(palette.size())) size *= 2;
  std::vector<GifColorType> colours(static_cast<size_t>(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  return GifMakeMapObject(size, colours.data());
}

void check(int result, GifFileType* gif, const char* what) {
  if (result == GIF_ERROR) throw std::runtime_error(std::string(what) + ": " + GifErrorString(gif->Error));
}

}  // namespace

base::Bytes write_gif(const GifSpec& spec) {
  base::Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append, &error);
  if (!gif) throw std::runtime_error(GifErrorString(error));
  // Selects GIF89a, the version that defines the extension blocks written below.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = colour_map(spec.palette);
  check(EGifPutScreenDesc(gif, spec.width, spec.height, 8, 0, global), gif, "screen");
  // The encoder keeps its own copy of the table, and freeing null is allowed when there is none.
  GifFreeMapObject(global);
  if (spec.loops) {
    const GifByteType name[] = "NETSCAPE2.0";
    // A 1, then the count with its low byte first: 300 loops become 44 and 1, as 1 x 256 + 44 =
    // 300.
    const GifByteType count[] = {1, static_cast<GifByteType>(*spec.loops & 0xff),
                                 static_cast<GifByteType>(*spec.loops >> 8)};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
    // The length 11 leaves out the string's closing zero.
    check(EGifPutExtensionBlock(gif, 11, name), gif, "loop");
    check(EGifPutExtensionBlock(gif, 3, count), gif, "loop");
    check(EGifPutExtensionTrailer(gif), gif, "loop");
  }
  for (const GifFrameSpec& frame : spec.frames) {
    GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), gif, "control");
    ColorMapObject* local = colour_map(frame.palette);
    // The encoder drops, without freeing, the previous frame's local table when this one has none.
    if (!local && gif->Image.ColorMap) {
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local),
          gif, "image");
    GifFreeMapObject(local);
    std::vector<int32_t> rows;
    // Interlaced rows are stored in four passes. A frame 10 rows high is written as 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9.
    static constexpr int32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass)
      for (int32_t y = frame.interlaced ? kStart[pass] : 0; y < frame.height;
           y += frame.interlaced ? kStep[pass] : 1)
        rows.push_back(y);
    // A scratch row, since EGifPutLine takes a pointer to pixels it may change and the spec is
    // const.
    std::vector<GifPixelType> line(static_cast<size_t>(frame.width));
    // The encoder takes lines in file order, while `indexes` runs from the top row down, so y
    // picks the source row.
    for (const int32_t y : rows) {
      for (int32_t x = 0; x < frame.width; ++x)
        line[x] = frame.indexes[static_cast<size_t>(y * frame.width + x)];
      check(EGifPutLine(gif, line.data(), frame.width), gif, "line");
    }
  }
  // Closing writes the file's end marker, so `out` is not a whole GIF before this.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error(GifErrorString(error));
  return out;
}

GifFrameSpec gif_fill(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t index) {
  GifFrameSpec frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.indexes.assign(static_cast<size_t>(width) * static_cast<size_t>(height), index);
  return frame;
}

}  // namespace test_support
