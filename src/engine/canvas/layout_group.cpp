/*
 * Arranges the children of a rectangle in a row, a column or a grid. The horizontal input step
 * gathers the children, and the later steps reuse that list, so it must come first. Input steps
 * store total minimum, preferred and flexible sizes per axis; the layout steps then read the
 * actual size and these totals to place the children. Row and column share one pair of methods,
 * told apart by an axis and a flag, while the grid has its own arithmetic.
 */
#include "engine/canvas/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/layout_utility.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// One active ignorer that says yes is enough; disabled ones have no say.
bool ignored(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()); i && c->isActiveAndEnabled() && i->ignoreLayout())
      return true;
  }
  return false;
}

// Writes just on a difference, so a layout that changes nothing sets off no change notices.
void set_if(RectTransform& r, glm::vec2 (RectTransform::*get)() const, void (RectTransform::*put)(glm::vec2),
            glm::vec2 v) {
  if ((r.*get)() != v) (r.*put)(v);
}

}  // namespace

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // The list holds plain pointers and is rebuilt in each pass. Inactive children, ignored ones and
  // those without a RectTransform take no space.
  children_.clear();
  for (const auto& child : transform().children()) {
    auto* r = dynamic_cast<RectTransform*>(&child->transform());
    if (r && child->activeInHierarchy() && !ignored(*child)) children_.push_back(r);
  }
}

void LayoutGroup::SetDirty() {
  if (!isActiveAndEnabled()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rect());
}

// Marks directly, as SetDirty would do nothing for a group that no longer counts as active.
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rect()); }

void LayoutGroup::OnRectTransformDimensionsChange() {
  // A nested group is resized by its parent's layout, which already covers it, so just the
  // outermost group starts a rebuild.
  if (isRootLayoutGroup()) SetDirty();
}

bool LayoutGroup::isRootLayoutGroup() const {
  const Transform* parent = transform().parent();
  if (!parent) return true;
  for (const auto& c : parent->object()->components()) {
    // Just the direct parent is looked at, and a disabled group there doesn't count.
    if (dynamic_cast<ILayoutGroup*>(c.get()) && c->isActiveAndEnabled()) return false;
  }
  return true;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // The alignment counts row by row in threes. Value 5 is column 2 and row 1, giving 1 across and
  // 0.5 down.
  const int a = static_cast<int>(m_ChildAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Where a block of the given size starts. Size 200, padding 10 on both sides and a block of 100
// leave 80; centred, the start is 10 + 40 = 50. When the block is too big the surplus is negative,
// and it overhangs according to the alignment.
float LayoutGroup::GetStartOffset(int axis, float required_without_padding) const {
  const float required =
      required_without_padding + float(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  const float available = rect().size()[axis];
  const float surplus = available - required;
  return float(axis == 0 ? m_Padding.left : m_Padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  total_min_[axis] = min;
  total_preferred_[axis] = preferred;
  total_flexible_[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  SetChildAlongAxisWithScale(child, axis, pos, 1.f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  SetChildAlongAxisWithScale(child, axis, pos, size, 1.f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scale) const {
  // Keeps the child's own size; the scale affects the position alone.
  SetChildAlongAxisWithScale(child, axis, pos, child.size_delta()[axis], scale);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size,
                                             float scale) const {
  // Anchored at the upper left corner: x grows to the right, y downwards from the top.
  set_if(child, &RectTransform::anchor_min, &RectTransform::set_anchor_min, {0, 1});
  set_if(child, &RectTransform::anchor_max, &RectTransform::set_anchor_max, {0, 1});
  // Just the entry of this axis changes; the other belongs to the other pass.
  glm::vec2 delta = child.size_delta();
  delta[axis] = size;
  set_if(child, &RectTransform::size_delta, &RectTransform::set_size_delta, delta);
  glm::vec2 anchored = child.anchored_position();
  // Moves from the edge to the pivot. Position 10, size 50, pivot 0.5 and scale 1 give 35 across,
  // and -35 down because y grows upwards.
  anchored[axis] =
      axis == 0 ? pos + size * child.pivot()[axis] * scale : -pos - size * (1 - child.pivot()[axis]) * scale;
  set_if(child, &RectTransform::anchored_position, &RectTransform::set_anchored_position, anchored);
}

void HorizontalOrVerticalLayoutGroup::child_sizes(const RectTransform& child, int axis, bool control,
                                                  bool expand, float& min, float& preferred,
                                                  float& flexible) const {
  // A child that isn't controlled counts with its present size, which can neither shrink nor grow.
  if (!control) {
    min = child.size_delta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(&child, axis);
    preferred = LayoutUtility::GetPreferredSize(&child, axis);
    flexible = LayoutUtility::GetFlexibleSize(&child, axis);
  }
  // Forced expansion gives each child at least one share of the spare room; a larger share of its
  // own is kept.
  if (expand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
  const float padding = float(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool use_scale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
  const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  float total_min = padding, total_preferred = padding, total_flexible = 0;
  // True when the axis runs across the stacking direction: width in a column, height in a row.
  const bool across = vertical ^ (axis == 1);
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    child_sizes(*child, axis, control, expand, min, preferred, flexible);
    if (use_scale) {
      const float s = child->local_scale()[axis];
      // Scaled sizes count here, as the child takes up that much room on screen.
      min *= s, preferred *= s, flexible *= s;
    }
    if (across) {
      // Across, the children lie side by side in the other direction, so the largest one decides.
      total_min = std::max(min + padding, total_min);
      total_preferred = std::max(preferred + padding, total_preferred);
      total_flexible = std::max(flexible, total_flexible);
    } else {
      total_min += min + m_Spacing;
      total_preferred += preferred + m_Spacing;
      total_flexible += flexible;
    }
  }
  if (!across && !children_.empty()) {
    // Every child added a gap, but n children have n - 1. Minimums 30 and 40 with padding 20 and
    // spacing 5 give 20 + 35 + 45 - 5 = 95.
    total_min -= m_Spacing;
    total_preferred -= m_Spacing;
  }
  // Keeps preferred from falling below min, so the blend in SetChildrenAlongAxis has a positive
  // range.
  total_preferred = std::max(total_min, total_preferred);
  SetLayoutInputForAxis(total_min, total_preferred, total_flexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
  const float size = rect().size()[axis];
  const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool use_scale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
  const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool across = vertical ^ (axis == 1);
  const float padding = float(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  const int n = static_cast<int>(children_.size());
  // Reversal changes the order in which children are taken; positions still run from the left or
  // top.
  auto child_at = [&](int k) { return children_[m_ReverseArrangement ? n - 1 - k : k]; };
  if (across) {
    const float inner = size - padding;
    for (int k = 0; k < n; ++k) {
      RectTransform& child = *child_at(k);
      float min, preferred, flexible;
      child_sizes(child, axis, control, expand, min, preferred, flexible);
      const float scale = use_scale ? child.local_scale()[axis] : 1.f;
      // Fills the inner size within the child's limits. With inner 180, minimum 50 and preferred
      // 100 it is 100, or 180 if the child is flexible. The inner max keeps the upper limit from
      // falling below the lower one, which clamp requires.
      const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = GetStartOffset(axis, required * scale);
      if (control) {
        SetChildAlongAxisWithScale(child, axis, start, required, scale);
      } else {
        // The child keeps its size and is aligned inside the space worked out for it.
        const float in_cell = (required - child.size_delta()[axis]) * alignment;
        SetChildAlongAxisWithScale(child, axis, start + in_cell, scale);
      }
    }
    return;
  }
  float pos = float(axis == 0 ? m_Padding.left : m_Padding.top);
  float flexible_multiplier = 0;
  const float surplus = size - GetTotalPreferredSize(axis);
  // Spare room goes to flexible children if there are any; otherwise the whole block is shifted by
  // the alignment. Padding is taken off there because GetStartOffset adds it again.
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
    else if (GetTotalFlexibleSize(axis) > 0)
      flexible_multiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // How far between minimum and preferred the children are. Totals of 100 and 200 in a size of 150
  // give 0.5, so a child with 20 and 60 gets 40. Equal totals would divide by zero and are
  // skipped.
  float min_max = 0;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    min_max = std::clamp(
        (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.f, 1.f);
  for (int k = 0; k < n; ++k) {
    RectTransform& child = *child_at(k);
    float min, preferred, flexible;
    child_sizes(child, axis, control, expand, min, preferred, flexible);
    const float scale = use_scale ? child.local_scale()[axis] : 1.f;
    // At most one of the two additions is a partial one: spare room exists just when the preferred
    // sizes are already reached. A surplus of 60 over a flexible total of 3 adds 20 per share.
    const float child_size = min + (preferred - min) * min_max + flexible * flexible_multiplier;
    if (control) {
      SetChildAlongAxisWithScale(child, axis, pos, child_size, scale);
    } else {
      const float in_cell = (child_size - child.size_delta()[axis]) * alignment;
      SetChildAlongAxisWithScale(child, axis, pos + in_cell, scale);
    }
    pos += child_size * scale + m_Spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Gathers the children first; CalcAlongAxis reads that list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(children_.size());
  int min_columns = 0, preferred_columns = 0;
  if (m_Constraint == Constraint::FixedColumnCount) {
    min_columns = preferred_columns = m_ConstraintCount;
  } else if (m_Constraint == Constraint::FixedRowCount) {
    // Rounds up to whole columns. The small subtraction keeps a float error from turning an exact
    // quotient into one column more: 6 children in 3 rows stay at 2, 7 need 3.
    min_columns = preferred_columns = static_cast<int>(std::ceil(n / float(m_ConstraintCount) - 0.001f));
  } else {
    min_columns = 1;
    // Prefers a roughly square grid: 10 children ask for 4 columns.
    preferred_columns = static_cast<int>(std::ceil(std::sqrt(float(n))));
  }
  const float h = float(m_Padding.horizontal());
  // One gap too many is counted and taken off again: 3 columns of 50 with spacing 10 need 170 plus
  // padding. The -1 means no opinion on flexible size.
  SetLayoutInputForAxis(h + (m_CellSize.x + m_Spacing.x) * min_columns - m_Spacing.x,
                        h + (m_CellSize.x + m_Spacing.x) * preferred_columns - m_Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(children_.size());
  int min_rows = 0;
  if (m_Constraint == Constraint::FixedColumnCount) {
    min_rows = static_cast<int>(std::ceil(n / float(m_ConstraintCount) - 0.001f));
  } else if (m_Constraint == Constraint::FixedRowCount) {
    min_rows = m_ConstraintCount;
  } else {
    // Needs the final width, so the horizontal layout must be done before this runs.
    const float width = rect().size().x;
    // The last column has no gap after it, hence the added spacing. Width 230 without padding,
    // cell 50 and spacing 10 give 240 / 60 = 4; the small addition keeps rounding from losing a
    // column.
    const int columns =
        std::max(1, static_cast<int>(std::floor((width - m_Padding.horizontal() + m_Spacing.x + 0.001f) /
                                                (m_CellSize.x + m_Spacing.x))));
    min_rows = static_cast<int>(std::ceil(n / float(columns)));
  }
  const float space = float(m_Padding.vertical()) + (m_CellSize.y + m_Spacing.y) * min_rows - m_Spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int n = static_cast<int>(children_.size());
  // The horizontal pass sets anchors and size alone. Positions wait for the vertical pass, since
  // row and column of a cell depend on both sizes.
  if (axis == 0) {
    for (RectTransform* child : children_) {
      set_if(*child, &RectTransform::anchor_min, &RectTransform::set_anchor_min, {0, 1});
      set_if(*child, &RectTransform::anchor_max, &RectTransform::set_anchor_max, {0, 1});
      set_if(*child, &RectTransform::size_delta, &RectTransform::set_size_delta, m_CellSize.glm());
    }
    return;
  }
  const glm::vec2 size = rect().size();
  const glm::vec2 cell = m_CellSize.glm(), spacing = m_Spacing.glm();
  constexpr int kMany = 1 << 24;
  int count_x = 1, count_y = 1;
  if (m_Constraint == Constraint::FixedColumnCount) {
    count_x = m_ConstraintCount;
    // Whole-number rounding up: 7 children in 3 columns need 2 + 1 rows.
    if (n > count_x) count_y = n / count_x + (n % count_x > 0 ? 1 : 0);
  } else if (m_Constraint == Constraint::FixedRowCount) {
    count_y = m_ConstraintCount;
    if (n > count_y) count_x = n / count_y + (n % count_y > 0 ? 1 : 0);
  } else {
    // A cell and gap that add up to nothing or less would break the division, so the count is
    // taken as practically unlimited.
    count_x = cell.x + spacing.x <= 0
                  ? kMany
                  : std::max(1, int(std::floor((size.x - m_Padding.horizontal() + spacing.x + 0.001f) /
                                               (cell.x + spacing.x))));
    count_y = cell.y + spacing.y <= 0
                  ? kMany
                  : std::max(1, int(std::floor((size.y - m_Padding.vertical() + spacing.y + 0.001f) /
                                               (cell.y + spacing.y))));
  }
  // Values 1 and 3 start at the right, 2 and 3 at the bottom.
  const int corner_x = static_cast<int>(m_StartCorner) % 2, corner_y = static_cast<int>(m_StartCorner) / 2;
  int per_main = 0, actual_x = 0, actual_y = 0;
  // Keeps the upper limits of the clamps at 1 or more when there are no children.
  const int at_least_one = std::max(n, 1);
  if (m_StartAxis == Axis::Horizontal) {
    per_main = count_x;
    // Counts occupied cells, not possible ones. With room for 5 and 3 children it is 3, so the
    // alignment centres the cells in use and mirroring leaves no hole.
    actual_x = std::clamp(count_x, 1, at_least_one);
    actual_y = std::clamp(count_y, 1, std::max(1, int(std::ceil(n / float(per_main)))));
  } else {
    per_main = count_y;
    actual_y = std::clamp(count_y, 1, at_least_one);
    actual_x = std::clamp(count_x, 1, std::max(1, int(std::ceil(n / float(per_main)))));
  }
  // Padding is left out, as GetStartOffset adds it.
  const glm::vec2 required{actual_x * cell.x + (actual_x - 1) * spacing.x,
                           actual_y * cell.y + (actual_y - 1) * spacing.y};
  const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    // With 3 cells per run, child 5 lands in column 2, row 1 when filling rows, and in column 1,
    // row 2 when filling columns.
    int x = m_StartAxis == Axis::Horizontal ? i % per_main : i / per_main;
    int y = m_StartAxis == Axis::Horizontal ? i / per_main : i % per_main;
    // Mirrors within the used cells: of 3 columns, 0 becomes 2.
    if (corner_x == 1) x = actual_x - 1 - x;
    if (corner_y == 1) y = actual_y - 1 - y;
    SetChildAlongAxis(*children_[i], 0, start.x + (cell.x + spacing.x) * x, cell.x);
    SetChildAlongAxis(*children_[i], 1, start.y + (cell.y + spacing.y) * y, cell.y);
  }
}

}  // namespace engine
