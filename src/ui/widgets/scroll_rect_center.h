#pragma once
// A scroll view that comes to rest with one of its items in the middle.
#include <cstdint>

#include "engine/canvas/scroll_rect.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

class ScrollRectCenterEvent : public engine::UIEvent<int32_t> {};

/// Sits next to a scroll view. The items are the content's active children, counted from 0. When
/// a drag ends, the view glides until the item nearest its middle is centred on the scrolling
/// axes, as far as the scroll view lets the content go.
class ScrollRectCenter final : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IEndDragHandler {
 public:
  reflect::Ref<engine::ScrollRect> m_ScrollRect;  ///< the one on this object when unset
  float m_SnapSpeed = 12;                         ///< per second: how fast the glide closes in

  /// The item centred when a glide settles on another item than before.
  reflect::Ref<ScrollRectCenterEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<ScrollRectCenterEvent>& e) { m_OnValueChanged = fresh(e); }
  /// -1, as a drag begins.
  reflect::Ref<ScrollRectCenterEvent> onScrollRectCenterDragBegin() const { return m_OnDragBegin; }
  void set_onScrollRectCenterDragBegin(const reflect::Ref<ScrollRectCenterEvent>& e) {
    m_OnDragBegin = fresh(e);
  }
  /// The item that the view will centre, as a drag ends; -1 without items.
  reflect::Ref<ScrollRectCenterEvent> onScrollRectCenterDragEnd() const { return m_OnDragEnd; }
  void set_onScrollRectCenterDragEnd(const reflect::Ref<ScrollRectCenterEvent>& e) { m_OnDragEnd = fresh(e); }

  /// The item centred last, -1 before the first glide settled.
  int32_t CurrentIndex() const { return current_; }
  /// The item whose middle is nearest the view's, -1 without items.
  int32_t NearestIndex() const;

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void Update() override;
  void OnDisable() override;

 private:
  static reflect::Ref<ScrollRectCenterEvent> fresh(const reflect::Ref<ScrollRectCenterEvent>& e) {
    return e ? e : reflect::make<ScrollRectCenterEvent>();
  }
  void find_scroll_rect();
  engine::RectTransform* view() const;
  /// The item's middle less the view's, in the view's space, on the scrolling axes only.
  glm::vec2 distance(int32_t index) const;
  /// What moves the content by `delta` in the view's space, held inside the view unless the
  /// scroll view lets its content go anywhere.
  glm::vec2 allowed(glm::vec2 delta) const;
  void move(glm::vec2 delta);

  reflect::Ref<ScrollRectCenterEvent> m_OnValueChanged = reflect::make<ScrollRectCenterEvent>();
  reflect::Ref<ScrollRectCenterEvent> m_OnDragBegin = reflect::make<ScrollRectCenterEvent>();
  reflect::Ref<ScrollRectCenterEvent> m_OnDragEnd = reflect::make<ScrollRectCenterEvent>();
  int32_t current_ = -1;
  int32_t target_ = -1;  ///< the item a glide is bringing to the middle
};

}  // namespace VUSK::UI
