/*
 * Lays out a tree of nodes as copies of a template object and joins parents to children with lines
 * built from copied dot pieces. Refresh runs the whole chain: needed widths are summed from the
 * leaves up, positions are handed down from the root, the content is resized, line ends are
 * collected in pairs and drawn, and the items are created and placed. The steps share
 * m_LayoutData, keyed by node Id, so Ids must be unique within a tree. Refresh adds to the lists
 * without emptying them, so SetTreeData or ClearUIAndData has to come between two refreshes.
 */
#include "ui/widgets/auto_tree_layout_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "reflect/builder.h"

namespace {

// Coordinates reached through different float sums may differ in the last digits; within this
// distance DrawPath takes them as equal.
constexpr float kSame = 0.0001f;

/// Keeps a node on the walk's path while a walk is below it; a node already on it is a cycle.
class OnPath {
 public:
  // Nodes are compared by address, not by Id. A node reached through two parents is no cycle,
  // since it has left the path before the second visit.
  OnPath(std::vector<const AutoTreeLayoutGroup::NodeData*>& path, const AutoTreeLayoutGroup::NodeData& node)
      : path_(path), cycle_(std::find(path.begin(), path.end(), &node) != path.end()) {
    if (!cycle_) path_.push_back(&node);
  }
  ~OnPath() {
    // A guard that found a cycle pushed nothing, so popping here would remove some other node's
    // entry.
    if (!cycle_) path_.pop_back();
  }
  bool cycle() const { return cycle_; }

 private:
  std::vector<const AutoTreeLayoutGroup::NodeData*>& path_;
  bool cycle_;
};

float width_of(const engine::SceneObject& object) {
  const auto* rect = object.transform().as_rect();
  return rect ? rect->size_delta().x : 0;
}

}  // namespace

void AutoTreeLayoutGroup::SetTreeData(const reflect::Ref<NodeData>& data) {
  // Must come before the assignment, because it empties the root held so far in place: anyone
  // still holding that root sees Id 0 and no children.
  ClearUIAndData();
  // Null becomes an empty node, so the walks can dereference the root untested.
  m_NodeData = data ? data : reflect::make<NodeData>();
}

void AutoTreeLayoutGroup::ClearUIAndData() {
  // The objects are destroyed before the lists are cleared, as the lists are how they are found.
  // Some may already have been destroyed elsewhere, hence the test.
  for (const auto* list : {&m_GoList, &m_PointsGoList})
    for (const auto& object : *list)
      if (object && !object->destroyed()) engine::Destroy(object);
  m_NodeData->Id = 0;
  m_NodeData->ChildNodes.clear();
  m_LayoutData.clear();
  m_ListPath.clear();
  m_GoList.clear();
  m_PointsGoList.clear();
}

void AutoTreeLayoutGroup::Refresh() {
  // The local reference keeps the root alive through all the steps, whose order matters: positions
  // need the widths, the lines need the positions, and DrawNode needs the objects from CreateGo.
  const reflect::Ref<NodeData> root = m_NodeData;
  CalculateNodeNeedWidth(root, ItemWidth);
  CalculateNodePosition(root, {0, 0, ItemWidth, ItemHeight});
  ResizeContent(*root);
  DrawNodeLinkLine(root);
  DrawPath();
  CreateGo();
  DrawNode();
}

void AutoTreeLayoutGroup::CalculateNodeNeedWidth(const reflect::Ref<NodeData>& node, float width) {
  const OnPath step(path_, *node);
  if (step.cycle()) return;
  // The first node with an Id supplies the entry's Index; a later one with the same Id shares that
  // entry.
  if (!m_LayoutData.contains(node->Id)) {
    ContestNodeData entry;
    entry.Index = node->Index;
    entry.NodeId = node->Id;
    m_LayoutData.emplace(node->Id, entry);
  }
  float sum = 0;
  for (const auto& child : node->ChildNodes) {
    if (!child) continue;
    // The width passed down grows by SpacingX per level. With ItemWidth 100 and SpacingX 20, a
    // lone root needs 120; two leaves below a root are called with 120, need 140 each, and give
    // the root 280.
    CalculateNodeNeedWidth(child, SpacingX + width);
    sum += m_LayoutData[child->Id].NeedWidth;
  }
  m_LayoutData[node->Id].NeedWidth = node->ChildNodes.empty() ? SpacingX + width : sum;
}

void AutoTreeLayoutGroup::CalculateNodePosition(const reflect::Ref<NodeData>& node, engine::Rect rect) {
  const OnPath step(path_, *node);
  if (step.cycle()) return;
  m_LayoutData[node->Id].NodeRect = rect;
  float total = 0;
  for (const auto& child : node->ChildNodes)
    if (child) total += m_LayoutData[child->Id].NeedWidth;
  float before = 0;
  for (const auto& child : node->ChildNodes) {
    if (!child) continue;
    const float need = m_LayoutData[child->Id].NeedWidth;
    // Centres the children's strips under the parent. With the parent at x 0 and two children
    // needing 140 each, the total is 280 and they land at -140 + 70 = -70 and -140 + 140 + 70 =
    // 70. Rows go down towards negative y.
    CalculateNodePosition(child, {rect.x - total / 2 + before + need / 2, rect.y - rect.height - SpacingY,
                                  rect.width, rect.height});
    before += need;
  }
}

void AutoTreeLayoutGroup::ResizeContent(const NodeData& root) {
  auto* own = transform().as_rect();
  auto* parent = transform().parent() ? transform().parent()->as_rect() : nullptr;
  if (!own || !parent) return;
  const float screen = float(engine::Screen::width());
  const float need = std::max(screen, m_LayoutData[root.Id].NeedWidth);
  const float wide = std::max(screen, 1920.f);
  parent->set_size_delta({wide, parent->size_delta().y});
  // The extra 200 is added only when the tree is wider than the screen. Screen 1280 and need 3000
  // give a content of 3200 in a parent of 1920, placed at x -960.
  own->set_size_delta({need > screen ? need + 200 : need, own->size_delta().y});
  parent->set_local_position({-wide / 2, parent->local_position().y, 0});
}

void AutoTreeLayoutGroup::DrawNodeLinkLine(const reflect::Ref<NodeData>& node) {
  const OnPath step(path_, *node);
  if (step.cycle() || node->ChildNodes.empty()) return;
  DrawLineNode2ChildNode(*node);
  for (const auto& child : node->ChildNodes)
    if (child) DrawNodeLinkLine(child);
}

void AutoTreeLayoutGroup::DrawLineNode2ChildNode(const NodeData& node) {
  std::vector<engine::Rect> children;
  for (const auto& child : node.ChildNodes)
    if (child) children.push_back(m_LayoutData[child->Id].NodeRect);
  if (children.empty()) return;
  const engine::Rect parent = m_LayoutData[node.Id].NodeRect;
  const auto middle = [](const engine::Rect& r) { return r.x + r.width / 2; };
  const auto add = [&](float x, float y, float z) {
    // Points are stored in pairs, two calls per line. Their z is a mark for DrawPath, not a depth,
    // and it arrives unshifted only while Offset.z is 0.
    m_ListPath.emplace_back(engine::Vector3(glm::vec3(x, y, z) + Offset.glm()));
  };
  if (children.size() == 1) {
    // A single child sits straight below its parent, so one vertical line from the parent's bottom
    // edge to the child's top is enough.
    add(middle(parent), parent.y - parent.height, 0);
    add(middle(children[0]), children[0].y, 0);
    return;
  }
  // The bar runs at the height of the parent's middle.
  const float bar = children.front().y + SpacingY + parent.height / 2;
  // With height 50, SpacingY 30 and the parent at y 0, the children are at -80 and the bar at -80
  // + 30 + 25 = -25.
  add(middle(children.front()), bar, 0);
  add(middle(children.back()), bar, 0);
  for (size_t i = 0; i < children.size(); ++i) {
    // Marks the outermost children, whose lines meet the ends of the bar: -1 for the first, 1 for
    // the last. The child's end is added first, so the bar's end becomes the line's second point.
    const float z = i == 0 ? -1.f : i + 1 == children.size() ? 1.f : 0.f;
    add(middle(children[i]), children[i].y, z);
    add(middle(children[i]), bar, z);
  }
}

void AutoTreeLayoutGroup::DrawPath() {
  for (size_t i = 0; i + 1 < m_ListPath.size(); i += 2) {
    const engine::Vector3 p = m_ListPath[i], q = m_ListPath[i + 1];
    reflect::Ref<engine::SceneObject> start, end;
    // A horizontal line is a bar and gets both end pieces. A vertical one gets at most a corner
    // piece, at its second point and chosen by the mark.
    if (std::abs(p.y - q.y) <= kSame) start = Dot2, end = Dot3;
    float shift = 0;
    if (std::abs(p.x - q.x) <= kSame) {
      if (p.z <= -1)
        end = Dot4;
      else if (p.z >= 1)
        end = Dot5;
      if (end) shift = -width_of(*end);
    }
    DrawStraightLine({p.x, p.y}, {q.x, q.y}, start, end, transform(), shift);
  }
}

void AutoTreeLayoutGroup::DrawStraightLine(glm::vec2 a, glm::vec2 b,
                                           const reflect::Ref<engine::SceneObject>& startImg,
                                           const reflect::Ref<engine::SceneObject>& endImg,
                                           engine::Transform& parent, float offsetY) {
  if (a == b || !Dot1 || !Dot1->object()) return;
  const auto* dot = Dot1->transform().as_rect();
  const glm::vec2 step = dot ? dot->size_delta() : glm::vec2(0);
  // A dot without width has no step to count.
  if (step.x <= 0) return;
  const glm::vec2 along = a - b;
  const float length = glm::length(along);
  // The signed angle from the direction a - b to the left.
  const float angle = glm::degrees(std::atan2(along.y, -along.x));
  // Keeps a whole number of dots. A bar 140 long with dots 20 wide holds 7; one is given up for
  // the two end pieces, leaving a line of 120 and a margin of 10 at both ends.
  const float dots = std::floor(length / step.x);
  const float both = startImg && endImg ? 1.f : 0.f;
  const float line = step.x * std::max(0.f, dots - both);
  const float margin = (length - line) / 2;
  if (startImg) copy_piece(*startImg, parent, {a.x + margin - width_of(*startImg) / 2, a.y});
  if (endImg) copy_piece(*endImg, parent, {b.x - margin + width_of(*endImg) / 2, b.y + offsetY / 2});
  auto* piece = copy_piece(*Dot1->object(), parent, (a + b) / 2.f + glm::vec2(0, offsetY));
  if (!piece) return;
  piece->set_size_delta({line, step.y});
  piece->set_local_euler({0, 0, -angle});
}

engine::RectTransform* AutoTreeLayoutGroup::copy_piece(const engine::SceneObject& original,
                                                       engine::Transform& parent, glm::vec2 at) {
  auto copy = engine::Instantiate(original, &parent, false);
  // Recorded at once, so ClearUIAndData finds the copy even if it has no rect transform and null
  // is returned.
  m_PointsGoList.push_back(copy);
  copy->SetActive(true);
  auto* rect = copy->transform().as_rect();
  if (rect) rect->set_anchored_position(at);
  return rect;
}

void AutoTreeLayoutGroup::CreateGo() {
  if (!TemplateGo) return;
  // One item per layout entry, counted from 1, so that "Item3" is the object for the node with
  // Index 3.
  for (size_t i = 1; i <= m_LayoutData.size(); ++i) {
    auto copy = engine::Instantiate(*TemplateGo, &transform(), false);
    copy->set_name("Item" + std::to_string(i));
    m_GoList.push_back(copy);
    copy->SetActive(true);
  }
}

void AutoTreeLayoutGroup::DrawNode() {
  for (const auto& [id, entry] : m_LayoutData) {
    // Index counts from 1 and the list from 0. The range is tested before the cast, where a
    // negative number would become a huge position; a node outside it is skipped.
    const int64_t item = int64_t{entry.Index} - 1;
    if (item < 0 || item >= static_cast<int64_t>(m_GoList.size())) continue;
    auto& placed = m_GoList[static_cast<size_t>(item)]->transform();
    placed.set_local_position(
        {entry.NodeRect.x + Offset.x, entry.NodeRect.y + Offset.y, placed.local_position().z});
  }
}

VUSK_CLASS(AutoTreeLayoutGroup::NodeData, reflect::Object) {
  type.constructor<>();
  type.field("Index", &Self::Index);
  type.field("Id", &Self::Id);
  type.field("ChildNodes", &Self::ChildNodes);
  type.field("ParentId", &Self::ParentId);
  type.method("AddChild", &Self::AddChild);
}

VUSK_CLASS(AutoTreeLayoutGroup::ContestNodeData, void) {
  type.constructor<>();
  type.field("Index", &Self::Index);
  type.field("NodeId", &Self::NodeId);
  type.field("NodeRect", &Self::NodeRect);
  type.field("NeedWidth", &Self::NeedWidth);
}

VUSK_CLASS(AutoTreeLayoutGroup, engine::Component) {
  type.field("SpacingX", &Self::SpacingX);
  type.field("SpacingY", &Self::SpacingY);
  type.field("ItemWidth", &Self::ItemWidth);
  type.field("ItemHeight", &Self::ItemHeight);
  type.field("Offset", &Self::Offset);
  type.field("m_NodeData", &Self::m_NodeData);
  type.field("m_LayoutData", &Self::m_LayoutData);
  type.field("m_ListPath", &Self::m_ListPath);
  type.field("m_GoList", &Self::m_GoList);
  type.field("m_PointsGoList", &Self::m_PointsGoList);
  type.field("TemplateGo", &Self::TemplateGo);
  type.field("Dot1", &Self::Dot1);
  type.field("Dot2", &Self::Dot2);
  type.field("Dot3", &Self::Dot3);
  type.field("Dot4", &Self::Dot4);
  type.field("Dot5", &Self::Dot5);
  type.method("SetTreeData", &Self::SetTreeData);
  type.method("ClearUIAndData", &Self::ClearUIAndData);
  // Only these three methods are registered; the single steps depend on the order Refresh gives
  // them.
  type.method("Refresh", &Self::Refresh);
}
