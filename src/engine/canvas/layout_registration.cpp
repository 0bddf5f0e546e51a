// Script-facing descriptions of the layout classes: elements, groups, fitters and the utilities
// that measure and rebuild a rectangle's layout.
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/layout_utility.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {
namespace {

// Turns the component a script passes into the rectangle of its object. Gives null both for a null
// component and for a transform that is not a RectTransform, so callers have one case to handle.
RectTransform* rect_of(Component* c) {
  return c ? dynamic_cast<RectTransform*>(c->get_transform()) : nullptr;
}
// A component without a rectangle measures 0, because LayoutUtility answers 0 for a null
// rectangle; the same holds for the other size wrappers below. Axis 0 is width, and any other
// value is taken as height.
float min_size(Component* c, int32_t axis) { return LayoutUtility::GetMinSize(rect_of(c), axis); }
// Not the bare preferred value: the utility raises it to the minimum size when that is larger.
float preferred_size(Component* c, int32_t axis) { return LayoutUtility::GetPreferredSize(rect_of(c), axis); }
float flexible_size(Component* c, int32_t axis) { return LayoutUtility::GetFlexibleSize(rect_of(c), axis); }
float min_width(Component* c) { return LayoutUtility::GetMinWidth(rect_of(c)); }
float preferred_width(Component* c) { return LayoutUtility::GetPreferredWidth(rect_of(c)); }
float flexible_width(Component* c) { return LayoutUtility::GetFlexibleWidth(rect_of(c)); }
float min_height(Component* c) { return LayoutUtility::GetMinHeight(rect_of(c)); }
float preferred_height(Component* c) { return LayoutUtility::GetPreferredHeight(rect_of(c)); }
float flexible_height(Component* c) { return LayoutUtility::GetFlexibleHeight(rect_of(c)); }
// Lays out before returning instead of queueing, and starts at this very rectangle without
// climbing to an outer group. A null rectangle is ignored by the callee.
void force_rebuild(Component* c) { LayoutRebuilder::ForceRebuildLayoutImmediate(rect_of(c)); }
// The callee takes a reference, so the null test has to happen here; without a rectangle the call
// does nothing.
void mark_rebuild(Component* c) {
  if (auto* r = rect_of(c)) LayoutRebuilder::MarkLayoutForRebuild(*r);
}

// The converted point comes back through the reference parameter, leaving the return value free
// for the success flag. A missing rectangle is passed on as null.
bool screen_to_local(Component* rect, Vector2 point, Camera* camera, Vector2& local) {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect_of(rect), point, camera, local);
}
// Same shape as screen_to_local, but the point handed back has three components.
bool screen_to_world(Component* rect, Vector2 point, Camera* camera, Vector3& world) {
  return RectTransformUtility::ScreenPointToWorldPointInRectangle(rect_of(rect), point, camera, world);
}
bool contains(Component* rect, Vector2 point, Camera* camera) {
  return RectTransformUtility::RectangleContainsScreenPoint(rect_of(rect), point, camera);
}
// Both transforms are dereferenced below, so a null argument is reported as a null reference
// first. Unlike the other wrappers this one passes transform() on directly and does not go through
// rect_of.
Bounds relative_bounds(Component* root, Component* child) {
  if (!root || !child)
    base::fail(base::FailureKind::NullReference, "CalculateRelativeRectTransformBounds of none");
  return RectTransformUtility::CalculateRelativeRectTransformBounds(root->transform(), child->transform());
}
// No rectangle is involved, so the camera and the point are forwarded unchanged.
Vector2 world_to_screen(Camera* camera, Vector3 world) {
  return RectTransformUtility::WorldToScreenPoint(camera, world);
}

}  // namespace
}  // namespace engine

// Registered with void in place of a base, as it derives from nothing.
VUSK_CLASS(engine::RectOffset, void) {
  // Arguments run left, right, top, bottom, so (1, 2, 3, 4) sets top to 3, not right.
  type.constructor<int32_t, int32_t, int32_t, int32_t>();
  type.field("left", &Self::left);
  type.field("right", &Self::right);
  type.field("top", &Self::top);
  type.field("bottom", &Self::bottom);
  // Bound without a setter because the sum is derived: with left 10 and right 5 it reads 15, and a
  // write could not tell how to split it.
  type.property("horizontal", &Self::horizontal);
  type.property("vertical", &Self::vertical);
}

// Settings appear twice: the fields bind the members themselves, while the properties bind getter
// and setter pairs. Code in a setter therefore runs for property writes, not for access through a
// member pointer.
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

// Binds the layout interface once for all groups. The class is abstract, so these entries serve
// objects of its subclasses.
VUSK_CLASS(engine::LayoutGroup, engine::Component) {
  type.field("m_Padding", &Self::m_Padding);
  type.field("m_ChildAlignment", &Self::m_ChildAlignment);
  type.property("padding", &Self::padding, &Self::set_padding);
  type.property("childAlignment", &Self::childAlignment, &Self::set_childAlignment);
  // The six sizes are read-only here, since they are results of measuring and would be replaced by
  // the next pass.
  type.property("minWidth", &Self::minWidth);
  type.property("preferredWidth", &Self::preferredWidth);
  type.property("flexibleWidth", &Self::flexibleWidth);
  type.property("minHeight", &Self::minHeight);
  type.property("preferredHeight", &Self::preferredHeight);
  type.property("flexibleHeight", &Self::flexibleHeight);
  type.method("SetDirty", &Self::SetDirty);
  // These are pointers to virtual members, so a call through them runs the override of the actual
  // group; subclasses need not bind the methods again. Called by hand, the horizontal measure has
  // to come first because it collects the children.
  type.method("CalculateLayoutInputHorizontal", &Self::CalculateLayoutInputHorizontal);
  type.method("CalculateLayoutInputVertical", &Self::CalculateLayoutInputVertical);
  // LayoutGroup does not declare this method itself, so the expression has the type of a pointer
  // to a member of one of its bases; the builder must accept that.
  type.method("SetLayoutHorizontal", &Self::SetLayoutHorizontal);
  type.method("SetLayoutVertical", &Self::SetLayoutVertical);
}

// Spacing has a property, whose setter queues a rebuild on change; the seven flags are bound as
// fields.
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

// The body is empty because the fields, properties and methods come from the bases named in the
// registrations, and virtual dispatch selects the row or column behaviour.
VUSK_CLASS(engine::HorizontalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup) {}
VUSK_CLASS(engine::VerticalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup) {}

// The names are given as strings and must be kept in step with the enumerators by hand; the
// numbers come from the enum itself.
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

// Spacing is a Vector2 here, one gap per axis, whereas the linear groups use a single float under
// the same name. The two classes are siblings, so the names do not collide.
VUSK_CLASS(engine::GridLayoutGroup, engine::LayoutGroup) {
  type.field("m_StartCorner", &Self::m_StartCorner);
  type.field("m_StartAxis", &Self::m_StartAxis);
  type.field("m_CellSize", &Self::m_CellSize);
  type.field("m_Spacing", &Self::m_Spacing);
  type.field("m_Constraint", &Self::m_Constraint);
  type.field("m_ConstraintCount", &Self::m_ConstraintCount);
  type.property("cellSize", &Self::cellSize, &Self::set_cellSize);
  type.property("spacing", &Self::spacing, &Self::set_spacing);
  // Writes through the property are clamped, so a script that assigns 0 reads back 1.
  type.property("constraintCount", &Self::constraintCount, &Self::set_constraintCount);
}

VUSK_ENUM(engine::ContentSizeFitter::FitMode) {
  using F = engine::ContentSizeFitter::FitMode;
  type.value("Unconstrained", F::Unconstrained);
  type.value("MinSize", F::MinSize);
  type.value("PreferredSize", F::PreferredSize);
}

// Derives from Component rather than LayoutGroup in this registration, so its two placing methods
// are bound separately.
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

// Unlike the content size fitter, this class exposes its settings but no layout methods.
VUSK_CLASS(engine::AspectRatioFitter, engine::Component) {
  type.field("m_AspectMode", &Self::m_AspectMode);
  type.field("m_AspectRatio", &Self::m_AspectRatio);
  type.property("aspectMode", &Self::aspectMode, &Self::set_aspectMode);
  type.property("aspectRatio", &Self::aspectRatio, &Self::set_aspectRatio);
}

// Binds the free wrappers above instead of the class's own statics, which take a RectTransform
// pointer; the wrappers accept any component and look up its rectangle.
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

// Rebuild itself is not bound; scripts reach it through the forced version, which tolerates a
// missing rectangle.
VUSK_CLASS(engine::LayoutRebuilder, void) {
  type.method("ForceRebuildLayoutImmediate", &engine::force_rebuild);
  type.method("MarkLayoutForRebuild", &engine::mark_rebuild);
}

VUSK_CLASS(engine::RectTransformUtility, void) {
  type.method("ScreenPointToLocalPointInRectangle", &engine::screen_to_local);
  type.method("ScreenPointToWorldPointInRectangle", &engine::screen_to_world);
  type.method("RectangleContainsScreenPoint", &engine::contains);
  type.method("WorldToScreenPoint", &engine::world_to_screen);
  // The one entry here whose wrapper fails on a null component itself; the three rectangle tests
  // pass null along.
  type.method("CalculateRelativeRectTransformBounds", &engine::relative_bounds);
}
