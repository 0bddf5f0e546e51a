#pragma once
// The drawable surface's size in pixels, as the display reports it. Without a display it is the
// size the client was started with.
#include <cstdint>

#include "engine/scene/maths.h"

namespace engine {

class Screen {
 public:
  static int32_t width() { return width_; }
  static int32_t height() { return height_; }
  static float dpi() { return dpi_; }
  /// The part of the screen not covered by notches or system bars, in pixels from the lower left.
  static Rect safeArea() {
    return safe_area_.width > 0 ? safe_area_ : Rect(0, 0, float(width_), float(height_));
  }

  /// Called by the display when the surface changes; sizes below 1 are taken as 1.
  static void set_size(int32_t width, int32_t height);
  static void set_dpi(float dpi) { dpi_ = dpi; }
  static void set_safe_area(Rect area) { safe_area_ = area; }

  /// Seconds of no input before the display may dim; -1 never, -2 the system's setting. The display
  /// holds the screen saver off while it is -1.
  static int32_t sleepTimeout() { return sleep_timeout_; }
  static void set_sleepTimeout(int32_t seconds) { sleep_timeout_ = seconds; }

 private:
  static inline int32_t width_ = 1280, height_ = 720;
  static inline float dpi_ = 96;
  static inline Rect safe_area_;
  static inline int32_t sleep_timeout_ = -2;
};

}  // namespace engine
