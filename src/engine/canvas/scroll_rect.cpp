/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel, scrollbars and
 * scripts, and lets it coast or spring back afterwards. Input handlers place the content at once;
 * `LateUpdate` then applies inertia and elasticity, measures the drag's speed and tells scrollbars
 * and listeners when something moved. The decisions rest on two boxes in the viewport's local
 * space, `view_bounds_` and `content_bounds_`, which `UpdateBounds` refreshes and
 * `CalculateOffset` reads, so a refresh has to come before any use of the offset. The reflection
 * tables at the end expose the state to templates and scripts.
 */
#include "engine/canvas/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

namespace {

/// How far content pulled `over` past an edge shows: less and less, never more than the view.
float rubber(float over, float view_size) {
  // A view without size would divide by zero below.
  if (view_size <= 0) return 0;
  // The result keeps the sign of `over` and approaches `view_size` without reaching it. With a
  // view of 400, a pull of 100 gives (1 - 1 / 1.1375) * 400, about 48, and a pull of 1000 gives
  // about 232.
  return (1 - 1 / (std::abs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.f : 1.f);
}

/// A critically damped spring towards `target` that settles in about `smooth_time` seconds.
float smooth_damp(float current, float target, float& speed, float smooth_time, float dt) {
  // The floor keeps `omega` finite when the elasticity is set to 0; the spring then lands on its
  // target almost at once.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2 / smooth_time;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  // `speed` is both input and output: the caller must keep it between frames, or the motion starts
  // from rest each time.
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // overshot: stop on the target
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

ScrollRect::ScrollRect() : m_OnValueChanged(reflect::make<ScrollRectEvent>()) {
  // The delegates are kept as members because `link` has to hand `RemoveListener` the same one it
  // gave `AddListener`. They capture `this`, so they must not stay on a bar that outlives this
  // object.
  horizontal_listener_ =
      reflect::Delegate<void(float)>::from([this](float v) { SetNormalizedPosition(v, 0); });
  vertical_listener_ = reflect::Delegate<void(float)>::from([this](float v) { SetNormalizedPosition(v, 1); });
}

RectTransform* ScrollRect::viewRect() const {
  // Without a viewport of its own the object's rectangle serves as the view. The result is null
  // when there is no object or its transform is not a `RectTransform`, so callers check it before
  // measuring.
  if (m_Viewport) return m_Viewport.get();
  return object() ? dynamic_cast<RectTransform*>(&transform()) : nullptr;
}

void ScrollRect::link(const reflect::Ref<Scrollbar>& bar, int axis, bool on) {
  if (!bar) return;
  const auto& listener = axis == 0 ? horizontal_listener_ : vertical_listener_;
  // Removing first, even when about to add, keeps a single registration if a bar is linked twice,
  // for example by the setter and then by `OnEnable`.
  bar->onValueChanged()->RemoveListener(listener);
  if (on) bar->onValueChanged()->AddListener(listener);
}

void ScrollRect::set_horizontalScrollbar(const reflect::Ref<Scrollbar>& bar) {
  // The old bar is unhooked before the member changes, since afterwards nothing here would refer
  // to it. The new one is hooked only while the component is enabled; otherwise `OnEnable` does it
  // later.
  link(m_HorizontalScrollbar, 0, false);
  m_HorizontalScrollbar = bar;
  link(m_HorizontalScrollbar, 0, isActiveAndEnabled());
}

void ScrollRect::set_verticalScrollbar(const reflect::Ref<Scrollbar>& bar) {
  link(m_VerticalScrollbar, 1, false);
  m_VerticalScrollbar = bar;
  link(m_VerticalScrollbar, 1, isActiveAndEnabled());
}

void ScrollRect::OnEnable() {
  link(m_HorizontalScrollbar, 0, true);
  link(m_VerticalScrollbar, 1, true);
}

void ScrollRect::OnDisable() {
  link(m_HorizontalScrollbar, 0, false);
  link(m_VerticalScrollbar, 1, false);
  // A drag or a coast cut off by disabling must not resume when the component is enabled again.
  dragging_ = scrolling_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::EnsureLayoutHasRebuilt() {
  // During a rebuild the call is skipped, since forcing another from inside it would re-enter the
  // registry. Outside one, it makes sure that sizes are current before they are measured.
  if (!CanvasUpdateRegistry::IsRebuildingLayout() && !CanvasUpdateRegistry::IsRebuildingGraphics())
    Canvas::ForceUpdateCanvases();
}

ScrollRect::Box ScrollRect::content_box() const {
  const RectTransform* view = viewRect();
  if (!m_Content || !view) return {};
  const glm::mat4 to_view = view->world_to_local();
  // The box starts inside out so that the first corner sets both ends. Taking all corners through
  // the view's matrix gives an upright box even when the content is rotated or scaled.
  Box box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  for (const glm::vec3& corner : m_Content->world_corners()) {
    const glm::vec2 p(to_view * glm::vec4(corner, 1));
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

void ScrollRect::measure(Box& view_bounds, Box& content_bounds) const {
  const RectTransform* view = viewRect();
  if (!view) return;
  // The rectangle is packed as x, y, width, height, hence the sums for the far corner.
  const glm::vec4 r = view->rect();
  view_bounds = {{r.x, r.y}, {r.x + r.z, r.y + r.w}};
  content_bounds = content_box();
  if (!m_Content) return;
  // Content smaller than the view counts as the view's size, placed by the content's pivot.
  const glm::vec2 pivot = m_Content->pivot();
  for (int a = 0; a < 2; ++a) {
    // A view 400 wide with content 300 wide and pivot 0.25 has an excess of 100: the box grows by
    // 25 at the low end and 75 at the high end. Content is thus never smaller than the view in
    // later arithmetic, and at most one edge can show a gap.
    const float excess = view_bounds.size()[a] - content_bounds.size()[a];
    if (excess <= 0) continue;
    content_bounds.min[a] -= excess * pivot[a];
    content_bounds.max[a] += excess * (1 - pivot[a]);
  }
}

void ScrollRect::UpdateBounds() {
  measure(view_bounds_, content_bounds_);
  if (!m_Content || !viewRect()) return;

  // A clamped content stays inside when the view itself changes.
  if (m_MovementType == MovementType::Clamped) {
    glm::vec2 delta(0, 0);
    for (int a = 0; a < 2; ++a) {
      const float low = view_bounds_.min[a] - content_bounds_.min[a];
      const float high = view_bounds_.max[a] - content_bounds_.max[a];
      if (view_bounds_.max[a] > content_bounds_.max[a]) {
        // Content spanning -150 to 80 in a view of 0 to 100 gives low 150 and high 20, so it moves
        // by 20. Taking the smaller shift closes this gap without opening one at the other end;
        // the branch below mirrors it.
        delta[a] = std::min(low, high);
      } else if (view_bounds_.min[a] < content_bounds_.min[a]) {
        delta[a] = std::max(low, high);
      }
    }
    // The squared length is compared, so shifts under about 0.001 are left alone instead of
    // nudging the content every frame.
    if (delta.x * delta.x + delta.y * delta.y > 1e-6f) {
      const glm::vec2 at = m_Content->anchored_position();
      const glm::vec2 to(m_Horizontal ? at.x + delta.x : at.x, m_Vertical ? at.y + delta.y : at.y);
      if (to != at) {
        m_Content->set_anchored_position(to);
        // The stored box follows the move, which spares measuring the corners again.
        content_bounds_.min += to - at;
        content_bounds_.max += to - at;
      }
    }
  }
}

// The correction that would bring the content back to the view's edge if it first moved by
// `delta`. With the view at 0 to 400 and content at 0 to 1000, a delta of 50 on x opens a gap at
// the left and yields -50. An axis that is switched off, or unrestricted movement, yields 0.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0, 0);
  if (m_MovementType == MovementType::Unrestricted) return offset;
  const glm::vec2 lo = content_bounds_.min + delta, hi = content_bounds_.max + delta;
  if (m_Horizontal) {
    if (lo.x > view_bounds_.min.x) {
      offset.x = view_bounds_.min.x - lo.x;
    } else if (hi.x < view_bounds_.max.x) {
      offset.x = view_bounds_.max.x - hi.x;
    }
  }
  if (m_Vertical) {
    if (hi.y < view_bounds_.max.y) {
      offset.y = view_bounds_.max.y - hi.y;
    } else if (lo.y > view_bounds_.min.y) {
      offset.y = view_bounds_.min.y - lo.y;
    }
  }
  return offset;
}

bool ScrollRect::MoveContent(glm::vec2 position) {
  if (!m_Content) return false;
  const glm::vec2 at = m_Content->anchored_position();
  // An axis that does not scroll keeps its present coordinate, whatever the caller asked for.
  if (!m_Horizontal) position.x = at.x;
  if (!m_Vertical) position.y = at.y;
  if (position == at) return false;
  m_Content->set_anchored_position(position);
  return true;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  if (MoveContent(position)) UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // Pressing on coasting content stops it, even if no drag follows.
  if (data.button == PointerButton::Left) velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsActive()) return;
  UpdateBounds();
  Vector2 local;
  pointer_start_ = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                       viewRect(), data.position, data.pressEventCamera().get(), local)
                       ? local.glm()
                       : glm::vec2(0, 0);
  // Each drag step is computed from this starting place and the pointer's start, not from the
  // previous step, so corrections at the edges do not add up and the content returns under the
  // pointer when it comes back.
  content_start_ = m_Content->anchored_position();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerButton::Left || !IsActive()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position,
                                                                data.pressEventCamera().get(), local))
    return;
  UpdateBounds();
  glm::vec2 position = content_start_ + (local.glm() - pointer_start_);
  // Past an edge the content follows the pointer less and less (elastic) or not at all (clamped).
  const glm::vec2 offset = CalculateOffset(position - m_Content->anchored_position());
  position += offset;
  if (m_MovementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a) {
      // `position` already sits on the edge here. For an offset of -100 in a view of 400,
      // subtracting about -48 lets the content show 48 past it.
      if (offset[a] != 0) position[a] -= rubber(offset[a], view_bounds_.size()[a]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActive()) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  // The wheel turned away from the user reads positive, and brings the content's top into view.
  glm::vec2 delta(data.scrollDelta.x, -data.scrollDelta.y);
  if (m_Vertical && !m_Horizontal) {
    // A view that scrolls along one axis takes whichever wheel direction is stronger, so a
    // sideways wheel still moves a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (m_Horizontal && !m_Vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // Remembered until the end of the next `LateUpdate`, where it makes the spring softer.
  if (data.IsScrolling()) scrolling_ = true;
  const glm::vec2 at = m_Content->anchored_position();
  glm::vec2 position = at + delta * m_ScrollSensitivity;
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - at);
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  if (!m_Content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float dt = Time::current().unscaled_delta_time();
  glm::vec2 offset = CalculateOffset({0, 0});
  // The guard on `dt` also protects the spring and the speed from a frame without duration. While
  // a drag is on, the pointer alone places the content.
  if (dt > 0 && !dragging_ && (offset != glm::vec2(0, 0) || velocity_ != glm::vec2(0, 0))) {
    const glm::vec2 at = m_Content->anchored_position();
    glm::vec2 position = at;
    for (int a = 0; a < 2; ++a) {
      if (m_MovementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        // Tripling the time while the wheel turns keeps the spring from fighting each notch.
        const float smooth = scrolling_ ? m_Elasticity * 3 : m_Elasticity;
        position[a] = smooth_damp(at[a], at[a] + offset[a], speed, smooth, dt);
        velocity_[a] = std::abs(speed) < 1 ? 0 : speed;
      } else if (m_Inertia) {
        // The rate is the share of speed left after one second. Raising it to `dt` makes the
        // slowdown independent of the frame rate: at 0.25, half a second leaves 0.5 of the speed,
        // in one step or in many.
        velocity_[a] *= std::pow(m_DecelerationRate, dt);
        // The decay alone would never reach zero, so speeds below one unit per second are cut off.
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (m_MovementType == MovementType::Clamped) {
      // Coasting may have carried the content over an edge. The offset is taken again for the new
      // place, and this newer value is also what the scrollbars receive below.
      offset = CalculateOffset(position - at);
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && m_Inertia && dt > 0) {
    const glm::vec2 measured = (m_Content->anchored_position() - prev_position_) / dt;
    // The speed for coasting after release is smoothed over frames: a 0.02 second frame moves it
    // 20 percent towards the measured speed, and one of 0.1 seconds or more takes it over whole.
    velocity_ += (measured - velocity_) * std::min(dt * 10, 1.f);
  }
  if (view_bounds_ != prev_view_bounds_ || content_bounds_ != prev_content_bounds_ ||
      m_Content->anchored_position() != prev_position_) {
    UpdateScrollbars(offset);
    m_OnValueChanged->Invoke(normalizedPosition());
    // Recorded after the listeners ran, so a move one of them makes through this class counts as
    // already reported and does not raise the event again next frame.
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  prev_position_ = m_Content ? m_Content->anchored_position() : glm::vec2(0, 0);
  prev_view_bounds_ = view_bounds_;
  prev_content_bounds_ = content_bounds_;
}

void ScrollRect::UpdateScrollbars(glm::vec2 offset) {
  for (int a = 0; a < 2; ++a) {
    const reflect::Ref<Scrollbar>& bar = a == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar;
    if (!bar) continue;
    const float content = content_bounds_.size()[a];
    // The handle shrinks as content is pulled past an edge: a view of 400 over content of 1000
    // gives 0.4, and an offset of 100 gives 0.3.
    bar->set_size(content > 0 ? std::clamp((view_bounds_.size()[a] - std::abs(offset[a])) / content, 0.f, 1.f)
                              : 1.f);
    bar->set_value(normalized(a));
  }
}

float ScrollRect::normalized(int axis) const {
  Box view, content;
  // Measures afresh into local boxes, so a read between frames is current and leaves the stored
  // bounds untouched.
  measure(view, content);
  const float hidden = content.size()[axis] - view.size()[axis];
  // With nothing hidden the division would be meaningless, so the answer is one end or the other.
  if (hidden <= 1e-4f) return view.min[axis] > content.min[axis] ? 1.f : 0.f;
  // With the view at 0 to 400 and content at -150 to 850, 600 is hidden and the result is 150 /
  // 600 = 0.25. It is not clamped, and leaves the range 0 to 1 while content is pulled past an
  // edge.
  return (view.min[axis] - content.min[axis]) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const { return {normalized(0), normalized(1)}; }

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!m_Content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float hidden = content_bounds_.size()[axis] - view_bounds_.size()[axis];
  // The inverse of `normalized`: with 600 hidden and the view starting at 0, a value of 0.25 asks
  // for the content's low edge at -150.
  const float wanted_min = view_bounds_.min[axis] - value * hidden;
  glm::vec3 local = m_Content->local_position();
  const float to = local[axis] + wanted_min - content_bounds_.min[axis];
  // The tolerance absorbs rounding when a scrollbar reports back the value it was just given,
  // which would otherwise move the content and kill its speed.
  if (std::abs(local[axis] - to) > 0.01f) {
    local[axis] = to;
    m_Content->set_local_position(local);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

}  // namespace engine

VUSK_ENUM(engine::ScrollRect::MovementType) {
  using M = engine::ScrollRect::MovementType;
  type.value("Unrestricted", M::Unrestricted);
  type.value("Elastic", M::Elastic);
  type.value("Clamped", M::Clamped);
}

VUSK_CLASS(engine::ScrollRectEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::ScrollRect, engine::Component) {
  type.field("m_Content", &Self::m_Content);
  type.field("m_Horizontal", &Self::m_Horizontal);
  type.field("m_Vertical", &Self::m_Vertical);
  type.field("m_MovementType", &Self::m_MovementType);
  type.field("m_Elasticity", &Self::m_Elasticity);
  type.field("m_Inertia", &Self::m_Inertia);
  type.field("m_DecelerationRate", &Self::m_DecelerationRate);
  type.field("m_ScrollSensitivity", &Self::m_ScrollSensitivity);
  type.field("m_Viewport", &Self::m_Viewport);
  // Filling a bar through the field registers no listener; `OnEnable` hooks up the bars found
  // here.
  type.field("m_HorizontalScrollbar", &Self::m_HorizontalScrollbar);
  type.field("m_VerticalScrollbar", &Self::m_VerticalScrollbar);
  type.property("content", &Self::content, &Self::set_content);
  type.property("horizontal", &Self::horizontal, &Self::set_horizontal);
  type.property("vertical", &Self::vertical, &Self::set_vertical);
  type.property("movementType", &Self::movementType, &Self::set_movementType);
  type.property("elasticity", &Self::elasticity, &Self::set_elasticity);
  type.property("inertia", &Self::inertia, &Self::set_inertia);
  type.property("decelerationRate", &Self::decelerationRate, &Self::set_decelerationRate);
  type.property("scrollSensitivity", &Self::scrollSensitivity, &Self::set_scrollSensitivity);
  type.property("viewport", &Self::viewport, &Self::set_viewport);
  // Assigning through the setter moves the listener from the old bar to the new one, which a write
  // to the field would not do.
  type.property("horizontalScrollbar", &Self::horizontalScrollbar, &Self::set_horizontalScrollbar);
  type.property("verticalScrollbar", &Self::verticalScrollbar, &Self::set_verticalScrollbar);
  // Not a field: a copy made from a template keeps listeners of its own.
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("velocity", &Self::velocity, &Self::set_velocity);
  type.property("normalizedPosition", &Self::normalizedPosition, &Self::set_normalizedPosition);
  type.property("horizontalNormalizedPosition", &Self::horizontalNormalizedPosition,
                &Self::set_horizontalNormalizedPosition);
  type.property("verticalNormalizedPosition", &Self::verticalNormalizedPosition,
                &Self::set_verticalNormalizedPosition);
  type.method("StopMovement", &Self::StopMovement);
  type.method("IsActive", &Self::IsActive);
  // Scripts are given the `s_` forms of these methods, not the ones that take a C++ reference or
  // `glm` vector.
  type.method("SetContentAnchoredPosition", &Self::s_SetContentAnchoredPosition);
  type.method("OnInitializePotentialDrag", &Self::s_OnInitializePotentialDrag);
  type.method("OnBeginDrag", &Self::s_OnBeginDrag);
  type.method("OnDrag", &Self::s_OnDrag);
  type.method("OnEndDrag", &Self::s_OnEndDrag);
  type.method("OnScroll", &Self::s_OnScroll);
}
