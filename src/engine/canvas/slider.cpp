/*
 * Shows a number as the anchors of a fill and a handle, and turns pointer positions back into that
 * number. The setters and the pointer handlers lead to Set, which clamps, stores, redraws and then
 * notifies; a drag gets there from UpdateDrag by way of set_normalizedValue. UpdateVisuals and
 * UpdateDrag work on cached parent rectangles, so update_cached_references has to run first
 * whenever the fill or handle changes, as OnEnable and the two rect setters see to. The
 * slider_detail helpers mirror a tree of rectangles for a change of direction.
 */
#include "engine/canvas/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

namespace slider_detail {

RectTransform* parent_rect(const RectTransform* rect) {
  return rect && rect->parent() ? dynamic_cast<RectTransform*>(rect->parent()) : nullptr;
}

namespace {
// Visits the rect before its children. A child without a RectTransform ends the walk there, so
// rectangles below it stay as they are.
template <class Change>
void each_rect(RectTransform& rect, const Change& change) {
  change(rect);
  for (const auto& child : rect.children()) {
    if (auto* r = dynamic_cast<RectTransform*>(&child->transform())) each_rect(*r, change);
  }
}
}  // namespace

// Anchors from 0 to 0.3 become 0.7 to 1, a pivot of 0.25 becomes 0.75 and a position of 10 becomes
// -10. The size stays.
void flip_on_axis(RectTransform& rect, int axis) {
  each_rect(rect, [axis](RectTransform& r) {
    glm::vec2 pivot = r.pivot(), position = r.anchored_position();
    glm::vec2 lo = r.anchor_min(), hi = r.anchor_max();
    pivot[axis] = 1 - pivot[axis];
    position[axis] = -position[axis];
    // Kept because the next line overwrites lo, which hi still needs.
    const float low = lo[axis];
    lo[axis] = 1 - hi[axis];
    hi[axis] = 1 - low;
    r.set_pivot(pivot);
    r.set_anchor_min(lo);
    r.set_anchor_max(hi);
    r.set_anchored_position(position);
  });
}

void flip_axes(RectTransform& rect) {
  const auto swap = [](glm::vec2 v) { return glm::vec2(v.y, v.x); };
  each_rect(rect, [&](RectTransform& r) {
    // Read before the other setters and written after them, so nothing they do to the position
    // lasts.
    const glm::vec2 position = swap(r.anchored_position());
    r.set_size_delta(swap(r.size_delta()));
    r.set_pivot(swap(r.pivot()));
    r.set_anchor_min(swap(r.anchor_min()));
    r.set_anchor_max(swap(r.anchor_max()));
    r.set_anchored_position(position);
  });
}

}  // namespace slider_detail

using slider_detail::axis;
using slider_detail::reversed;

// Set invokes the event without a null check; this and set_onValueChanged, which swaps null for a
// new event, keep one in place.
Slider::Slider() : m_OnValueChanged(reflect::make<SliderEvent>()) {}

void Slider::set_fillRect(const reflect::Ref<RectTransform>& rect) {
  if (rect == m_FillRect) return;
  m_FillRect = rect;
  // Must come before the redraw, which would otherwise go by the container and image of the
  // previous rect.
  update_cached_references();
  UpdateVisuals();
}

void Slider::set_handleRect(const reflect::Ref<RectTransform>& rect) {
  if (rect == m_HandleRect) return;
  m_HandleRect = rect;
  update_cached_references();
  UpdateVisuals();
}

void Slider::set_direction(Direction d) {
  if (d == m_Direction) return;
  m_Direction = d;
  UpdateVisuals();
}

void Slider::SetDirection(Direction d, bool includeRectLayouts) {
  // Read before set_direction overwrites it. From LeftToRight to TopToBottom, mirror swaps the
  // axes and then flips y.
  const Direction from = m_Direction;
  set_direction(d);
  if (includeRectLayouts && object()) slider_detail::mirror(transform(), from, d);
}

void Slider::set_minValue(float v) {
  if (v == m_MinValue) return;
  m_MinValue = v;
  Set(m_Value, true);
  // Set returns early when the value still fits, yet its place has moved: value 5 in 0..10 sits at
  // 0.5, and at 1/6 once the minimum is 4.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  if (v == m_MaxValue) return;
  // Lowering the maximum loses the old value: 8 becomes 5 under a maximum of 5 and stays 5 when
  // the maximum returns to 10.
  m_MaxValue = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool on) {
  if (on == m_WholeNumbers) return;
  m_WholeNumbers = on;
  Set(m_Value, true);
  UpdateVisuals();
}

float Slider::clamp_value(float v) const {
  // Written either way round, min and max still bound the value.
  float out = std::clamp(v, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (m_WholeNumbers) out = std::round(out);
  return out;
}

float Slider::normalizedValue() const {
  // Avoids dividing by a range of zero or nearly so. The tolerance grows with the minimum: at 1000
  // it is 0.001.
  if (std::abs(m_MaxValue - m_MinValue) <= 1e-6f * std::max(1.f, std::abs(m_MinValue))) return 0;
  // Also holds with the limits swapped: value 8 with minimum 10 and maximum 0 gives -2 / -10 =
  // 0.2.
  return std::clamp((value() - m_MinValue) / (m_MaxValue - m_MinValue), 0.f, 1.f);
}

void Slider::set_normalizedValue(float v) {
  const float t = std::clamp(v, 0.f, 1.f);
  set_value(m_MinValue + (m_MaxValue - m_MinValue) * t);
}

void Slider::Set(float input, bool notify) {
  const float v = clamp_value(input);
  // Ends the recursion when a listener sets the same value again.
  if (v == m_Value) return;
  m_Value = v;
  UpdateVisuals();
  // Comes last, so listeners read the new value and see it drawn. They get the clamped value, not
  // the input.
  if (notify) m_OnValueChanged->Invoke(v);
}

void Slider::update_cached_references() {
  fill_image_ = {};
  fill_container_ = {};
  // The slider's own transform is refused, since UpdateVisuals would then move the anchors of the
  // slider itself.
  if (m_FillRect && m_FillRect.get() != get_transform()) {
    fill_container_ = reflect::Ref<RectTransform>(slider_detail::parent_rect(m_FillRect.get()));
    if (m_FillRect->object()) fill_image_ = m_FillRect->object()->GetComponent<Image>();
  }
  handle_container_ = {};
  if (m_HandleRect && m_HandleRect.get() != get_transform())
    handle_container_ = reflect::Ref<RectTransform>(slider_detail::parent_rect(m_HandleRect.get()));
}

void Slider::UpdateVisuals() {
  const int a = axis(m_Direction);
  const bool back = reversed(m_Direction);
  const float n = normalizedValue();
  if (fill_container_ && m_FillRect) {
    glm::vec2 lo(0, 0), hi(1, 1);
    if (fill_image_ && fill_image_->type() == Image::Type::Filled) {
      // The amount alone shows the value here, so the anchors stay at 0 to 1 and the rect covers
      // its container.
      fill_image_->set_fillAmount(n);
    } else if (back) {
      // At 0.3 a reversed fill spans 0.7 to 1; a forward one spans 0 to 0.3.
      lo[a] = 1 - n;
    } else {
      hi[a] = n;
    }
    m_FillRect->set_anchor_min(lo);
    m_FillRect->set_anchor_max(hi);
  }
  if (handle_container_ && m_HandleRect) {
    glm::vec2 lo(0, 0), hi(1, 1);
    // Both anchors meet at one point on the axis, while across it the handle stretches with its
    // container.
    lo[a] = hi[a] = back ? 1 - n : n;
    m_HandleRect->set_anchor_min(lo);
    m_HandleRect->set_anchor_max(hi);
  }
}

// Asked again on each drag event, so a slider disabled halfway stops following the pointer.
bool Slider::MayDrag(const PointerEventData& data) const {
  return isActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& data, const Camera* camera) {
  const RectTransform* track = handle_container_ ? handle_container_.get()
                               : fill_container_ ? fill_container_.get()
                                                 : nullptr;
  if (!track) return;
  const int a = axis(m_Direction);
  const glm::vec4 r = track->rect();
  const float length = a == 0 ? r.z : r.w;
  // The length is a divisor below.
  if (length <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, camera, local)) return;
  // Measures from the track's low corner. With x -80, width 160 and no offset, local 0 gives 80 /
  // 160 = 0.5; a grab offset of 10 gives 0.4375.
  const glm::vec2 from_corner = local.glm() - glm::vec2(r.x, r.y) - offset_;
  const float t = std::clamp(from_corner[a] / length, 0.f, 1.f);
  set_normalizedValue(reversed(m_Direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (!MayDrag(data)) return;
  Selectable::OnPointerDown(data);
  // Drops the offset of the last grab, or a press on the track would land beside the pointer.
  offset_ = {0, 0};
  // Grabbed by the handle, the value keeps the grab point; pressed elsewhere, it jumps there.
  if (handle_container_ && m_HandleRect &&
      RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.get(), data.position,
                                                         data.enterEventCamera().get())) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.get(), data.position,
                                                                 data.pressEventCamera().get(), local))
      offset_ = local.glm();
  } else {
    UpdateDrag(data, data.pressEventCamera().get());
  }
}

void Slider::OnDrag(PointerEventData& data) {
  if (MayDrag(data)) UpdateDrag(data, data.pressEventCamera().get());
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  update_cached_references();
  // Brings a value written straight to the field into range, without notifying. The redraw after
  // it is needed because Set skips its own when nothing changed.
  Set(m_Value, false);
  UpdateVisuals();
}

void Slider::OnDisable() { Selectable::OnDisable(); }

void Slider::OnRectTransformDimensionsChange() {
  if (isActiveAndEnabled()) UpdateVisuals();
}

}  // namespace engine

VUSK_ENUM(engine::Slider::Direction) {
  using D = engine::Slider::Direction;
  type.value("LeftToRight", D::LeftToRight);
  type.value("RightToLeft", D::RightToLeft);
  type.value("BottomToTop", D::BottomToTop);
  type.value("TopToBottom", D::TopToBottom);
}

VUSK_CLASS(engine::SliderEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::Slider, engine::Selectable) {
  type.field("m_FillRect", &Self::m_FillRect);
  type.field("m_HandleRect", &Self::m_HandleRect);
  type.field("m_Direction", &Self::m_Direction);
  type.field("m_MinValue", &Self::m_MinValue);
  type.field("m_MaxValue", &Self::m_MaxValue);
  type.field("m_WholeNumbers", &Self::m_WholeNumbers);
  // The raw stored number; the value property clamps and rounds it on each read.
  type.field("m_Value", &Self::m_Value);
  type.property("fillRect", &Self::fillRect, &Self::set_fillRect);
  type.property("handleRect", &Self::handleRect, &Self::set_handleRect);
  type.property("direction", &Self::direction, &Self::set_direction);
  type.property("minValue", &Self::minValue, &Self::set_minValue);
  type.property("maxValue", &Self::maxValue, &Self::set_maxValue);
  type.property("wholeNumbers", &Self::wholeNumbers, &Self::set_wholeNumbers);
  type.property("value", &Self::value, &Self::set_value);
  type.property("normalizedValue", &Self::normalizedValue, &Self::set_normalizedValue);
  // Not a field: a copy made from a template keeps listeners of its own.
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.method("SetValueWithoutNotify", &Self::SetValueWithoutNotify);
  type.method("SetDirection", &Self::SetDirection);
}
