/*
 * Turns a preset into anchor or pivot points by using its number as the index of a constant table,
 * then writes them to the rectangle. The tables and the enumerations are tied by order alone, so a
 * preset inserted or moved in one must be inserted or moved in the other. Scripts come in through
 * the s_ forms, which check the reference and pass on to the plain ones.
 */
#include "ui/widgets/rect_transform_extensions.h"

#include <array>
#include <utility>

#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

using Anchors = std::pair<glm::vec2, glm::vec2>;

/// (anchorMin, anchorMax) of each anchor preset, in the enumeration's order.
constexpr std::array<Anchors, 16> kAnchors = {{
    {{0.5f, 0.5f}, {0.5f, 0.5f}},
    {{0.0f, 1.0f}, {0.0f, 1.0f}},
    {{1.0f, 1.0f}, {1.0f, 1.0f}},
    {{0.0f, 0.0f}, {0.0f, 0.0f}},
    {{1.0f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 0.5f}, {0.0f, 0.5f}},
    {{1.0f, 0.5f}, {1.0f, 0.5f}},
    {{0.5f, 1.0f}, {0.5f, 1.0f}},
    {{0.5f, 0.0f}, {0.5f, 0.0f}},
    {{0.0f, 0.0f}, {0.0f, 1.0f}},
    {{1.0f, 0.0f}, {1.0f, 1.0f}},
    {{0.5f, 0.0f}, {0.5f, 1.0f}},
    {{0.0f, 1.0f}, {1.0f, 1.0f}},
    {{0.0f, 0.5f}, {1.0f, 0.5f}},
    {{0.0f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 0.0f}, {1.0f, 1.0f}},
}};

/// The pivot of each pivot preset, in the enumeration's order.
constexpr std::array<glm::vec2, 9> kPivots = {{
    {0.0f, 1.0f},
    {0.5f, 1.0f},
    {1.0f, 1.0f},
    {0.0f, 0.5f},
    {0.5f, 0.5f},
    {1.0f, 0.5f},
    {0.0f, 0.0f},
    {0.5f, 0.0f},
    {1.0f, 0.0f},
}};

/// The table entry of an enumeration value, or none outside the table.
template <class E, size_t N>
const auto* entry_of(const std::array<E, N>& table, int32_t value) {
  // The sign is tested before the cast, since a negative number would turn into a huge size_t. For
  // the 16 anchors, 15 gives the last row and 16 gives null. The pointer stays valid because both
  // tables last as long as the program.
  return value >= 0 && static_cast<size_t>(value) < N ? &table[static_cast<size_t>(value)] : nullptr;
}

}  // namespace

void RectTransformExtensions::SetAnchor(engine::RectTransform& source, AnchorPresets allign) {
  // HorStretchTop is 12, whose row is (0, 1) and (1, 1): the anchors span the parent's full width
  // along its top edge.
  if (const auto* anchors = entry_of(kAnchors, static_cast<int32_t>(allign))) {
    source.set_anchor_min(anchors->first);
    source.set_anchor_max(anchors->second);
  }
}

void RectTransformExtensions::SetPivot(engine::RectTransform& source, PivotPresets preset) {
  // Numbers do not carry over between the two enumerations: TopCenter is 1 here, giving (0.5, 1),
  // but 7 among the anchors.
  if (const auto* pivot = entry_of(kPivots, static_cast<int32_t>(preset))) source.set_pivot(*pivot);
}

void RectTransformExtensions::s_SetAnchor(const reflect::Ref<engine::RectTransform>& source,
                                          AnchorPresets allign) {
  // The reference is tested here because SetAnchor takes a plain reference and cannot be handed a
  // missing rectangle.
  if (source) SetAnchor(*source, allign);
}

void RectTransformExtensions::s_SetPivot(const reflect::Ref<engine::RectTransform>& source,
                                         PivotPresets preset) {
  if (source) SetPivot(*source, preset);
}

}  // namespace VUSK::UI

using VUSK::UI::AnchorPresets;
using VUSK::UI::PivotPresets;

// A new preset needs a line here besides its enumerator and its table row. A row left out of a
// longer table would be filled with zeros and pass for the bottom left corner.
VUSK_ENUM(AnchorPresets) {
  type.value("MiddleCenter", AnchorPresets::MiddleCenter);
  type.value("TopLeft", AnchorPresets::TopLeft);
  type.value("TopRight", AnchorPresets::TopRight);
  type.value("BottomLeft", AnchorPresets::BottomLeft);
  type.value("BottomRight", AnchorPresets::BottomRight);
  type.value("MiddleLeft", AnchorPresets::MiddleLeft);
  type.value("MiddleRight", AnchorPresets::MiddleRight);
  type.value("TopCenter", AnchorPresets::TopCenter);
  type.value("BottomCenter", AnchorPresets::BottomCenter);
  type.value("VertStretchLeft", AnchorPresets::VertStretchLeft);
  type.value("VertStretchRight", AnchorPresets::VertStretchRight);
  type.value("VertStretchCenter", AnchorPresets::VertStretchCenter);
  type.value("HorStretchTop", AnchorPresets::HorStretchTop);
  type.value("HorStretchMiddle", AnchorPresets::HorStretchMiddle);
  type.value("HorStretchBottom", AnchorPresets::HorStretchBottom);
  type.value("StretchAll", AnchorPresets::StretchAll);
}

VUSK_ENUM(PivotPresets) {
  type.value("TopLeft", PivotPresets::TopLeft);
  type.value("TopCenter", PivotPresets::TopCenter);
  type.value("TopRight", PivotPresets::TopRight);
  type.value("MiddleLeft", PivotPresets::MiddleLeft);
  type.value("MiddleCenter", PivotPresets::MiddleCenter);
  type.value("MiddleRight", PivotPresets::MiddleRight);
  type.value("BottomLeft", PivotPresets::BottomLeft);
  type.value("BottomCenter", PivotPresets::BottomCenter);
  type.value("BottomRight", PivotPresets::BottomRight);
}

// Registered without the s_ prefix, so a script that calls SetAnchor reaches the form that accepts
// a missing rectangle.
VUSK_CLASS(VUSK::UI::RectTransformExtensions, void) {
  type.method("SetAnchor", &Self::s_SetAnchor);
  type.method("SetPivot", &Self::s_SetPivot);
}
