#pragma once
// Drag gestures for the scripts: where a drag on a scroll view ended.
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

class ScrollRectDragEndEvent : public engine::UIEvent<engine::Vector2> {};

/// Sits on a scroll view's object, hands each drag to the scroll view, and then tells where the
/// pointer was, on the screen, when a drag ended.
class ScrollViewDragDetect final : public engine::Component,
                                   public engine::IBeginDragHandler,
                                   public engine::IDragHandler,
                                   public engine::IEndDragHandler {
 public:
  void Start() override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  reflect::Ref<engine::ScrollRect> m_Scroll;
  reflect::Ref<ScrollRectDragEndEvent> onDragEndEvent = reflect::make<ScrollRectDragEndEvent>();
};

}  // namespace VUSK::UI
