/*
 * Opens typefaces through FreeType and turns their glyphs into coverage bitmaps and whole-pixel
 * metrics. Both ways of opening fill an Impl and pass it to the constructor once the face is open.
 * Drawing and measuring first set the pixel size on the face, then load into its single glyph
 * slot, so results are copied out before the next load. FreeType counts in 26.6 fixed point, 64
 * units to a pixel; the rounding is done here.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Started on first use; a failed start leaves null for good, and both open functions then return
// null.
FT_Library freetype() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
  base::Bytes bytes;  // FreeType reads a memory face in place
  std::string path;
  std::string family;
  mutable int32_t current_size = 0;

  // This body runs before the members are destroyed, so the face is closed while the bytes it
  // reads are still alive.
  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  // Remembers the size asked for, not the strike chosen. With strikes of 16 and 24 and a request
  // for 20, both are 4 away and the strict comparison keeps the earlier one.
  bool set_size(int32_t pixel_size) const {
    if (current_size == pixel_size) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
      // A face of fixed bitmap sizes only: take the nearest strike.
      if (face->num_fixed_sizes <= 0) return false;
      int best = 0;
      for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (std::abs(face->available_sizes[i].height - pixel_size) <
            std::abs(face->available_sizes[best].height - pixel_size))
          best = i;
      if (FT_Select_Size(face, best) != 0) return false;
    }
    current_size = pixel_size;
    return true;
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->family = impl_->face->family_name ? impl_->face->family_name : "";
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::open_file(const std::string& path, int32_t index) {
  if (!freetype()) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (FT_New_Face(freetype(), path.c_str(), index, &impl->face) != 0) return nullptr;
  impl->path = path;
  return std::shared_ptr<FontFace>(new FontFace(std::move(impl)));
}

std::shared_ptr<FontFace> FontFace::open_bytes(base::Bytes bytes, int32_t index) {
  if (!freetype() || bytes.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  // Moved in first, because FreeType keeps the pointer and the buffer must live as long as the
  // face.
  impl->bytes = std::move(bytes);
  if (FT_New_Memory_Face(freetype(), impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), index,
                         &impl->face) != 0)
    return nullptr;
  return std::shared_ptr<FontFace>(new FontFace(std::move(impl)));
}

uint32_t FontFace::glyph_index(char32_t code_point) const {
  return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(code_point));
}

namespace {
FT_Pos embolden_strength(int32_t pixel_size) {
  // The stroke a styled cut would add: about a 24th of the em.
  return std::max<FT_Pos>(64, static_cast<FT_Pos>(pixel_size) * 64 / 24);
}
}  // namespace

int32_t FontFace::advance(uint32_t glyph, int32_t pixel_size, bool bold) const {
  if (!impl_->set_size(pixel_size)) return 0;
  // The second load admits embedded bitmaps, for a glyph that has no outline.
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
      FT_Load_Glyph(impl_->face, glyph, FT_LOAD_DEFAULT) != 0)
    return 0;
  const bool outline = impl_->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
  // Adding 32 rounds to the nearest pixel: 610 becomes 642 >> 6 = 10. The bold extra has to match
  // the one in render.
  return static_cast<int32_t>(
      (impl_->face->glyph->advance.x + (bold && outline ? embolden_strength(pixel_size) : 0) + 32) >> 6);
}

bool FontFace::render(uint32_t glyph, int32_t pixel_size, bool bold, bool italic, GlyphBitmap& out) const {
  if (!impl_->set_size(pixel_size)) return false;
  FT_Face face = impl_->face;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
      FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0)
    return false;
  FT_GlyphSlot slot = face->glyph;
  FT_Pos extra_advance = 0;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (bold) {
      const FT_Pos strength = embolden_strength(pixel_size);
      FT_Outline_Embolden(&slot->outline, strength);
      // Emboldening the outline leaves slot->advance as it was, so the extra width is carried
      // separately.
      extra_advance = strength;
    }
    if (italic) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int32_t>(bitmap.width);
  out.height = static_cast<int32_t>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = static_cast<int32_t>((slot->advance.x + extra_advance + 32) >> 6);
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  for (int32_t y = 0; y < out.height; ++y) {
    // Rows lie pitch bytes apart, which can exceed the width; the copy packs them tightly.
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* to = out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(to, row, static_cast<size_t>(out.width));
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Eight pixels a byte, leftmost in the high bit: x = 10 tests byte 1 with mask 0x20.
      for (int32_t x = 0; x < out.width; ++x) to[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else {
      return false;
    }
  }
  return true;
}

FaceMetrics FontFace::metrics(int32_t pixel_size) const {
  FaceMetrics m;
  if (!impl_->set_size(pixel_size)) return m;
  const FT_Size_Metrics& s = impl_->face->size->metrics;
  m.ascender = static_cast<int32_t>((s.ascender + 63) >> 6);
  // FreeType gives the descender as negative and this rounds it up: -200 becomes 263 >> 6 = 4.
  m.descender = static_cast<int32_t>((-s.descender + 63) >> 6);
  m.lineHeight = std::max(static_cast<int32_t>((s.height + 32) >> 6), m.ascender + m.descender);
  return m;
}

const std::string& FontFace::family() const { return impl_->family; }
bool FontFace::is_bold() const { return (impl_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool FontFace::is_italic() const { return (impl_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }
const std::string& FontFace::path() const { return impl_->path; }

}  // namespace engine
