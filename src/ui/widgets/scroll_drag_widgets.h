#pragma once
// Drag gestures for the scripts: where a drag on a scroll view ended, and a control that reports
// the moves of every drag on it.
#include <vector>

#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"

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
