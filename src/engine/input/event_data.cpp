/*
 * Keeps the list of enabled raycasters and implements the parts of the pointer event that need
 * more than its fields: the cameras behind a hit and a text form for display. Raycasters enter the
 * list on enable and leave it on disable, and the event system walks it to find what lies under a
 * pointer. The blocks at the end register the types and their members for reflection.
 */
#include "engine/input/event_data.h"

#include <algorithm>

#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// The pointers do not own the raycasters, so each must be removed before it goes away. A static
// inside a function is built on first use, whatever the order in which other statics are set up.
std::vector<BaseRaycaster*>& raycasters() {
  static std::vector<BaseRaycaster*> list;
  return list;
}

std::string name_of(const reflect::Ref<SceneObject>& object) { return object ? object->name() : "Null"; }

}  // namespace

// The order of enabling is the order of the list, and so the order in which hits are gathered. An
// override in a derived raycaster must call this one, or the raycaster is never asked.
void BaseRaycaster::OnEnable() { raycasters().push_back(this); }
// Does nothing when the raycaster is not in the list.
void BaseRaycaster::OnDisable() { std::erase(raycasters(), this); }
// Gives the live list, not a copy: it changes when a raycaster is enabled or disabled during a
// walk.
const std::vector<BaseRaycaster*>& BaseRaycaster::all() { return raycasters(); }

// Follows the raycast stored for the press, so the camera does not change as the pointer moves on
// to other objects. Empty when that raycast has no module.
reflect::Ref<Camera> PointerEventData::pressEventCamera() const {
  return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : reflect::Ref<Camera>();
}

// The same lookup on the current raycast, so it follows whatever that field holds now.
reflect::Ref<Camera> PointerEventData::enterEventCamera() const {
  return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->eventCamera() : reflect::Ref<Camera>();
}

// Uses rich-text bold tags. std::to_string prints six decimals, so 12.5 reads 12.500000, and an
// empty reference prints as Null.
std::string PointerEventData::text() const {
  return "<b>Position</b>: (" + std::to_string(position.x) + ", " + std::to_string(position.y) + ")\n" +
         "<b>delta</b>: (" + std::to_string(delta.x) + ", " + std::to_string(delta.y) + ")\n" +
         "<b>eligibleForClick</b>: " + (eligibleForClick ? "True" : "False") + "\n" +
         "<b>pointerEnter</b>: " + name_of(pointerEnter) + "\n" +
         "<b>pointerPress</b>: " + name_of(pointerPress) + "\n" +
         "<b>lastPointerPress</b>: " + name_of(lastPress) + "\n" +
         "<b>pointerDrag</b>: " + name_of(pointerDrag) + "\n" +
         "<b>Use Drag Threshold</b>: " + (useDragThreshold ? "True" : "False");
}

}  // namespace engine

VUSK_ENUM(engine::PointerButton) {
  type.value("Left", engine::PointerButton::Left);
  type.value("Right", engine::PointerButton::Right);
  type.value("Middle", engine::PointerButton::Middle);
}

// Registered without a base class, as a plain value rather than an object.
VUSK_CLASS(engine::RaycastResult, void) {
  type.field("gameObject", &Self::gameObject);
  type.field("module", &Self::module);
  type.field("distance", &Self::distance);
  type.field("index", &Self::index);
  type.field("depth", &Self::depth);
  type.field("sortingLayer", &Self::sortingLayer);
  type.field("sortingOrder", &Self::sortingOrder);
  type.field("worldPosition", &Self::worldPosition);
  type.field("worldNormal", &Self::worldNormal);
  type.field("screenPosition", &Self::screenPosition);
  type.property("isValid", &Self::isValid);
}

// The fields are registered for direct access, while the two cameras are computed on each read and
// have no setter.
VUSK_CLASS(engine::PointerEventData, reflect::Object) {
  type.field("pointerId", &Self::pointerId);
  type.field("button", &Self::button);
  type.field("position", &Self::position);
  type.field("delta", &Self::delta);
  type.field("pressPosition", &Self::pressPosition);
  type.field("scrollDelta", &Self::scrollDelta);
  type.field("clickTime", &Self::clickTime);
  type.field("clickCount", &Self::clickCount);
  type.field("dragging", &Self::dragging);
  type.field("eligibleForClick", &Self::eligibleForClick);
  type.field("useDragThreshold", &Self::useDragThreshold);
  type.field("used", &Self::used);
  type.field("pointerEnter", &Self::pointerEnter);
  type.field("pointerPress", &Self::pointerPress);
  type.field("rawPointerPress", &Self::rawPointerPress);
  type.field("lastPress", &Self::lastPress);
  type.field("pointerDrag", &Self::pointerDrag);
  type.field("selectedObject", &Self::selectedObject);
  type.field("pointerCurrentRaycast", &Self::pointerCurrentRaycast);
  type.field("pointerPressRaycast", &Self::pointerPressRaycast);
  type.field("hovered", &Self::hovered);
  type.property("pressEventCamera", &Self::pressEventCamera);
  type.property("enterEventCamera", &Self::enterEventCamera);
  type.method("IsPointerMoving", &Self::IsPointerMoving);
  type.method("IsScrolling", &Self::IsScrolling);
  type.method("Use", &Self::Use);
  type.constructor<>();
  // Accepts an event system for the sake of scripts; the constructor ignores it.
  type.constructor<reflect::Ref<engine::EventSystem>>();
}

// Only the camera and the two priorities are registered; `Raycast` and `rootRaycaster` are left to
// C++ callers.
VUSK_CLASS(engine::BaseRaycaster, engine::Component) {
  type.property("eventCamera", &Self::eventCamera);
  type.property("sortOrderPriority", &Self::sortOrderPriority);
  type.property("renderOrderPriority", &Self::renderOrderPriority);
}
