/*
 * Stores the surface size and registers the screen's static properties, of which only sleepTimeout
 * can be set.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "reflect/builder.h"

namespace engine {

void Screen::set_size(int32_t width, int32_t height) {
  // A surface of 0 by 720 is kept as 1 by 720, so neither side is ever zero as a divisor.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

}  // namespace engine

VUSK_CLASS(engine::Screen, void) {
  type.static_property("width", &Self::width);
  type.static_property("height", &Self::height);
  type.static_property("dpi", &Self::dpi);
  type.static_property("safeArea", &Self::safeArea);
  type.static_property("sleepTimeout", &Self::sleepTimeout, &Self::set_sleepTimeout);
}
