#pragma once
// The event system: the selection, the raycasts of every raycaster in one order, and the input
// module that turns pointers and keys into events once a frame, before the updates.
#include <cstdint>
#include <vector>

#include "engine/input/event_data.h"
#include "engine/scene/component.h"

namespace engine {

class BaseInputModule;
class EventSystem;

/// What selection, submit and cancel events carry. Pointer events carry PointerEventData instead.
class BaseEventData : public reflect::Object {
 public:
  BaseEventData() = default;
  explicit BaseEventData(const reflect::Ref<EventSystem>& system) : eventSystem(system) {}
  bool used = false;
  reflect::Ref<EventSystem> eventSystem;
  void Use() { used = true; }
  void Reset() { used = false; }
  reflect::Ref<SceneObject> selectedObject() const;
  void set_selectedObject(reflect::Ref<SceneObject> object);
  reflect::Ref<BaseInputModule> currentInputModule() const;
};

enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

/// What a move (an arrow key) carries to the selected object.
class AxisEventData : public BaseEventData {
 public:
  AxisEventData() = default;
  explicit AxisEventData(const reflect::Ref<EventSystem>& system) : BaseEventData(system) {}
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

/// The first enabled event system is the current one; only it processes input.
class EventSystem : public Component {
 public:
  EventSystem();
  ~EventSystem() override;

  /// Selected when the system starts.
  reflect::Ref<SceneObject> firstSelectedGameObject;
  int32_t pixelDragThreshold = 10;
  bool sendNavigationEvents = true;

  /// None while no event system is enabled.
  static reflect::Ref<EventSystem> current();
  static void set_current(const reflect::Ref<EventSystem>& system);

  reflect::Ref<SceneObject> currentSelectedGameObject() const { return selected_; }
  /// Inside a selection change: a nested SetSelectedGameObject is refused with an error.
  bool alreadySelecting() const { return selecting_; }
  /// Sends deselect to the old selection and select to the new; `data` goes with both (a fresh
  /// BaseEventData when null). An equal selection changes nothing.
  void SetSelectedGameObject(const reflect::Ref<SceneObject>& selected, reflect::Object* data = nullptr);
  void s_SetSelectedGameObject(const reflect::Ref<SceneObject>& selected) { SetSelectedGameObject(selected); }

  /// Whether the pointer (the mouse's left button pointer -1 by default, or a finger id) is over an
  /// object that a raycaster found.
  bool IsPointerOverGameObject(int32_t pointerId = -1) const;
  /// Every raycaster's hits at the data's position, sorted top first: camera depth (higher first),
  /// the raycasters' sort and render priorities, sorting layer, order, depth in the canvas, distance.
  /// Callable from inside a handler.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  void s_RaycastAll(const reflect::Ref<PointerEventData>& data, std::vector<RaycastResult>& results) const;
  /// Whether `a` is to be put before `b`.
  static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

  reflect::Ref<BaseInputModule> currentInputModule() const;
  /// Picks the module that should run (the first enabled one that asks to), switching modules.
  void UpdateModules();

  /// The current system's pass over its input module; the frame loop calls it before the updates.
  static void process_current();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void on_destroyed() override;

 private:
  void process();

  reflect::Ref<SceneObject> selected_;
  reflect::Ref<BaseInputModule> module_;
  bool selecting_ = false;
};

/// Applies the frame's input and runs the current event system. The frame loop calls it once at the
/// start of each frame, before FixedUpdate and Update.
void begin_input_frame();

}  // namespace engine
