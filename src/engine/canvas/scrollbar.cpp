/*
 * Turns presses and drags on a bar into a value from 0 to 1, and shows that value through the
 * handle's anchors inside its parent rectangle. Drags and held presses both end in Set, which
 * redraws and raises the event when the snapped value changed. m_Value keeps the clamped input
 * before snapping, while value() gives the snapped one. The cached parent has to be current before
 * drawing or dragging, since both do nothing without it.
 */
#include "engine/canvas/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

using slider_detail::axis;
using slider_detail::reversed;

// Set invokes the event without a null check, so one has to exist from the start.
Scrollbar::Scrollbar() : m_OnValueChanged(reflect::make<ScrollEvent>()) {}

void Scrollbar::set_handleRect(const reflect::Ref<RectTransform>& rect) {
  if (rect == m_HandleRect) return;
  m_HandleRect = rect;
  update_cached_references();
  UpdateVisuals();
}

void Scrollbar::set_direction(Direction d) {
  if (d == m_Direction) return;
  m_Direction = d;
  UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d, bool includeRectLayouts) {
  // Taken before set_direction overwrites it, because mirroring needs both the old and the new
  // direction.
  const Direction from = m_Direction;
  set_direction(d);
  if (includeRectLayouts && object()) slider_detail::mirror(transform(), from, d);
}

float Scrollbar::value() const {
  float v = std::clamp(m_Value, 0.f, 1.f);
  // Two or more steps also keep the divisor above zero. With 5 steps, 0.6 becomes 0.6 * 4 = 2.4,
  // rounds to 2 and reads as 0.5.
  if (m_NumberOfSteps > 1) {
    const float steps = static_cast<float>(m_NumberOfSteps - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::set_size(float v) {
  const float size = std::clamp(v, 0.f, 1.f);
  if (size == m_Size) return;
  m_Size = size;
  UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t steps) {
  const int32_t n = std::clamp(steps, 0, 11);
  if (n == m_NumberOfSteps) return;
  m_NumberOfSteps = n;
  Set(m_Value, true);
  UpdateVisuals();
}

void Scrollbar::Set(float input, bool notify) {
  // Snapped values are compared, not stored ones: with 5 steps, going from 0.5 to 0.6 stores 0.6
  // but still reads 0.5, so nothing is redrawn or raised.
  const float before = value();
  m_Value = std::clamp(input, 0.f, 1.f);
  if (before == value()) return;
  UpdateVisuals();
  if (notify) m_OnValueChanged->Invoke(value());
}

void Scrollbar::update_cached_references() {
  container_ = {};
  // A handle that is the bar's own rectangle gets no container, which turns off drawing and
  // dragging.
  if (m_HandleRect && m_HandleRect.get() != get_transform())
    container_ = reflect::Ref<RectTransform>(slider_detail::parent_rect(m_HandleRect.get()));
}

void Scrollbar::UpdateVisuals() {
  if (!container_ || !m_HandleRect) return;
  const int a = axis(m_Direction);
  // The handle covers m_Size of the bar, so its lower end can travel over the rest. Value 0.25
  // with size 0.2 starts at 0.2 and spans 0.2 to 0.4; reversed, it spans 0.6 to 0.8. The other
  // axis stays stretched from 0 to 1.
  const float start = value() * (1 - m_Size);
  glm::vec2 lo(0, 0), hi(1, 1);
  if (reversed(m_Direction)) {
    lo[a] = 1 - start - m_Size;
    hi[a] = 1 - start;
  } else {
    lo[a] = start;
    hi[a] = start + m_Size;
  }
  m_HandleRect->set_anchor_min(lo);
  m_HandleRect->set_anchor_max(hi);
}

bool Scrollbar::MayDrag(const PointerEventData& data) const {
  return isActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Left;
}

void Scrollbar::UpdateDrag(const PointerEventData& data) {
  if (data.button != PointerButton::Left || !container_ || !m_HandleRect) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container_.get(), data.position,
                                                                data.pressEventCamera().get(), local))
    return;
  const int a = axis(m_Direction);
  const glm::vec4 bar = container_->rect();
  // The handle's lower corner as the pointer would put it, from the bar's lower corner.
  const glm::vec2 handle_size = m_HandleRect->size();
  // Subtracting the grab offset gives the handle's centre. Its size less size_delta is the span
  // between its anchors, and half of that leads from the centre to the lower anchor, the point
  // UpdateVisuals places.
  const glm::vec2 corner =
      local.glm() - offset_ - glm::vec2(bar.x, bar.y) - (handle_size - m_HandleRect->size_delta()) * 0.5f;
  // The inverse of UpdateVisuals: on a bar 200 long with size 0.2 the travel is 160, so a corner
  // at 40 gives 0.25.
  const float travel = (a == 0 ? bar.z : bar.w) * (1 - m_Size);
  // A handle that fills the bar has nowhere to go, and dividing by its travel would be a division
  // by zero.
  if (travel <= 0) return;
  const float t = std::clamp(corner[a] / travel, 0.f, 1.f);
  set_value(reversed(m_Direction) ? 1 - t : t);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  // Cleared ahead of the checks, so that paging by ClickRepeat ends even when this drag is
  // refused.
  pointer_down_not_dragging_ = false;
  if (!MayDrag(data) || !container_ || !m_HandleRect) return;
  // Stays zero for a drag begun beside the handle, which then centres itself on the pointer. A
  // drag begun on it keeps the grabbed point under the pointer.
  offset_ = {0, 0};
  if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.get(), data.position,
                                                         data.enterEventCamera().get())) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.get(), data.position,
                                                                 data.pressEventCamera().get(), local)) {
      const glm::vec4 r = m_HandleRect->rect();
      offset_ = local.glm() - glm::vec2(r.x + r.z / 2, r.y + r.w / 2);
    }
  }
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (MayDrag(data) && container_) UpdateDrag(data);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

// Runs until release, the start of a drag or disabling clears the flag. Once the handle is under
// the pointer it stops paging but goes on testing once a frame.
Step Scrollbar::ClickRepeat(reflect::Ref<PointerEventData> data) {
  while (pointer_down_not_dragging_ && m_HandleRect) {
    if (!RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.get(), data->position,
                                                            data->enterEventCamera().get())) {
      Vector2 local;
      if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.get(), data->position,
                                                                   data->pressEventCamera().get(), local)) {
        const float along = axis(m_Direction) == 0 ? local.x : local.y;
        const float page = along < 0 ? -m_Size : m_Size;
        // Pages add to m_Value rather than value(), so pages smaller than a step build up. With 3
        // steps and size 0.1, value() would snap 0.1 back to 0 for ever, while m_Value reaches
        // 0.3, which reads as 0.5.
        const float next = std::clamp(m_Value + (reversed(m_Direction) ? -page : page), 0.f, 1.f);
        // Rounding to four decimals keeps float error from building up over many pages.
        set_value(std::round(next * 10000.f) / 10000.f);
      }
    }
    co_await NextFrame{};
  }
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  if (!MayDrag(data)) return;
  Selectable::OnPointerDown(data);
  pointer_down_not_dragging_ = true;
  // A loop left from an earlier press would see the flag set again and page alongside the new one.
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = StartCoroutine(ClickRepeat(reflect::Ref<PointerEventData>(&data)));
}

void Scrollbar::OnPointerUp(PointerEventData& data) {
  pointer_down_not_dragging_ = false;
  Selectable::OnPointerUp(data);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  update_cached_references();
  // Brings a stored value into 0..1. This leaves value() as it was, so Set returns before drawing
  // and UpdateVisuals has to follow.
  Set(m_Value, false);
  UpdateVisuals();
}

void Scrollbar::OnDisable() {
  pointer_down_not_dragging_ = false;
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = {};
  Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange() {
  if (isActiveAndEnabled()) UpdateVisuals();
}

}  // namespace engine

VUSK_ENUM(engine::Scrollbar::Direction) {
  using D = engine::Scrollbar::Direction;
  type.value("LeftToRight", D::LeftToRight);
  type.value("RightToLeft", D::RightToLeft);
  type.value("BottomToTop", D::BottomToTop);
  type.value("TopToBottom", D::TopToBottom);
}

VUSK_CLASS(engine::ScrollEvent, reflect::Object) { engine::describe_ui_event(type); }

// Fields bind the members directly, while properties go through the setters, which clamp, redraw
// and raise the event where needed.
VUSK_CLASS(engine::Scrollbar, engine::Selectable) {
  type.field("m_HandleRect", &Self::m_HandleRect);
  type.field("m_Direction", &Self::m_Direction);
  type.field("m_Value", &Self::m_Value);
  type.field("m_Size", &Self::m_Size);
  type.field("m_NumberOfSteps", &Self::m_NumberOfSteps);
  type.property("handleRect", &Self::handleRect, &Self::set_handleRect);
  type.property("direction", &Self::direction, &Self::set_direction);
  type.property("value", &Self::value, &Self::set_value);
  type.property("size", &Self::size, &Self::set_size);
  type.property("numberOfSteps", &Self::numberOfSteps, &Self::set_numberOfSteps);
  // Not a field: a copy made from a template keeps listeners of its own.
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.method("SetValueWithoutNotify", &Self::SetValueWithoutNotify);
  type.method("SetDirection", &Self::SetDirection);
}
