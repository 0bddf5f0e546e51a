#pragma once
// Places rectangles on a texture in rows (shelves), each row as tall as its tallest entry.
#include <cstdint>
#include <vector>

namespace engine {

class GlyphPacker {
 public:
  void reset(int32_t width, int32_t height);
  /// Lower-left corner of a free area of that size with a pixel of gap around it; false when full.
  bool insert(int32_t width, int32_t height, int32_t& x, int32_t& y);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

 private:
  struct Shelf {
    int32_t y, height, used;
  };
  int32_t width_ = 0, height_ = 0, top_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace engine
