// The display in a resizable SDL window with an OpenGL ES 3 context.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "engine/render/display.h"
#include "engine/render/gl/device.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

// SDL's key codes to the engine's: printable keys keep their character; the rest follow the
// engine's numbering (keypad from 256, arrows from 273, F1 from 282, modifiers from 303).
int32_t key_code(SDL_Keycode key) {
  // SDL's codes for these keys are the characters themselves, so the A key passes through as 97.
  if (key >= SDLK_SPACE && key <= SDLK_z) return static_cast<int32_t>(key);
  // SDL numbers F1 to F12 in a row, so an offset is enough: F3 gives 282 + 2 = 284.
  if (key >= SDLK_F1 && key <= SDLK_F12) return 282 + static_cast<int32_t>(key - SDLK_F1);
  // SDL puts keypad 0 after keypad 9, so only 1 to 9 can share an offset (keypad 5 gives 257 + 4 =
  // 261); 0 has its own case below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 257 + static_cast<int32_t>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_DELETE:
      return 127;
    case SDLK_KP_0:
      return 256;
    case SDLK_KP_PERIOD:
      return 266;
    case SDLK_KP_DIVIDE:
      return 267;
    case SDLK_KP_MULTIPLY:
      return 268;
    case SDLK_KP_MINUS:
      return 269;
    case SDLK_KP_PLUS:
      return 270;
    case SDLK_KP_ENTER:
      return 271;
    case SDLK_KP_EQUALS:
      return 272;
    case SDLK_UP:
      return 273;
    case SDLK_DOWN:
      return 274;
    case SDLK_RIGHT:
      return 275;
    case SDLK_LEFT:
      return 276;
    case SDLK_INSERT:
      return 277;
    case SDLK_HOME:
      return 278;
    case SDLK_END:
      return 279;
    case SDLK_PAGEUP:
      return 280;
    case SDLK_PAGEDOWN:
      return 281;
    case SDLK_RSHIFT:
      return 303;
    case SDLK_LSHIFT:
      return 304;
    case SDLK_RCTRL:
      return 305;
    case SDLK_LCTRL:
      return 306;
    case SDLK_RALT:
      return 307;
    case SDLK_LALT:
      return 308;
    default:
      // 0 means the engine has no code for the key; poll_events() drops such events.
      return 0;
  }
}

// SDL counts left 1, middle 2, right 3, while the engine has right 1 and middle 2, so the numbers
// cannot be passed through.
int32_t button_of(uint8_t sdl) { return sdl == SDL_BUTTON_RIGHT ? 1 : sdl == SDL_BUTTON_MIDDLE ? 2 : 0; }

// Owns the window and the GL context it is given and destroys both. The context must be current
// when the constructor runs, because creating the device makes GL calls.
class WindowDisplay final : public Display {
 public:
  WindowDisplay(SDL_Window* window, SDL_GLContext context, int32_t width, int32_t height)
      : Display(false, width, height), window_(window), context_(context) {
    device_ = std::make_unique<gl::Device>(width, height);
    update_screen_saver();
  }
  ~WindowDisplay() override {
    // The order matters: the device deletes its GL objects, which needs the context, and the
    // context goes before the window it was made for. Leaving the device to the base destructor
    // would be too late.
    device_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // Video stays initialised, as the headless display does: quitting it unloads the GL driver,
    // which orphans what the driver keeps for reuse.
  }

  void poll_events() override {
    // Checked at each poll, so a change of the sleep timeout takes effect at the next one.
    update_screen_saver();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // A fresh event each time round, so no field of the previous one leaks into the next.
      DisplayEvent out;
      using K = DisplayEvent::Kind;
      switch (e.type) {
        case SDL_QUIT:
          out.kind = K::Quit;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp;
          out.button = button_of(e.button.button);
          out.position = pixels(e.button.x, e.button.y);
          break;
        case SDL_MOUSEMOTION:
          out.kind = K::PointerMove;
          out.position = pixels(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEWHEEL:
          out.kind = K::Wheel;
          out.wheel = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
          out.key = key_code(e.key.keysym.sym);
          out.repeat = e.key.repeat != 0;
          // Leaves the switch and the rest of this turn, so emit() is not called for the key.
          if (out.key == 0) continue;
          break;
        case SDL_TEXTINPUT:
          out.kind = K::TextInput;
          out.text = e.text.text;
          break;
        case SDL_WINDOWEVENT:
          // The size is asked of the drawable and not taken from the event, which counts in window
          // points. On a high-density screen an 800 by 600 window may have 1600 by 1200 pixels.
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            out.kind = K::Resize;
            SDL_GL_GetDrawableSize(window_, &out.width, &out.height);
          } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            out.kind = K::Focus;
            out.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          } else {
            continue;
          }
          break;
        default:
          continue;
      }
      emit(out);
    }
  }

  void present() override {
    int w = 0, h = 0;
    // Asked anew for each frame, so the picture fills the window even when a resize has not been
    // polled yet. Framebuffer 0 is the window's own; the swap then shows it.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    device_->present(0, w, h);
    SDL_GL_SwapWindow(window_);
  }

  std::string describe() const override {
    return std::string("window (") + SDL_GetCurrentVideoDriver() + ")";
  }

  void set_text_input(bool on) override {
    // The base class keeps the flag that text_input() reports; SDL is told separately.
    Display::set_text_input(on);
    on ? SDL_StartTextInput() : SDL_StopTextInput();
  }
  std::string clipboard_text() const override {
    char* text = SDL_GetClipboardText();  // "" when empty or failed, never null
    // Copied first, because the buffer is SDL's and is freed on the next line.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  void set_clipboard_text(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

 private:
  // Window coordinates run top-down in points; ours bottom-up in drawable pixels.
  Vector2 pixels(int x, int y) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // The scale is pixels per point, or 1 while a size is zero, which avoids dividing by it.
    const float sx = w > 0 ? float(pw) / float(w) : 1.f, sy = h > 0 ? float(ph) / float(h) : 1.f;
    // The top row of ph pixels has index ph - 1 when counted from below, hence the -1. With an 800
    // by 600 window on 1600 by 1200 pixels, the point (100, 0) becomes (200, 1199). At one pixel a
    // point, y = 599 of 600 becomes 0.
    return {float(x) * sx, float(ph) - 1 - float(y) * sy};
  }
  void update_screen_saver() {
    const bool hold = Screen::sleepTimeout() == -1;
    // SDL is called only when the wish changes, not at every poll.
    if (hold == held_) return;
    held_ = hold;
    hold ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  bool held_ = false;
};

}  // namespace

std::unique_ptr<Display> open_window_display(const Display::Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    base::fail(base::FailureKind::IO, "no window: {} (try --headless)", SDL_GetError());
  // Without a display SDL falls back to drawing nowhere; unless asked for, that is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    base::fail(base::FailureKind::IO, "no window: there is no display to open one on (try --headless)");
  }
  // The hint and the attributes have to be set before the window is created, since SDL chooses the
  // window's pixel format and the GL library from them.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The message is copied before the clean-up, because later SDL calls may replace it.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    base::fail(base::FailureKind::IO, "no window with OpenGL ES 3: {}", error);
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    base::fail(base::FailureKind::IO, "no OpenGL ES 3 context: {}", error);
  }
  SDL_GL_SetSwapInterval(0);  // the frame loop keeps the pace
  int w = 0, h = 0;
  // The options give the size in points; the device needs the pixels behind them, which can be
  // more because the window allows high density.
  SDL_GL_GetDrawableSize(window, &w, &h);
  SDL_StopTextInput();  // SDL starts with it on; an input field asks for it when focused
  return std::make_unique<WindowDisplay>(window, context, w, h);
}

}  // namespace engine
