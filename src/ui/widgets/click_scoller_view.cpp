/*
 * Wires a carousel, its scroller and its cells to script callbacks. Initialize fills the shared
 * cell context, through which cells report clicks and content updates, and listens to the scroller
 * for position, selection and the end of scrolling. Programmed, tapped and scrolled selections
 * meet in UpdateSelection, which keeps the selected index in the context, where the cells read it.
 */
#include "ui/widgets/click_scoller_view.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace VUSK::UI {

// The scroller has to sit on this same object, whatever the field held before. Uses elsewhere test
// it for null.
void ClickScollerView::Awake() { _scroller = object()->GetComponent<engine::CarouselScroller>(); }

void ClickScollerView::Start() { EnsureInitialized(); }

void ClickScollerView::raise(const IndexCallback& callback, int32_t index) {
  if (callback) callback(index + 1);
}

// Needs _scroller from Awake; without one the cells are still wired, but no scroll event arrives.
void ClickScollerView::Initialize() {
  CellContext& cells = context();
  cells.OnCellClicked = IndexCallback(this, &ClickScollerView::OnCellCkicked);
  cells.OnCellUpdateContent = decltype(cells.OnCellUpdateContent)::from(
      [this](reflect::Ref<engine::SceneObject> cell, int32_t index) {
        if (onUpdateCellContent) onUpdateCellContent(cell, index + 1);
      });
  // Captures the field, not its present value, so a callback the scripts assign or replace later
  // is the one raised.
  const auto to = [this](IndexCallback ClickScollerView::*field) {
    return IndexCallback::from([this, field](int32_t index) { raise(this->*field, index); });
  };
  cells.OnUnLockPlayBegin = to(&ClickScollerView::onUnLockPlayBegin);
  cells.OnUnLockPlayFinish = to(&ClickScollerView::onUnLockPlayFinish);
  cells.OnMysteryPlayBegin = to(&ClickScollerView::onMysteryPlayBegin);
  cells.OnMysteryPlayFinish = to(&ClickScollerView::onMysteryPlayFinish);
  cells.OnPlayMysteryBG = to(&ClickScollerView::onPlayMysteryBG);
  if (!_scroller) return;
  _scroller->onValueChanged()->AddListener(reflect::Delegate<void(float)>(
      static_cast<engine::CarouselView*>(this), &engine::CarouselView::UpdatePosition));
  _scroller->onSelectionChanged()->AddListener(IndexCallback(this, &ClickScollerView::UpdateSelection));
  _scroller->onScrollEnd()->AddListener(reflect::Delegate<void()>(this, &ClickScollerView::ScrollingEnded));
}

void ClickScollerView::OnDestroy() {
  if (_scroller) {
    // These delegates name the same object and methods as those added in Initialize, including the
    // cast to CarouselView.
    _scroller->onValueChanged()->RemoveListener(reflect::Delegate<void(float)>(
        static_cast<engine::CarouselView*>(this), &engine::CarouselView::UpdatePosition));
    _scroller->onSelectionChanged()->RemoveListener(IndexCallback(this, &ClickScollerView::UpdateSelection));
    _scroller->onScrollEnd()->RemoveListener(
        reflect::Delegate<void()>(this, &ClickScollerView::ScrollingEnded));
  }
  // The cells may outlive the view; what they still raise reaches nothing.
  context() = CellContext();
  CarouselView::OnDestroy();
}

void ClickScollerView::ScrollingEnded() {
  if (onScrollingEnd) onScrollingEnd();
}

// Takes the index from 0, also when scripts call it, as raise adds 1: 0 arrives as 1. The click is
// reported here without changing the selection.
void ClickScollerView::OnCellCkicked(int32_t index) { raise(onCellClicked, index); }

void ClickScollerView::Fill(int32_t length) {
  if (length <= 0) {
    if (_scroller) _scroller->set_totalCount(0);
    return;
  }
  // Item values equal their indexes: a length of 3 gives 0, 1, 2. The cell's UpdateContent relies
  // on this when it compares an item with SelectedIndex.
  std::vector<int32_t> items(static_cast<size_t>(length));
  std::iota(items.begin(), items.end(), 0);
  UpdateContents(std::move(items));
  if (_scroller) _scroller->set_totalCount(length);
}

void ClickScollerView::UpdateSelection(int32_t index) {
  CellContext& cells = context();
  // Select sets the index before it scrolls, so if the scroller then reports that same item, no
  // second event is raised.
  if (index == cells.SelectedIndex) return;
  // Stored before Refresh, so cells that update then compare with the new selection.
  cells.SelectedIndex = index;
  Refresh();
  raise(onSelectionChanged, index);
}

void ClickScollerView::Select(int32_t index, float time, bool manual) {
  if (index < 0 || index >= ItemCount()) return;
  // A programmed selection of the current item still scrolls to it, though UpdateSelection returns
  // early and raises no event.
  if (index != context().SelectedIndex || !manual) {
    UpdateSelection(index);
    if (_scroller) _scroller->ScrollTo(static_cast<float>(index), time, engine::Ease::OutCubic);
  } else {
    raise(onSelectionClick, index);
  }
}

void ClickScollerView::SelectCell(int32_t luaIndex, float time) {
  const int32_t index = luaIndex - 1;
  // Checked here as well as in Select because UpdatePosition runs first. SelectCell(3, 0) jumps to
  // position 2, then selects item 2.
  if (index < 0 || index >= ItemCount()) return;
  if (std::abs(time) < 1e-6f) UpdatePosition(static_cast<float>(index));
  Select(index, time, false);
}

// A luaIndex of 0 becomes -1, which Select ignores.
void ClickScollerView::SelectCellNoTime(int32_t luaIndex) { Select(luaIndex - 1, _singleTweenTime, true); }

void ClickScollerView::SetDraggable(bool enable) {
  if (_scroller) _scroller->set_draggable(enable);
}

void ClickScollerCell::UpdateContent(const int32_t& item) {
  auto* cells = context();
  if (!cells) return;
  const auto marker = object()->transform().Find("Selected");
  // The marker is set before the content callback, so a script handler can still change it.
  if (marker) marker->gameObject()->SetActive(item == cells->SelectedIndex);
  if (cells->OnCellUpdateContent) cells->OnCellUpdateContent(gameObject(), item);
}

void ClickScollerCell::OnPointerClick(engine::PointerEventData&) {
  auto* cells = context();
  if (cells && Index >= 0 && cells->OnCellClicked) cells->OnCellClicked(Index);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ClickScollerView, engine::CarouselView) {
  type.field("_cellPrefab", &Self::_cellPrefab);
  type.field("_scroller", &Self::_scroller);
  type.field("_scrollbar", &Self::_scrollbar);
  type.field("onCellClicked", &Self::onCellClicked);
  type.field("onSelectionChanged", &Self::onSelectionChanged);
  type.field("onUpdateCellContent", &Self::onUpdateCellContent);
  type.field("onSelectionClick", &Self::onSelectionClick);
  type.field("onScrollingEnd", &Self::onScrollingEnd);
  type.field("onUnLockPlayBegin", &Self::onUnLockPlayBegin);
  type.field("onUnLockPlayFinish", &Self::onUnLockPlayFinish);
  type.field("onMysteryPlayBegin", &Self::onMysteryPlayBegin);
  type.field("onMysteryPlayFinish", &Self::onMysteryPlayFinish);
  type.field("onPlayMysteryBG", &Self::onPlayMysteryBG);
  type.field("_singleTweenTime", &Self::_singleTweenTime);
  type.method("Fill", &Self::Fill);
  type.method("SelectCell", &Self::SelectCell);
  type.method("SelectCellNoTime", &Self::SelectCellNoTime);
  type.method("SetSingleTweenTime", &Self::SetSingleTweenTime);
  type.method("SetDraggable", &Self::SetDraggable);
  type.method("GetScroller", &Self::GetScroller);
  type.method("OnCellCkicked", &Self::OnCellCkicked);
}

VUSK_CLASS(VUSK::UI::ClickScollerCell, engine::CarouselCell) {}
