/*
 * Registers the template data components with the reflection system, each with a default
 * constructor and its fields by name, so that they can be created and filled without compile-time
 * knowledge of the class; there is no behaviour here.
 */
#include "scene/render_objects/template_data.h"

#include "reflect/builder.h"

VUSK_CLASS(CBoneInfo, engine::Component) {
  type.constructor<>();
  type.field("m_RootBoneName", &Self::m_RootBoneName);
  type.field("m_BoneNames", &Self::m_BoneNames);
}

VUSK_CLASS(CSlotInfo, engine::Component) {
  type.constructor<>();
  type.field("m_SlotName", &Self::m_SlotName);
  type.field("m_TransformName", &Self::m_TransformName);
}

VUSK_CLASS(FxDuration, engine::Component) {
  type.constructor<>();
  type.field("duration", &Self::duration);
}

VUSK_CLASS(CRenderSceneMergedMaterialInfo, engine::Component) {
  type.constructor<>();
  type.field("m_RectIndex", &Self::m_RectIndex);
  type.field("m_Color", &Self::m_Color);
  type.field("m_CloneMesh", &Self::m_CloneMesh);
}
