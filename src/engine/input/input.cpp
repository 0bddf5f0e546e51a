/*
 * Queues injected events and applies them once a frame to one shared state, which the queries
 * read. begin_frame first clears what lasts a single frame, then applies the queue in order. An
 * apply function returns false when its event would hide a change already made in this frame; that
 * event and the later ones of its source then wait for the next frame, so a press and release that
 * arrive together are seen in two frames. The left mouse button also drives a touch, and fingers
 * move the position reported as the mouse's.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "base/failure.h"
#include "reflect/builder.h"

namespace engine {

namespace {

constexpr int kMouseButtons = 3;
// A real finger may have this id too; LiveTouch::mouse tells the two apart.
constexpr int kMouseTouchId = 0;
// Longest time from the end of one touch to the start of the next for the tap count to go on; the
// limit itself still counts.
constexpr float kMultiTapSeconds = 0.3f;
constexpr float kMultiTapPixels = 40;

enum class EventKind : uint8_t { MouseMove, MouseButton, Scroll, Touch, Key, KeyRepeat, Text };

struct Event {
  EventKind kind;
  int32_t code = 0;  // button, finger id or key
  bool down = false;
  TouchPhase phase = TouchPhase::Began;
  // For Scroll this holds the delta, not a place.
  Vector2 position;
  std::string text;

  // Events of one source are applied in order; a deferred one holds back the rest of its source.
  int64_t source() const {
    // Moves and buttons share one source, so a move made after a waiting release waits as well.
    // Scroll and text share -2, and applying them always succeeds.
    switch (kind) {
      case EventKind::MouseMove:
      case EventKind::MouseButton:
        return -1;
      case EventKind::Touch:
        // The upper half tags the type: finger 3 gives 1 * 2^32 + 3 and key 3 gives 2 * 2^32 + 3.
        // The unsigned cast keeps a negative id from spreading its sign bits over the tag.
        return int64_t{1} << 32 | static_cast<uint32_t>(code);
      case EventKind::Key:
      case EventKind::KeyRepeat:
        return int64_t{2} << 32 | static_cast<uint32_t>(code);
      default:
        return -2;
    }
  }
};

struct LiveTouch {
  Touch touch;
  bool mouse = false;
  bool changed_phase = false;  // began or ended in this frame
  float last_change = 0;
};

struct InputState {
  std::vector<Event> queue;
  std::vector<Event> applying;  // the queue being applied; the two swap, keeping their room
  std::vector<LiveTouch> touches;
  // Indexed by key code, mouse buttons included. `held` lasts until the release, while `down` and
  // `up` mark changes of this frame.
  std::array<uint8_t, kKeyCodeLimit> held{}, down{}, up{};
  // `pointer` follows the mouse and the touches, `mouse` the mouse alone.
  Vector2 pointer, mouse, scroll;
  bool mouse_present = false;
  std::string text;
  std::vector<TypedEvent> typed;
  float now = 0;
  // Empty until a value is injected; until then the resting value is reported.
  std::optional<Vector3> acceleration;
  Vector3 rest_acceleration{0, -0.4f, 0};
  bool multi_touch = true;
  // Negative means that no touch has ended yet.
  float last_tap_time = -1;
  Vector2 last_tap_position;
  int32_t last_tap_count = 0;
  reflect::Ref<Gyroscope> gyro = reflect::make<Gyroscope>();
};

InputState& input_state() {
  static InputState s;
  return s;
}

// Keeps codes outside 1 to kKeyCodeLimit - 1 away from the key arrays: queries answer false for
// them and events with them are dropped.
bool valid_key(KeyCode key) {
  const auto code = static_cast<int32_t>(key);
  return code > 0 && code < kKeyCodeLimit;
}

size_t key_index(KeyCode key) { return static_cast<size_t>(key); }

// Relies on the mouse buttons having consecutive codes from Mouse0 on.
KeyCode mouse_key(int32_t button) {
  return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button);
}

// Injection runs this check too, so a queued button is already in range when it is applied.
void check_button(int32_t button) {
  if (button < 0 || button >= kMouseButtons)
    base::fail(base::FailureKind::Argument, "Invalid mouse button index {}", button);
}

// The pointer leads into the touch vector, so adding or erasing a touch may invalidate it.
LiveTouch* find_touch(int32_t finger_id) {
  for (auto& t : input_state().touches) {
    if (t.touch.fingerId == finger_id) return &t;
  }
  return nullptr;
}

// False when the key already changed this frame: the transition waits for the next one.
bool apply_key(KeyCode key, bool pressed) {
  InputState& s = input_state();
  // True means dealt with: a false here would queue the invalid key again every frame.
  if (!valid_key(key)) return true;
  const size_t i = key_index(key);
  if (pressed == (s.held[i] != 0)) return true;  // a repeat, or a release of a key not held
  if (s.down[i] || s.up[i]) return false;
  s.held[i] = pressed;
  (pressed ? s.down : s.up)[i] = 1;
  // Mouse buttons pass through here as well; the comparison keeps them out of the typed keys.
  if (pressed && key < KeyCode::Mouse0) s.typed.push_back({key, false, {}});
  // Key repeats do not come this way, so holding Backspace adds a single '\b' to the text.
  if (pressed && key == KeyCode::Backspace) s.text += '\b';
  if (pressed && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) s.text += '\n';
  return true;
}

// The caller must have made sure that no live touch has this id.
void begin_touch(int32_t finger_id, Vector2 position, bool mouse) {
  InputState& s = input_state();
  LiveTouch t;
  t.touch.fingerId = finger_id;
  t.touch.position = t.touch.rawPosition = position;
  t.touch.phase = TouchPhase::Began;
  // With a touch that ended at 2.0 s with tap count 1, a new one at 2.2 s and 10 pixels away gets
  // count 2; at 2.5 s it starts again at 1. The finger id plays no part.
  const bool again =
      s.last_tap_time >= 0 && s.now - s.last_tap_time <= kMultiTapSeconds &&
      Vector2(position.x - s.last_tap_position.x, position.y - s.last_tap_position.y).magnitude() <=
          kMultiTapPixels;
  t.touch.tapCount = again ? s.last_tap_count + 1 : 1;
  t.mouse = mouse;
  // Makes apply_touch hold back an end that arrives in this same frame.
  t.changed_phase = true;
  t.last_change = s.now;
  s.touches.push_back(t);
  s.pointer = position;
}

void move_touch(LiveTouch& t, Vector2 position, std::optional<TouchPhase> end) {
  InputState& s = input_state();
  Touch& touch = t.touch;
  // An end must go through even when the finger has not moved, since it changes the phase.
  if (!end && position == touch.position) return;
  // A touch that began in this frame stays Began, so its start is not lost. Begun at (5, 5) and
  // moved to (9, 5), it shows position (9, 5), rawPosition (5, 5) and no delta.
  if (touch.phase != TouchPhase::Began) {
    // Adds up over the frame: x going from 10 to 14 to 20 gives a delta of 10.
    touch.deltaPosition.x += position.x - touch.position.x;
    touch.deltaPosition.y += position.y - touch.position.y;
    touch.deltaTime = s.now - t.last_change;
    t.last_change = s.now;
    touch.phase = end ? *end : TouchPhase::Moved;
  } else if (end) {
    touch.phase = *end;
  }
  touch.position = position;
  if (end) {
    t.changed_phase = true;
    // Remembered for begin_touch, which compares the next touch with this time and place.
    s.last_tap_time = s.now;
    s.last_tap_position = position;
    s.last_tap_count = touch.tapCount;
  }
  s.pointer = position;
}

bool apply_touch(int32_t finger_id, TouchPhase phase, Vector2 position, bool mouse) {
  LiveTouch* t = find_touch(finger_id);
  // An ended touch stays listed until the next begin_frame, so its id is still taken for the rest
  // of this frame.
  const bool ended = t && (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled);
  switch (phase) {
    case TouchPhase::Began:
      if (ended) return false;
      if (t) {
        // A second Began for a finger that is down counts as a move, which keeps one touch per id.
        move_touch(*t, position, std::nullopt);
      } else {
        begin_touch(finger_id, position, mouse);
      }
      return true;
    case TouchPhase::Moved:
      if (ended) return false;
      // A move of a finger that is not down is dropped, not kept for later.
      if (t) move_touch(*t, position, std::nullopt);
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // An end without a live touch, or a second end, has nothing to do.
      if (!t || ended) return true;
      // The end waits so that Began can be seen for a whole frame.
      if (t->touch.phase == TouchPhase::Began && t->changed_phase) return false;
      move_touch(*t, position, phase);
      return true;
    // Nothing to apply: begin_frame sets this phase itself on the touches that go on.
    case TouchPhase::Stationary:
      return true;
  }
  return true;
}

void apply_mouse_move(Vector2 position) {
  InputState& s = input_state();
  s.mouse = s.pointer = position;
  // The flag check keeps the mouse from dragging a real finger with the same id. The result is
  // ignored because the mouse position must follow even after its touch has ended.
  if (LiveTouch* t = find_touch(kMouseTouchId); t && t->mouse)
    apply_touch(kMouseTouchId, TouchPhase::Moved, position, true);
}

bool apply_mouse_button(int32_t button, bool pressed, Vector2 position) {
  InputState& s = input_state();
  const KeyCode key = mouse_key(button);
  const size_t i = key_index(key);
  // A press and its release in one frame: the release waits, and the mouse's touch with it.
  if (pressed != (s.held[i] != 0) && (s.down[i] || s.up[i])) return false;
  // Moved first, so that the press or release and the touch take the place of the click.
  apply_mouse_move(position);
  apply_key(key, pressed);
  if (button == 0) {
    LiveTouch* t = find_touch(kMouseTouchId);
    // While a real finger holds the id, the button still counts as pressed but makes no touch.
    if (pressed && !t) begin_touch(kMouseTouchId, position, true);
    if (!pressed && t && t->mouse) apply_touch(kMouseTouchId, TouchPhase::Ended, position, true);
  }
  return true;
}

// False asks begin_frame to offer the event again in the next frame; events that are ignored
// return true.
bool apply(const Event& e) {
  InputState& s = input_state();
  switch (e.kind) {
    case EventKind::MouseMove:
      apply_mouse_move(e.position);
      return true;
    case EventKind::MouseButton:
      return apply_mouse_button(e.code, e.down, e.position);
    case EventKind::Scroll:
      // Several scrolls in one frame add up.
      s.scroll.x += e.position.x;
      s.scroll.y += e.position.y;
      return true;
    case EventKind::Touch:
      return apply_touch(e.code, e.phase, e.position, false);
    case EventKind::Key:
      return apply_key(static_cast<KeyCode>(e.code), e.down);
    case EventKind::KeyRepeat:
      // A repeat counts only while its key is held, so one that arrives after the release is
      // dropped.
      if (valid_key(static_cast<KeyCode>(e.code)) && s.held[static_cast<size_t>(e.code)])
        s.typed.push_back({static_cast<KeyCode>(e.code), true, {}});
      return true;
    case EventKind::Text:
      s.text += e.text;
      // Also recorded among the typed keys, so that a reader sees text and key presses in the
      // order they came.
      s.typed.push_back({KeyCode::None, false, e.text});
      return true;
  }
  return true;
}

}  // namespace

void Input::begin_frame(float now) {
  InputState& s = input_state();
  s.now = now;
  // Must come before the queue is applied: it frees the ids of ended touches for a waiting Began,
  // after readers had a frame to see the end.
  std::erase_if(s.touches, [](const LiveTouch& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
    t.changed_phase = false;
  }
  s.down.fill(0);
  s.up.fill(0);
  s.text.clear();
  s.typed.clear();
  s.scroll = {};

  // `applying` is empty before the swap, so `queue` is empty after it and can take the events held
  // back during the loop. They stay ahead of anything injected later.
  s.applying.swap(s.queue);
  std::set<int64_t> held_back;
  for (auto& e : s.applying) {
    // With press, release, press of one key in a frame, the first press applies and the release
    // waits. The second press must wait too: tried now, it would look like a repeat and be lost.
    // The three changes take three frames.
    if (held_back.contains(e.source()) || !apply(e)) {
      held_back.insert(e.source());
      s.queue.push_back(std::move(e));
    }
  }
  s.applying.clear();
}

int32_t Input::touchCount() { return static_cast<int32_t>(input_state().touches.size()); }

// The index is a place in the current list, not a finger id, and it can shift when ended touches
// are removed.
Touch Input::GetTouch(int32_t index) {
  const auto& touches = input_state().touches;
  if (index < 0 || index >= static_cast<int32_t>(touches.size()))
    base::fail(base::FailureKind::Argument, "Index out of bounds: touch {} of {}", index, touches.size());
  return touches[static_cast<size_t>(index)].touch;
}

std::vector<Touch> Input::touches() {
  std::vector<Touch> out;
  out.reserve(input_state().touches.size());
  for (const auto& t : input_state().touches) out.push_back(t.touch);
  return out;
}

// An index out of range gives false here, where GetTouch fails.
bool Input::is_mouse_touch(int32_t index) {
  const auto& touches = input_state().touches;
  return index >= 0 && index < static_cast<int32_t>(touches.size()) &&
         touches[static_cast<size_t>(index)].mouse;
}

Vector3 Input::mousePosition() { return {input_state().pointer.x, input_state().pointer.y, 0}; }
Vector2 Input::device_mouse_position() { return input_state().mouse; }
Vector2 Input::mouseScrollDelta() { return input_state().scroll; }
bool Input::mousePresent() { return input_state().mouse_present; }

bool Input::GetMouseButton(int32_t button) {
  check_button(button);
  return GetKey(mouse_key(button));
}
bool Input::GetMouseButtonDown(int32_t button) {
  check_button(button);
  return GetKeyDown(mouse_key(button));
}
bool Input::GetMouseButtonUp(int32_t button) {
  check_button(button);
  return GetKeyUp(mouse_key(button));
}

// The validity test comes first, so an invalid code does not reach the array.
bool Input::GetKey(KeyCode key) { return valid_key(key) && input_state().held[key_index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return valid_key(key) && input_state().down[key_index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return valid_key(key) && input_state().up[key_index(key)]; }

// Mouse buttons share the array, so they count as well; the same goes for anyKeyDown.
bool Input::anyKey() {
  const auto& held = input_state().held;
  return std::any_of(held.begin(), held.end(), [](uint8_t v) { return v != 0; });
}
bool Input::anyKeyDown() {
  const auto& down = input_state().down;
  return std::any_of(down.begin(), down.end(), [](uint8_t v) { return v != 0; });
}
std::string Input::inputString() { return input_state().text; }
const std::vector<TypedEvent>& Input::typedEvents() { return input_state().typed; }

Vector3 Input::acceleration() { return input_state().acceleration.value_or(input_state().rest_acceleration); }
Gyroscope& Input::gyro() { return *input_state().gyro; }
reflect::Ref<Gyroscope> Input::get_gyro() { return input_state().gyro; }
bool Input::multiTouchEnabled() { return input_state().multi_touch; }
void Input::set_multiTouchEnabled(bool enabled) { input_state().multi_touch = enabled; }

// Presence shows at once, while the move itself waits for the next begin_frame.
void Input::inject_mouse_move(Vector2 position) {
  input_state().mouse_present = true;
  input_state().queue.push_back({EventKind::MouseMove, 0, false, TouchPhase::Moved, position, {}});
}

void Input::inject_mouse_button(int32_t button, bool down, Vector2 position) {
  check_button(button);
  input_state().mouse_present = true;
  input_state().queue.push_back({EventKind::MouseButton, button, down, TouchPhase::Began, position, {}});
}

void Input::inject_scroll(Vector2 delta) {
  input_state().queue.push_back({EventKind::Scroll, 0, false, TouchPhase::Moved, delta, {}});
}

void Input::inject_touch(int32_t finger_id, TouchPhase phase, Vector2 position) {
  // Checked on injection, so the failure reaches the caller instead of the frame loop.
  if (static_cast<int32_t>(phase) < 0 || static_cast<int32_t>(phase) > 4)
    base::fail(base::FailureKind::Argument, "Invalid touch phase {}", static_cast<int32_t>(phase));
  input_state().queue.push_back({EventKind::Touch, finger_id, false, phase, position, {}});
}

// The code is not checked here; apply_key drops an invalid one.
void Input::inject_key(KeyCode key, bool down) {
  input_state().queue.push_back({EventKind::Key, static_cast<int32_t>(key), down, TouchPhase::Began, {}, {}});
}

void Input::inject_key_repeat(KeyCode key) {
  input_state().queue.push_back(
      {EventKind::KeyRepeat, static_cast<int32_t>(key), true, TouchPhase::Began, {}, {}});
}

// Copies the bytes, so the caller's buffer need not last until the next frame.
void Input::inject_text(std::string_view utf8) {
  input_state().queue.push_back({EventKind::Text, 0, false, TouchPhase::Began, {}, std::string(utf8)});
}

// Not queued: the value shows at once and replaces the resting one until reset.
void Input::inject_acceleration(Vector3 value) { input_state().acceleration = value; }
void Input::set_rest_acceleration(Vector3 value) { input_state().rest_acceleration = value; }

// Drops waiting events along with keys and touches. The gyroscope object is kept and its fields
// restored, so that references handed out by gyro() stay valid; the resting acceleration also
// survives.
void Input::reset() {
  InputState& s = input_state();
  const Vector3 rest = s.rest_acceleration;
  reflect::Ref<Gyroscope> gyro = s.gyro;
  s = InputState{};
  s.rest_acceleration = rest;
  s.gyro = gyro;
  gyro->enabled = false;
  gyro->updateInterval = Gyroscope().updateInterval;
}

}  // namespace engine

VUSK_ENUM(engine::TouchPhase) {
  type.value("Began", engine::TouchPhase::Began);
  type.value("Moved", engine::TouchPhase::Moved);
  type.value("Stationary", engine::TouchPhase::Stationary);
  type.value("Ended", engine::TouchPhase::Ended);
  type.value("Canceled", engine::TouchPhase::Canceled);
}

VUSK_CLASS(engine::Touch, void) {
  type.field("fingerId", &Self::fingerId);
  type.field("position", &Self::position);
  type.field("rawPosition", &Self::rawPosition);
  type.field("deltaPosition", &Self::deltaPosition);
  type.field("deltaTime", &Self::deltaTime);
  type.field("tapCount", &Self::tapCount);
  type.field("phase", &Self::phase);
}

VUSK_CLASS(engine::Gyroscope, reflect::Object) {
  type.field("enabled", &Self::enabled);
  type.field("updateInterval", &Self::updateInterval);
}

VUSK_CLASS(engine::Input, void) {
  using engine::Input;
  using engine::Vector2;
  type.static_property("touchCount", &Input::touchCount);
  type.static_property("touches", &Input::touches);
  type.method("GetTouch", &Input::GetTouch);
  type.static_property("mousePosition", &Input::mousePosition);
  type.static_property("mouseScrollDelta", &Input::mouseScrollDelta);
  type.static_property("mousePresent", &Input::mousePresent);
  // The plus sign turns the lambda into a plain function pointer, as in the wrappers below.
  type.static_property(
      "touchSupported", +[] { return true; });
  type.static_property("multiTouchEnabled", &Input::multiTouchEnabled, &Input::set_multiTouchEnabled);
  type.method("GetMouseButton", &Input::GetMouseButton);
  type.method("GetMouseButtonDown", &Input::GetMouseButtonDown);
  type.method("GetMouseButtonUp", &Input::GetMouseButtonUp);
  type.method("GetKey", &Input::GetKey);
  type.method("GetKeyDown", &Input::GetKeyDown);
  type.method("GetKeyUp", &Input::GetKeyUp);
  type.static_property("anyKey", &Input::anyKey);
  type.static_property("anyKeyDown", &Input::anyKeyDown);
  type.static_property("inputString", &Input::inputString);
  type.static_property("acceleration", &Input::acceleration);
  type.static_property("gyro", &Input::get_gyro);
  // The injection wrappers take x and y as separate numbers and build the vector themselves.
  // Injected events join the same queue as device input, so scripts see them after the next
  // begin_frame.
  type.method(
      "InjectTouch", +[](int32_t finger, engine::TouchPhase phase, float x, float y) {
        Input::inject_touch(finger, phase, {x, y});
      });
  type.method(
      "InjectMouseButton", +[](int32_t button, bool down, float x, float y) {
        Input::inject_mouse_button(button, down, {x, y});
      });
  type.method(
      "InjectMouseMove", +[](float x, float y) {
        Input::inject_mouse_move({x, y});
      });
  type.method(
      "InjectScroll", +[](float x, float y) {
        Input::inject_scroll({x, y});
      });
  type.method("InjectKey", &Input::inject_key);
  type.method("InjectKeyRepeat", &Input::inject_key_repeat);
  type.method(
      "InjectText", +[](const std::string& text) { Input::inject_text(text); });
  type.method("InjectAcceleration", &Input::inject_acceleration);
}
