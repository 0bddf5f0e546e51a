#pragma once
// The recycling list of the window templates: the scripts give the item count and fill each row
// through the helper's `InstantiateItemByIndex` as the list shows it.
#include <cstdint>
#include <string>

#include "engine/canvas/loop_scroll_rect.h"
#include "ui/widgets/kagu_loop_list_view_helper.h"

namespace VUSK::UI {

class KAGULoopListView final : public engine::LoopScrollRect {
 public:
  /// Sets the count; refills from item `offset` when `bNeedRefill`, else binds the rows again.
  void UpdateLoopListItem(int32_t CurCount, bool bNeedRefill, int32_t offset, bool animate, float initX);
  /// Binds the rows again in place with isInited false; rows past the count go back to the pool.
  void RefreshCells() override;
  /// A row from the pool with its `ScrollID` set to the item, filled by the scripts, and its entry
  /// animation started when `doAnimator`.
  reflect::Ref<engine::RectTransform> InstantiateNextItem(int32_t itemIdx, bool doAnimator) override;
  void ClearList();
  /// Clears the list and destroys the pooled rows of its template.
  void DeleteList();
  /// The first active row showing the item.
  reflect::Ref<engine::SceneObject> GetItemGoByIndex(int32_t index) const;
  /// The same, without searching for an item outside itemTypeStart..itemTypeEnd.
  reflect::Ref<engine::SceneObject> OpGetItemGoByIndex(int32_t index) const;
  /// A new template source for `obj`, keeping the old pool size (5 without a source).
  void ModifyPrefab(const reflect::Ref<engine::SceneObject>& obj);
  /// Renames the template, and so the pool its new rows come from.
  void ModifyPrefabName(const std::string& name);
  void ResetContentPos();
  void ResetContentPosY();
  int32_t GetItemTypeStart() const { return itemTypeStart; }
  int32_t GetItemTypeEnd() const { return itemTypeEnd; }

  reflect::Ref<KAGULoopListViewHelper> get_kAGULoopListViewHelper() const { return kAGULoopListViewHelper; }
  void set_kAGULoopListViewHelper(const reflect::Ref<KAGULoopListViewHelper>& helper) {
    kAGULoopListViewHelper = helper;
  }

  void OnDestroy() override;

  reflect::Ref<KAGULoopListViewHelper> kAGULoopListViewHelper = reflect::make<KAGULoopListViewHelper>();

 private:
  void fill_row(engine::RectTransform& row, int32_t itemIdx, bool isInited) const;
};

}  // namespace VUSK::UI
