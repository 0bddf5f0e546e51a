/*
 * Keeps an ordered vector of row objects that live as children of the list's own object. New rows
 * come in by two routes: add_fast copies a template straight under the list, while AddItem takes a
 * finished object, reparents it and resets its placement; both append to m_ItemList and report the
 * index. Methods that count, index or walk the rows first call drop_destroyed, since a row can be
 * destroyed elsewhere at any time. An index therefore holds only until a row before it goes away.
 * Rows are handed to scripts as new Lua tables, not as the vector itself.
 */
#include "ui/widgets/kagu_list_view.h"

#include <algorithm>
#include <string>

#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/widgets/item_animator_controller.h"

namespace VUSK::UI {

namespace {

// Dereferences its argument, so callers test the reference for null first.
bool is_rect(const engine::SceneObject& o) { return o.transform().as_rect() != nullptr; }

}  // namespace

// The surviving rows keep their order. With rows A, B, C and B destroyed, C moves from index 2 to
// 1, but its object name keeps the number it was given when added.
void KAGUListView::drop_destroyed() {
  std::erase_if(m_ItemList, [](const reflect::Ref<engine::SceneObject>& row) { return !row; });
}

reflect::Ref<reflect::Table> KAGUListView::table_of(
    const std::vector<reflect::Ref<engine::SceneObject>>& rows) {
  const auto& env = VUSK::Engine::Common::LumoManager::m_LuaEnv;
  if (!env) return {};
  // Running this chunk yields a new table on each call, so a script that changes the result does
  // not change m_ItemList.
  auto table = env->state().run("return {}", "KAGUListView").at(0).as_table();
  // Keys start at 0, so three rows get 0, 1 and 2. Lua's ipairs starts at 1 and would pass over
  // the first row; scripts have to count from 0.
  for (size_t i = 0; i < rows.size(); ++i)
    table->set(reflect::Value(static_cast<int64_t>(i)), reflect::Value(rows[i]));
  return table;
}

// Bypasses AddItem: there is no rectangle check, and scale and position are not reset, so the copy
// keeps the placement that Instantiate gave it.
reflect::Ref<engine::SceneObject> KAGUListView::add_fast(const engine::SceneObject& from, int32_t& idx,
                                                         bool animate) {
  drop_destroyed();
  auto row = engine::Instantiate(from, &transform(), false);
  // Activated explicitly, so a template that is kept inactive still yields an active row, and
  // before the animator is started.
  row->SetActive(true);
  m_ItemList.push_back(row);
  // Taken after the push: a list that held three rows gives the new one index 3.
  idx = static_cast<int32_t>(m_ItemList.size()) - 1;
  if (animate) StartAnimatorController(row, idx);
  row->set_name(from.name() + std::to_string(idx));
  return row;
}

reflect::Ref<engine::SceneObject> KAGUListView::add_old(const engine::SceneObject& from, int32_t& idx,
                                                        bool animate) {
  // The caller sees -1 until AddItem has found the row a place.
  idx = -1;
  auto row = engine::Instantiate(from);
  // AddItem refuses a copy that is not a rectangle. idx is then -1, the copy is not listed, and it
  // is still named and returned, so callers should check idx rather than the returned reference.
  idx = AddItem(row, animate);
  row->set_name(from.name() + std::to_string(idx));
  return row;
}

// The switch is static and so applies to all lists at once. Both routes use the same template;
// they differ in whether AddItem checks the copy and resets its scale and position.
reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplate(int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplate, idx, animate);
  return AddItemFromTemplateOpt ? AddItemFromTemplateFastWay(idx, animate)
                                : AddItemFromTemplateOldWay(idx, animate);
}

reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplateFastWay(int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplateFastWay, idx, animate);
  return add_fast(m_ItemTemplate.live(), idx, animate);
}

reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplateOldWay(int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplateOldWay, idx, animate);
  return add_old(m_ItemTemplate.live(), idx, animate);
}

// Takes the add_old route whatever AddItemFromTemplateOpt says. The row is hidden only after it
// has been added, so it holds an index, counts as a row, and has had its animator started if
// animate was set.
reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplateDefaultShow(int32_t& idx, bool animate,
                                                                               bool bDefaultShow) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplateDefaultShow, idx, animate, bDefaultShow);
  auto row = add_old(m_ItemTemplate.live(), idx, animate);
  if (!bDefaultShow) row->SetActive(false);
  return row;
}

reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplate2(
    const reflect::Ref<engine::SceneObject>& itemTemplate, int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplate2, itemTemplate, idx, animate);
  return AddItemFromTemplateOpt ? AddItemFromTemplate2FastWay(itemTemplate, idx, animate)
                                : AddItemFromTemplate2OldWay(itemTemplate, idx, animate);
}

reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplate2FastWay(
    const reflect::Ref<engine::SceneObject>& itemTemplate, int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplate2FastWay, itemTemplate, idx, animate);
  return add_fast(itemTemplate.live(), idx, animate);
}

reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromTemplate2OldWay(
    const reflect::Ref<engine::SceneObject>& itemTemplate, int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromTemplate2OldWay, itemTemplate, idx, animate);
  return add_old(itemTemplate.live(), idx, animate);
}

reflect::Ref<engine::SceneObject> KAGUListView::AddItemFromAdded(int32_t& idx, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItemFromAdded, idx, animate);
  auto row = engine::Instantiate(m_ItemAdded.live());
  idx = AddItem(row, animate);
  return row;
}

int32_t KAGUListView::AddItem(const reflect::Ref<engine::SceneObject>& newItem, bool animate) {
  VUSK_HOTFIX(&KAGUListView::AddItem, newItem, animate);
  // The null test has to come first because is_rect dereferences the object. A refused object is
  // not touched, and the list is unchanged.
  if (!newItem || !is_rect(*newItem)) return -1;
  drop_destroyed();
  auto& place = newItem->transform();
  // Local scale and position are measured against the parent, so the parent is set before them.
  place.SetParent(&transform());
  place.set_local_scale({1, 1, 1});
  place.set_local_position({0, 0, 0});
  newItem->SetActive(true);
  // There is no check for duplicates: an object added twice is listed twice, under two indices.
  m_ItemList.push_back(newItem);
  const auto index = static_cast<int32_t>(m_ItemList.size()) - 1;
  if (animate) StartAnimatorController(newItem, index);
  return index;
}

void KAGUListView::StartAnimatorController(const reflect::Ref<engine::SceneObject>& newItem, int32_t index) {
  VUSK_HOTFIX(&KAGUListView::StartAnimatorController, newItem, index);
  if (!newItem) return;
  if (const auto animator = newItem->GetComponent<ItemAnimatorControllerBase>())
    animator->StartAnimator(index);
}

void KAGUListView::RemoveItem(const reflect::Ref<engine::SceneObject>& item) {
  VUSK_HOTFIX(&KAGUListView::RemoveItem, item);
  if (item && is_rect(*item)) engine::Destroy(reflect::Ref<reflect::Object>(item));
  // Removes all entries equal to item, so a row that was added twice disappears completely.
  std::erase(m_ItemList, item);
  drop_destroyed();
}

void KAGUListView::ClearList() {
  VUSK_HOTFIX(&KAGUListView::ClearList);
  drop_destroyed();
  for (const auto& row : m_ItemList) {
    // Deactivating first takes the row off screen whether or not Destroy takes effect at once.
    row->SetActive(false);
    engine::Destroy(reflect::Ref<reflect::Object>(row));
  }
  m_ItemList.clear();
}

reflect::Ref<reflect::Table> KAGUListView::GetItemListGameObject() {
  VUSK_HOTFIX(&KAGUListView::GetItemListGameObject);
  drop_destroyed();
  return table_of(m_ItemList);
}

reflect::Ref<reflect::Table> KAGUListView::RemoveAllItem() {
  VUSK_HOTFIX(&KAGUListView::RemoveAllItem);
  drop_destroyed();
  auto& own = transform();
  // Goes from the last child down, because a child that leaves shifts the indices of those behind
  // it. With children 0, 1, 2, a forward loop would move 0, then find the old 2 at index 1 and
  // skip the old 1.
  for (int32_t i = own.childCount() - 1; i >= 0; --i) own.GetChild(i).SetParent(own.parent());
  // Only listed rows are deactivated; other children are moved but keep their active state.
  for (const auto& row : m_ItemList) row->SetActive(false);
  auto rows = std::move(m_ItemList);
  // A moved-from vector is valid but has unspecified contents, so it is emptied explicitly. The
  // rows have left the list even when table_of returns nothing for want of a script environment.
  m_ItemList.clear();
  return table_of(rows);
}

reflect::Ref<engine::SceneObject> KAGUListView::GetItemByIdx(int32_t idx) {
  VUSK_HOTFIX(&KAGUListView::GetItemByIdx, idx);
  drop_destroyed();
  // Checked after the dead rows are dropped, so idx counts live rows only. With three rows, 0 to 2
  // are accepted, while -1 and 3 give an empty reference.
  if (idx < 0 || idx >= static_cast<int32_t>(m_ItemList.size())) return {};
  return m_ItemList[static_cast<size_t>(idx)];
}

int32_t KAGUListView::GetItemCount() {
  VUSK_HOTFIX(&KAGUListView::GetItemCount);
  drop_destroyed();
  return static_cast<int32_t>(m_ItemList.size());
}

// Moves the list's own object, not its rows: from (10, 0), a delta of (5, -20) leads to (15, -20).
void KAGUListView::SetAnchoredPositionWithDelta(float delta_x, float delta_y) {
  VUSK_HOTFIX(&KAGUListView::SetAnchoredPositionWithDelta, delta_x, delta_y);
  if (auto* rect = transform().as_rect())
    rect->set_anchored_position(rect->anchored_position() + glm::vec2(delta_x, delta_y));
}

void KAGUListView::SetAnchoredPosition(float pos_x, float pos_y) {
  VUSK_HOTFIX(&KAGUListView::SetAnchoredPosition, pos_x, pos_y);
  if (auto* rect = transform().as_rect()) rect->set_anchored_position({pos_x, pos_y});
}

void KAGUListView::RefreshAnimator() {
  VUSK_HOTFIX(&KAGUListView::RefreshAnimator);
  drop_destroyed();
  for (size_t i = 0; i < m_ItemList.size(); ++i) {
    const auto animator = m_ItemList[i]->GetComponent<ItemAnimatorControllerBase>();
    if (!animator) return;
    // Passes the row's present index, which may be lower than the one it was first started with if
    // earlier rows have gone.
    animator->StartAnimator(static_cast<int32_t>(i));
  }
}

}  // namespace VUSK::UI

// The strings are separate from the C++ names, so renaming a member here does not rename it for
// callers that look it up by string.
VUSK_CLASS(VUSK::UI::KAGUListView, engine::Component) {
  type.static_field("AddItemFromTemplateOpt", &Self::AddItemFromTemplateOpt);
  type.field("m_ItemTemplate", &Self::m_ItemTemplate);
  type.field("m_ItemAdded", &Self::m_ItemAdded);
  type.field("m_ItemList", &Self::m_ItemList);
  type.method("AddItemFromTemplate", &Self::AddItemFromTemplate);
  type.method("AddItemFromTemplateFastWay", &Self::AddItemFromTemplateFastWay);
  type.method("AddItemFromTemplateOldWay", &Self::AddItemFromTemplateOldWay);
  type.method("AddItemFromTemplateDefaultShow", &Self::AddItemFromTemplateDefaultShow);
  type.method("AddItemFromTemplate2", &Self::AddItemFromTemplate2);
  type.method("AddItemFromTemplate2FastWay", &Self::AddItemFromTemplate2FastWay);
  type.method("AddItemFromTemplate2OldWay", &Self::AddItemFromTemplate2OldWay);
  type.method("AddItemFromAdded", &Self::AddItemFromAdded);
  type.method("AddItem", &Self::AddItem);
  type.method("StartAnimatorController", &Self::StartAnimatorController);
  type.method("RemoveItem", &Self::RemoveItem);
  type.method("ClearList", &Self::ClearList);
  type.method("GetItemListGameObject", &Self::GetItemListGameObject);
  type.method("RemoveAllItem", &Self::RemoveAllItem);
  type.method("GetItemByIdx", &Self::GetItemByIdx);
  type.method("GetItemCount", &Self::GetItemCount);
  type.method("SetAnchoredPositionWithDelta", &Self::SetAnchoredPositionWithDelta);
  type.method("SetAnchoredPosition", &Self::SetAnchoredPosition);
  type.method("RefreshAnimator", &Self::RefreshAnimator);
}
