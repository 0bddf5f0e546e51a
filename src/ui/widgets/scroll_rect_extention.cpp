/*
 * Centres a scroll view on a point of its content and reads back which point is at the middle. The
 * centring calls measure view and content along one axis, let centred turn the point into a share
 * from 0 to 1, and write it as the normalized position. The reading calls work from the content's
 * anchored position instead. A null scroll pointer throws in all four.
 */
#include "ui/widgets/scroll_rect_extention.h"

#include <string>

#include "base/failure.h"
#include "base/format.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

engine::ScrollRect& live(engine::ScrollRect* scroll) {
  if (!scroll) throw base::Failure(base::FailureKind::NullReference, "The scroll view is null");
  return *scroll;
}

// Without a viewport the scroll view's own rectangle counts as the view.
glm::vec2 view_size(const engine::ScrollRect& scroll) {
  const auto view = scroll.viewport();
  if (view) return view->size();
  auto* own = scroll.transform().as_rect();
  return own ? own->size() : glm::vec2(0, 0);
}

glm::vec2 content_size(const engine::ScrollRect& scroll) {
  const auto content = scroll.content();
  return content ? content->size() : glm::vec2(0, 0);
}

/// How far along the scrollable length the view must be for `position` to sit at its middle:
/// 0 at the start, 1 at the end; false when the position is not a number.
bool centred(float view, float content, float position, float& share) {
  const float half = view / 2;
  // Tested first: content no longer than the view would make the divisor below zero or negative.
  if (content <= view || position <= half) {
    share = 0;
    return true;
  }
  const float end = half + (content - view);
  if (position <= end) {
    // With view 100, content 300 and position 150, half is 50 and end is 250, so share is 100 /
    // 200 = 0.5.
    share = (position - half) / (end - half);
    return true;
  }
  // Not a plain else: NaN fails this comparison too, and so reaches the false result when the
  // content is longer than the view.
  if (position > end) {
    share = 1;
    return true;
  }
  return false;
}

}  // namespace

void ScrollRectExtention::ExtCenterPositionHorizontal(engine::ScrollRect* scroll, float position) {
  auto& view = live(scroll);
  float share = 0;
  if (!centred(view_size(view).x, content_size(view).x, position, share)) {
    D::LogError("ExtSetPositionHorizontal invalid position: " + base::float_text(position));
    return;
  }
  view.set_horizontalNormalizedPosition(share);
}

void ScrollRectExtention::ExtCenterPositionVertical(engine::ScrollRect* scroll, float position) {
  auto& view = live(scroll);
  float share = 0;
  if (!centred(view_size(view).y, content_size(view).y, position, share)) {
    D::LogError("ExtSetPositionVertical invalid position: " + base::float_text(position));
    return;
  }
  // Vertical positions run from the bottom (0) to the top (1).
  view.set_verticalNormalizedPosition(1 - share);
}

float ScrollRectExtention::ExtGetMiddlePositionHorizontal(engine::ScrollRect* scroll) {
  auto& view = live(scroll);
  const auto content = view.content();
  // The content's x falls as the view moves right: width 100 and x -100 give 150.
  return view_size(view).x * 0.5f - (content ? content->anchored_position().x : 0);
}

float ScrollRectExtention::ExtGetMiddlePositionVertical(engine::ScrollRect* scroll) {
  auto& view = live(scroll);
  const auto content = view.content();
  // Added here, because the content's y rises as the view moves down.
  return view_size(view).y * 0.5f + (content ? content->anchored_position().y : 0);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ScrollRectExtention, void) {
  type.method("ExtCenterPositionHorizontal", &Self::ExtCenterPositionHorizontal);
  type.method("ExtCenterPositionVertical", &Self::ExtCenterPositionVertical);
  type.method("ExtGetMiddlePositionHorizontal", &Self::ExtGetMiddlePositionHorizontal);
  type.method("ExtGetMiddlePositionVertical", &Self::ExtGetMiddlePositionVertical);
}
