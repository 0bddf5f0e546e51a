/*
 * Registers the default constructor and the four fields under their C++ names, so reflection can
 * make and fill the struct.
 */
#include "scene/style/style_scene_config_data.h"

#include "reflect/builder.h"

VUSK_CLASS(StyleSceneConfigData, void) {
  type.constructor<>();
  type.field("m_ColorA_Color", &Self::m_ColorA_Color);
  type.field("m_ColorA_Factor", &Self::m_ColorA_Factor);
  type.field("m_ColorB_Color", &Self::m_ColorB_Color);
  type.field("m_ColorB_Factor", &Self::m_ColorB_Factor);
}
