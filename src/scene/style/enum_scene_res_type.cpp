/*
 * Registers the four kinds of styled node with reflection under their enumerators' own names.
 */
#include "scene/style/enum_scene_res_type.h"

#include "reflect/builder.h"

VUSK_ENUM(EnumSceneResType) {
  using E = EnumSceneResType;
  type.value("Model", E::Model);
  type.value("FX", E::FX);
  type.value("Animation", E::Animation);
  type.value("FXWithAnimation", E::FXWithAnimation);
}
