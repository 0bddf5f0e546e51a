#pragma once
// The recycling list and grid of the script windows: every view to fill, every recycled view and
// every newly shown item goes to the scripts' notification object, downloaded pictures are cleared
// before a view is reused, and pulls at the ends of the list are reported to the same object.
#include <cstdint>

#include "engine/canvas/recycling_adapter.h"
#include "ui/widgets/kagu_loop_list_view_helper.h"

namespace VUSK::UI {

/// Reports pulls past the ends of a recycling view, measured in shares of the screen.
class BetterScrollViewRefreshComponent final : public engine::Component {
 public:
  /// No transition enters AFTER_RELEASE_WAITING_FOR_GIZMO_TO_HIDE.
  enum class StateEnum : int32_t {
    NONE = 0,
    DRAGGING_WAITING_FOR_PULL = 1,
    PULLING_WAITING_FOR_RELEASE = 2,
    AFTER_RELEASE_WAITING_FOR_GIZMO_TO_HIDE = 3
  };

  void Attach(engine::Transform& scrollTransform, const reflect::Ref<KAGULoopListViewHelper>& notifyHandler);
  void OnBeginDrag(engine::PointerEventData& data);
  void OnDrag(engine::PointerEventData& data);
  void OnEndDrag(engine::PointerEventData& data);

  reflect::Ref<KAGULoopListViewHelper> notifyHandler;
  StateEnum _State = StateEnum::NONE;
  float _PullAmountNormalized = 0.25f;  ///< of the mean screen side, for a drag amount of 1
  float _ResolvedAVGScreenSize = 0;
  reflect::Ref<engine::RectTransform> _RT;
  int32_t _CurrentDragSign = 0;
  bool _AllowPullFromEnd = true;  ///< false: pulls in the negative direction never start
  engine::IScrollRectProxy* externalScrollRectProxy = nullptr;

 private:
  bool ProxyReady() const;
  /// The pointer's way since the press, in pull units, positive towards the start of the list.
  double DragAmount(const engine::PointerEventData& data) const;
  bool ContentBiggerThanViewport() const;
  bool AtTargetEnd(int32_t sign) const;
  bool Open() const { return !ContentBiggerThanViewport() || AtTargetEnd(_CurrentDragSign); }
};

namespace better_views {
/// Clears the downloaded pictures of a view that is to be reused, then tells the scripts.
void BeforeRecycle(const reflect::Ref<KAGULoopListViewHelper>& notify, engine::ItemViewsHolder& holder,
                   int32_t newItemIndex);
void BeginDrag(BetterScrollViewRefreshComponent* pull, engine::PointerEventData& data);
void Drag(BetterScrollViewRefreshComponent* pull, engine::PointerEventData& data);
void EndDrag(BetterScrollViewRefreshComponent* pull, engine::PointerEventData& data);
/// Adds the pull detector to the view's object, unless it has one, and attaches it.
reflect::Ref<BetterScrollViewRefreshComponent> AddPullDetector(
    engine::Component& view, const reflect::Ref<KAGULoopListViewHelper>& notify);
}  // namespace better_views

class BetterListItemViewsHolder : public engine::ItemViewsHolder {
 public:
  bool HasInit = false;  ///< set after its first update notification
};

class BetterListParams : public engine::BaseParamsWithPrefab {};

template <class TParams, class TItemViewsHolder>
class AbstractBetterListView : public engine::ListAdapter<TParams, TItemViewsHolder> {
  using Base = engine::ListAdapter<TParams, TItemViewsHolder>;

 public:
  void Awake() override {
    pullToRefreshComponent = better_views::AddPullDetector(*this, notifyCallback);
    Base::Awake();
  }

  void Fill(int32_t count) { this->ResetItems(count); }
  /// Notifications of the views the reset shows are dropped.
  void InitialJump(int32_t itemIndex, int32_t totalCount) {
    _inInitialState = true;
    this->ResetItems(totalCount);
    _inInitialState = false;
    this->ScrollTo(itemIndex, 0.5f, 0.5f);
  }
  void Refresh(int32_t itemIndex) {
    if (auto holder = this->GetItemViewsHolderIfVisible(itemIndex)) UpdateViewsHolder(*holder);
  }

  void OnBeginDrag(engine::PointerEventData& data) override {
    Base::OnBeginDrag(data);
    better_views::BeginDrag(pullToRefreshComponent.get(), data);
  }
  void OnDrag(engine::PointerEventData& data) override {
    Base::OnDrag(data);
    better_views::Drag(pullToRefreshComponent.get(), data);
  }
  void OnEndDrag(engine::PointerEventData& data) override {
    Base::OnEndDrag(data);
    better_views::EndDrag(pullToRefreshComponent.get(), data);
  }

  reflect::Ref<KAGULoopListViewHelper> notifyCallback = reflect::make<KAGULoopListViewHelper>();
  bool _inInitialState = false;
  reflect::Ref<BetterScrollViewRefreshComponent> pullToRefreshComponent;

 protected:
  reflect::Ref<engine::ItemViewsHolder> CreateViewsHolder(int32_t itemIndex) override {
    auto holder = reflect::make<TItemViewsHolder>();
    holder->Init(*this->Parameters().ItemPrefab, *this->_ScrollRect->content(), itemIndex, true, true);
    return holder;
  }
  void UpdateViewsHolder(engine::ItemViewsHolder& holder) override {
    if (_inInitialState) return;
    auto& item = static_cast<TItemViewsHolder&>(holder);
    if (notifyCallback && notifyCallback->UpdateListItem)
      notifyCallback->UpdateListItem(reflect::Ref<engine::ItemViewsHolder>(&item));
    item.HasInit = true;
  }
  void OnBeforeRecycleOrDisableViewsHolder(engine::ItemViewsHolder& holder, int32_t newItemIndex) override {
    Base::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
    better_views::BeforeRecycle(notifyCallback, holder, newItemIndex);
  }
};

class BetterListView : public AbstractBetterListView<BetterListParams, BetterListItemViewsHolder> {};

class BetterGridItemViewsHolder : public engine::CellViewsHolder {
 public:
  /// The root's child "Views", else its child "ScalePivot", when it is a rectangle; else none.
  reflect::Ref<engine::RectTransform> GetViews() const override;

  bool HasInit = false;
};

class BetterGridView : public engine::GridAdapter<engine::GridParams, BetterGridItemViewsHolder> {
  using Base = engine::GridAdapter<engine::GridParams, BetterGridItemViewsHolder>;

 public:
  void Awake() override;

  void Fill(int32_t count) { ResetItems(count); }
  void InitialJump(int32_t itemIndex, int32_t totalCount);
  void Refresh(int32_t itemIndex);
  void GridScrollTo(int32_t itemIndex, float normalizedOffsetFromViewportStart,
                    float normalizedPositionOfItemPivotToUse);
  /// Animates for twice `duration`.
  bool GridSmoothScrollTo(int32_t itemIndex, float duration, float normalizedOffsetFromViewportStart,
                          float normalizedPositionOfItemPivotToUse, ProgressCallback onProgress,
                          DoneCallback onDone, bool overrideCurrentScrollingAnimation);
  reflect::Ref<engine::SceneObject> GetCellViewGo(int32_t idx) const;
  reflect::Ref<BetterGridItemViewsHolder> GetHolder(int32_t idx) const {
    return GetCellViewsHolderIfVisible(idx);
  }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  reflect::Ref<KAGULoopListViewHelper> notifyCallback = reflect::make<KAGULoopListViewHelper>();
  reflect::Ref<BetterScrollViewRefreshComponent> pullToRefreshComponent;

 protected:
  void UpdateViewsHolder(engine::ItemViewsHolder& holder) override;
  void OnBeforeRecycleOrDisableViewsHolder(engine::ItemViewsHolder& holder, int32_t newItemIndex) override;
};

}  // namespace VUSK::UI
