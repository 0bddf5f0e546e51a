/*
 * Moves a control along one axis while it is dragged and reports the drag to callbacks, passes a
 * rectangle's size plus an offset on to another, and reports when all pointers have let go. A
 * drag's begin clears the sum, each move adds to it and the end hands it out. DragEndDetectManager
 * does not use those drag events: it polls the input every frame and passes the release to the
 * scripts' notify handler.
 */
#include "ui/widgets/kagu_dragable_control.h"

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void KAGUDragableControl::OnBeginDrag(engine::PointerEventData&) {
  m_bIsDragging = true;
  m_DragDelta = engine::Vector2(0, 0);
  m_onBeginDrag();
}

void KAGUDragableControl::OnDrag(engine::PointerEventData& data) {
  // A move without a begin, or after the end, is ignored, so the sum covers one drag only.
  if (!m_bIsDragging) return;
  if (Dragable) {
    auto* t = &transform();
    const glm::vec3 at = t->local_position();
    if (_dragtype == DragType::_vertical)
      Extensions::SetLocalPositionY(t, at.y + data.delta.y);
    else
      Extensions::SetLocalPositionX(t, at.x + data.delta.x);
  }
  // Both axes are summed, even with Dragable off: moves of (3, 4) and (2, -1) end as (5, 3).
  m_DragDelta = engine::Vector2(m_DragDelta.x + data.delta.x, m_DragDelta.y + data.delta.y);
  m_onDrag(data.delta.x, data.delta.y);
}

void KAGUDragableControl::OnEndDrag(engine::PointerEventData&) {
  m_bIsDragging = false;
  // The sum is not cleared here, so GetDragDelta keeps returning the last total until the next
  // begin.
  m_onEndDrag(m_DragDelta.x, m_DragDelta.y);
}

void KAGUDragableControl::OnDestroy() {
  m_onBeginDrag.clear();
  m_onDrag.clear();
  m_onEndDrag.clear();
}

void KAGUSizeFollow::OnRectTransformDimensionsChange() {
  if (!TargetRectTransform || !ActiveFollow) return;
  const auto* own = transform().as_rect();
  if (own) TargetRectTransform->set_size_delta(own->size_delta() + AdJustSize.glm());
}

}  // namespace VUSK::UI

reflect::Ref<DragEndDetectManager> DragEndDetectManager::get_Instance() {
  // A search that finds nothing stores nothing, so the next call searches again.
  if (!_instance)
    _instance = engine::SceneObject::FindObjectOfType(reflect::type_of<DragEndDetectManager>())
                    .as<DragEndDetectManager>();
  return _instance;
}

void DragEndDetectManager::LateUpdate() {
  bool down = engine::Input::GetMouseButton(0);
  // A touch that has ended or been cancelled can still be listed, so its phase decides. One finger
  // lifted while another stays down is no release yet.
  for (const auto& touch : engine::Input::touches())
    down = down || (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled);
  if (down) {
    _pressed = true;
  } else if (_pressed) {
    OnDragEnd();
    _pressed = false;
  }
}

// The stored one never outlives its scene.
void DragEndDetectManager::OnDestroy() {
  // A second instance that goes away must not clear the reference to the stored one.
  if (_instance.get() == this) _instance = nullptr;
}

void DragEndDetectManager::OnDragEnd() {
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->OnDragEndDetect_Action) notify->OnDragEndDetect_Action();
}

VUSK_ENUM(VUSK::UI::DragType) {
  type.value("_vertical", VUSK::UI::DragType::_vertical);
  type.value("_horizontal", VUSK::UI::DragType::_horizontal);
}

VUSK_CLASS(VUSK::UI::KAGUDragableControl, engine::Component) {
  type.field("m_bIsDragging", &Self::m_bIsDragging);
  type.field("m_DragDelta", &Self::m_DragDelta);
  type.field("m_onBeginDrag", &Self::m_onBeginDrag);
  type.field("m_onDrag", &Self::m_onDrag);
  type.field("m_onEndDrag", &Self::m_onEndDrag);
  type.field("Dragable", &Self::Dragable);
  type.field("_dragtype", &Self::_dragtype);
  type.method("GetDragDelta", &Self::GetDragDelta);
}

VUSK_CLASS(VUSK::UI::KAGUSizeFollow, engine::Component) {
  type.field("TargetRectTransform", &Self::TargetRectTransform);
  type.field("ActiveFollow", &Self::ActiveFollow);
  type.field("AdJustSize", &Self::AdJustSize);
}

VUSK_CLASS(DragEndDetectManager, engine::Component) {
  type.static_property("Instance", &Self::get_Instance);
  type.static_field("_instance", &Self::_instance);
  type.field("_pressed", &Self::_pressed);
  type.method("OnDragEnd", &Self::OnDragEnd);
}
