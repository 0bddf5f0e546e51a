/*
 * Builds small object trees on the canvas fixture, attaches layout groups, fitters or a bounds
 * query, and compares the resulting rectangles with sums worked out by hand. The group tests
 * configure components first, then run a layout pass through frame() or a forced rebuild, and only
 * then read rectangles back through box() or rect(). The aspect and bounds tests read their
 * results without a frame. Expected numbers are measured from the parent's centre with y upwards,
 * so a 400x50 row spans -200..200 by -25..25.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/layout_utility.h"
#include "engine/canvas/rect_transform_utility.h"

using engine::LayoutElement;
using engine::RectTransform;
using reflect::Ref;

namespace canvastest {
namespace {

using Layout = CanvasTest;

RectTransform& rect(const Ref<engine::SceneObject>& o) { return o->transform().upgrade(); }

// Lower-left and upper-right corners in the parent's space.
glm::vec4 box(const Ref<engine::SceneObject>& o) {
  // The rect is relative to the object's own pivot, so adding the local position carries it into
  // the parent's space; scale and rotation are not applied. Its z and w are a width and a height:
  // rect (-25, -15, 50, 30) at (-165, 5) becomes (-190, -10, -140, 20).
  RectTransform& r = rect(o);
  const glm::vec4 local = r.rect();
  const glm::vec3 p = r.local_position();
  return {p.x + local.x, p.y + local.y, p.x + local.x + local.z, p.y + local.y + local.w};
}

// Hands the object back so that it can wrap a node() call. The preferred height is fixed at 30,
// which the expected heights below build on.
Ref<engine::SceneObject> with_element(Ref<engine::SceneObject> o, float preferred_width,
                                      float flexible_width = -1) {
  auto e = o->AddComponent<LayoutElement>();
  e->set_preferredWidth(preferred_width);
  e->set_flexibleWidth(flexible_width);
  e->set_preferredHeight(30);
  return o;
}

TEST_F(Layout, HorizontalGroupPlacesChildrenLeftToRightWithPaddingSpacingAndFlexibleShares) {
  auto row = node("Row", {400, 50});
  auto group = row->AddComponent<engine::HorizontalLayoutGroup>();
  // Left, right, top, bottom: the first child starts at -200 + 10 = -190, its top lies at 25 - 5 =
  // 20, and C ends at 180, 20 short of the right edge.
  group->set_padding({10, 20, 5, 5});
  group->set_spacing(10);
  // With forced expansion off, A and C stay at their preferred 50 and 60, and B grows to 100 + 140
  // = 240.
  group->set_childForceExpandWidth(false);
  group->set_childForceExpandHeight(false);
  auto a = with_element(node("A", {1, 1}, {}, row.get()), 50);
  auto b = with_element(node("B", {1, 1}, {}, row.get()), 100, 1);
  auto c = with_element(node("C", {1, 1}, {}, row.get()), 60);
  frame();
  // 400 - 30 padding - 20 spacing - 210 preferred = 140 surplus, all to the one flexible child.
  EXPECT_EQ(box(a), glm::vec4(-190, -10, -140, 20));
  EXPECT_EQ(box(b), glm::vec4(-130, -10, 110, 20));
  EXPECT_EQ(box(c), glm::vec4(120, -10, 180, 20));
  // The group's own preferred size counts padding and spacing but no surplus: 210 + 30 + 20 = 260
  // across, 30 + 5 + 5 = 40 down.
  EXPECT_FLOAT_EQ(group->preferredWidth(), 260);
  EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredHeight(&rect(row)), 40);

  // Deactivating a child with a graphic closes the gap at the next rebuild.
  b->AddComponent<engine::Image>();
  frame();
  b->SetActive(false);
  frame();
  // C now starts one spacing after A's right edge, -140 + 10 = -130. It keeps its width of 60, as
  // no flexible child is left to take the surplus.
  EXPECT_EQ(box(c), glm::vec4(-130, -10, -70, 20));
}

TEST_F(Layout, VerticalGroupStacksFromTheTopAndAlignsAcross) {
  auto column = node("Column", {100, 300});
  auto group = column->AddComponent<engine::VerticalLayoutGroup>();
  group->set_childAlignment(engine::TextAnchor::UpperCenter);
  // Widths stay with the children, so they keep 40 and 60, centred on x 0. Heights still come from
  // the group, which is why B ends up 30 high and not 20.
  group->set_childControlWidth(false);
  group->set_childForceExpandHeight(false);
  group->set_spacing(5);
  auto a = node("A", {40, 20}, {}, column.get());
  auto b = node("B", {60, 20}, {}, column.get());
  a->AddComponent<LayoutElement>()->set_preferredHeight(20);
  b->AddComponent<LayoutElement>()->set_preferredHeight(30);
  // Reversed, the last child goes on top: B takes 150 down to 120, then after a spacing of 5 A
  // takes 115 down to 95.
  group->set_reverseArrangement(true);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&rect(column));  // at once, without a frame
  EXPECT_EQ(box(b), glm::vec4(-30, 120, 30, 150));
  EXPECT_EQ(box(a), glm::vec4(-20, 95, 20, 115));
}

TEST_F(Layout, GridFillsRowsFromTheChosenCorner) {
  struct Case {
    engine::GridLayoutGroup::Corner corner;
    engine::GridLayoutGroup::Axis axis;
    glm::vec2 third;  // lower-left corner of the third cell
  } cases[] = {
      {engine::GridLayoutGroup::Corner::UpperLeft, engine::GridLayoutGroup::Axis::Horizontal, {0, 30}},
      {engine::GridLayoutGroup::Corner::UpperLeft, engine::GridLayoutGroup::Axis::Vertical, {-50, 30}},
      {engine::GridLayoutGroup::Corner::LowerRight, engine::GridLayoutGroup::Axis::Horizontal, {-50, 10}},
  };
  auto grid_object = node("Grid", {200, 100});
  auto grid = grid_object->AddComponent<engine::GridLayoutGroup>();
  grid->set_cellSize({40, 20});
  grid->set_spacing({10, 0});
  grid->set_constraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  // Six cells in four columns make two rows, with a step of 50 across (40 + 10) and 20 down. By
  // rows from the upper left, the third cell is in column 2 of the top row: x = -100 + 100 = 0, y
  // = 50 - 20 = 30.
  grid->set_constraintCount(4);
  std::vector<Ref<engine::SceneObject>> cells;
  for (int i = 0; i < 6; ++i)
    cells.push_back(node("Cell" + std::to_string(i), {1, 1}, {}, grid_object.get()));
  // The same grid is reconfigured for each case. Filling down the columns puts the third cell at
  // the top of column 1, x -50. From the lower right it is the third from the right in the bottom
  // row, which is column 1 again, with its lower edge at 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.corner) * 10 + int(c.axis));
    grid->set_startCorner(c.corner);
    grid->set_startAxis(c.axis);
    frame();
    // Narrowing the vec4 to a vec2 keeps its first two components, the lower-left corner.
    EXPECT_EQ(glm::vec2(box(cells[2])), c.third);
    EXPECT_EQ(rect(cells[2]).size(), glm::vec2(40, 20));
  }
  EXPECT_FLOAT_EQ(grid->minHeight(), 40);  // two rows of four columns
}

TEST_F(Layout, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
  auto list = node("List", {10, 10});
  auto group = list->AddComponent<engine::VerticalLayoutGroup>();
  // Three rows of 30 plus 4 above and 6 below give the height of 100. No horizontal fit is set, so
  // the width stays 10.
  group->set_padding({0, 0, 4, 6});
  auto fitter = list->AddComponent<engine::ContentSizeFitter>();
  fitter->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) with_element(node("Row" + std::to_string(i), {1, 1}, {}, list.get()), 80);
  frame();
  EXPECT_EQ(rect(list).size(), glm::vec2(10, 100));
  with_element(node("Row3", {1, 1}, {}, list.get()), 80);
  engine::LayoutRebuilder::MarkLayoutForRebuild(rect(list));
  frame();
  EXPECT_EQ(rect(list).size().y, 130);
}

TEST_F(Layout, AspectFitterEnvelopesOrFitsItsParent) {
  // Enveloping covers the whole 300x200 parent: ratio 2 keeps the height of 200 and needs a width
  // of 400. Fitting stays inside it: ratio 2 keeps the width of 300 and gets a height of 150.
  struct Case {
    engine::AspectRatioFitter::AspectMode mode;
    float ratio;
    glm::vec2 size;
  } cases[] = {
      {engine::AspectRatioFitter::AspectMode::EnvelopeParent, 2, {400, 200}},
      {engine::AspectRatioFitter::AspectMode::EnvelopeParent, 0.5f, {300, 600}},
      {engine::AspectRatioFitter::AspectMode::FitInParent, 2, {300, 150}},
      {engine::AspectRatioFitter::AspectMode::FitInParent, 0.5f, {100, 200}},
  };
  auto parent = node("Frame", {300, 200});
  auto child = node("Photo", {10, 10}, {5, 5}, parent.get());
  auto fitter = child->AddComponent<engine::AspectRatioFitter>();
  for (const Case& c : cases) {
    fitter->set_aspectRatio(c.ratio);
    fitter->set_aspectMode(c.mode);
    // No frame runs before these reads, so the setters themselves have to resize the child and
    // move it from (5, 5) to the centre.
    EXPECT_EQ(rect(child).size(), c.size);
    EXPECT_EQ(rect(child).anchored_position(), glm::vec2(0));
  }
  rect(parent).set_size_delta({600, 400});  // the parent grows: the child follows
  // The last case is still in force, fitting at ratio 0.5, so a height of 400 gives a width of
  // 200.
  EXPECT_EQ(rect(child).size(), glm::vec2(200, 400));
}

TEST_F(Layout, SubclassesReplaceOneAxis) {
  // A row that lays its children out horizontally but leaves their heights alone.
  struct FreeHeightRow : engine::HorizontalLayoutGroup {
    int vertical_calls = 0;
    // The base method is not called, so the group writes neither height nor y position; the
    // counter shows that the pass still reached the override once.
    void SetLayoutVertical() override { ++vertical_calls; }
  };
  auto row = node("Row", {300, 50});
  auto group = row->AddComponent<FreeHeightRow>();
  auto a = node("A", {20, 7}, {0, 3}, row.get());
  frame();
  EXPECT_EQ(group->vertical_calls, 1);
  // The horizontal pass stretches the child from 20 to the row's full 300, while its height of 7
  // and its y of 3 survive.
  EXPECT_EQ(rect(a).size(), glm::vec2(300, 7));
  EXPECT_EQ(rect(a).anchored_position().y, 3);
}

TEST_F(Layout, BoundsOfARectSubtreeAreTakenInTheRootsSpace) {
  // In the root's space the panel spans -50..150 by -50..50. The badge's centre is at (50 + 120,
  // 60), so it spans 150..190 by 40..80, and the union reaches (190, 80).
  auto panel = node("Panel", {200, 100}, {50, 0});
  auto badge = node("Badge", {40, 40}, {120, 60}, panel.get());  // overhangs the panel's corner
  // An inactive child must not count: this one would stretch the bounds far past the panel.
  node("Hidden", {1000, 1000}, {}, panel.get())->SetActive(false);
  const engine::Bounds b = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(
      root->transform(), panel->transform());
  EXPECT_EQ(b.min(), engine::Vector3(-50, -50, 0));
  EXPECT_EQ(b.max(), engine::Vector3(190, 80, 0));
  const engine::Bounds own =
      engine::RectTransformUtility::CalculateRelativeRectTransformBounds(badge->transform());
  EXPECT_EQ(own.size(), engine::Vector3(40, 40, 0));
}

}  // namespace
}  // namespace canvastest
