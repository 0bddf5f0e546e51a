#pragma once
// One styled node of a scene: where it is below its folder node, its kind, and its material slots.
#include <string>
#include <vector>

#include "scene/style/c_serialize_sub_mesh_info.h"
#include "scene/style/enum_scene_res_type.h"

struct CSerializeSceneInfo {
  using IsReflectedValue = void;
  /// Slash-separated, below the folder node that the kind names.
  std::string NodePath;
  EnumSceneResType Type = EnumSceneResType::Model;
  std::vector<CSerializeSubMeshInfo> SubMeshInfos;
  bool operator==(const CSerializeSceneInfo&) const = default;
};
