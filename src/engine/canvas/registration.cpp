// Script-facing descriptions of the canvas classes. Authored values are fields (templates set them
// and copies take them); the properties beside them mark what a change needs rebuilt. TextAnchor is
// registered with the texts.
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/layout_utility.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {
namespace {

RectTransform* rect_of(Component* c) {
  return c ? dynamic_cast<RectTransform*>(c->get_transform()) : nullptr;
}
float min_size(Component* c, int32_t axis) { return LayoutUtility::GetMinSize(rect_of(c), axis); }
float preferred_size(Component* c, int32_t axis) { return LayoutUtility::GetPreferredSize(rect_of(c), axis); }
float flexible_size(Component* c, int32_t axis) { return LayoutUtility::GetFlexibleSize(rect_of(c), axis); }
float min_width(Component* c) { return LayoutUtility::GetMinWidth(rect_of(c)); }
float preferred_width(Component* c) { return LayoutUtility::GetPreferredWidth(rect_of(c)); }
float flexible_width(Component* c) { return LayoutUtility::GetFlexibleWidth(rect_of(c)); }
float min_height(Component* c) { return LayoutUtility::GetMinHeight(rect_of(c)); }
float preferred_height(Component* c) { return LayoutUtility::GetPreferredHeight(rect_of(c)); }
float flexible_height(Component* c) { return LayoutUtility::GetFlexibleHeight(rect_of(c)); }
void force_rebuild(Component* c) { LayoutRebuilder::ForceRebuildLayoutImmediate(rect_of(c)); }
void mark_rebuild(Component* c) {
  if (auto* r = rect_of(c)) LayoutRebuilder::MarkLayoutForRebuild(*r);
}

bool screen_to_local(Component* rect, Vector2 point, Camera* camera, Vector2& local) {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect_of(rect), point, camera, local);
}
bool screen_to_world(Component* rect, Vector2 point, Camera* camera, Vector3& world) {
  return RectTransformUtility::ScreenPointToWorldPointInRectangle(rect_of(rect), point, camera, world);
}
bool contains(Component* rect, Vector2 point, Camera* camera) {
  return RectTransformUtility::RectangleContainsScreenPoint(rect_of(rect), point, camera);
}
Bounds relative_bounds(Component* root, Component* child) {
  if (!root || !child)
    base::fail(base::FailureKind::NullReference, "CalculateRelativeRectTransformBounds of none");
  return RectTransformUtility::CalculateRelativeRectTransformBounds(root->transform(), child->transform());
}
Vector2 world_to_screen(Camera* camera, Vector3 world) {
  return RectTransformUtility::WorldToScreenPoint(camera, world);
}

}  // namespace
}  // namespace engine

VUSK_ENUM(engine::RenderMode) {
  type.value("ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay);
  type.value("ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera);
  type.value("WorldSpace", engine::RenderMode::WorldSpace);
}

VUSK_ENUM(engine::AdditionalCanvasShaderChannels) {
  using C = engine::AdditionalCanvasShaderChannels;
  type.value("None", C::None);
  type.value("TexCoord1", C::TexCoord1);
  type.value("TexCoord2", C::TexCoord2);
  type.value("TexCoord3", C::TexCoord3);
  type.value("Normal", C::Normal);
  type.value("Tangent", C::Tangent);
}

VUSK_CLASS(engine::Canvas, engine::Component) {
  type.field("m_RenderMode", &Self::m_RenderMode);
  type.field("m_Camera", &Self::m_Camera);
  type.field("m_PlaneDistance", &Self::m_PlaneDistance);
  type.field("m_PixelPerfect", &Self::m_PixelPerfect);
  type.field("m_OverrideSorting", &Self::m_OverrideSorting);
  type.field("m_SortingLayerID", &Self::m_SortingLayerID);
  type.field("m_SortingOrder", &Self::m_SortingOrder);
  type.field("m_AdditionalShaderChannelsFlag", &Self::m_AdditionalShaderChannelsFlag);
  type.field("m_ReferencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit);
  type.property("renderMode", &Self::renderMode, &Self::set_renderMode);
  type.property("worldCamera", &Self::worldCamera, &Self::set_worldCamera);
  type.property("planeDistance", &Self::planeDistance, &Self::set_planeDistance);
  type.property("pixelPerfect", &Self::pixelPerfect, &Self::set_pixelPerfect);
  type.property("overrideSorting", &Self::overrideSorting, &Self::set_overrideSorting);
  type.property("sortingLayerID", &Self::sortingLayerID, &Self::set_sortingLayerID);
  type.property("sortingLayerName", &Self::sortingLayerName, &Self::set_sortingLayerName);
  type.property("sortingOrder", &Self::sortingOrder, &Self::set_sortingOrder);
  type.property("additionalShaderChannels", &Self::additionalShaderChannels,
                &Self::set_additionalShaderChannels);
  type.property("referencePixelsPerUnit", &Self::referencePixelsPerUnit, &Self::set_referencePixelsPerUnit);
  type.property("scaleFactor", &Self::scaleFactor, &Self::set_scaleFactor);
  type.property("isRootCanvas", &Self::isRootCanvas);
  type.property("rootCanvas", &Self::rootCanvas);
  type.property("pixelRect", &Self::pixelRect);
  type.method("ForceUpdateCanvases", &Self::ForceUpdateCanvases);
}

VUSK_ENUM(engine::ScaleMode) {
  type.value("ConstantPixelSize", engine::ScaleMode::ConstantPixelSize);
  type.value("ScaleWithScreenSize", engine::ScaleMode::ScaleWithScreenSize);
  type.value("ConstantPhysicalSize", engine::ScaleMode::ConstantPhysicalSize);
}

VUSK_ENUM(engine::ScreenMatchMode) {
  type.value("MatchWidthOrHeight", engine::ScreenMatchMode::MatchWidthOrHeight);
  type.value("Expand", engine::ScreenMatchMode::Expand);
  type.value("Shrink", engine::ScreenMatchMode::Shrink);
}

VUSK_CLASS(engine::CanvasScaler, engine::Component) {
  type.field("m_UiScaleMode", &Self::m_UiScaleMode);
  type.field("uiScaleMode", &Self::m_UiScaleMode);
  type.field("m_ScaleFactor", &Self::m_ScaleFactor);
  type.field("scaleFactor", &Self::m_ScaleFactor);
  type.field("m_ReferencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit);
  type.field("referencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit);
  type.field("m_ReferenceResolution", &Self::m_ReferenceResolution);
  type.property("referenceResolution", &Self::referenceResolution, &Self::set_referenceResolution);
  type.field("m_ScreenMatchMode", &Self::m_ScreenMatchMode);
  type.field("screenMatchMode", &Self::m_ScreenMatchMode);
  type.field("m_MatchWidthOrHeight", &Self::m_MatchWidthOrHeight);
  type.field("matchWidthOrHeight", &Self::m_MatchWidthOrHeight);
  type.field("m_DefaultSpriteDPI", &Self::m_DefaultSpriteDPI);
}

VUSK_CLASS(engine::CanvasGroup, engine::Component) {
  type.field("m_Alpha", &Self::m_Alpha);
  type.field("m_Interactable", &Self::m_Interactable);
  type.field("m_BlocksRaycasts", &Self::m_BlocksRaycasts);
  type.field("m_IgnoreParentGroups", &Self::m_IgnoreParentGroups);
  type.property("alpha", &Self::alpha, &Self::set_alpha);
  type.property("interactable", &Self::interactable, &Self::set_interactable);
  type.property("blocksRaycasts", &Self::blocksRaycasts, &Self::set_blocksRaycasts);
  type.property("ignoreParentGroups", &Self::ignoreParentGroups, &Self::set_ignoreParentGroups);
}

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
  type.property("currentVertCount", &Self::currentVertCount);
  type.property("currentIndexCount", &Self::currentIndexCount);
  type.method("Clear", &Self::Clear);
  type.method("PopulateUIVertex", &Self::PopulateUIVertex);
  type.method("SetUIVertex", &Self::SetUIVertex);
  type.method("GetUIVertex", &Self::s_GetUIVertex);
  type.method("AddVert", &Self::s_AddVert);
  type.method("AddTriangle", &Self::AddTriangle);
  type.method("AddUIVertexQuad", &Self::s_AddUIVertexQuad);
  type.method("AddUIVertexTriangleStream", &Self::s_AddUIVertexTriangleStream);
  type.method("GetUIVertexStream", &Self::s_GetUIVertexStream);
}

VUSK_CLASS(engine::Graphic, engine::Component) {
  type.field("m_Color", &Self::m_Color);
  type.field("m_Material", &Self::m_Material);
  type.field("m_RaycastTarget", &Self::m_RaycastTarget);
  type.property("color", &Self::color, &Self::set_color);
  type.property("material", &Self::material, &Self::set_material);
  type.property("raycastTarget", &Self::raycastTarget, &Self::set_raycastTarget);
  type.property("defaultMaterial", &Self::defaultMaterial);
  type.property("materialForRendering", &Self::materialForRendering);
  type.property("mainTexture", &Self::mainTexture);
  type.property("canvas", &Self::canvas);
  type.property("depth", &Self::depth);
  type.property("rectTransform", &Self::get_transform);
  type.method("SetAllDirty", &Self::SetAllDirty);
  type.method("SetVerticesDirty", &Self::SetVerticesDirty);
  type.method("SetLayoutDirty", &Self::SetLayoutDirty);
  type.method("SetMaterialDirty", &Self::SetMaterialDirty);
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

VUSK_CLASS(engine::MaskableGraphic, engine::Graphic) {
  type.field("m_Maskable", &Self::m_Maskable);
  type.property("maskable", &Self::maskable, &Self::set_maskable);
}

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
  type.property("overrideSprite", &Self::overrideSprite, &Self::set_overrideSprite);
  type.property("type", &Self::type, &Self::set_type);
  type.property("preserveAspect", &Self::preserveAspect, &Self::set_preserveAspect);
  type.property("fillCenter", &Self::fillCenter, &Self::set_fillCenter);
  type.property("fillMethod", &Self::fillMethod, &Self::set_fillMethod);
  type.property("fillAmount", &Self::fillAmount, &Self::set_fillAmount);
  type.property("fillClockwise", &Self::fillClockwise, &Self::set_fillClockwise);
  type.property("fillOrigin", &Self::fillOrigin, &Self::set_fillOrigin);
  type.property("pixelsPerUnitMultiplier", &Self::pixelsPerUnitMultiplier,
                &Self::set_pixelsPerUnitMultiplier);
  type.property("pixelsPerUnit", &Self::pixelsPerUnit);
  type.property("hasBorder", &Self::hasBorder);
  type.property("preferredWidth", &Self::preferredWidth);
  type.property("preferredHeight", &Self::preferredHeight);
}

VUSK_CLASS(engine::RawImage, engine::MaskableGraphic) {
  type.field("m_Texture", &Self::m_Texture);
  type.field("m_UVRect", &Self::m_UVRect);
  type.property("texture", &Self::texture, &Self::set_texture);
  type.property("uvRect", &Self::uvRect, &Self::set_uvRect);
}

VUSK_CLASS(engine::Mask, engine::Component) {
  type.field("m_ShowMaskGraphic", &Self::m_ShowMaskGraphic);
  type.property("showMaskGraphic", &Self::showMaskGraphic, &Self::set_showMaskGraphic);
  type.property("graphic", &Self::graphic);
  type.method("MaskEnabled", &Self::MaskEnabled);
}

VUSK_CLASS(engine::RectMask2D, engine::Component) {
  type.field("m_Padding", &Self::m_Padding);
  type.field("m_Softness", &Self::m_Softness);
  type.property("padding", &Self::padding, &Self::set_padding);
  type.property("softness", &Self::softness, &Self::set_softness);
  type.property("canvasRect", &Self::canvasRect);
}

VUSK_CLASS(engine::BaseMeshEffect, engine::Component) { type.property("graphic", &Self::graphic); }

VUSK_CLASS(engine::Shadow, engine::BaseMeshEffect) {
  type.field("m_EffectColor", &Self::m_EffectColor);
  type.field("m_EffectDistance", &Self::m_EffectDistance);
  type.field("m_UseGraphicAlpha", &Self::m_UseGraphicAlpha);
  type.property("effectColor", &Self::effectColor, &Self::set_effectColor);
  type.property("effectDistance", &Self::effectDistance, &Self::set_effectDistance);
  type.property("useGraphicAlpha", &Self::useGraphicAlpha, &Self::set_useGraphicAlpha);
}

VUSK_CLASS(engine::Outline, engine::Shadow) {}
VUSK_CLASS(engine::PositionAsUV1, engine::BaseMeshEffect) {}

VUSK_CLASS(engine::RectOffset, void) {
  type.constructor<int32_t, int32_t, int32_t, int32_t>();
  type.field("left", &Self::left);
  type.field("right", &Self::right);
  type.field("top", &Self::top);
  type.field("bottom", &Self::bottom);
  type.property("horizontal", &Self::horizontal);
  type.property("vertical", &Self::vertical);
}

VUSK_CLASS(engine::LayoutElement, engine::Component) {
  type.field("m_IgnoreLayout", &Self::m_IgnoreLayout);
  type.field("m_MinWidth", &Self::m_MinWidth);
  type.field("m_MinHeight", &Self::m_MinHeight);
  type.field("m_PreferredWidth", &Self::m_PreferredWidth);
  type.field("m_PreferredHeight", &Self::m_PreferredHeight);
  type.field("m_FlexibleWidth", &Self::m_FlexibleWidth);
  type.field("m_FlexibleHeight", &Self::m_FlexibleHeight);
  type.field("m_LayoutPriority", &Self::m_LayoutPriority);
  type.property("ignoreLayout", &Self::ignoreLayout, &Self::set_ignoreLayout);
  type.property("minWidth", &Self::minWidth, &Self::set_minWidth);
  type.property("minHeight", &Self::minHeight, &Self::set_minHeight);
  type.property("preferredWidth", &Self::preferredWidth, &Self::set_preferredWidth);
  type.property("preferredHeight", &Self::preferredHeight, &Self::set_preferredHeight);
  type.property("flexibleWidth", &Self::flexibleWidth, &Self::set_flexibleWidth);
  type.property("flexibleHeight", &Self::flexibleHeight, &Self::set_flexibleHeight);
  type.property("layoutPriority", &Self::layoutPriority, &Self::set_layoutPriority);
}

VUSK_CLASS(engine::LayoutGroup, engine::Component) {
  type.field("m_Padding", &Self::m_Padding);
  type.field("m_ChildAlignment", &Self::m_ChildAlignment);
  type.property("padding", &Self::padding, &Self::set_padding);
  type.property("childAlignment", &Self::childAlignment, &Self::set_childAlignment);
  type.property("minWidth", &Self::minWidth);
  type.property("preferredWidth", &Self::preferredWidth);
  type.property("flexibleWidth", &Self::flexibleWidth);
  type.property("minHeight", &Self::minHeight);
  type.property("preferredHeight", &Self::preferredHeight);
  type.property("flexibleHeight", &Self::flexibleHeight);
  type.method("SetDirty", &Self::SetDirty);
  type.method("CalculateLayoutInputHorizontal", &Self::CalculateLayoutInputHorizontal);
  type.method("CalculateLayoutInputVertical", &Self::CalculateLayoutInputVertical);
  type.method("SetLayoutHorizontal", &Self::SetLayoutHorizontal);
  type.method("SetLayoutVertical", &Self::SetLayoutVertical);
}

VUSK_CLASS(engine::HorizontalOrVerticalLayoutGroup, engine::LayoutGroup) {
  type.field("m_Spacing", &Self::m_Spacing);
  type.field("m_ChildForceExpandWidth", &Self::m_ChildForceExpandWidth);
  type.field("m_ChildForceExpandHeight", &Self::m_ChildForceExpandHeight);
  type.field("m_ChildControlWidth", &Self::m_ChildControlWidth);
  type.field("m_ChildControlHeight", &Self::m_ChildControlHeight);
  type.field("m_ChildScaleWidth", &Self::m_ChildScaleWidth);
  type.field("m_ChildScaleHeight", &Self::m_ChildScaleHeight);
  type.field("m_ReverseArrangement", &Self::m_ReverseArrangement);
  type.property("spacing", &Self::spacing, &Self::set_spacing);
}

VUSK_CLASS(engine::HorizontalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup) {}
VUSK_CLASS(engine::VerticalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup) {}

VUSK_ENUM(engine::GridLayoutGroup::Corner) {
  using C = engine::GridLayoutGroup::Corner;
  type.value("UpperLeft", C::UpperLeft);
  type.value("UpperRight", C::UpperRight);
  type.value("LowerLeft", C::LowerLeft);
  type.value("LowerRight", C::LowerRight);
}

VUSK_ENUM(engine::GridLayoutGroup::Axis) {
  type.value("Horizontal", engine::GridLayoutGroup::Axis::Horizontal);
  type.value("Vertical", engine::GridLayoutGroup::Axis::Vertical);
}

VUSK_ENUM(engine::GridLayoutGroup::Constraint) {
  using C = engine::GridLayoutGroup::Constraint;
  type.value("Flexible", C::Flexible);
  type.value("FixedColumnCount", C::FixedColumnCount);
  type.value("FixedRowCount", C::FixedRowCount);
}

VUSK_CLASS(engine::GridLayoutGroup, engine::LayoutGroup) {
  type.field("m_StartCorner", &Self::m_StartCorner);
  type.field("m_StartAxis", &Self::m_StartAxis);
  type.field("m_CellSize", &Self::m_CellSize);
  type.field("m_Spacing", &Self::m_Spacing);
  type.field("m_Constraint", &Self::m_Constraint);
  type.field("m_ConstraintCount", &Self::m_ConstraintCount);
  type.property("cellSize", &Self::cellSize, &Self::set_cellSize);
  type.property("spacing", &Self::spacing, &Self::set_spacing);
  type.property("constraintCount", &Self::constraintCount, &Self::set_constraintCount);
}

VUSK_ENUM(engine::ContentSizeFitter::FitMode) {
  using F = engine::ContentSizeFitter::FitMode;
  type.value("Unconstrained", F::Unconstrained);
  type.value("MinSize", F::MinSize);
  type.value("PreferredSize", F::PreferredSize);
}

VUSK_CLASS(engine::ContentSizeFitter, engine::Component) {
  type.field("m_HorizontalFit", &Self::m_HorizontalFit);
  type.field("m_VerticalFit", &Self::m_VerticalFit);
  type.property("horizontalFit", &Self::horizontalFit, &Self::set_horizontalFit);
  type.property("verticalFit", &Self::verticalFit, &Self::set_verticalFit);
  type.method("SetLayoutHorizontal", &Self::SetLayoutHorizontal);
  type.method("SetLayoutVertical", &Self::SetLayoutVertical);
}

VUSK_ENUM(engine::AspectRatioFitter::AspectMode) {
  using A = engine::AspectRatioFitter::AspectMode;
  type.value("None", A::None);
  type.value("WidthControlsHeight", A::WidthControlsHeight);
  type.value("HeightControlsWidth", A::HeightControlsWidth);
  type.value("FitInParent", A::FitInParent);
  type.value("EnvelopeParent", A::EnvelopeParent);
}

VUSK_CLASS(engine::AspectRatioFitter, engine::Component) {
  type.field("m_AspectMode", &Self::m_AspectMode);
  type.field("m_AspectRatio", &Self::m_AspectRatio);
  type.property("aspectMode", &Self::aspectMode, &Self::set_aspectMode);
  type.property("aspectRatio", &Self::aspectRatio, &Self::set_aspectRatio);
}

VUSK_CLASS(engine::LayoutUtility, void) {
  type.method("GetMinSize", &engine::min_size);
  type.method("GetPreferredSize", &engine::preferred_size);
  type.method("GetFlexibleSize", &engine::flexible_size);
  type.method("GetMinWidth", &engine::min_width);
  type.method("GetPreferredWidth", &engine::preferred_width);
  type.method("GetFlexibleWidth", &engine::flexible_width);
  type.method("GetMinHeight", &engine::min_height);
  type.method("GetPreferredHeight", &engine::preferred_height);
  type.method("GetFlexibleHeight", &engine::flexible_height);
}

VUSK_CLASS(engine::LayoutRebuilder, void) {
  type.method("ForceRebuildLayoutImmediate", &engine::force_rebuild);
  type.method("MarkLayoutForRebuild", &engine::mark_rebuild);
}

VUSK_CLASS(engine::RectTransformUtility, void) {
  type.method("ScreenPointToLocalPointInRectangle", &engine::screen_to_local);
  type.method("ScreenPointToWorldPointInRectangle", &engine::screen_to_world);
  type.method("RectangleContainsScreenPoint", &engine::contains);
  type.method("WorldToScreenPoint", &engine::world_to_screen);
  type.method("CalculateRelativeRectTransformBounds", &engine::relative_bounds);
}

VUSK_CLASS(engine::GraphicRaycaster, engine::BaseRaycaster) {
  type.field("m_IgnoreReversedGraphics", &Self::m_IgnoreReversedGraphics);
  type.field("ignoreReversedGraphics", &Self::m_IgnoreReversedGraphics);
  type.method("RaycastAll", &Self::RaycastAll);
}

VUSK_CLASS(engine::ColorBlock, void) {
  type.field("normalColor", &Self::normalColor);
  type.field("highlightedColor", &Self::highlightedColor);
  type.field("pressedColor", &Self::pressedColor);
  type.field("selectedColor", &Self::selectedColor);
  type.field("disabledColor", &Self::disabledColor);
  type.field("colorMultiplier", &Self::colorMultiplier);
  type.field("fadeDuration", &Self::fadeDuration);
}

VUSK_CLASS(engine::SpriteState, void) {
  type.field("highlightedSprite", &Self::highlightedSprite);
  type.field("pressedSprite", &Self::pressedSprite);
  type.field("selectedSprite", &Self::selectedSprite);
  type.field("disabledSprite", &Self::disabledSprite);
}

VUSK_CLASS(engine::ButtonClickedEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::ToggleEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_ENUM(engine::Selectable::Transition) {
  using T = engine::Selectable::Transition;
  type.value("None", T::None);
  type.value("ColorTint", T::ColorTint);
  type.value("SpriteSwap", T::SpriteSwap);
  type.value("Animation", T::Animation);
}

VUSK_ENUM(engine::Selectable::SelectionState) {
  using S = engine::Selectable::SelectionState;
  type.value("Normal", S::Normal);
  type.value("Highlighted", S::Highlighted);
  type.value("Pressed", S::Pressed);
  type.value("Selected", S::Selected);
  type.value("Disabled", S::Disabled);
}

VUSK_ENUM(engine::Navigation::Mode) {
  using M = engine::Navigation::Mode;
  type.value("None", M::None);
  type.value("Horizontal", M::Horizontal);
  type.value("Vertical", M::Vertical);
  type.value("Automatic", M::Automatic);
  type.value("Explicit", M::Explicit);
}

VUSK_CLASS(engine::Navigation, void) {
  type.field("mode", &Self::mode);
  type.field("selectOnUp", &Self::selectOnUp);
  type.field("selectOnDown", &Self::selectOnDown);
  type.field("selectOnLeft", &Self::selectOnLeft);
  type.field("selectOnRight", &Self::selectOnRight);
}

VUSK_CLASS(engine::Selectable, engine::Component) {
  type.field("m_Transition", &Self::m_Transition);
  type.field("m_Colors", &Self::m_Colors);
  type.field("m_SpriteState", &Self::m_SpriteState);
  type.field("m_Interactable", &Self::m_Interactable);
  type.field("m_TargetGraphic", &Self::m_TargetGraphic);
  type.field("m_Navigation", &Self::m_Navigation);
  type.property("interactable", &Self::interactable, &Self::set_interactable);
  type.property("targetGraphic", &Self::targetGraphic, &Self::set_targetGraphic);
  type.property("transition", &Self::transition, &Self::set_transition);
  type.property("colors", &Self::colors, &Self::set_colors);
  type.property("spriteState", &Self::spriteState, &Self::set_spriteState);
  type.property("navigation", &Self::navigation, &Self::set_navigation);
  type.property("currentSelectionState", &Self::s_currentSelectionState);
  type.method("IsInteractable", &Self::IsInteractable);
  type.method("Select", &Self::Select);
  type.method("FindSelectable", &Self::FindSelectable);
  type.method("FindSelectableOnLeft", &Self::FindSelectableOnLeft);
  type.method("FindSelectableOnRight", &Self::FindSelectableOnRight);
  type.method("FindSelectableOnUp", &Self::FindSelectableOnUp);
  type.method("FindSelectableOnDown", &Self::FindSelectableOnDown);
  type.method("DoStateTransition", &Self::s_DoStateTransition);
}

// Events are properties, not fields: a copy of a template gets events of its own.
VUSK_CLASS(engine::Button, engine::Selectable) {
  type.property("onClick", &Self::onClick, &Self::set_onClick);
}

VUSK_ENUM(engine::Toggle::ToggleTransition) {
  type.value("None", engine::Toggle::ToggleTransition::None);
  type.value("Fade", engine::Toggle::ToggleTransition::Fade);
}

VUSK_CLASS(engine::Toggle, engine::Selectable) {
  type.field("m_IsOn", &Self::m_IsOn);
  type.field("toggleTransition", &Self::toggleTransition);
  type.field("graphic", &Self::graphic);
  type.field("m_Group", &Self::m_Group);
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("isOn", &Self::isOn, &Self::set_isOn);
  type.property("group", &Self::group, &Self::set_group);
  type.method("SetIsOnWithoutNotify", &Self::SetIsOnWithoutNotify);
}

VUSK_CLASS(engine::ToggleGroup, engine::Component) {
  type.field("m_AllowSwitchOff", &Self::m_AllowSwitchOff);
  type.property("allowSwitchOff", &Self::allowSwitchOff, &Self::set_allowSwitchOff);
  type.method("NotifyToggleOn", &Self::s_NotifyToggleOn);
  type.method("SetAllTogglesOff", &Self::SetAllTogglesOff).defaults(true);
  type.method("AnyTogglesOn", &Self::AnyTogglesOn);
  type.method("ActiveToggles", &Self::ActiveToggles);
  type.method("GetFirstActiveToggle", &Self::GetFirstActiveToggle);
  type.method("EnsureValidState", &Self::EnsureValidState);
}
