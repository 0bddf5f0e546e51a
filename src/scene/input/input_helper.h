#pragma once
// The frame's touches in one list that every main-thread reader shares, and touches made from the
// mouse buttons for desktop code that only reads touches.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "reflect/object.h"

/// Builds the touch of one mouse button from frame to frame.
class TouchCreator : public reflect::Object {
 public:
  int32_t fingerId = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  engine::Vector2 position, deltaPosition;
  float deltaTime = 0;
  /// Where the pointer was at the last step, for the next delta.
  engine::Vector2 lastPosition;

  engine::Touch Create() const;
};

class InputHelper {
 public:
  static constexpr int32_t MAX_FAKE_TOUCH_BY_MOUSE = 3;

  /// Shared by every caller: it holds what the last caller of GetTouches read.
  static inline std::vector<engine::Touch> TouchList = [] {
    std::vector<engine::Touch> list;
    list.reserve(10);
    return list;
  }();

  /// The device's touches of this frame, in the engine's order, in TouchList.
  static std::vector<engine::Touch>& GetTouches();

  /// The builder of mouse button 0, 1 or 2, made on first use; none for other buttons.
  static reflect::Ref<TouchCreator> GetFakeTouchByMouseIdx(int32_t mouseIdx);
  static void ClearFakeTouchByMouseIdx(int32_t mouseIdx);

 private:
  friend struct InputHelperAccess;
  /// This frame's touch of a mouse button: Began on press, Moved while held, Ended on release, at the
  /// pointer. A button that is none of these loses its builder and gives nothing.
  static std::optional<engine::Touch> FakeTouchByMouse(int32_t mouseIdx);

  static inline std::array<reflect::Ref<TouchCreator>, MAX_FAKE_TOUCH_BY_MOUSE> fakeTouches_;
};
