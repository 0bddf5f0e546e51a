#pragma once
// The event system's vocabulary, shared by the UI and the 3D colliders: what a raycaster finds,
// what a pointer event carries, and the handler interfaces components implement.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"

namespace engine {

class AxisEventData;
class BaseRaycaster;
class Camera;
class EventSystem;
class SceneObject;

/// One hit. Results sort top first: by the raycaster's camera depth, then sorting layer, order,
/// depth within the canvas, distance.
struct RaycastResult {
  using IsReflectedValue = void;
  reflect::Ref<SceneObject> gameObject;
  reflect::Ref<BaseRaycaster> module;
  float distance = 0;
  float index = 0;
  int32_t depth = 0;  ///< a graphic's depth in its canvas
  int32_t sortingLayer = 0;
  int32_t sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  bool isValid() const { return module && gameObject; }
};

enum class PointerButton : int32_t { Left = 0, Right = 1, Middle = 2 };

/// Positions in pixels from the lower left, y up. Handlers may rewrite fields: a new pointerPress
/// set on enter redirects the click.
class PointerEventData : public reflect::Object {
 public:
  PointerEventData() = default;
  /// As scripts make it; the data keeps nothing of the system.
  explicit PointerEventData(const reflect::Ref<EventSystem>&) {}
  int32_t pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position, delta, pressPosition, scrollDelta;
  float clickTime = 0;
  int32_t clickCount = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool used = false;
  reflect::Ref<SceneObject> pointerEnter;
  reflect::Ref<SceneObject> pointerPress;
  reflect::Ref<SceneObject> rawPointerPress;
  reflect::Ref<SceneObject> lastPress;
  reflect::Ref<SceneObject> pointerDrag;
  reflect::Ref<SceneObject> selectedObject;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<reflect::Ref<SceneObject>> hovered;
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
  void Use() { used = true; }
  /// The camera of the press's raycaster; none for an overlay canvas.
  reflect::Ref<Camera> pressEventCamera() const;
  reflect::Ref<Camera> enterEventCamera() const;
  std::string text() const override;
};

/// Finds what lies under a pointer. Registered with the event system while enabled.
class BaseRaycaster : public Component {
 public:
  /// Appends hits; the event system sorts the results of every raycaster together.
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& hits) = 0;
  /// None for a raycaster of an overlay canvas.
  virtual reflect::Ref<Camera> eventCamera() const = 0;
  virtual int32_t sortOrderPriority() const { return INT32_MIN; }
  virtual int32_t renderOrderPriority() const { return INT32_MIN; }
  /// The raycaster of the outermost canvas this one is nested in; depths compare only under one.
  virtual const BaseRaycaster* rootRaycaster() const { return this; }
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<BaseRaycaster*>& all();
};

// Handlers: a component implementing one receives that event when its object is the target, or the
// nearest ancestor with a handler of that kind.
struct IPointerEnterHandler {
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IDropHandler {
  virtual void OnDrop(PointerEventData& data) = 0;
};
struct IScrollHandler {
  virtual void OnScroll(PointerEventData& data) = 0;
};
struct ISelectHandler {
  virtual void OnSelect(reflect::Object& data) = 0;
};
struct IDeselectHandler {
  virtual void OnDeselect(reflect::Object& data) = 0;
};
struct ISubmitHandler {
  virtual void OnSubmit(reflect::Object& data) = 0;
};
struct ICancelHandler {
  virtual void OnCancel(reflect::Object& data) = 0;
};
struct IMoveHandler {
  virtual void OnMove(AxisEventData& data) = 0;
};
struct IUpdateSelectedHandler {
  virtual void OnUpdateSelected(reflect::Object& data) = 0;
};

}  // namespace engine
