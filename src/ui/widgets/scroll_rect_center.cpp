/*
 * Turns free scrolling into paging by gliding the content to a stored coordinate for the chosen
 * child. RefreshView computes those coordinates from the layout group and has to run before a page
 * step or a drag can find a target. A drag end or a page call picks an index, sets the target and
 * raises the centring flag; Update then moves the content until it is close enough. The current
 * and last indices carry the choice between these calls and decide whether a change is reported.
 */
#include "ui/widgets/scroll_rect_center.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/layout_group.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void ScrollRectCenter::Awake() {
  _scrollView = object()->GetComponent<engine::ScrollRect>();
  if (!_scrollView) {
    D::LogError("ScrollRect is null");
    return;
  }
  // The content is taken once, here; a content assigned to the scroll view later is not followed.
  _content = _scrollView->content();
  // The centring keeps the content in bounds; the scroll view's own edges would fight it.
  _scrollView->set_movementType(engine::ScrollRect::MovementType::Unrestricted);
}

float ScrollRectCenter::coordinate() const {
  // The content must exist: callers test `_content` before they read or write the coordinate.
  const glm::vec3 at = _content->local_position();
  return Dir == ScrollDir::Horizontal ? at.x : at.y;
}

void ScrollRectCenter::set_coordinate(float value) {
  glm::vec3 at = _content->local_position();
  (Dir == ScrollDir::Horizontal ? at.x : at.y) = value;
  _content->set_local_position(at);
}

void ScrollRectCenter::RefreshView() {
  // A second call replaces the first series rather than trailing it, which every lookup would ignore.
  _childrenPos.clear();
  // The old positions are already gone at this point, so without content each index counts as
  // having no position.
  if (!_content) return;
  const auto* own = transform().as_rect();
  const glm::vec4 frame = own ? own->rect() : glm::vec4(0);
  // The rectangle is stored as x, y, width, height. It is the viewing frame of this object, not
  // the content's size.
  const float width = frame.z, height = frame.w;
  const auto group = _content->object()->GetComponent<engine::LayoutGroup>();
  if (!group) D::LogError("LayoutGroup component is null");
  const auto* line = dynamic_cast<engine::HorizontalOrVerticalLayoutGroup*>(group.get());
  const auto* grid = dynamic_cast<engine::GridLayoutGroup*>(group.get());
  const int32_t count = _content->childCount();
  const auto size = [&](int32_t i) {
    const auto* child = _content->GetChild(i).as_rect();
    return child ? child->size_delta() : glm::vec2(0);
  };
  if (Dir == ScrollDir::Vertical) {
    if (line && dynamic_cast<const engine::VerticalLayoutGroup*>(line)) {
      for (int32_t i = 0; i < count; ++i) {
        // Neighbouring centres lie half of each child plus the spacing apart. With a frame 400
        // high, children 100 and 200 high and spacing 10, the positions are 50 - 200 = -150 and
        // -150 + 10 + 100 + 50 = 10.
        _childrenPos.push_back(i == 0 ? size(0).y / 2 - height / 2
                                      : _childrenPos.back() + line->spacing() + size(i).y / 2 +
                                            size(i - 1).y / 2);
      }
    } else if (grid) {
      // Each child advances by a full cell plus spacing, so the grid is treated as a single
      // column.
      const float cell = grid->cellSize().y, spacing = grid->spacing().y;
      for (int32_t i = 0; i < count; ++i)
        _childrenPos.push_back(i == 0 ? cell / 2 - height / 2 : _childrenPos.back() + cell + spacing);
    } else {
      D::LogError("Vertical ScrollView is using HorizontalLayoutGroup");
    }
    return;
  }
  if (line && dynamic_cast<const engine::HorizontalLayoutGroup*>(line)) {
    for (int32_t i = 0; i < count; ++i) {
      // The signs are reversed against the vertical case, since the content moves left to show
      // later children. With a frame 600 wide, children 200 and 100 wide and spacing 20, the
      // positions are 300 - 100 = 200 and 200 - (20 + 50 + 100) = 30.
      _childrenPos.push_back(i == 0 ? width / 2 - size(0).x / 2
                                    : _childrenPos.back() -
                                          (line->spacing() + size(i).x / 2 + size(i - 1).x / 2));
    }
  } else if (grid) {
    // The grid is treated as a single row: a frame of 600, cells of 200 and spacing 20 give 200,
    // -20, -240.
    const float cell = grid->cellSize().x, spacing = grid->spacing().x;
    for (int32_t i = 0; i < count; ++i)
      _childrenPos.push_back(i == 0 ? width / 2 - cell / 2 : _childrenPos.back() - (cell + spacing));
  } else {
    D::LogError("Horizontal ScrollView is using VerticalLayoutGroup");
  }
}

void ScrollRectCenter::start_centring() {
  _isCentering = true;
  if (_scrollView) _scrollView->StopMovement();
}

void ScrollRectCenter::GotoPage(int32_t idx) {
  // An index without a position (before RefreshView) is ignored like one outside the children.
  if (idx < 0 || !_content || idx >= child_count() || !has_position(idx)) return;
  _targetPos = _childrenPos[static_cast<size_t>(idx)];
  start_centring();
  // Stored before the event, so a listener that asks for the current child gets the new one. The
  // comparison below is with the last index, which this method leaves unchanged.
  _curCenterChildIndex = idx;
  if (idx != _lastCenterChildIndex) m_OnValueChanged->Invoke(idx);
}

void ScrollRectCenter::GotoNextPage() {
  // The page being left is stored first, so GotoPage can tell a real change. With a single child
  // the step wraps to 0, equals the last index and reports nothing.
  _lastCenterChildIndex = _curCenterChildIndex;
  int32_t next = _lastCenterChildIndex + 1;
  if (next < 0 || !_content || next >= child_count()) next = 0;
  GotoPage(next);
}

reflect::Ref<engine::SceneObject> ScrollRectCenter::CurCenterChildItem() const {
  // Without content the child count is 0, so this test also guards the access to `_content` below.
  if (_curCenterChildIndex < 0 || _curCenterChildIndex >= child_count()) return {};
  return _content->children()[static_cast<size_t>(_curCenterChildIndex)];
}

std::optional<float> ScrollRectCenter::FindClosestChildPos(float currentPos) {
  const float moved = currentPos - _lastCenterPos;
  // Children follow one another leftwards on a horizontal strip and upwards on a vertical one: the
  // content goes the opposite way to bring the next child in.
  const float forward = Dir == ScrollDir::Horizontal ? -moved : moved;
  // Only the direction counts, not the distance. On a horizontal strip, content dragged from 200
  // to 150 gives forward = 50 and so the next child. No movement gives -1, which falls back to the
  // last child below.
  const int32_t candidate = forward > 0   ? _lastCenterChildIndex + 1
                            : forward < 0 ? _lastCenterChildIndex - 1
                                          : -1;
  // Past either end the last child is kept: with 5 children and child 4 centred, a forward drag
  // asks for 5, is refused and glides back to 4.
  _curCenterChildIndex =
      _content && candidate >= 0 && candidate < child_count() ? candidate : _lastCenterChildIndex;
  if (!has_position(_curCenterChildIndex)) return std::nullopt;
  return _childrenPos[static_cast<size_t>(_curCenterChildIndex)];
}

void ScrollRectCenter::OnBeginDrag(engine::PointerEventData&) {
  // Saved before the current index becomes -1, because the drag's end counts from it.
  _lastCenterChildIndex = _curCenterChildIndex;
  _lastCenterPos = _content ? coordinate() : 0.f;
  // Stops Update from pulling the content towards the old target while the finger moves it.
  _isCentering = false;
  _curCenterChildIndex = -1;
  m_OnDragBegin->Invoke(-1);
}

void ScrollRectCenter::OnDrag(engine::PointerEventData&) {}

void ScrollRectCenter::OnEndDrag(engine::PointerEventData&) {
  // Without a position to aim at (no RefreshView yet, or a second drag begin lost the centre) the
  // content stays where the drag left it.
  if (const auto target = FindClosestChildPos(_content ? coordinate() : 0.f)) {
    _targetPos = *target;
    start_centring();
    // The change is reported before the drag end, and not at all when the content glides back to
    // the same child.
    if (_curCenterChildIndex != _lastCenterChildIndex) m_OnValueChanged->Invoke(_curCenterChildIndex);
  }
  // Raised without a target too; the index is then the last one, which may be -1.
  m_OnDragEnd->Invoke(_curCenterChildIndex);
}

void ScrollRectCenter::Update() {
  if (!_isCentering || !_content) return;
  // The share is capped at 1 so that a long frame lands on the target instead of passing it. At
  // speed 10 a frame of 0.02 s covers 0.2 of the way: from 200 towards 30 the content goes to 166.
  const float step = std::clamp(MoveToCenterSpeed * engine::Time::current().delta_time(), 0.f, 1.f);
  const float at = coordinate();
  const float next = at + (_targetPos - at) * step;
  set_coordinate(next);
  // Each step covers a share of what is left, so the glide ends by tolerance, within 0.01 of the
  // target.
  if (std::abs(next - _targetPos) < 0.01f) _isCentering = false;
}

}  // namespace VUSK::UI

VUSK_ENUM(VUSK::UI::ScrollDir) {
  type.value("Horizontal", VUSK::UI::ScrollDir::Horizontal);
  type.value("Vertical", VUSK::UI::ScrollDir::Vertical);
}

VUSK_CLASS(VUSK::UI::ScrollRectCenterEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(VUSK::UI::ScrollRectCenter, engine::Component) {
  // The three event setters replace a null with a new event, so the Invoke calls above need no
  // test.
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("onScrollRectCenterDragBegin", &Self::onScrollRectCenterDragBegin,
                &Self::set_onScrollRectCenterDragBegin);
  type.property("onScrollRectCenterDragEnd", &Self::onScrollRectCenterDragEnd,
                &Self::set_onScrollRectCenterDragEnd);
  type.field("Dir", &Self::Dir);
  type.field("MoveToCenterSpeed", &Self::MoveToCenterSpeed);
  type.field("_isCentering", &Self::_isCentering).hidden();
  type.field("_scrollView", &Self::_scrollView).hidden();
  type.field("_content", &Self::_content).hidden();
  type.field("_childrenPos", &Self::_childrenPos).hidden();
  type.field("_targetPos", &Self::_targetPos).hidden();
  type.field("_curCenterChildIndex", &Self::_curCenterChildIndex).hidden();
  type.field("_lastCenterChildIndex", &Self::_lastCenterChildIndex).hidden();
  type.field("_lastCenterPos", &Self::_lastCenterPos).hidden();
  type.method("RefreshView", &Self::RefreshView);
  type.method("GotoPage", &Self::GotoPage);
  type.method("GotoNextPage", &Self::GotoNextPage);
  type.method("GetCurCenterChildIndex", &Self::GetCurCenterChildIndex);
  type.property("CurCenterChildItem", &Self::CurCenterChildItem);
  // The registered drag methods are the pointer forms, which ignore a null event before they call
  // the handlers that take a reference.
  type.method("OnBeginDrag", &Self::s_OnBeginDrag);
  type.method("OnDrag", &Self::s_OnDrag);
  type.method("OnEndDrag", &Self::s_OnEndDrag);
}
