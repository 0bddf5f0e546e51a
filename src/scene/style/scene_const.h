#pragma once
// Names the scene launcher shares with its content: its asset owner and the folder node of each kind
// of styled node.
#include <map>
#include <string>

#include "scene/style/enum_scene_res_type.h"

class SceneConst {
 public:
  /// Every asset the launcher asks for is counted under this owner.
  static inline const std::string SCENE_LAUNCHER_OWNER_NAME = "SceneLauncher";
  /// Folder name to the kind of the nodes below it.
  static const std::map<std::string, EnumSceneResType> path2Type;
  /// Kind to the folder that holds its nodes; effect nodes with animation live among the animations.
  static const std::map<EnumSceneResType, std::string> Type2Path;
};
