#pragma once
// Drag gestures for the scripts: where a drag on a scroll view ended, and a control that reports
// the moves of every drag on it.
#include <vector>

#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

class ScrollViewDragEndEvent : public engine::UIEvent<engine::Vector2> {};

/// Sits next to a scroll view and tells where the pointer was, on the screen, when a drag ended.
class ScrollViewDragDetect final : public engine::Component, public engine::IEndDragHandler {
 public:
  void OnEndDrag(engine::PointerEventData& data) override;

  reflect::Ref<ScrollViewDragEndEvent> onDragEndEvent = reflect::make<ScrollViewDragEndEvent>();
};

}  // namespace VUSK::UI

/// Reports drags to callbacks that accumulate until the control is destroyed: each move's delta,
/// and at the end the delta summed since the drag began.
class KAGUDragableControl final : public engine::Component,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler {
 public:
  using Began = reflect::Delegate<void()>;
  using Moved = reflect::Delegate<void(float, float)>;

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnDestroy() override;

  std::vector<Began> m_onBeginDrag;
  std::vector<Moved> m_onDrag;
  std::vector<Moved> m_onEndDrag;

 private:
  engine::Vector2 dragged_;
};
