#pragma once
// One typeface file opened for rasterising; the glyph library stays behind this interface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace engine {

/// A glyph as coverage: rows from the top down, one byte a pixel; offsets from the pen on the
/// baseline, y up. Sizes are whole pixels.
struct GlyphBitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t advance = 0;
  std::vector<uint8_t> coverage;
};

struct FaceMetrics {
  int32_t ascender = 0;   ///< above the baseline
  int32_t descender = 0;  ///< below it, as a positive number
  int32_t lineHeight = 0;
};

/// Main thread only: faces share one rasteriser.
class FontFace {
 public:
  ~FontFace();
  /// None when the file is not a font. `index` picks a face inside a collection.
  static std::shared_ptr<FontFace> open_file(const std::string& path, int32_t index = 0);
  static std::shared_ptr<FontFace> open_bytes(base::Bytes bytes, int32_t index = 0);

  /// 0 when the face has no glyph for the code point.
  uint32_t glyph_index(char32_t code_point) const;
  /// Thickens (`bold`) or slants (`italic`) the outline when the face lacks its own styled cut.
  /// False when the glyph cannot be drawn at that size.
  bool render(uint32_t glyph, int32_t pixel_size, bool bold, bool italic, GlyphBitmap& out) const;
  /// The advance `render` gives, without drawing.
  int32_t advance(uint32_t glyph, int32_t pixel_size, bool bold) const;
  FaceMetrics metrics(int32_t pixel_size) const;

  const std::string& family() const;
  bool is_bold() const;
  bool is_italic() const;
  /// The file it came from, or "" for bytes.
  const std::string& path() const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
