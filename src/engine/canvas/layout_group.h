/*
 * Measures a group's children into per-axis totals and reports them through the layout element
 * getters, so a group can itself be a child of another group. Children are collected in the
 * horizontal measure, which makes that the first call of a pass; the rebuilder then places
 * horizontally, measures vertically and places vertically. The linear groups share helpers that
 * take the axis as a parameter, while the grid has one routine of its own for both placing calls.
 * Setters go through one comparing helper that queues a rebuild when a value changes.
 */
#pragma once
// Layout groups: components that size and place their active children. Each axis is measured
// (CalculateLayoutInput*) and placed (SetLayout*) by its own virtual, so a subclass may change one.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/canvas/layout_element.h"
#include "engine/canvas/text_anchor.h"
#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"

namespace engine {

struct RectOffset {
  using IsReflectedValue = void;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int32_t l, int32_t r, int32_t t, int32_t b) : left(l), right(r), top(t), bottom(b) {}
  int32_t horizontal() const { return left + right; }
  int32_t vertical() const { return top + bottom; }
  // Equality over all four sides lets LayoutGroup::set drop an assignment of the same padding.
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Both measured and measuring: ILayoutElement lets a parent group read its totals, while
// ILayoutGroup makes the rebuilder descend into its children and climb to it when looking for a
// root. Abstract, since the vertical measure is left to subclasses.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
 public:
  // A direct write to this member queues nothing; set_padding compares and then calls SetDirty.
  RectOffset m_Padding;
  TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;

  RectOffset padding() const { return m_Padding; }
  void set_padding(RectOffset padding) { set(m_Padding, padding); }
  TextAnchor childAlignment() const { return m_ChildAlignment; }
  void set_childAlignment(TextAnchor anchor) { set(m_ChildAlignment, anchor); }

  /// Collects the children it lays out; subclasses call it first.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;
  // The six size getters return stored totals and do no measuring themselves, so they read 0
  // before the first pass; x holds widths and y heights.
  float minWidth() const override { return total_min_.x; }
  float preferredWidth() const override { return total_preferred_.x; }
  float flexibleWidth() const override { return total_flexible_.x; }
  float minHeight() const override { return total_min_.y; }
  float preferredHeight() const override { return total_preferred_.y; }
  float flexibleHeight() const override { return total_flexible_.y; }
  // An active element of higher priority on the same object overrides these totals in
  // LayoutUtility; one of equal priority wins when its value is larger.
  int32_t layoutPriority() const override { return 0; }

  /// Queues this group's layout for the next rebuild.
  void SetDirty();
  const std::vector<RectTransform*>& rectChildren() const { return children_; }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  RectTransform& rect() const { return transform().upgrade(); }
  float GetTotalMinSize(int axis) const { return total_min_[axis]; }
  float GetTotalPreferredSize(int axis) const { return total_preferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return total_flexible_[axis]; }
  /// Where children start along the axis, for the space they need without padding.
  float GetStartOffset(int axis, float required_without_padding) const;
  float GetAlignmentOnAxis(int axis) const;
  // The totals are private, so a subclass reports its measure through this call, one axis at a
  // time.
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  /// Positions from the left (x) or the top (y) of this rectangle.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
  void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scale) const;
  void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scale) const;
  bool isRootLayoutGroup() const;

  // Compares before writing, so repeating a value costs no rebuild; the field is stored before
  // SetDirty runs. T needs operator==.
  template <class T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  // Plain pointers, so the list by itself does not keep a child alive.
  std::vector<RectTransform*> children_;

 private:
  glm::vec2 total_min_{0}, total_preferred_{0}, total_flexible_{0};
};

// One implementation serves rows and columns: axis says which dimension is being worked on,
// vertical which way the group runs. A column works along its own direction when axis is 1, a row
// when axis is 0.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float m_Spacing = 0;
  bool m_ChildForceExpandWidth = true, m_ChildForceExpandHeight = true;
  bool m_ChildControlWidth = true, m_ChildControlHeight = true;
  bool m_ChildScaleWidth = false, m_ChildScaleHeight = false;
  bool m_ReverseArrangement = false;

  float spacing() const { return m_Spacing; }
  void set_spacing(float v) { set(m_Spacing, v); }
  void set_childForceExpandWidth(bool v) { set(m_ChildForceExpandWidth, v); }
  void set_childForceExpandHeight(bool v) { set(m_ChildForceExpandHeight, v); }
  void set_childControlWidth(bool v) { set(m_ChildControlWidth, v); }
  void set_childControlHeight(bool v) { set(m_ChildControlHeight, v); }
  void set_childScaleWidth(bool v) { set(m_ChildScaleWidth, v); }
  void set_childScaleHeight(bool v) { set(m_ChildScaleHeight, v); }
  void set_reverseArrangement(bool v) { set(m_ReverseArrangement, v); }

 protected:
  /// Sums children along the group's own axis, takes the largest across it.
  void CalcAlongAxis(int axis, bool vertical);
  void SetChildrenAlongAxis(int axis, bool vertical);

 private:
  void child_sizes(const RectTransform& child, int axis, bool control, bool expand, float& min,
                   float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  // The values work as two bits, 1 for right and 2 for lower, so LowerRight is 1 + 2 = 3.
  enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner m_StartCorner = Corner::UpperLeft;
  Axis m_StartAxis = Axis::Horizontal;
  Vector2 m_CellSize{100, 100};
  Vector2 m_Spacing;
  Constraint m_Constraint = Constraint::Flexible;
  // The setter clamps before comparing: 0 or -3 is stored as 1, and passing 0 when the count is
  // already 1 queues nothing.
  int32_t m_ConstraintCount = 2;

  Vector2 cellSize() const { return m_CellSize; }
  Vector2 spacing() const { return m_Spacing; }
  int32_t constraintCount() const { return m_ConstraintCount; }
  void set_startCorner(Corner v) { set(m_StartCorner, v); }
  void set_startAxis(Axis v) { set(m_StartAxis, v); }
  void set_cellSize(Vector2 v) { set(m_CellSize, v); }
  void set_spacing(Vector2 v) { set(m_Spacing, v); }
  void set_constraint(Constraint v) { set(m_Constraint, v); }
  /// At least 1.
  void set_constraintCount(int32_t v) { set(m_ConstraintCount, std::max(1, v)); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 protected:
  void SetCellsAlongAxis(int axis);
};

}  // namespace engine
