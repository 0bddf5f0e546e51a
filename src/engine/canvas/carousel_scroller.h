#pragma once
// The moving part of a carousel: a position counted in items, moved by drags along one axis,
// carried on by inertia, eased to a target on request and settled on the nearest item.
#include <cstdint>

#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/ease.h"

namespace engine {

class CarouselPositionEvent : public UIEvent<float> {};
class CarouselSelectionEvent : public UIEvent<int32_t> {};
class CarouselEndEvent : public UIEvent<> {};

/// Position 0 shows item 0, position n item n; it stays within 0..totalCount - 1. The selected
/// item is where the position is going: the target of a jump or a scroll, or the item a drag
/// settles on; items passed on the way are not selected. Events, each only on a change:
/// `onValueChanged` with the new position, `onSelectionChanged` with the new selected item, and
/// `onScrollEnd` when a drag's glide, a snap or a `ScrollTo` comes to rest.
class CarouselScroller : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };

  /// Its length along the axis is what a drag must cover to move `m_ScrollSensitivity` items;
  /// this object's own rectangle without one.
  reflect::Ref<RectTransform> m_Viewport;
  Direction m_ScrollDirection = Direction::Horizontal;
  float m_ScrollSensitivity = 1;
  bool m_Draggable = true;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.03f;  ///< share of the speed left after one second
  bool m_Snap = true;
  float m_SnapVelocityThreshold = 0.5f;  ///< items per second below which a glide snaps
  float m_SnapDuration = 0.3f;           ///< seconds
  Ease m_SnapEase = Ease::OutCubic;

  float position() const { return position_; }
  /// Moves there at once, clamped; a running scroll or glide goes on from there.
  void set_position(float position);
  int32_t totalCount() const { return total_count_; }
  /// Clamps the position into the new range.
  void set_totalCount(int32_t count);
  bool draggable() const { return m_Draggable; }
  void set_draggable(bool on) { m_Draggable = on; }
  int32_t selectedIndex() const { return selected_; }
  bool scrolling() const { return scroll_.active || velocity_ != 0 || dragging_; }

  /// Stops any motion and moves to `index` (clamped).
  void JumpTo(int32_t index);
  /// Eases to `position` over `duration` seconds and raises `onScrollEnd` there; a duration of 0
  /// or less jumps and raises it at once.
  void ScrollTo(float position, float duration, Ease ease = Ease::OutCubic);
  void StopMovement();

  reflect::Ref<CarouselPositionEvent> onValueChanged() const { return on_value_changed_; }
  reflect::Ref<CarouselSelectionEvent> onSelectionChanged() const { return on_selection_changed_; }
  reflect::Ref<CarouselEndEvent> onScrollEnd() const { return on_scroll_end_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void Update() override;

 private:
  RectTransform* view() const;
  /// The pointer's place along the axis in the view's space.
  bool pointer(const PointerEventData& data, float& along) const;
  /// Items per unit of the view along the axis, signed so that dragging towards the start moves on.
  float items_per_unit() const;
  float clamped(float position) const;
  void move(float position);
  void select(float position);
  void settle();
  void end_scroll();

  struct Scroll {
    bool active = false;
    float from = 0, to = 0, elapsed = 0, duration = 0;
    Ease ease = Ease::OutCubic;
  };
  float position_ = 0;
  int32_t total_count_ = 0;
  int32_t selected_ = 0;
  float velocity_ = 0;  ///< items per second
  bool dragging_ = false;
  // Each drag handler may be called twice for one event: the position follows from the drag's
  // start and the pointer, not from the number of calls.
  float drag_start_position_ = 0;
  float drag_start_pointer_ = 0;
  float last_drag_position_ = 0;
  Scroll scroll_;
  reflect::Ref<CarouselPositionEvent> on_value_changed_ = reflect::make<CarouselPositionEvent>();
  reflect::Ref<CarouselSelectionEvent> on_selection_changed_ = reflect::make<CarouselSelectionEvent>();
  reflect::Ref<CarouselEndEvent> on_scroll_end_ = reflect::make<CarouselEndEvent>();
};

}  // namespace engine
