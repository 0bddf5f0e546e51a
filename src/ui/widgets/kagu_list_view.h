#pragma once
// A short list that keeps every row alive: rows are copies of a template under the list's object,
// placed by its layout group and numbered by their place in the list.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "reflect/table.h"

namespace VUSK::UI {

/// Rows destroyed from outside leave the list as though removed: the others move up a place.
class KAGUListView final : public engine::Component {
 public:
  /// Rows are copied straight under the list rather than placed after copying.
  static inline bool AddItemFromTemplateOpt = true;

  reflect::Ref<engine::SceneObject> m_ItemTemplate;
  reflect::Ref<engine::SceneObject> m_ItemAdded;  ///< a second template, set by scripts
  std::vector<reflect::Ref<engine::SceneObject>> m_ItemList;

  // Each returns the new row and gives its index in `idx`; rows are named after their template with
  // the index behind, except those copied from m_ItemAdded.
  reflect::Ref<engine::SceneObject> AddItemFromTemplate(int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> AddItemFromTemplateFastWay(int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> AddItemFromTemplateOldWay(int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> AddItemFromTemplateDefaultShow(int32_t& idx, bool animate,
                                                                   bool bDefaultShow);
  reflect::Ref<engine::SceneObject> AddItemFromTemplate2(
      const reflect::Ref<engine::SceneObject>& itemTemplate, int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> AddItemFromTemplate2FastWay(
      const reflect::Ref<engine::SceneObject>& itemTemplate, int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> AddItemFromTemplate2OldWay(
      const reflect::Ref<engine::SceneObject>& itemTemplate, int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> AddItemFromAdded(int32_t& idx, bool animate);
  /// Places an object as the last row; -1, leaving it where it is, when it is missing or not a
  /// rectangle.
  int32_t AddItem(const reflect::Ref<engine::SceneObject>& newItem, bool animate);
  void StartAnimatorController(const reflect::Ref<engine::SceneObject>& newItem, int32_t index);
  /// Destroys a rectangle object, and takes it off the list whether or not it is a row.
  void RemoveItem(const reflect::Ref<engine::SceneObject>& item);
  void ClearList();
  /// The rows under the keys 0, 1, 2, ... of a new script table.
  reflect::Ref<reflect::Table> GetItemListGameObject();
  /// Moves every child of the list's object under the list's parent and hands the rows over,
  /// deactivated, in a new script table keyed from 0; nothing is destroyed.
  reflect::Ref<reflect::Table> RemoveAllItem();
  reflect::Ref<engine::SceneObject> GetItemByIdx(int32_t idx);
  int32_t GetItemCount();
  void SetAnchoredPositionWithDelta(float delta_x, float delta_y);
  void SetAnchoredPosition(float pos_x, float pos_y);
  /// Restarts the rows' entry animations in order, up to the first row without an animator.
  void RefreshAnimator();

 private:
  reflect::Ref<engine::SceneObject> add_fast(const engine::SceneObject& from, int32_t& idx, bool animate);
  reflect::Ref<engine::SceneObject> add_old(const engine::SceneObject& from, int32_t& idx, bool animate);
  void drop_destroyed();
  /// A new table of the rows given, keyed from 0; none without a script environment.
  static reflect::Ref<reflect::Table> table_of(const std::vector<reflect::Ref<engine::SceneObject>>& rows);
};

}  // namespace VUSK::UI
