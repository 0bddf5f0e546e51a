// Script-facing descriptions of the canvas classes. Authored values are fields (templates set them
// and copies take them); the properties beside them mark what a change needs rebuilt. The graphics,
// the layout classes and the selectables are described in files of their own; TextAnchor is
// registered with the texts.
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphic_raycaster.h"
#include "reflect/builder.h"

// The strings are the names scripts look up, while the numbers come from the C++ constants, so
// reordering the enum needs no edit here but a new enumerator needs a line of its own.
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
  // Storing to a field writes the member directly and runs no setter. Code that changes a live
  // canvas should go through the properties below, which call the `set_` methods.
  type.field("m_RenderMode", &Self::m_RenderMode);
  type.field("m_Camera", &Self::m_Camera);
  type.field("m_PlaneDistance", &Self::m_PlaneDistance);
  type.field("m_PixelPerfect", &Self::m_PixelPerfect);
  type.field("m_OverrideSorting", &Self::m_OverrideSorting);
  type.field("m_SortingLayerID", &Self::m_SortingLayerID);
  type.field("m_SortingOrder", &Self::m_SortingOrder);
  // The field and its property differ in more than the prefix: this one ends in `Flag`, the
  // property is `additionalShaderChannels`. Both strings are lookup keys, so neither can be
  // renamed to match without breaking what refers to it.
  type.field("m_AdditionalShaderChannelsFlag", &Self::m_AdditionalShaderChannelsFlag);
  type.field("m_ReferencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit);
  type.property("renderMode", &Self::renderMode, &Self::set_renderMode);
  type.property("worldCamera", &Self::worldCamera, &Self::set_worldCamera);
  type.property("planeDistance", &Self::planeDistance, &Self::set_planeDistance);
  type.property("pixelPerfect", &Self::pixelPerfect, &Self::set_pixelPerfect);
  type.property("overrideSorting", &Self::overrideSorting, &Self::set_overrideSorting);
  type.property("sortingLayerID", &Self::sortingLayerID, &Self::set_sortingLayerID);
  // No field stands behind this name. Templates and copies carry the layer through
  // `m_SortingLayerID` alone.
  type.property("sortingLayerName", &Self::sortingLayerName, &Self::set_sortingLayerName);
  type.property("sortingOrder", &Self::sortingOrder, &Self::set_sortingOrder);
  type.property("additionalShaderChannels", &Self::additionalShaderChannels,
                &Self::set_additionalShaderChannels);
  type.property("referencePixelsPerUnit", &Self::referencePixelsPerUnit, &Self::set_referencePixelsPerUnit);
  // There is no field for this one either, so a scale set on a canvas is not among the authored
  // values that a copy takes.
  type.property("scaleFactor", &Self::scaleFactor, &Self::set_scaleFactor);
  // This property and the two after it are given a getter only, so scripts can read them but not
  // assign them.
  type.property("isRootCanvas", &Self::isRootCanvas);
  type.property("rootCanvas", &Self::rootCanvas);
  type.property("pixelRect", &Self::pixelRect);
  // Called elsewhere as a static function, so it concerns the canvases as a whole rather than the
  // one it is reached through.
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
  // Most values of this class are registered twice over the same member: the `m_` name for
  // authored data and the plain name for scripts. A write under either name is seen under both,
  // and no setter runs.
  type.field("m_UiScaleMode", &Self::m_UiScaleMode);
  type.field("uiScaleMode", &Self::m_UiScaleMode);
  type.field("m_ScaleFactor", &Self::m_ScaleFactor);
  type.field("scaleFactor", &Self::m_ScaleFactor);
  type.field("m_ReferencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit);
  type.field("referencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit);
  type.field("m_ReferenceResolution", &Self::m_ReferenceResolution);
  // Unlike its neighbours, the resolution goes through a setter when scripts assign it. Turning it
  // into a second field would skip that call.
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
  // Each of the four fields has a property with accessors, so a script's change passes through the
  // setter, while loading a template fills the members directly.
  type.property("alpha", &Self::alpha, &Self::set_alpha);
  type.property("interactable", &Self::interactable, &Self::set_interactable);
  type.property("blocksRaycasts", &Self::blocksRaycasts, &Self::set_blocksRaycasts);
  type.property("ignoreParentGroups", &Self::ignoreParentGroups, &Self::set_ignoreParentGroups);
}

// The base named here is `BaseRaycaster`, not `Component`, so it must match the C++ base for
// members registered there to be reached through this class.
VUSK_CLASS(engine::GraphicRaycaster, engine::BaseRaycaster) {
  type.field("m_IgnoreReversedGraphics", &Self::m_IgnoreReversedGraphics);
  type.field("ignoreReversedGraphics", &Self::m_IgnoreReversedGraphics);
  type.method("RaycastAll", &Self::RaycastAll);
}
