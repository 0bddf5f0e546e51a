/*
 * Shows a long list or grid in a scroll view with only enough item views to cover the viewport.
 * ResetItems sets the item sizes, Relayout turns them into line starts and a content length, and
 * UpdateVisible picks the lines in view and binds a view to each of their items, reusing views
 * that left or wait in the bin. Binding may measure a new size, which sends UpdateVisible round
 * again. Scrolling, jumps and animations all end in UpdateVisible, and nothing is laid out until
 * Init has found a scroll view with content.
 */
#include "engine/canvas/recycling_adapter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/canvas/rect_edits.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

using rect_edits::set_anchors;
using rect_edits::set_position;
using rect_edits::set_size_along;

void ItemViewsHolder::Init(const RectTransform& prefab, RectTransform& parent, int32_t itemIndex,
                           bool activateRootObject, bool callCollectViews) {
  auto copy = Instantiate(*prefab.object(), &parent, false);
  root = reflect::Ref<RectTransform>(&copy->transform().upgrade());
  ItemIndex = itemIndex;
  // Index and root are already set here, so code run by activation or CollectViews can read them.
  if (activateRootObject) copy->SetActive(true);
  if (callCollectViews) CollectViews();
}

reflect::Ref<SceneObject> ItemViewsHolder::Root() const {
  return root && !root->destroyed() ? root->gameObject() : nullptr;
}

void RecyclingAdapter::Init() {
  // A failed attempt leaves initialized_ false, so ResetItems, ScrollTo and SmoothScrollTo can
  // each try again once the scroll view has its content.
  if (initialized_ || !object()) return;
  _ScrollRect = object()->GetComponent<ScrollRect>();
  if (!_ScrollRect || !_ScrollRect->content()) return;
  // A scroll view that moves both ways is treated as vertical.
  horizontal_ = _ScrollRect->horizontal() && !_ScrollRect->vertical();
  // The content grows from the viewport's start edge along the scrolling axis.
  RectTransform& content = *_ScrollRect->content();
  const glm::vec2 min = content.anchor_min(), max = content.anchor_max(), pivot = content.pivot();
  // Pinning anchors and pivot to the start edge makes the anchored position along the axis equal
  // the scrolled distance, up to its sign. The other axis keeps its settings.
  if (horizontal_)
    set_anchors(content, {0, min.y}, {0, max.y}, {0, pivot.y});
  else
    set_anchors(content, {min.x, 1}, {max.x, 1}, {pivot.x, 1});
  initialized_ = true;
}

void RecyclingAdapter::LateUpdate() {
  // Polled rather than heard from the scroll view: the view's event copies its listeners per call.
  if (initialized_ && _ScrollRect && !_ScrollRect->destroyed()) UpdateVisible(false);
}

int32_t RecyclingAdapter::lines() const { return static_cast<int32_t>(line_sizes_.size()); }

void RecyclingAdapter::ResetItems(int32_t count) {
  Init();
  if (!initialized_) return;
  items_count_ = std::max(0, count);
  per_line_ = std::max(1, ItemsPerLine());
  const float size = params().DefaultItemSize > 0 ? params().DefaultItemSize : TemplateSize().x;
  item_sizes_.assign(static_cast<size_t>(items_count_), size);
  Relayout(0);
  // Follows Relayout because MaxScrolled depends on the new content size. The old place is kept as
  // far as the new content reaches.
  SetScrolled(std::clamp(scrolled(), 0.0, MaxScrolled()));
  UpdateVisible(true);
}

void RecyclingAdapter::Relayout(int32_t fromLine) {
  // Rounds up so a partly filled last line counts: 10 items at 3 per line give (10 + 2) / 3 = 4
  // lines.
  const auto count = static_cast<size_t>((items_count_ + per_line_ - 1) / per_line_);
  line_sizes_.resize(count);
  line_starts_.resize(count);
  const BaseParams& p = params();
  // Lines before fromLine keep their values, and each start builds on the previous line, so
  // fromLine must not lie beyond the first changed line.
  for (size_t line = static_cast<size_t>(std::max(0, fromLine)); line < count; ++line) {
    const size_t first = line * static_cast<size_t>(per_line_);
    const size_t last = std::min(item_sizes_.size(), first + static_cast<size_t>(per_line_));
    // A line is as long as its largest item; the last one may hold fewer than per_line_ items.
    line_sizes_[line] = *std::max_element(item_sizes_.begin() + static_cast<std::ptrdiff_t>(first),
                                          item_sizes_.begin() + static_cast<std::ptrdiff_t>(last));
    // With start padding 10, spacing 5 and lines of 100, the starts are 10, 115 and 220.
    line_starts_[line] =
        line == 0 ? p.ContentPaddingStart : line_starts_[line - 1] + line_sizes_[line - 1] + p.ContentSpacing;
  }
  content_size_ = count == 0 ? p.ContentPaddingStart + p.ContentPaddingEnd
                             : line_starts_.back() + line_sizes_.back() + p.ContentPaddingEnd;
  set_size_along(*_ScrollRect->content(), horizontal_ ? 0 : 1, static_cast<float>(content_size_));
}

double RecyclingAdapter::GetViewportSize() const {
  if (!_ScrollRect) return 0;
  const auto viewport = _ScrollRect->viewport();
  const Transform* own = get_transform();
  // Without a viewport on the scroll view, this object's own rectangle stands for it.
  const RectTransform* rect = viewport ? viewport.get() : own ? own->as_rect() : nullptr;
  return rect ? rect->size()[horizontal_ ? 0 : 1] : 0;
}

double RecyclingAdapter::scrolled() const {
  const glm::vec2 at = _ScrollRect->content()->anchored_position();
  // Scrolling forward moves the content left, to negative x, or up, to positive y; SetScrolled
  // applies the same signs in reverse.
  return horizontal_ ? -at.x : at.y;
}

void RecyclingAdapter::SetScrolled(double offset) {
  RectTransform& content = *_ScrollRect->content();
  glm::vec2 at = content.anchored_position();
  if (horizontal_)
    at.x = static_cast<float>(-offset);
  else
    at.y = static_cast<float>(offset);
  set_position(content, at);
}

double RecyclingAdapter::MaxScrolled() const { return std::max(0.0, content_size_ - GetViewportSize()); }

double RecyclingAdapter::GetNormalizedPosition() const {
  if (!initialized_) return 0;
  const double max = MaxScrolled(), at = scrolled();
  // Content no larger than the viewport reads as the scroll view reads it: by the side it sits on.
  const double share = max > 0 ? at / max : (at > 0 ? 1 : 0);
  // Vertical positions count from the bottom: 250 scrolled out of 1000 reads 0.25 horizontally but
  // 0.75 vertically.
  return horizontal_ ? share : 1 - share;
}

double RecyclingAdapter::TargetOf(int32_t itemIndex, float offset, float pivot) const {
  if (items_count_ == 0) return 0;
  // Indices out of range go to the nearest item. For a line at 500 of size 100, pivot 0.5, offset
  // 0.5 and a viewport of 400, the target is 500 + 50 - 200 = 350, which brings the line's middle
  // to the viewport's middle.
  const int32_t line = std::clamp(itemIndex, 0, items_count_ - 1) / per_line_;
  const double target =
      line_start(line) + pivot * line_sizes_[static_cast<size_t>(line)] - offset * GetViewportSize();
  return std::clamp(target, 0.0, MaxScrolled());
}

void RecyclingAdapter::ScrollTo(int32_t itemIndex, float normalizedOffsetFromViewportStart,
                                float normalizedPositionOfItemPivotToUse) {
  Init();
  if (!initialized_) return;
  CancelAnimation();
  // Leftover scroll velocity would otherwise carry the content away from the target.
  _ScrollRect->StopMovement();
  SetScrolled(TargetOf(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse));
  UpdateVisible(true);
}

bool RecyclingAdapter::SmoothScrollTo(int32_t itemIndex, float duration,
                                      float normalizedOffsetFromViewportStart,
                                      float normalizedPositionOfItemPivotToUse, ProgressCallback onProgress,
                                      DoneCallback onDone, bool overrideCurrentScrollingAnimation) {
  Init();
  // A running animation wins unless the caller overrides it; an overridden one is replaced without
  // its done callback being called.
  if (!initialized_ || (animation_.on && !overrideCurrentScrollingAnimation)) return false;
  animation_ = Animation{true,
                         itemIndex,
                         std::max(0.f, duration),
                         0,
                         normalizedOffsetFromViewportStart,
                         normalizedPositionOfItemPivotToUse,
                         scrolled(),
                         std::move(onProgress),
                         std::move(onDone)};
  _ScrollRect->StopMovement();
  // A zero duration finishes inside this call, so both callbacks have run before it returns.
  if (animation_.duration == 0) Update();
  return true;
}

void RecyclingAdapter::Update() {
  if (!animation_.on || !initialized_) return;
  Animation& a = animation_;
  a.elapsed += Time::current().unscaled_delta_time();
  const float t = a.duration > 0 ? std::min(1.f, a.elapsed / a.duration) : 1.f;
  // Eases in and out: t = 0.25 gives 0.0625 * 2.5 = 0.15625, and t = 0.5 gives 0.5.
  const double eased = t * t * (3 - 2 * t);
  // The target is worked out anew each frame, since item sizes measured on the way can shift it.
  SetScrolled(a.from + (TargetOf(a.item, a.offset, a.pivot) - a.from) * eased);
  _ScrollRect->StopMovement();
  UpdateVisible(false);
  // The callbacks may start another animation: they run from copies.
  const bool finished = t >= 1;
  DoneCallback done = finished ? a.done : DoneCallback{};
  // Cleared before the callbacks run, so either can start a new animation without overriding. The
  // done callback was copied first because the progress callback may replace the animation.
  if (finished) a.on = false;
  if (a.progress) {
    const ProgressCallback progress = a.progress;
    progress(t);
  }
  if (done) done();
}

reflect::Ref<ItemViewsHolder> RecyclingAdapter::GetItemViewsHolderIfVisible(int32_t itemIndex) const {
  // Works because visible_ holds consecutive items starting at first_visible_.
  const int32_t at = itemIndex - first_visible_;
  if (at < 0 || at >= VisibleItemsCount()) return nullptr;
  return visible_[static_cast<size_t>(at)];
}

reflect::Ref<ItemViewsHolder> RecyclingAdapter::GetItemViewsHolder(int32_t visibleIndex) const {
  if (visibleIndex < 0 || visibleIndex >= VisibleItemsCount()) return nullptr;
  return visible_[static_cast<size_t>(visibleIndex)];
}

float RecyclingAdapter::GetItemSize(int32_t itemIndex) const {
  if (itemIndex < 0 || itemIndex >= items_count_) return 0;
  return item_sizes_[static_cast<size_t>(itemIndex)];
}

double RecyclingAdapter::GetItemOffset(int32_t itemIndex) const {
  if (itemIndex < 0 || itemIndex >= items_count_) return 0;
  return line_start(itemIndex / per_line_);
}

void RecyclingAdapter::RequestChangeItemSizeAndUpdateLayout(int32_t itemIndex, float size) {
  if (itemIndex < 0 || itemIndex >= items_count_ || size < 0) return;
  item_sizes_[static_cast<size_t>(itemIndex)] = size;
  Relayout(itemIndex / per_line_);
  // A resized line shifts the lines after it, so views already shown are placed again before the
  // visible range is recomputed.
  for (const auto& holder : visible_) Place(*holder);
  UpdateVisible(false);
}

void RecyclingAdapter::OnBeforeRecycleOrDisableViewsHolder(ItemViewsHolder&, int32_t) {}

void RecyclingAdapter::Place(ItemViewsHolder& holder) const {
  RectTransform& rect = *holder.root;
  const float start = static_cast<float>(line_start(holder.ItemIndex / per_line_));
  const float across = TransversalOffset(holder.ItemIndex);
  glm::vec2 min = rect.anchor_min(), max = rect.anchor_max(), pivot = rect.pivot();
  glm::vec2 at = rect.anchored_position();
  const int along = horizontal_ ? 0 : 1, other = 1 - along;
  const float edge = horizontal_ ? 0.f : 1.f;  // the content's start: its left, or its top
  // Both anchors coincide along the scrolling axis, which makes the size delta set below the
  // actual size.
  min[along] = max[along] = pivot[along] = edge;
  at[along] = horizontal_ ? start : -start;
  // A negative offset leaves the view's cross-axis anchors and position as they are. Otherwise the
  // view is pinned to the top of a horizontal list, where y runs downwards as negative, or to the
  // left of a vertical one.
  if (across >= 0) {
    min[other] = max[other] = pivot[other] = 1 - edge;
    at[other] = horizontal_ ? -across : across;
  }
  set_anchors(rect, min, max, pivot);
  set_position(rect, at);
  set_size_along(rect, along, item_sizes_[static_cast<size_t>(holder.ItemIndex)]);
}

void RecyclingAdapter::Bind(ItemViewsHolder& holder, int32_t itemIndex) {
  holder.ItemIndex = itemIndex;
  Place(holder);
  // The view is placed and sized first, so any difference measured afterwards comes from this
  // callback.
  UpdateViewsHolder(holder);
  // The callback may destroy the view or give the holder another index; its size then says nothing
  // about this item.
  if (!holder.root || holder.root->destroyed() || holder.ItemIndex != itemIndex) return;
  // A view that came back another size gives its item that size.
  const float measured = holder.root->size()[horizontal_ ? 0 : 1];
  float& recorded = item_sizes_[static_cast<size_t>(itemIndex)];
  // The tolerance keeps float rounding from triggering a new layout.
  if (std::abs(measured - recorded) > 1e-3f) {
    recorded = measured;
    layout_dirty_ = true;
    // Several views may change in one pass; the earliest line is where Relayout has to start.
    dirty_from_line_ = std::min(dirty_from_line_, itemIndex / per_line_);
  }
}

void RecyclingAdapter::UpdateVisible(bool rebindAll) {
  // A callback that scrolls lands here again: the pass under way picks the new place up.
  if (!initialized_ || updating_) return;
  updating_ = true;
  // The limit ends the loop even if views report a new size on every bind.
  for (int pass = 0; pass < 8; ++pass) {
    int32_t first = 0, end = 0;
    if (items_count_ > 0) {
      const double from = scrolled(), to = from + GetViewportSize();
      // Finds the last line starting at or before the viewport's start: with starts 0, 100, 200
      // and from = 150, upper_bound gives 2 and the line is 1. Inside the leading padding it gives
      // -1, raised to 0 below.
      auto line = static_cast<int32_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), from) -
                                       line_starts_.begin()) -
                  1;
      line = std::max(0, line);
      // The viewport may start in the spacing after a line: one covering 0 to 100 is out of sight
      // at from = 105, so the next is taken.
      if (line_start(line) + line_sizes_[static_cast<size_t>(line)] <= from && line + 1 < lines()) ++line;
      // A line starting exactly at the viewport's end is not in view, hence lower_bound.
      const auto last = static_cast<int32_t>(std::lower_bound(line_starts_.begin(), line_starts_.end(), to) -
                                             line_starts_.begin()) -
                        1;
      if (last >= line) {
        first = line * per_line_;
        end = std::min(items_count_, (last + 1) * per_line_);
      }
    }
    // When a line fewer is in sight, the spare view shows the next line out of sight instead of
    // going to the bin: a list scrolled steadily would otherwise park and wake a view every few frames.
    if (const int32_t spare = VisibleItemsCount() - (end - first); spare > 0 && end > first) {
      // With one item per line, six views and items 3 to 7 in sight, one view is spare and item 8
      // is kept too. A line before the range is tried only when the later one does not fit.
      if (const int32_t later = std::min(items_count_, end + per_line_); later > end && later - end <= spare)
        end = later;
      else if (const int32_t earlier = std::max(0, first - per_line_);
               earlier < first && first - earlier <= spare)
        first = earlier;
    }
    if (!rebindAll && first == first_visible_ && end - first == VisibleItemsCount()) break;

    leaving_.clear();
    next_.clear();
    next_.resize(static_cast<size_t>(end - first));
    // Views whose item stays in range keep it and go straight to their slot; slots left empty are
    // filled below.
    for (auto& holder : visible_) {
      const int32_t item = holder->ItemIndex;
      if (item >= first && item < end)
        next_[static_cast<size_t>(item - first)] = std::move(holder);
      else
        leaving_.push_back(std::move(holder));
    }
    visible_.clear();
    for (int32_t item = first; item < end; ++item) {
      auto& slot = next_[static_cast<size_t>(item - first)];
      if (slot) {
        if (rebindAll) Bind(*slot, item);
        continue;
      }
      // Leaving views are taken first as they need no waking, then binned ones, and a new view is
      // created only when both run out.
      if (!leaving_.empty()) {
        slot = std::move(leaving_.back());
        leaving_.pop_back();
        OnBeforeRecycleOrDisableViewsHolder(*slot, item);
      } else if (!bin_.empty()) {
        slot = std::move(bin_.back());
        bin_.pop_back();
        // Woken before Bind, so the view is active while it is filled and measured.
        if (SceneObject* root = slot->root ? slot->root->object() : nullptr) root->SetActive(true);
      } else {
        slot = CreateViewsHolder(item);
      }
      Bind(*slot, item);
    }
    for (auto& holder : leaving_) {
      // An index of -1 marks a view bound for the bin; a reused one gets its next item's index
      // instead.
      OnBeforeRecycleOrDisableViewsHolder(*holder, -1);
      if (SceneObject* root = holder->root ? holder->root->object() : nullptr) root->SetActive(false);
      bin_.push_back(std::move(holder));
    }
    leaving_.clear();
    visible_.swap(next_);
    first_visible_ = first;
    // Later passes bind only views that get a new item, so a full rebind happens once.
    rebindAll = false;
    if (!layout_dirty_) break;
    // Views came back with new sizes: lay out again and see what is in view now.
    layout_dirty_ = false;
    // Resetting the mark to INT32_MAX lets the next pass record its own earliest line through
    // std::min.
    Relayout(std::exchange(dirty_from_line_, INT32_MAX));
    for (const auto& holder : visible_) Place(*holder);
  }
  layout_dirty_ = false;
  dirty_from_line_ = INT32_MAX;
  updating_ = false;
}

void RecyclingAdapter::OnBeginDrag(PointerEventData& data) {
  // A drag takes over from the animation, which would otherwise keep setting the position each
  // frame.
  CancelAnimation();
  if (_ScrollRect) _ScrollRect->OnBeginDrag(data);
}

void RecyclingAdapter::OnDrag(PointerEventData& data) {
  if (_ScrollRect) _ScrollRect->OnDrag(data);
}

void RecyclingAdapter::OnEndDrag(PointerEventData& data) {
  if (_ScrollRect) _ScrollRect->OnEndDrag(data);
}

}  // namespace engine

VUSK_CLASS(engine::ItemViewsHolder, reflect::Object) {
  type.constructor<>();
  type.field("ItemIndex", &Self::ItemIndex);
  type.field("root", &Self::root);
  type.property("Root", &Self::Root);
  type.method("GetItemIndex", &Self::GetItemIndex);
  type.method("CollectViews", &Self::CollectViews);
}

VUSK_CLASS(engine::CellViewsHolder, engine::ItemViewsHolder) {
  type.constructor<>();
  type.field("views", &Self::views);
  type.method("GetViews", &Self::GetViews);
}

VUSK_CLASS(engine::BaseParams, reflect::Object) {
  type.constructor<>();
  type.field("ContentPaddingStart", &Self::ContentPaddingStart);
  type.field("ContentPaddingEnd", &Self::ContentPaddingEnd);
  type.field("ContentSpacing", &Self::ContentSpacing);
  type.field("DefaultItemSize", &Self::DefaultItemSize);
}

VUSK_CLASS(engine::BaseParamsWithPrefab, engine::BaseParams) {
  type.constructor<>();
  type.field("ItemPrefab", &Self::ItemPrefab);
}

VUSK_CLASS(engine::GridParams, engine::BaseParams) {
  type.constructor<>();
  type.field("CellPrefab", &Self::CellPrefab);
  type.field("CellsPerLine", &Self::CellsPerLine);
  type.field("CellSpacing", &Self::CellSpacing);
}

VUSK_CLASS(engine::RecyclingAdapter, engine::Component) {
  type.field("_ScrollRect", &Self::_ScrollRect);
  type.method("ResetItems", &Self::ResetItems);
  type.method("GetItemsCount", &Self::GetItemsCount);
  // The defaults cover the trailing arguments, so the item index is still required, as is the
  // duration for SmoothScrollTo.
  type.method("ScrollTo", &Self::ScrollTo).defaults(0.f, 0.f);
  type.method("SmoothScrollTo", &Self::SmoothScrollTo).defaults(0.f, 0.f, nullptr, nullptr, false);
  type.method("IsAnimating", &Self::IsAnimating);
  type.method("CancelAnimation", &Self::CancelAnimation);
  type.method("GetItemViewsHolderIfVisible", &Self::GetItemViewsHolderIfVisible);
  type.method("GetItemViewsHolder", &Self::GetItemViewsHolder);
  type.method("VisibleItemsCount", &Self::VisibleItemsCount);
  type.method("RequestChangeItemSizeAndUpdateLayout", &Self::RequestChangeItemSizeAndUpdateLayout);
  type.method("GetItemSize", &Self::GetItemSize);
  type.method("GetItemOffset", &Self::GetItemOffset);
  type.method("IsInitialized", &Self::IsInitialized);
  type.method("IsHorizontal", &Self::IsHorizontal);
  type.method("GetContentSize", &Self::GetContentSize);
  type.method("GetNormalizedPosition", &Self::GetNormalizedPosition);
  type.method("GetViewportSize", &Self::GetViewportSize);
  type.method("OnBeginDrag", &Self::s_OnBeginDrag);
  type.method("OnDrag", &Self::s_OnDrag);
  type.method("OnEndDrag", &Self::s_OnEndDrag);
}
