#pragma once
// The base of the recycling lists: a scroll view that keeps only the rows in sight as objects under
// its content, takes them from its template source's pool, and returns those that leave. The
// content holds just those rows; as it moves, rows are added and returned at its ends and the
// content is shifted so that the rows in sight stay still.
//
// Rows run from the content's top (a vertical list) or left (a horizontal one) in item order. A
// reversed list holds its content at the viewport's bottom or right edge and fills from the end.
// Its vertical position runs from the list's start (0, the top) to its end (1, the bottom), and
// past 1 while the list is pulled beyond its end; the position reckons the items without rows at
// the rows' mean size. Without a template source it is a plain scroll view, its position counted so.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/canvas/loop_scroll_pool.h"
#include "engine/canvas/scroll_rect.h"

namespace engine {

class LoopScrollRect : public ScrollRect {
 public:
  reflect::Ref<LoopScrollPrefabSource> prefabSource;
  int32_t totalCount = 0;
  bool reverseDirection = false;
  /// The first item with a row, and one past the last.
  int32_t itemTypeStart = 0;
  int32_t itemTypeEnd = 0;

  /// Returns every row and fills the view again from item `offset` (counted from the end for a
  /// reversed list), then puts the content at its start: a vertical list at y 0, a horizontal one
  /// at x `initX`. When the rows from the offset do not fill the view, rows before it fill the rest.
  void RefillCells(int32_t offset = 0, bool animate = false, float initX = 0);
  /// The same from the other end: the view ends at item `totalCount` - 1 - `offset`.
  void RefillCellsFromEnd(int32_t offset = 0, bool animate = false);
  /// Binds the rows again in place, from `itemTypeStart`; rows past `totalCount` are returned.
  virtual void RefreshCells();
  /// `totalCount` 0 and every row back to the pool.
  void ClearCells();
  /// Destroys the pooled rows of the template's pool.
  void DeletePool();
  /// Resets the row's cell id, sends it "ScrollCellReturn" and parks it in its pool.
  void ReturnObject(Transform& row);
  /// Makes the row of one item under the content, its last child; none when the pool yields none.
  virtual reflect::Ref<RectTransform> InstantiateNextItem(int32_t itemIdx, bool doAnimator);
  void s_ReturnObject(Transform* row) {
    if (row) ReturnObject(*row);
  }

  /// The rows follow the content wherever it was moved from, and a grown count.
  void LateUpdate() override;
  /// Rows go back to the pool rather than down with the list.
  void OnDestroy() override;

 protected:
  /// Fills a row for an item: the base sends the row "ScrollCellIndex" with the index.
  virtual void ProvideData(RectTransform& row, int32_t itemIdx);
  /// A row object from the source, active and under the content as its last child.
  reflect::Ref<SceneObject> TakeRow();
  /// The row's first cell component, as GetComponent finds it, remembered while it stays on the row:
  /// rows come back many times a second, and a search by type is costly.
  reflect::Ref<LoopScrollCell> cell_of(SceneObject& row);
  /// The rows in place, from `itemTypeStart`, through `bind`; stops when the list is refilled or
  /// cleared from inside.
  template <class Bind>
  void RebindRows(const Bind& bind) {
    if (!prepare()) return;
    const auto mine = ++epoch_;
    itemTypeEnd = itemTypeStart;
    park_spares();
    for (int i = 0; i < row_count();) {
      RectTransform& row = m_Content->GetChild(i).upgrade();
      if (itemTypeEnd < totalCount) {
        bind(row, itemTypeEnd);
        if (epoch_ != mine) return;
        ++itemTypeEnd;
        ++i;
      } else {
        ReturnObject(row);  // the rows after it move up into its place
        if (epoch_ != mine) return;
      }
    }
    if (row_count() > 0) layout(&row_at(0));
  }

  void SetContentAnchoredPosition(glm::vec2 position) override;
  glm::vec2 CalculateOffset(glm::vec2 delta) const override;
  float normalized(int axis) const override;
  void SetNormalizedPosition(float value, int axis) override;

  /// Counts every change to the rows; a pass that sees it move under a callback ends.
  uint64_t epoch_ = 0;

 private:
  enum class Step { Done, End, Lost };  ///< a row added; no item or row to add; refilled meanwhile

  int along() const { return horizontal_list() ? 0 : 1; }
  bool horizontal_list() const { return m_Horizontal && !m_Vertical; }
  /// The sign of the content's anchored position per unit of distance from its anchored edge.
  float sign() const;
  /// The anchored edge along the list's axis, as an anchor value.
  float anchored_edge() const;
  /// Sets the content up for rows once; false, leaving a plain view, without a template.
  bool prepare();
  float view_length() const;
  float row_size(const RectTransform& row) const;
  /// Distance from the content's anchored edge to the row's near edge.
  float row_offset(const RectTransform& row) const;
  /// Where the content's anchored edge is, inwards from the viewport's matching edge.
  float content_offset() const;
  void move_content(float by);
  /// Places the rows from the anchored edge and sizes the content; `keep` stays where it is in view.
  void layout(const RectTransform* keep);
  /// Rows of the content in distance order from the anchored edge.
  RectTransform* near_row(int k) const;
  RectTransform* far_row(int k) const;
  int row_count() const;
  /// Adds the row of item itemTypeEnd after the last, or of itemTypeStart - 1 before the first.
  Step add_next(bool animate);
  Step add_previous(bool animate);
  /// Puts the row's along-axis anchors and pivot on the content's anchored edge.
  void pin(RectTransform& row) const;
  RectTransform& row_at(int i) const;
  /// Resets the row's cell id and tells it; false when its handler destroyed it.
  bool retire(SceneObject& row);
  void park(SceneObject& row);
  void park_spares();
  // Each false when the list was refilled or cleared from inside.
  bool remove_first();
  bool remove_last();
  bool return_all();
  /// Adds rows, first in one direction, then the other, until they fill the view.
  bool fill(bool animate, bool next_first);
  void place_at_start(float initX);
  /// Adds and returns rows until those in the content just cover the view.
  void follow();
  bool sizes_changed() const;
  /// Where the whole list would begin and end, inwards from the view's top or left edge.
  void virtual_extent(float& first, float& last) const;

  bool prepared_ = false;
  bool in_follow_ = false;
  float spacing_ = 0, pad_near_ = 0, pad_far_ = 0;
  float content_length_ = 0;
  /// Rows given back in this pass and not yet parked, at either end of the content's children.
  int spare_front_ = 0, spare_back_ = 0;
  std::vector<float> sizes_;  ///< at the last layout, in sibling order
  /// Each row's cell as last found; an entry is checked before use, so a gone row's does no harm.
  std::unordered_map<const SceneObject*, reflect::Ref<LoopScrollCell>> cells_;
};

}  // namespace engine
