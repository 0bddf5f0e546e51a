/*
 * Keeps one process-wide table of layer names, translates between names, indices and bit masks,
 * and registers these lookups for scripts. Lookups read the table afresh, so a name set through
 * Define counts from the next call on.
 */
#include "engine/scene/layer_mask.h"

#include <array>

#include "base/failure.h"
#include "reflect/builder.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayers>& names() {
  // Slots not assigned here, such as 3, 6 and 7, stay empty strings and count as unnamed.
  static std::array<std::string, LayerMask::kLayers> table = [] {
    std::array<std::string, LayerMask::kLayers> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "UIFX";
    t[9] = "3D Effect";
    t[10] = "OutlineLight";
    t[11] = "Terrain";
    t[12] = "UIAlways";
    t[13] = "CustomUI";
    t[14] = "3D Model For KAGU";
    return t;
  }();
  return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed slot.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayers; ++i) {
    // If two layers share a name, the lower index wins.
    if (names()[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < kLayers ? names()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(const std::vector<std::string>& list) {
  uint32_t mask = 0;
  for (const auto& name : list) {
    const int layer = NameToLayer(name);
    // "Default" and "UI" give 1 | 32 = 33. The unsigned 1 keeps the shift to bit 31 well defined.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kLayers) base::fail(base::FailureKind::Argument, "layer {} out of range", layer);
  names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine

VUSK_CLASS(engine::LayerMask, void) {
  type.constructor<>();
  type.field("value", &Self::value);
  type.method("NameToLayer", &Self::NameToLayer);
  type.method("LayerToName", &Self::LayerToName);
  type.method("GetMask", &Self::GetMask);
}
