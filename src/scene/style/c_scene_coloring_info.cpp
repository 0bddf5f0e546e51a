#include "scene/style/c_scene_coloring_info.h"

#include "reflect/builder.h"

void CSceneColoringInfo::InitDict() {
  m_SceneDict.clear();
  m_SceneMatDict.clear();
  for (size_t i = 0; i < m_SceneInfos.size(); ++i) m_SceneDict.try_emplace(m_SceneInfos[i].NodePath, i);
  for (size_t i = 0; i < m_SceneMatInfos.size(); ++i)
    m_SceneMatDict.try_emplace(m_SceneMatInfos[i].MatPath, i);
}

// A new entry goes into the look-up at once, so that a second edit of the same path before the next
// InitDict updates it instead of appending a twin that the look-up would then hide.
void CSceneColoringInfo::AddOrUpdateSubMeshInfo(const std::string& path,
                                                const std::vector<CSerializeSubMeshInfo>& lst,
                                                EnumSceneResType type) {
  auto [at, added] = m_SceneDict.try_emplace(path, m_SceneInfos.size());
  if (added) m_SceneInfos.emplace_back();
  Node& node = m_SceneInfos[at->second];
  node.NodePath = path;
  node.SubMeshInfos = lst;
  node.Type = type;
}

void CSceneColoringInfo::AddOrUpdateMatInfo(const std::string& mat_path, const std::string& tex_path) {
  auto [at, added] = m_SceneMatDict.try_emplace(mat_path, m_SceneMatInfos.size());
  if (added) m_SceneMatInfos.emplace_back();
  Mat& mat = m_SceneMatInfos[at->second];
  mat.MatPath = mat_path;
  mat.TexPath = tex_path;
}

VUSK_CLASS(CSceneColoringInfo, engine::DataAsset) {
  type.constructor<>();
  type.field("m_SceneInfos", &Self::m_SceneInfos);
  type.field("m_SceneMatInfos", &Self::m_SceneMatInfos);
  type.method("InitDict", &Self::InitDict);
  type.method("AddOrUpdateSubMeshInfo", &Self::AddOrUpdateSubMeshInfo);
  type.method("AddOrUpdateMatInfo", &Self::AddOrUpdateMatInfo);
}
