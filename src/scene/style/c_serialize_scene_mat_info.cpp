/*
 * Registers the material and texture path pair with reflection, constructible empty or from both
 * paths.
 */
#include "scene/style/c_serialize_scene_mat_info.h"

#include "reflect/builder.h"

VUSK_CLASS(CSerializeSceneMatInfo, void) {
  type.constructor<>();
  type.constructor<std::string, std::string>();
  type.field("MatPath", &Self::MatPath);
  type.field("TexPath", &Self::TexPath);
}
