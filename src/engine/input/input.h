#pragma once
// Polled input: touches, the mouse, keys, typed text and the motion sensors. The display and tests
// inject events; they take effect at the start of the next frame and stay readable for all of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/scene/maths.h"
#include "reflect/object.h"

namespace engine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger as this frame sees it. Positions are pixels from the lower left.
struct Touch {
  using IsReflectedValue = void;
  int32_t fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;  ///< where the touch began
  Vector2 deltaPosition;
  float deltaTime = 0;  ///< unscaled seconds since this touch last changed
  int32_t tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

/// One thing typed, in the order typed: a key pressed (or repeated by the keyboard while held), or
/// a piece of text (key None).
struct TypedEvent {
  KeyCode key = KeyCode::None;
  bool repeat = false;
  std::string text;
};

/// The gyroscope's switches; no readings are produced.
class Gyroscope : public reflect::Object {
 public:
  bool enabled = false;
  float updateInterval = 0.0166667f;
};

/// The mouse's left button held down is also a touch, finger 0, so that touch-only code works on
/// the desktop. A touch that ends or is cancelled stays listed in that frame and is gone the next.
///
/// Injected events queue up and are applied in order when a frame begins (`begin_frame`). A second
/// transition of one finger, button or key inside one frame (a press and its release) waits for the
/// next frame, so that every phase is seen for one whole frame. Main thread only: another thread
/// injects through World::post.
class Input {
 public:
  static int32_t touchCount();
  /// Throws Argument for an index outside 0..touchCount-1.
  static Touch GetTouch(int32_t index);
  static std::vector<Touch> touches();

  /// The latest position of the mouse or of a finger, z 0.
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  /// A mouse has reported itself at least once.
  static bool mousePresent();
  /// Buttons 0 left, 1 right, 2 middle; any other number throws Argument.
  static bool GetMouseButton(int32_t button);
  static bool GetMouseButtonDown(int32_t button);
  static bool GetMouseButtonUp(int32_t button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Keys and mouse buttons alike.
  static bool anyKey();
  static bool anyKeyDown();
  /// Text typed this frame; backspace adds "\b", return "\n".
  static std::string inputString();
  /// This frame's key presses, keyboard repeats and text, in order: what text editing reads.
  static const std::vector<TypedEvent>& typedEvents();

  /// The last injected reading, else the resting value.
  static Vector3 acceleration();
  static Gyroscope& gyro();
  static reflect::Ref<Gyroscope> get_gyro();
  static bool multiTouchEnabled();
  static void set_multiTouchEnabled(bool enabled);

  // The injected side, for the display and tests.
  static void inject_mouse_move(Vector2 position);
  static void inject_mouse_button(int32_t button, bool down, Vector2 position);
  static void inject_scroll(Vector2 delta);
  /// A finger other than the mouse. Stationary changes nothing.
  static void inject_touch(int32_t finger_id, TouchPhase phase, Vector2 position);
  static void inject_key(KeyCode key, bool down);
  /// The keyboard repeating a held key: a typed event only, the key's state stays.
  static void inject_key_repeat(KeyCode key);
  static void inject_text(std::string_view utf8);
  static void inject_acceleration(Vector3 value);
  /// The reading before any is injected; from the settings.
  static void set_rest_acceleration(Vector3 value);

  /// Applies the queued events at the start of a frame; `now` is the unscaled time since start.
  static void begin_frame(float now);
  /// Whether the touch at `index` is the mouse's.
  static bool is_mouse_touch(int32_t index);
  /// The mouse's own position (fingers do not move it), for the event system's mouse pointer.
  static Vector2 device_mouse_position();
  /// Forgets every touch, key and queued event, and the injected sensor readings.
  static void reset();
};

}  // namespace engine
