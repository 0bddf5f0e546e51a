/*
 * Ties recycled rows to item indices and lets a script delegate fill them. UpdateLoopListItem sets
 * the count and then either refills or rebinds; both new and rebound rows pass through fill_row,
 * the one place that calls the helper. InstantiateNextItem records the item on the row's ScrollID,
 * which GetItemGoByIndex later searches for. Clearing is a refill with a count of zero.
 */
#include "ui/widgets/kagu_loop_list_view.h"

#include "reflect/builder.h"
#include "ui/widgets/item_animator_controller.h"
#include "ui/widgets/scroll_id.h"

namespace VUSK::UI {

void KAGULoopListView::UpdateLoopListItem(int32_t CurCount, bool bNeedRefill, int32_t offset, bool animate,
                                          float initX) {
  // Stored first because neither call below takes the count as an argument. offset, animate and
  // initX matter only for a refill.
  totalCount = CurCount;
  if (bNeedRefill)
    RefillCells(offset, animate, initX);
  else
    RefreshCells();
}

// Scripts run inside this call and may hand the row back, which is why InstantiateNextItem checks
// again afterwards.
void KAGULoopListView::fill_row(engine::RectTransform& row, int32_t itemIdx, bool isInited) const {
  // Unset, the row stays as it is rather than the pass failing halfway.
  if (kAGULoopListViewHelper && kAGULoopListViewHelper->InstantiateItemByIndex)
    kAGULoopListViewHelper->InstantiateItemByIndex(itemIdx, isInited,
                                                   reflect::Ref<engine::SceneObject>(row.object()));
}

// Unlike InstantiateNextItem, this starts no entry animation.
void KAGULoopListView::RefreshCells() {
  RebindRows([this](engine::RectTransform& row, int32_t itemIdx) { fill_row(row, itemIdx, false); });
}

reflect::Ref<engine::RectTransform> KAGULoopListView::InstantiateNextItem(int32_t itemIdx, bool doAnimator) {
  const auto row = TakeRow();
  if (!row) return {};
  engine::RectTransform& rect = row->transform().upgrade();
  // The row's cell is its ScrollID unless another cell came first.
  reflect::Ref<ScrollID> id(dynamic_cast<ScrollID*>(cell_of(*row).get()));
  if (!id) id = row->GetComponent<ScrollID>();
  // Read before the component is added, since afterwards every row would have one. A row without a
  // ScrollID counts as new and gives true; a recycled row gives false, as does a template that
  // carries its own ScrollID.
  const bool isInited = !id;
  if (!id) id = row->AddComponent<ScrollID>();
  id->id = itemIdx;
  // A row returned to the pool is still a live object, so testing row alone would not notice it. A
  // changed epoch_ does, and the animation is skipped.
  const auto before = epoch_;
  fill_row(rect, itemIdx, isInited);
  // A row the scripts handed back while filling it stays as it went.
  if (doAnimator && epoch_ == before && row) {
    if (const auto animator = row->GetComponent<ItemAnimatorControllerBase>())
      animator->StartAnimator(itemIdx);
  }
  return reflect::Ref<engine::RectTransform>(&rect);
}

void KAGULoopListView::ClearList() {
  totalCount = 0;
  RefillCells(0, true, 0);
}

void KAGULoopListView::DeleteList() {
  // Comes before DeletePool so that rows on show go back to the pool and are destroyed with it.
  ClearList();
  DeletePool();
}

reflect::Ref<engine::SceneObject> KAGULoopListView::GetItemGoByIndex(int32_t index) const {
  if (!object()) return {};
  for (const auto& id : object()->GetComponentsInChildren<ScrollID>())
    if (id->id == index) return reflect::Ref<engine::SceneObject>(id->object());
  return {};
}

reflect::Ref<engine::SceneObject> KAGULoopListView::OpGetItemGoByIndex(int32_t index) const {
  // Both ends are inclusive: with a range of 5 to 9, items 5 and 9 are searched for, while 4 and
  // 10 return at once.
  if (index < itemTypeStart || index > itemTypeEnd) return {};
  return GetItemGoByIndex(index);
}

void KAGULoopListView::ModifyPrefab(const reflect::Ref<engine::SceneObject>& obj) {
  if (!obj) return;
  // Builds a new source instead of editing the old one, so another holder of the old source keeps
  // its template. The pool size must be read before prefabSource is replaced.
  auto source = reflect::make<engine::LoopScrollPrefabSource>();
  source->templateGo = obj;
  source->poolSize = prefabSource ? prefabSource->poolSize : 5;
  prefabSource = source;
}

void KAGULoopListView::ModifyPrefabName(const std::string& name) {
  if (prefabSource && prefabSource->templateGo) prefabSource->templateGo->set_name(name);
}

void KAGULoopListView::ResetContentPos() {
  if (m_Content) m_Content->set_local_position(glm::vec3(0));
}

void KAGULoopListView::ResetContentPosY() {
  if (!m_Content) return;
  // Only y is cleared, so (120, 340, 0) becomes (120, 0, 0); ResetContentPos clears all three.
  glm::vec3 at = m_Content->local_position();
  at.y = 0;
  m_Content->set_local_position(at);
}

void KAGULoopListView::OnDestroy() {
  // Dropped before the base class tears down, so a fill_row during that step finds no helper and
  // calls no script.
  kAGULoopListViewHelper = nullptr;
  engine::LoopScrollRect::OnDestroy();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGULoopListView, engine::LoopScrollRect) {
  type.method("UpdateLoopListItem", &Self::UpdateLoopListItem);
  type.method("RefreshCells", &Self::RefreshCells);
  type.method("InstantiateNextItem", &Self::InstantiateNextItem);
  type.method("ClearList", &Self::ClearList);
  type.method("DeleteList", &Self::DeleteList);
  type.method("GetItemGoByIndex", &Self::GetItemGoByIndex);
  type.method("OpGetItemGoByIndex", &Self::OpGetItemGoByIndex);
  type.method("ModifyPrefab", &Self::ModifyPrefab);
  type.method("ModifyPrefabName", &Self::ModifyPrefabName);
  type.method("ResetContentPos", &Self::ResetContentPos);
  type.method("ResetContentPosY", &Self::ResetContentPosY);
  type.method("GetItemTypeStart", &Self::GetItemTypeStart);
  type.method("GetItemTypeEnd", &Self::GetItemTypeEnd);
  type.property("kAGULoopListViewHelper", &Self::get_kAGULoopListViewHelper,
                &Self::set_kAGULoopListViewHelper);
}
