/*
 * Keeps a fractional position and a whole selected index over a row of items, and moves them by
 * drag, glide or timed scroll. Position changes go through move() and selection changes through
 * select(), which clamp to the item range and raise an event only when the value differs. A drag
 * sets the position directly while Update measures its speed; on release the carousel either
 * glides on at that speed or settles, and settling may start a timed scroll.
 */
#include "engine/canvas/carousel_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

namespace {
int axis_of(CarouselScroller::Direction direction) {
  return direction == CarouselScroller::Direction::Horizontal ? 0 : 1;
}
}  // namespace

float CarouselScroller::clamped(float position) const {
  return std::clamp(position, 0.f, static_cast<float>(std::max(total_count_ - 1, 0)));
}

void CarouselScroller::move(float position) {
  position = clamped(position);
  if (position != position_) {
    // Stored before the event, so a listener reading the position sees the new one.
    position_ = position;
    on_value_changed_->Invoke(position_);
  }
}

void CarouselScroller::select(float position) {
  // Halves round up: position 2.5 selects item 3.
  const auto index = static_cast<int32_t>(std::lround(clamped(position)));
  if (index == selected_) return;
  selected_ = index;
  on_selection_changed_->Invoke(selected_);
}

void CarouselScroller::set_position(float position) {
  // std::clamp lets NaN through, so it has to be stopped before it is stored.
  if (std::isnan(position)) return;
  move(position);
  select(position_);
}

void CarouselScroller::set_totalCount(int32_t count) {
  total_count_ = std::max(count, 0);
  // Both are clamped again to the new range: going from 10 items to 5 takes position 7 to 4, and a
  // count of 0 leaves both at 0.
  move(position_);
  select(static_cast<float>(selected_));
}

void CarouselScroller::StopMovement() {
  // Raises no end event; callers that finish a scroll do that themselves.
  scroll_.active = false;
  velocity_ = 0;
}

void CarouselScroller::JumpTo(int32_t index) {
  StopMovement();
  move(static_cast<float>(index));
  select(position_);
}

void CarouselScroller::ScrollTo(float position, float duration, Ease ease) {
  if (std::isnan(position)) return;
  StopMovement();
  // The target is selected at the start, so the selection event precedes the motion.
  select(position);
  // This form also catches NaN, and keeps a zero duration out of the division in Update.
  if (!(duration > 0)) {
    move(position);
    end_scroll();
    return;
  }
  scroll_ = {true, position_, clamped(position), 0, duration, ease};
}

void CarouselScroller::end_scroll() { on_scroll_end_->Invoke(); }

RectTransform* CarouselScroller::view() const {
  return m_Viewport ? m_Viewport.get() : get_transform() ? transform().as_rect() : nullptr;
}

bool CarouselScroller::pointer(const PointerEventData& data, float& along) const {
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view(), data.position,
                                                                data.pressEventCamera().get(), local))
    return false;
  along = axis_of(m_ScrollDirection) == 0 ? local.x : local.y;
  return true;
}

float CarouselScroller::items_per_unit() const {
  const auto* rect = view();
  const float length = rect ? rect->size()[axis_of(m_ScrollDirection)] : 0;
  if (!(length > 0)) return 0;
  // Dragging left or down brings the following items in.
  const float sign = m_ScrollDirection == Direction::Horizontal ? -1.f : 1.f;
  // With a width of 400 and a sensitivity of 1, dragging 200 to the left moves half an item
  // forward.
  return sign * m_ScrollSensitivity / length;
}

void CarouselScroller::OnInitializePotentialDrag(PointerEventData& data) {
  // A touch holds a glide where it is; a running ScrollTo goes on. Not a press handler, so that
  // the cells below still get their clicks.
  if (data.button == PointerButton::Left && m_Draggable && velocity_ != 0) {
    velocity_ = 0;
    settle();
  }
}

void CarouselScroller::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !m_Draggable || !isActiveAndEnabled()) return;
  StopMovement();
  dragging_ = true;
  // The drag is measured from here rather than summed frame by frame, so dragging past an end and
  // back retraces the same positions.
  drag_start_position_ = position_;
  last_drag_position_ = position_;
  if (!pointer(data, drag_start_pointer_)) dragging_ = false;
}

void CarouselScroller::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerButton::Left) return;
  float along = 0;
  if (pointer(data, along)) move(drag_start_position_ + (along - drag_start_pointer_) * items_per_unit());
}

void CarouselScroller::OnEndDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerButton::Left) return;
  dragging_ = false;
  if (!m_Inertia) velocity_ = 0;
  // The zero test matters when the threshold is 0, where a still carousel would otherwise never
  // settle.
  if (velocity_ == 0 || std::abs(velocity_) < m_SnapVelocityThreshold) {
    velocity_ = 0;
    settle();
  }
}

/// Snaps to the nearest item, or, without snapping, ends the scroll where it is.
void CarouselScroller::settle() {
  const float nearest = clamped(std::round(position_));
  select(nearest);
  if (m_Snap && nearest != position_) {
    ScrollTo(nearest, m_SnapDuration, m_SnapEase);
  } else {
    end_scroll();
  }
}

void CarouselScroller::Update() {
  // Unscaled time keeps the carousel moving while the game's time scale is 0.
  const float dt = Time::current().unscaled_delta_time();
  if (!(dt > 0)) return;
  if (dragging_) {
    // The speed the finger gives the position, smoothed over a few frames.
    const float measured = (position_ - last_drag_position_) / dt;
    // At 0.02 s a frame the new speed weighs 0.2; from 0.1 s up it replaces the old one.
    velocity_ += (measured - velocity_) * std::min(dt * 10, 1.f);
    last_drag_position_ = position_;
    return;
  }
  if (scroll_.active) {
    scroll_.elapsed += dt;
    const float t = std::min(scroll_.elapsed / scroll_.duration, 1.f);
    move(scroll_.from + (scroll_.to - scroll_.from) * evaluate_ease(scroll_.ease, t));
    if (t >= 1) {
      // Cleared before the event, so a listener can start another scroll without it being
      // cancelled here.
      scroll_.active = false;
      end_scroll();
    }
    return;
  }
  if (velocity_ == 0) return;
  // The rate is the share of speed kept per second, whatever the frame length: 0.25 leaves half
  // after 0.5 s.
  velocity_ *= std::pow(m_DecelerationRate, dt);
  const float before = position_;
  move(position_ + velocity_ * dt);
  // At an end, or slow enough, the glide stops and settles.
  if (position_ == before || std::abs(velocity_) < m_SnapVelocityThreshold) {
    // Zeroed first, since without snapping settle() starts nothing that would stop the next frame
    // from ending the scroll again.
    velocity_ = 0;
    settle();
  }
}

}  // namespace engine

VUSK_ENUM(engine::CarouselScroller::Direction) {
  type.value("Horizontal", engine::CarouselScroller::Direction::Horizontal);
  type.value("Vertical", engine::CarouselScroller::Direction::Vertical);
}

VUSK_CLASS(engine::CarouselPositionEvent, reflect::Object) { engine::describe_ui_event(type); }
VUSK_CLASS(engine::CarouselSelectionEvent, reflect::Object) { engine::describe_ui_event(type); }
VUSK_CLASS(engine::CarouselEndEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::CarouselScroller, engine::Component) {
  type.field("m_Viewport", &Self::m_Viewport);
  type.field("m_ScrollDirection", &Self::m_ScrollDirection);
  type.field("m_ScrollSensitivity", &Self::m_ScrollSensitivity);
  type.field("m_Draggable", &Self::m_Draggable);
  type.field("m_Inertia", &Self::m_Inertia);
  type.field("m_DecelerationRate", &Self::m_DecelerationRate);
  type.field("m_Snap", &Self::m_Snap);
  type.field("m_SnapVelocityThreshold", &Self::m_SnapVelocityThreshold);
  type.field("m_SnapDuration", &Self::m_SnapDuration);
  type.field("m_SnapEase", &Self::m_SnapEase);
  type.property("position", &Self::position, &Self::set_position);
  type.property("totalCount", &Self::totalCount, &Self::set_totalCount);
  type.property("draggable", &Self::draggable, &Self::set_draggable);
  // Getter only: scripts change the selection by moving the position.
  type.property("selectedIndex", &Self::selectedIndex);
  type.property("scrolling", &Self::scrolling);
  // Not fields: a copy made from a template keeps listeners of its own.
  type.property("onValueChanged", &Self::onValueChanged);
  type.property("onSelectionChanged", &Self::onSelectionChanged);
  type.property("onScrollEnd", &Self::onScrollEnd);
  type.method("JumpTo", &Self::JumpTo);
  type.method("ScrollTo", &Self::ScrollTo).defaults(static_cast<int64_t>(engine::Ease::OutCubic));
  type.method("StopMovement", &Self::StopMovement);
}
