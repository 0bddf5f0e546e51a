#pragma once
// Drag gestures for the scripts: where a drag on a scroll view ended.
#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

class ScrollViewDragEndEvent : public engine::UIEvent<engine::Vector2> {};

/// Sits next to a scroll view and tells where the pointer was, on the screen, when a drag ended.
class ScrollViewDragDetect final : public engine::Component, public engine::IEndDragHandler {
 public:
  void OnEndDrag(engine::PointerEventData& data) override;

  reflect::Ref<ScrollViewDragEndEvent> onDragEndEvent = reflect::make<ScrollViewDragEndEvent>();
};

}  // namespace VUSK::UI
