#pragma once
// Where frames are shown: a resizable window, or a surface without a display (EGL's surfaceless
// platform, which needs no GPU) for tests and servers. Either way the frame is drawn into the
// device's screen buffer; present() shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/maths.h"

namespace engine {

namespace gl {
class Device;
}

/// What the window reports, in our own terms. Positions are pixels from the lower left.
struct DisplayEvent {
  enum class Kind : uint8_t {
    PointerDown,
    PointerUp,
    PointerMove,
    Wheel,
    KeyDown,
    KeyUp,
    TextInput,
    Resize,
    Quit,
    Focus
  };
  Kind kind = Kind::PointerMove;
  int32_t button = 0;  ///< 0 left, 1 right, 2 middle
  Vector2 position;    ///< pointer events
  Vector2 wheel;       ///< wheel steps, y up
  int32_t key = 0;     ///< key events: the engine's key code (27 Escape, 32 Space, 97 'a', 278 Home)
  bool repeat = false;
  std::string text;               ///< text input, UTF-8
  bool focused = true;            ///< focus events
  int32_t width = 0, height = 0;  ///< resize events: the new size
};

class Display {
 public:
  struct Options {
    bool headless = false;
    int32_t width = 1280, height = 720;
    std::string title = "vusk";
  };
  /// Opens the window or the headless surface, makes its GL ES 3 context current and sets
  /// Screen's size. Throws an IO failure with one clear sentence when there is no usable GL.
  static std::unique_ptr<Display> open(const Options& options);
  /// The open display, or null.
  static Display* current();
  virtual ~Display();

  bool headless() const { return headless_; }
  gl::Device& device() { return *device_; }

  /// Events go to the handler from poll_events(), on the calling thread.
  void set_event_handler(std::function<void(const DisplayEvent&)> handler) { handler_ = std::move(handler); }
  /// Delivers what the window reported since the last call. A resize also resizes the screen
  /// buffer and Screen before the handler hears of it.
  virtual void poll_events() = 0;
  /// Shows the screen buffer (a window swaps; headless does nothing).
  virtual void present() = 0;
  /// What the window system calls the GL in use, for the log.
  virtual std::string describe() const = 0;

  /// Whether typed text is delivered (a window also shows the input method then). Off until an
  /// input field takes the focus.
  virtual void set_text_input(bool on) { text_input_ = on; }
  bool text_input() const { return text_input_; }
  /// The system's clipboard; without a window, one kept in the process.
  virtual std::string clipboard_text() const { return clipboard_; }
  virtual void set_clipboard_text(const std::string& text) { clipboard_ = text; }

 protected:
  Display(bool headless, int32_t width, int32_t height);
  void emit(const DisplayEvent& event);
  std::unique_ptr<gl::Device> device_;

 private:
  bool headless_;
  bool text_input_ = false;
  std::string clipboard_;
  std::function<void(const DisplayEvent&)> handler_;
};

}  // namespace engine
