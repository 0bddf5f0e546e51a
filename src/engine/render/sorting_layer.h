#pragma once
// Sorting layers: named bands that canvases, particles, skeletons and mesh renderers sort by before
// their order. Ids ascend in drawing order ("Default" is 0, layers behind it are negative), so
// comparing ids compares layers; scripts and the facade rely on that.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  /// The layers in drawing order; "Default" has id 0 (put first when missing) and the others their
  /// distance from it. The client's own list is BG (-1), Default, MainUI (1) ... TopEffect (5).
  static void Define(const std::vector<std::string>& names_in_order);
  /// 0 ("Default") for an unknown name.
  static int32_t NameToID(std::string_view name);
  /// "" for an unknown id.
  static std::string IDToName(int32_t id);
  /// The layer's place in drawing order; unknown ids sort with "Default".
  static int32_t GetLayerValueFromID(int32_t id);
  static bool IsValid(int32_t id);
};

}  // namespace engine
