#pragma once
// A tree of equal boxes laid out top-down, each node's children centred below it, with dotted
// connectors between them and one copy of an item template per node: tournament brackets.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"

class AutoTreeLayoutGroup final : public engine::Component {
 public:
  /// One node of the tree the scripts hand over; shared by reference, so the layout sees edits.
  class NodeData : public reflect::Object {
   public:
    int32_t Index = 0;  ///< which item copy shows the node, from 1
    int32_t Id = 0;
    std::vector<reflect::Ref<NodeData>> ChildNodes;
    int32_t ParentId = 0;
    /// Appends `node`; none, and the node itself, make no child.
    void AddChild(const reflect::Ref<NodeData>& node) {
      if (node && node.get() != this) ChildNodes.push_back(node);
    }

   protected:
    void on_destroyed() override { ChildNodes.clear(); }
  };
  /// The layout of one node id. NodeRect's x and y are the box's top-left corner, in coordinates
  /// that grow rightwards and upwards.
  struct ContestNodeData {
    using IsReflectedValue = void;
    int32_t Index = 0;
    int32_t NodeId = 0;
    engine::Rect NodeRect;
    float NeedWidth = 0;
  };

  float SpacingX = 15;
  float SpacingY = 40;
  float ItemWidth = 248;
  float ItemHeight = 154;
  engine::Vector3 Offset;
  reflect::Ref<NodeData> m_NodeData = reflect::make<NodeData>();
  std::map<int32_t, ContestNodeData> m_LayoutData;
  /// Connector segments, two points each.
  std::vector<engine::Vector3> m_ListPath;
  std::vector<reflect::Ref<engine::SceneObject>> m_GoList;
  std::vector<reflect::Ref<engine::SceneObject>> m_PointsGoList;
  reflect::Ref<engine::SceneObject> TemplateGo;
  /// The line piece: its width is one dot step, its height the line's thickness.
  reflect::Ref<engine::Image> Dot1;
  reflect::Ref<engine::SceneObject> Dot2, Dot3;  ///< start and end caps of horizontal bars
  reflect::Ref<engine::SceneObject> Dot4, Dot5;  ///< end caps below the first and the last child

  /// Clears what was drawn, then takes `data` as the root.
  void SetTreeData(const reflect::Ref<NodeData>& data);
  /// Destroys the copies and forgets the layout. The root object stays, with id 0 and no children.
  void ClearUIAndData();
  /// Measures, places, sizes the content, draws the connectors and places one item per node.
  void Refresh();

 private:
  void CalculateNodeNeedWidth(const reflect::Ref<NodeData>& node, float width);
  void CalculateNodePosition(const reflect::Ref<NodeData>& node, engine::Rect rect);
  void ResizeContent(const NodeData& root);
  void DrawNodeLinkLine(const reflect::Ref<NodeData>& node);
  void DrawLineNode2ChildNode(const NodeData& node);
  void DrawPath();
  void DrawStraightLine(glm::vec2 a, glm::vec2 b, const reflect::Ref<engine::SceneObject>& startImg,
                        const reflect::Ref<engine::SceneObject>& endImg, engine::Transform& parent,
                        float offsetY);
  void CreateGo();
  void DrawNode();
  /// A copy of `original` under `parent`, kept for clearing, activated and placed at `at`.
  engine::RectTransform* copy_piece(const engine::SceneObject& original, engine::Transform& parent,
                                    glm::vec2 at);
  /// Guards the walks against a script-made cycle: nodes on the path being walked.
  std::vector<const NodeData*> path_;
};
