// Script-facing descriptions of the canvas graphics and the vertices they build. Images, masks and
// mesh effects are described in image_registration.cpp.
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/vertex_helper.h"
#include "reflect/builder.h"

// Has no base type, unlike the classes below. Each property goes through a get/put pair, so
// scripts never name the data members.
VUSK_CLASS(engine::UIVertex, void) {
  type.property("position", &Self::get_position, &Self::put_position);
  type.property("normal", &Self::get_normal, &Self::put_normal);
  type.property("tangent", &Self::get_tangent, &Self::put_tangent);
  type.property("color", &Self::get_color, &Self::put_color);
  type.property("uv0", &Self::get_uv0, &Self::put_uv0);
  type.property("uv1", &Self::get_uv1, &Self::put_uv1);
  type.property("uv2", &Self::get_uv2, &Self::put_uv2);
  type.property("uv3", &Self::get_uv3, &Self::put_uv3);
}

VUSK_CLASS(engine::VertexHelper, reflect::Object) {
  type.constructor<>();
  // The two counts come with a getter alone; they change through the methods that add or clear
  // geometry.
  type.property("currentVertCount", &Self::currentVertCount);
  type.property("currentIndexCount", &Self::currentIndexCount);
  type.method("Clear", &Self::Clear);
  type.method("PopulateUIVertex", &Self::PopulateUIVertex);
  type.method("SetUIVertex", &Self::SetUIVertex);
  // Bound to the s_ member while scripts see the plain name; the same holds for the other s_
  // entries here, so a changed signature there changes the script call.
  type.method("GetUIVertex", &Self::s_GetUIVertex);
  type.method("AddVert", &Self::s_AddVert);
  type.method("AddTriangle", &Self::AddTriangle);
  type.method("AddUIVertexQuad", &Self::s_AddUIVertexQuad);
  type.method("AddUIVertexTriangleStream", &Self::s_AddUIVertexTriangleStream);
  type.method("GetUIVertexStream", &Self::s_GetUIVertexStream);
}

VUSK_CLASS(engine::Graphic, engine::Component) {
  // The m_ entries bind the data members themselves. The properties of the same values go through
  // the setters instead.
  type.field("m_Color", &Self::m_Color);
  type.field("m_Material", &Self::m_Material);
  type.field("m_RaycastTarget", &Self::m_RaycastTarget);
  type.property("color", &Self::color, &Self::set_color);
  type.property("material", &Self::material, &Self::set_material);
  type.property("raycastTarget", &Self::raycastTarget, &Self::set_raycastTarget);
  type.property("defaultMaterial", &Self::defaultMaterial);
  type.property("materialForRendering", &Self::materialForRendering);
  // Virtual, so this one entry also serves Image and RawImage, which override it. SetNativeSize
  // below works the same way, and neither is described again for those classes.
  type.property("mainTexture", &Self::mainTexture);
  type.property("canvas", &Self::canvas);
  type.property("depth", &Self::depth);
  // Bound to get_transform, whose result GraphicRaycaster has to cast before it can use it as a
  // RectTransform.
  type.property("rectTransform", &Self::get_transform);
  type.method("SetAllDirty", &Self::SetAllDirty);
  type.method("SetVerticesDirty", &Self::SetVerticesDirty);
  type.method("SetLayoutDirty", &Self::SetLayoutDirty);
  type.method("SetMaterialDirty", &Self::SetMaterialDirty);
  // Dirty callbacks come in register and unregister pairs, one pair each for vertices, layout and
  // material.
  type.method("RegisterDirtyVerticesCallback", &Self::RegisterDirtyVerticesCallback);
  type.method("UnregisterDirtyVerticesCallback", &Self::UnregisterDirtyVerticesCallback);
  type.method("RegisterDirtyLayoutCallback", &Self::RegisterDirtyLayoutCallback);
  type.method("UnregisterDirtyLayoutCallback", &Self::UnregisterDirtyLayoutCallback);
  type.method("RegisterDirtyMaterialCallback", &Self::RegisterDirtyMaterialCallback);
  type.method("UnregisterDirtyMaterialCallback", &Self::UnregisterDirtyMaterialCallback);
  type.method("Raycast", &Self::s_Raycast);
  type.method("GetPixelAdjustedRect", &Self::GetPixelAdjustedRect);
  type.method("SetNativeSize", &Self::SetNativeSize);
  type.method("CrossFadeColor", &Self::CrossFadeColor);
  type.method("CrossFadeAlpha", &Self::CrossFadeAlpha);
}

// Names Graphic as its base, so just the maskable flag is added here.
VUSK_CLASS(engine::MaskableGraphic, engine::Graphic) {
  type.field("m_Maskable", &Self::m_Maskable);
  type.property("maskable", &Self::maskable, &Self::set_maskable);
}
