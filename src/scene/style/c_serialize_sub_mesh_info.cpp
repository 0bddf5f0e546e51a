/*
 * Registers a material slot with reflection, constructible empty or from index and name.
 */
#include "scene/style/c_serialize_sub_mesh_info.h"

#include "reflect/builder.h"

VUSK_CLASS(CSerializeSubMeshInfo, void) {
  type.constructor<>();
  type.constructor<int32_t, std::string>();
  type.field("index", &Self::index);
  type.field("MatName", &Self::MatName);
}
