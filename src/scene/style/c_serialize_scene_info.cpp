/*
 * Registers a styled node's path, kind and material slots with reflection under their member
 * names.
 */
#include "scene/style/c_serialize_scene_info.h"

#include "reflect/builder.h"

VUSK_CLASS(CSerializeSceneInfo, void) {
  type.constructor<>();
  type.field("NodePath", &Self::NodePath);
  type.field("Type", &Self::Type);
  type.field("SubMeshInfos", &Self::SubMeshInfos);
}
