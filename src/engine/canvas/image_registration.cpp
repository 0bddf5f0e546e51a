// Script-facing descriptions of what the canvas graphics show and how they are cut and decorated:
// images, masks and mesh effects.
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/mesh_effect.h"
#include "reflect/builder.h"

// The strings are the names scripts see, while the numbers come from the C++ enum. A new type
// needs an entry here as well as a case in Image::OnPopulateMesh.
VUSK_ENUM(engine::Image::Type) {
  type.value("Simple", engine::Image::Type::Simple);
  type.value("Sliced", engine::Image::Type::Sliced);
  type.value("Tiled", engine::Image::Type::Tiled);
  type.value("Filled", engine::Image::Type::Filled);
}

VUSK_ENUM(engine::Image::FillMethod) {
  type.value("Horizontal", engine::Image::FillMethod::Horizontal);
  type.value("Vertical", engine::Image::FillMethod::Vertical);
  type.value("Radial90", engine::Image::FillMethod::Radial90);
  type.value("Radial180", engine::Image::FillMethod::Radial180);
  type.value("Radial360", engine::Image::FillMethod::Radial360);
}

// The m_ entries bind the stored values directly; the properties go through setters that compare,
// clamp where needed and mark the graphic dirty.
VUSK_CLASS(engine::Image, engine::MaskableGraphic) {
  type.field("m_Sprite", &Self::m_Sprite);
  type.field("m_OverrideSprite", &Self::m_OverrideSprite);
  type.field("m_Type", &Self::m_Type);
  type.field("m_PreserveAspect", &Self::m_PreserveAspect);
  type.field("m_FillCenter", &Self::m_FillCenter);
  type.field("m_FillMethod", &Self::m_FillMethod);
  type.field("m_FillAmount", &Self::m_FillAmount);
  type.field("m_FillClockwise", &Self::m_FillClockwise);
  type.field("m_FillOrigin", &Self::m_FillOrigin);
  type.field("m_PixelsPerUnitMultiplier", &Self::m_PixelsPerUnitMultiplier);
  type.property("sprite", &Self::sprite, &Self::set_sprite);
  // Reading gives the active sprite, so with no override set it returns the plain sprite.
  // m_OverrideSprite shows whether an override is really there.
  type.property("overrideSprite", &Self::overrideSprite, &Self::set_overrideSprite);
  type.property("type", &Self::type, &Self::set_type);
  type.property("preserveAspect", &Self::preserveAspect, &Self::set_preserveAspect);
  type.property("fillCenter", &Self::fillCenter, &Self::set_fillCenter);
  // Writing a different method also resets fillOrigin to 0, so scripts should set the origin
  // afterwards.
  type.property("fillMethod", &Self::fillMethod, &Self::set_fillMethod);
  type.property("fillAmount", &Self::fillAmount, &Self::set_fillAmount);
  type.property("fillClockwise", &Self::fillClockwise, &Self::set_fillClockwise);
  type.property("fillOrigin", &Self::fillOrigin, &Self::set_fillOrigin);
  // The setter raises values below 0.01 to 0.01, since the border and tile sizes are divided by
  // this number.
  type.property("pixelsPerUnitMultiplier", &Self::pixelsPerUnitMultiplier,
                &Self::set_pixelsPerUnitMultiplier);
  type.property("pixelsPerUnit", &Self::pixelsPerUnit);
  type.property("hasBorder", &Self::hasBorder);
  // Of the layout values just the preferred sizes are listed: an image's minimum sizes are a
  // constant 0 and its flexible sizes a constant -1.
  type.property("preferredWidth", &Self::preferredWidth);
  type.property("preferredHeight", &Self::preferredHeight);
}

VUSK_CLASS(engine::RawImage, engine::MaskableGraphic) {
  type.field("m_Texture", &Self::m_Texture);
  type.field("m_UVRect", &Self::m_UVRect);
  // A new texture marks vertices and material dirty, a new uvRect just the vertices, because the
  // uvs are stored in the mesh.
  type.property("texture", &Self::texture, &Self::set_texture);
  type.property("uvRect", &Self::uvRect, &Self::set_uvRect);
}

VUSK_CLASS(engine::Mask, engine::Component) {
  type.field("m_ShowMaskGraphic", &Self::m_ShowMaskGraphic);
  type.property("showMaskGraphic", &Self::showMaskGraphic, &Self::set_showMaskGraphic);
  // Comes with a getter alone, so scripts cannot assign the graphic.
  type.property("graphic", &Self::graphic);
  // A method and not a property, so scripts have to call it.
  type.method("MaskEnabled", &Self::MaskEnabled);
}

VUSK_CLASS(engine::RectMask2D, engine::Component) {
  type.field("m_Padding", &Self::m_Padding);
  type.field("m_Softness", &Self::m_Softness);
  type.property("padding", &Self::padding, &Self::set_padding);
  type.property("softness", &Self::softness, &Self::set_softness);
  // Read through a getter with no setter beside it, unlike padding and softness.
  type.property("canvasRect", &Self::canvasRect);
}

// The shared base of the effects below; it contributes the graphic they work on.
VUSK_CLASS(engine::BaseMeshEffect, engine::Component) { type.property("graphic", &Self::graphic); }

VUSK_CLASS(engine::Shadow, engine::BaseMeshEffect) {
  type.field("m_EffectColor", &Self::m_EffectColor);
  type.field("m_EffectDistance", &Self::m_EffectDistance);
  type.field("m_UseGraphicAlpha", &Self::m_UseGraphicAlpha);
  type.property("effectColor", &Self::effectColor, &Self::set_effectColor);
  type.property("effectDistance", &Self::effectDistance, &Self::set_effectDistance);
  type.property("useGraphicAlpha", &Self::useGraphicAlpha, &Self::set_useGraphicAlpha);
}

// Adds no entries: its colour, distance and alpha settings are the ones described for Shadow.
VUSK_CLASS(engine::Outline, engine::Shadow) {}
VUSK_CLASS(engine::PositionAsUV1, engine::BaseMeshEffect) {}
