#pragma once
// A carousel whose cells can be clicked to select them. Every index the scripts see is counted
// from 1; inside, items count from 0.
#include <cstdint>

#include "engine/canvas/carousel_scroller.h"
#include "engine/canvas/carousel_view.h"
#include "engine/canvas/scrollbar.h"
#include "reflect/delegate.h"
#include "windows/cell_context.h"

namespace VUSK::UI {

class ClickScollerView final : public engine::CarouselViewOf<int32_t, CellContext> {
 public:
  using IndexCallback = reflect::Delegate<void(int32_t)>;

  reflect::Ref<engine::SceneObject> _cellPrefab;
  reflect::Ref<engine::CarouselScroller> _scroller;
  reflect::Ref<engine::Scrollbar> _scrollbar;
  IndexCallback onCellClicked;
  IndexCallback onSelectionChanged;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t)> onUpdateCellContent;
  IndexCallback onSelectionClick;
  reflect::Delegate<void()> onScrollingEnd;
  IndexCallback onUnLockPlayBegin;
  IndexCallback onUnLockPlayFinish;
  IndexCallback onMysteryPlayBegin;
  IndexCallback onMysteryPlayFinish;
  IndexCallback onPlayMysteryBG;
  float _singleTweenTime = 0.3f;  ///< seconds

  reflect::Ref<engine::SceneObject> CellPrefab() const override { return _cellPrefab; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Items 0..length - 1; a length of 0 or less only empties the scroller and keeps the cells.
  void Fill(int32_t length);
  /// A time of 0 jumps there first; the selection counts as made by the program.
  void SelectCell(int32_t luaIndex, float time);
  /// As a tap would: the selected item again raises `onSelectionClick` instead of scrolling.
  void SelectCellNoTime(int32_t luaIndex);
  void SetSingleTweenTime(float time) { _singleTweenTime = time; }
  void SetDraggable(bool enable);
  reflect::Ref<engine::CarouselScroller> GetScroller() const { return _scroller; }
  void OnCellCkicked(int32_t index);

 protected:
  void Initialize() override;

 private:
  void UpdateSelection(int32_t index);
  void Select(int32_t index, float time, bool manual);
  void ScrollingEnded();
  /// Raises a script callback with the item counted from 1, when one is set.
  static void raise(const IndexCallback& callback, int32_t index);
};

/// A plain carousel cell: shows an item by raising the context's content update, selects its item
/// when clicked, and shows its child "Selected" only while its item is the selected one.
class ClickScollerCell final : public engine::CarouselCellOf<int32_t, CellContext>,
                               public engine::IPointerClickHandler {
 public:
  void UpdateContent(const int32_t& item) override;
  void OnPointerClick(engine::PointerEventData& data) override;
};

}  // namespace VUSK::UI
