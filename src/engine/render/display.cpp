/*
 * Keeps track of the one open display and passes its events on. open() picks the headless or the
 * window factory and records the result only once it is complete, which is what current() returns
 * and what the constructor checks. A resize reaches Screen and the device before the handler, so a
 * handler already sees the new size.
 */
#include "engine/render/display.h"

#include "base/failure.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/program.h"
#include "engine/render/screen.h"

namespace engine {

std::unique_ptr<Display> open_headless_display(const Display::Options& options);
std::unique_ptr<Display> open_window_display(const Display::Options& options);

namespace {
Display* open_display = nullptr;
}

Display::Display(bool headless, int32_t width, int32_t height) : headless_(headless) {
  // Only one at a time: the device behind it holds the GL objects of every texture and mesh.
  if (open_display) base::fail(base::FailureKind::InvalidOperation, "a display is already open");
  Screen::set_size(width, height);
  gl::install_shader_loader();
}

Display::~Display() {
  device_.reset();
  // A display whose construction failed half way was never recorded, so it leaves the pointer
  // alone.
  if (open_display == this) open_display = nullptr;
}

std::unique_ptr<Display> Display::open(const Options& options) {
  std::unique_ptr<Display> display =
      options.headless ? open_headless_display(options) : open_window_display(options);
  open_display = display.get();
  return display;
}

Display* Display::current() { return open_display; }

void Display::emit(const DisplayEvent& event) {
  if (event.kind == DisplayEvent::Kind::Resize) {
    Screen::set_size(event.width, event.height);
    // The size is read back from Screen so that the two agree.
    device_->resize(Screen::width(), Screen::height());
  }
  if (handler_) handler_(event);
}

}  // namespace engine
