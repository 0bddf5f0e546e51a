#include "engine/text/glyph_packer.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int32_t kGap = 1;  // keeps bilinear sampling from bleeding into a neighbour
}

void GlyphPacker::reset(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  top_ = 0;
  shelves_.clear();
}

bool GlyphPacker::insert(int32_t width, int32_t height, int32_t& x, int32_t& y) {
  const int32_t w = width + kGap, h = height + kGap;
  if (w > width_ - kGap) return false;
  Shelf* best = nullptr;
  for (auto& shelf : shelves_) {
    // The lowest shelf that is tall enough without wasting more than a third of itself.
    if (shelf.height >= h && shelf.height * 2 <= h * 3 && shelf.used + w <= width_ - kGap &&
        (!best || shelf.height < best->height))
      best = &shelf;
  }
  if (!best) {
    // Heights rounded up to 8 pixels, so that glyphs of about one size share a shelf.
    const int32_t shelf = std::min((h + 7) & ~7, height_ - kGap - top_);
    if (shelf < h) return false;
    shelves_.push_back({top_, shelf, 0});
    top_ += shelf;
    best = &shelves_.back();
  }
  x = kGap + best->used;
  y = kGap + best->y;
  best->used += w;
  return true;
}

}  // namespace engine
