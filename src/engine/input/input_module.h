#pragma once
// Input modules: what turns the frame's pointers and keys into events for the event system.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input.h"

namespace engine {

/// A module on the event system's object. The event system runs one of them each frame.
class BaseInputModule : public Component {
 public:
  /// The event system on the same object, or none.
  reflect::Ref<EventSystem> eventSystem() const;

  virtual void Process() = 0;
  virtual bool IsPointerOverGameObject(int32_t pointerId) const {
    (void)pointerId;
    return false;
  }
  virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  virtual void UpdateModule() {}

  /// The first result with an object; an invalid result when there is none.
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
  /// The nearest object that is `a` or an ancestor of it and also `b` or an ancestor of `b`.
  static SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b);

 protected:
  /// Exit to the objects the pointer left, enter to those it reached, from the object upwards as
  /// far as their common ancestor. Null leaves everything hovered.
  void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* new_enter);
  BaseEventData& GetBaseEventData();

  std::vector<RaycastResult> raycast_cache_;

 private:
  reflect::Ref<BaseEventData> base_event_data_;
};

/// Keeps one pointer event per pointer between frames: the mouse's three buttons (-1 left, -2
/// right, -3 middle) and each finger by its id.
class PointerInputModule : public BaseInputModule {
 public:
  static constexpr int32_t kMouseLeftId = -1;
  static constexpr int32_t kMouseRightId = -2;
  static constexpr int32_t kMouseMiddleId = -3;

  bool IsPointerOverGameObject(int32_t pointerId) const override;
  /// The pointer's event data of the last pass, or none.
  reflect::Ref<PointerEventData> GetLastPointerEventData(int32_t pointerId) const;

 protected:
  /// The pointer's data, made when missing (`created` tells).
  PointerEventData& GetPointerData(int32_t id, bool& created);
  void RemovePointerData(int32_t id);
  /// Moves the finger's data to the touch, raycasts, and tells whether it was pressed or released.
  PointerEventData& GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void DeselectIfSelectionChanged(SceneObject* current_over, PointerEventData& data);
  void ClearSelection();
  void Raycast(PointerEventData& data);

  std::map<int32_t, reflect::Ref<PointerEventData>> pointers_;

 private:
  /// What a finger's next touch needs to count its clicks, kept when its data goes.
  struct LastClick {
    reflect::Ref<SceneObject> press;
    float time = 0;
    int32_t count = 0;
  };
  std::map<int32_t, LastClick> last_clicks_;
};

/// Fingers, the mouse (hover, three buttons, wheel) and the keyboard for the selected object: moves
/// (arrow keys), submit (Return, keypad Enter, Space) and cancel (Escape). A selected object that
/// uses its update event (a focused input field) keeps the keys to itself. The mouse is not
/// processed while fingers are down, and its own touch (finger 0) is left to the mouse pointer.
class StandaloneInputModule : public PointerInputModule {
 public:
  /// A held arrow key moves again after repeatDelay seconds, then this many times a second.
  float m_InputActionsPerSecond = 10;
  float m_RepeatDelay = 0.5f;

  void Process() override;
  void ActivateModule() override;
  void DeactivateModule() override;

 protected:
  bool ProcessTouchEvents();
  void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMouseEvent();
  void ProcessMousePress(PointerEventData& data, bool pressed, bool released);
  bool SendUpdateEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();
  bool SendMoveEventToSelectedObject();

 private:
  Vector2 last_move_;
  float last_move_time_ = 0;
  int32_t consecutive_moves_ = 0;
  reflect::Ref<AxisEventData> axis_data_;

  /// Down: the press target, the click count, the potential drag.
  void send_press(PointerEventData& data, SceneObject* current_over);
  /// Up to the pressed object wherever the pointer is, then click or drop, then the drag's end.
  void send_release(PointerEventData& data, SceneObject* current_over);
};

}  // namespace engine
