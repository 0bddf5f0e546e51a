#pragma once
// A scene's colouring asset ("Assets/Res/Scenes/Models/<scene>/<scene>.asset"): the nodes that change
// with the style and the materials they take, with look-ups by path built when it is loaded.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/data_asset.h"
#include "scene/style/c_serialize_scene_info.h"
#include "scene/style/c_serialize_scene_mat_info.h"

class CSceneColoringInfo final : public engine::DataAsset {
 public:
  using Node = CSerializeSceneInfo;
  using Mat = CSerializeSceneMatInfo;

  std::vector<Node> m_SceneInfos;
  /// NodePath to its position in m_SceneInfos; not stored. A path stored twice keeps its first entry.
  std::unordered_map<std::string, size_t> m_SceneDict;
  std::vector<Mat> m_SceneMatInfos;
  /// MatPath to its position in m_SceneMatInfos, as m_SceneDict.
  std::unordered_map<std::string, size_t> m_SceneMatDict;

  void InitDict();
  void OnLoaded() override { InitDict(); }

  // Editing, for the content tools.
  void AddOrUpdateSubMeshInfo(const std::string& path, const std::vector<CSerializeSubMeshInfo>& lst,
                              EnumSceneResType type);
  void AddOrUpdateMatInfo(const std::string& mat_path, const std::string& tex_path);
};
