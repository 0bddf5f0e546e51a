#include "ui/widgets/rect_transform_extensions.h"

#include <array>
#include <utility>

#include "reflect/builder.h"

namespace {

using Anchors = std::pair<glm::vec2, glm::vec2>;

/// (anchorMin, anchorMax) of each preset, in the enumeration's order.
constexpr std::array<Anchors, 16> kPresets = {{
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

}  // namespace

void RectTransformExtensions::SetAnchor(engine::RectTransform& rectTransform, AnchorPresets preset) {
  const auto index = static_cast<size_t>(preset);
  if (static_cast<int32_t>(preset) < 0 || index >= kPresets.size()) return;
  const glm::vec2 position = rectTransform.anchored_position();
  rectTransform.set_anchor_min(kPresets[index].first);
  rectTransform.set_anchor_max(kPresets[index].second);
  rectTransform.set_anchored_position(position);
}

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
