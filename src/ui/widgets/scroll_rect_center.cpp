#include "ui/widgets/scroll_rect_center.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

struct ViewBox {
  glm::vec2 min{INFINITY}, max{-INFINITY};
  glm::vec2 middle() const { return (min + max) * 0.5f; }
};

ViewBox box_in(const engine::RectTransform& rect, const glm::mat4& to_view) {
  ViewBox box;
  for (const glm::vec3& corner : rect.world_corners()) {
    const glm::vec2 p(to_view * glm::vec4(corner, 1));
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

/// The content's active children, in order, skipping those that are not rectangles.
template <class F>
void each_item(const engine::RectTransform& content, F&& f) {
  int32_t index = 0;
  for (int32_t i = 0; i < content.childCount(); ++i) {
    const auto* child = content.GetChild(i).as_rect();
    if (!child || !child->object() || !child->object()->activeSelf()) continue;
    if (!f(index++, *child)) return;
  }
}

}  // namespace

engine::RectTransform* ScrollRectCenter::view() const {
  if (!m_ScrollRect) return nullptr;
  if (const auto viewport = m_ScrollRect->viewport()) return viewport.get();
  return m_ScrollRect->transform().as_rect();
}

// Also later: a template may add the scroll view after this helper.
void ScrollRectCenter::find_scroll_rect() {
  if (!m_ScrollRect) m_ScrollRect = object()->GetComponent<engine::ScrollRect>();
}

void ScrollRectCenter::Awake() { find_scroll_rect(); }

glm::vec2 ScrollRectCenter::distance(int32_t index) const {
  const auto* frame = view();
  const auto content = m_ScrollRect ? m_ScrollRect->content() : nullptr;
  if (!frame || !content) return {0, 0};
  const glm::mat4 to_view = frame->world_to_local();
  const glm::vec4 r = frame->rect();
  const glm::vec2 middle(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  glm::vec2 found(0, 0);
  each_item(*content, [&](int32_t i, const engine::RectTransform& item) {
    if (i != index) return true;
    found = box_in(item, to_view).middle() - middle;
    return false;
  });
  return {m_ScrollRect->horizontal() ? found.x : 0.f, m_ScrollRect->vertical() ? found.y : 0.f};
}

int32_t ScrollRectCenter::NearestIndex() const {
  const auto content = m_ScrollRect ? m_ScrollRect->content() : nullptr;
  if (!content || !view()) return -1;
  int32_t nearest = -1;
  float best = INFINITY;
  int32_t count = 0;
  each_item(*content, [&](int32_t, const engine::RectTransform&) {
    ++count;
    return true;
  });
  for (int32_t i = 0; i < count; ++i) {
    const glm::vec2 d = distance(i);
    const float squared = d.x * d.x + d.y * d.y;
    if (squared < best) best = squared, nearest = i;
  }
  return nearest;
}

glm::vec2 ScrollRectCenter::allowed(glm::vec2 delta) const {
  if (m_ScrollRect->movementType() == engine::ScrollRect::MovementType::Unrestricted) return delta;
  const auto* frame = view();
  const glm::vec4 r = frame->rect();
  const ViewBox content = box_in(*m_ScrollRect->content(), frame->world_to_local());
  // The content keeps covering the view; one smaller than the view stays where it is.
  const glm::vec2 low = glm::vec2(r.x + r.z, r.y + r.w) - content.max;
  const glm::vec2 high = glm::vec2(r.x, r.y) - content.min;
  for (int a = 0; a < 2; ++a) delta[a] = low[a] > high[a] ? 0.f : std::clamp(delta[a], low[a], high[a]);
  return delta;
}

void ScrollRectCenter::move(glm::vec2 delta) {
  const auto content = m_ScrollRect->content();
  const glm::vec3 world = view()->TransformVector({delta, 0});
  const engine::Transform* parent = content->parent();
  const glm::vec3 local = parent ? parent->InverseTransformVector(world) : world;
  content->set_anchored_position(content->anchored_position() + glm::vec2(local));
}

// Only the drags that move the scroll view count.
void ScrollRectCenter::OnBeginDrag(engine::PointerEventData& data) {
  if (data.button != engine::PointerButton::Left) return;
  target_ = -1;
  m_OnDragBegin->Invoke(-1);
}

void ScrollRectCenter::OnEndDrag(engine::PointerEventData& data) {
  if (data.button != engine::PointerButton::Left) return;
  find_scroll_rect();
  target_ = NearestIndex();
  // The glide takes over from the scroll view's own coasting.
  if (target_ >= 0) m_ScrollRect->StopMovement();
  m_OnDragEnd->Invoke(target_);
}

void ScrollRectCenter::Update() {
  if (target_ < 0 || !m_ScrollRect || !m_ScrollRect->content() || !view()) return;
  const glm::vec2 remaining = allowed(-distance(target_));
  const float dt = engine::Time::current().unscaled_delta_time();
  const bool arrived = std::abs(remaining.x) < 0.5f && std::abs(remaining.y) < 0.5f;
  if (!arrived && dt <= 0) return;
  move(arrived ? remaining : remaining * (1 - std::exp(-m_SnapSpeed * dt)));
  if (!arrived) return;
  const int32_t settled = target_;
  target_ = -1;
  if (settled == current_) return;
  current_ = settled;
  m_OnValueChanged->Invoke(current_);
}

void ScrollRectCenter::OnDisable() { target_ = -1; }

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ScrollRectCenterEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(VUSK::UI::ScrollRectCenter, engine::Component) {
  type.field("m_ScrollRect", &Self::m_ScrollRect);
  type.field("m_SnapSpeed", &Self::m_SnapSpeed);
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("onScrollRectCenterDragBegin", &Self::onScrollRectCenterDragBegin,
                &Self::set_onScrollRectCenterDragBegin);
  type.property("onScrollRectCenterDragEnd", &Self::onScrollRectCenterDragEnd,
                &Self::set_onScrollRectCenterDragEnd);
  type.property("CurrentIndex", &Self::CurrentIndex);
  type.method("NearestIndex", &Self::NearestIndex);
}
