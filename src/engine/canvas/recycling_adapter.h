#pragma once
// Recycling views over a scroll view: only the items in the viewport have views. Views that leave
// are handed to items that come into view, or parked in a recycle bin; new views are made from a
// template only when neither has one. Items may differ in size along the scrolling axis.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/canvas/scroll_rect.h"
#include "engine/scene/rect_transform.h"

namespace engine {

/// The views of one item: the root made from the template and the parts of it its owner uses.
class ItemViewsHolder : public reflect::Object {
 public:
  /// Copies `prefab` under `parent` for `itemIndex`.
  void Init(const RectTransform& prefab, RectTransform& parent, int32_t itemIndex,
            bool activateRootObject = true, bool callCollectViews = true);
  /// Finds the parts of the root its owner reads; the base knows only the root.
  virtual void CollectViews() {}

  reflect::Ref<SceneObject> Root() const;
  int32_t GetItemIndex() const { return ItemIndex; }

  int32_t ItemIndex = -1;
  reflect::Ref<RectTransform> root;
};

/// The views of one grid cell; `views` is the part shown for an item.
class CellViewsHolder : public ItemViewsHolder {
 public:
  void CollectViews() override { views = GetViews(); }
  /// The root itself by default.
  virtual reflect::Ref<RectTransform> GetViews() const { return root; }

  reflect::Ref<RectTransform> views;
};

/// Layout of the items along the scrolling axis. The scroll view's content is sized to hold them all.
class BaseParams : public reflect::Object {
 public:
  float ContentPaddingStart = 0;
  float ContentPaddingEnd = 0;
  float ContentSpacing = 0;
  /// The size of an item before its view is measured; 0 takes the template's.
  float DefaultItemSize = 0;
};

class BaseParamsWithPrefab : public BaseParams {
 public:
  reflect::Ref<RectTransform> ItemPrefab;
};

class GridParams : public BaseParams {
 public:
  reflect::Ref<RectTransform> CellPrefab;
  /// Cells side by side across the scrolling axis; 0 fits as many as the viewport holds.
  int32_t CellsPerLine = 0;
  float CellSpacing = 0;  ///< between cells of one line
};

/// What a scroll view reports to those that watch it without moving it.
class IScrollRectProxy {
 public:
  virtual ~IScrollRectProxy() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsHorizontal() const = 0;
  /// Along the scrolling axis.
  virtual double GetContentSize() const = 0;
  /// As the scroll view counts it: 1 at the top of a vertical view, 0 at the left of a horizontal one.
  virtual double GetNormalizedPosition() const = 0;
};

/// The adapter: put it on the object of a scroll view whose content is a direct child of its
/// viewport. It scrolls along the view's vertical axis unless only the horizontal one is enabled.
class RecyclingAdapter : public Component,
                         public IScrollRectProxy,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  using ProgressCallback = reflect::Delegate<void(float)>;
  using DoneCallback = reflect::Delegate<void()>;

  /// Shows `count` items from the current place (kept within the new content): every view in the
  /// viewport is bound again.
  void ResetItems(int32_t count);
  int32_t GetItemsCount() const { return items_count_; }
  /// Places the point at `normalizedPositionOfItemPivotToUse` along the item (0 its start, 1 its
  /// end) at `normalizedOffsetFromViewportStart` of the viewport, within the content's bounds, and
  /// binds every view in the viewport again.
  void ScrollTo(int32_t itemIndex, float normalizedOffsetFromViewportStart = 0,
                float normalizedPositionOfItemPivotToUse = 0);
  /// The same, over `duration` unscaled seconds. False, doing nothing, when an animation is under
  /// way and not to be overridden. `onProgress` hears each step's share from 0 to 1; `onDone` runs
  /// once at the end, not when the animation is overridden or a drag stops it.
  bool SmoothScrollTo(int32_t itemIndex, float duration, float normalizedOffsetFromViewportStart = 0,
                      float normalizedPositionOfItemPivotToUse = 0, ProgressCallback onProgress = {},
                      DoneCallback onDone = {}, bool overrideCurrentScrollingAnimation = false);
  bool IsAnimating() const { return animation_.on; }
  void CancelAnimation() { animation_.on = false; }

  /// The holder showing the item, when the item is in view (or on the one line just out of sight
  /// that a spare view shows while a line fewer is in sight).
  reflect::Ref<ItemViewsHolder> GetItemViewsHolderIfVisible(int32_t itemIndex) const;
  int32_t VisibleItemsCount() const { return static_cast<int32_t>(visible_.size()); }
  /// The holder at a place among those in view, first first.
  reflect::Ref<ItemViewsHolder> GetItemViewsHolder(int32_t visibleIndex) const;

  /// Gives an item a size of its own. A view that comes back from its update with another size
  /// changes its item's size the same way.
  void RequestChangeItemSizeAndUpdateLayout(int32_t itemIndex, float size);
  float GetItemSize(int32_t itemIndex) const;
  /// Where the item begins in the content, from the content's start.
  double GetItemOffset(int32_t itemIndex) const;

  // IScrollRectProxy
  bool IsInitialized() const override { return initialized_; }
  bool IsHorizontal() const override { return horizontal_; }
  double GetContentSize() const override { return content_size_; }
  double GetNormalizedPosition() const override;
  /// Along the scrolling axis.
  double GetViewportSize() const;

  // A drag stops a smooth scroll; the scroll view moves the content.
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  // Script-facing forms: none is ignored.
  void s_OnBeginDrag(PointerEventData* data) {
    if (data) OnBeginDrag(*data);
  }
  void s_OnDrag(PointerEventData* data) {
    if (data) OnDrag(*data);
  }
  void s_OnEndDrag(PointerEventData* data) {
    if (data) OnEndDrag(*data);
  }

  void Awake() override { Init(); }
  void Update() override;
  /// Binds views to what the scroll view's drags, inertia and springs brought into sight.
  void LateUpdate() override;

  reflect::Ref<ScrollRect> _ScrollRect;

 protected:
  /// Finds the scroll view and sets the content up; again after a failure, at the next use.
  void Init();
  BaseParams& params() const { return *params_; }
  /// The template's size along the scrolling axis and across it.
  virtual glm::vec2 TemplateSize() const = 0;
  /// Items side by side across the scrolling axis.
  virtual int32_t ItemsPerLine() const { return 1; }
  /// Where an item sits across the scrolling axis, from the content's start; negative leaves the
  /// template's own placement.
  virtual float TransversalOffset(int32_t) const { return -1; }
  /// A view for the item, under the content, its root active.
  virtual reflect::Ref<ItemViewsHolder> CreateViewsHolder(int32_t itemIndex) = 0;
  /// The view is to show the item in its `ItemIndex`.
  virtual void UpdateViewsHolder(ItemViewsHolder& holder) = 0;
  /// The view is to be reused for `newItemIndex`, or parked when that is -1; it still shows its item.
  virtual void OnBeforeRecycleOrDisableViewsHolder(ItemViewsHolder& holder, int32_t newItemIndex);

  reflect::Ref<BaseParams> params_;

 private:
  struct Animation {
    bool on = false;
    int32_t item = 0;
    float duration = 0, elapsed = 0, offset = 0, pivot = 0;
    double from = 0;
    ProgressCallback progress;
    DoneCallback done;
  };

  int32_t lines() const;
  double line_start(int32_t line) const { return line_starts_[static_cast<size_t>(line)]; }
  /// Sizes of the lines from the item sizes, and the content's size.
  void Relayout(int32_t fromLine);
  /// How far the content is scrolled from its start, and moving it there.
  double scrolled() const;
  void SetScrolled(double offset);
  double MaxScrolled() const;
  double TargetOf(int32_t itemIndex, float offset, float pivot) const;
  /// Binds the views to the items now in the viewport; `rebindAll` updates those that stay too.
  void UpdateVisible(bool rebindAll);
  void Bind(ItemViewsHolder& holder, int32_t itemIndex);
  void Place(ItemViewsHolder& holder) const;

  bool initialized_ = false;
  bool horizontal_ = false;
  int32_t items_count_ = 0;
  int32_t per_line_ = 1;
  double content_size_ = 0;
  std::vector<float> item_sizes_;
  std::vector<float> line_sizes_;
  std::vector<double> line_starts_;
  bool layout_dirty_ = false;
  int32_t dirty_from_line_ = INT32_MAX;  ///< the first line whose size changed
  /// By item, contiguous; `leaving_` and `next_` are scratch kept warm.
  std::vector<reflect::Ref<ItemViewsHolder>> visible_, leaving_, next_;
  std::vector<reflect::Ref<ItemViewsHolder>> bin_;
  int32_t first_visible_ = 0;
  Animation animation_;
  bool updating_ = false;
};

/// A list over parameters `TParams` with holders `THolder`; the subclass makes the holders.
template <class TParams, class THolder>
class ListAdapter : public RecyclingAdapter {
 public:
  ListAdapter() { params_ = reflect::make<TParams>(); }
  TParams& Parameters() const { return static_cast<TParams&>(*params_); }
  reflect::Ref<TParams> get_Parameters() const { return reflect::Ref<TParams>(&Parameters()); }

 protected:
  glm::vec2 TemplateSize() const override {
    if (!Parameters().ItemPrefab) return {0, 0};
    const glm::vec2 size = Parameters().ItemPrefab->size();
    return IsHorizontal() ? glm::vec2(size.x, size.y) : glm::vec2(size.y, size.x);
  }
};

/// A grid over parameters `TParams` (a `GridParams`) with cells of `TCell`.
template <class TParams, class TCell>
class GridAdapter : public RecyclingAdapter {
 public:
  GridAdapter() { params_ = reflect::make<TParams>(); }
  TParams& Parameters() const { return static_cast<TParams&>(*params_); }
  reflect::Ref<TParams> get_Parameters() const { return reflect::Ref<TParams>(&Parameters()); }
  reflect::Ref<TCell> GetCellViewsHolderIfVisible(int32_t cellIndex) const {
    return reflect::Ref<TCell>(static_cast<TCell*>(GetItemViewsHolderIfVisible(cellIndex).get()));
  }

 protected:
  glm::vec2 TemplateSize() const override {
    if (!Parameters().CellPrefab) return {0, 0};
    const glm::vec2 size = Parameters().CellPrefab->size();
    return IsHorizontal() ? glm::vec2(size.x, size.y) : glm::vec2(size.y, size.x);
  }
  int32_t ItemsPerLine() const override {
    if (Parameters().CellsPerLine > 0) return Parameters().CellsPerLine;
    const float across = TemplateSize().y, room = TransversalRoom();
    if (across <= 0) return 1;
    return std::max(
        1, static_cast<int32_t>((room + Parameters().CellSpacing) / (across + Parameters().CellSpacing)));
  }
  float TransversalOffset(int32_t cellIndex) const override {
    const int32_t column = cellIndex % ItemsPerLine();
    return static_cast<float>(column) * (TemplateSize().y + Parameters().CellSpacing);
  }
  reflect::Ref<ItemViewsHolder> CreateViewsHolder(int32_t cellIndex) override {
    auto holder = reflect::make<TCell>();
    holder->Init(*Parameters().CellPrefab, *_ScrollRect->content(), cellIndex, true, true);
    return holder;
  }

 private:
  float TransversalRoom() const {
    if (!_ScrollRect || !_ScrollRect->content()) return 0;
    const glm::vec2 size = _ScrollRect->content()->size();
    return IsHorizontal() ? size.y : size.x;
  }
};

}  // namespace engine
