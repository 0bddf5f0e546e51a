#pragma once
// Sorting layers: named bands that canvases, particles, skeletons and mesh renderers sort by before
// their order. Ids are handed out ascending, so comparing ids is not comparing layers: use value().
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  /// The layers in drawing order; "Default" has id 0. The client's own list is
  /// BG, Default, MainUI, Dialog, Message, Top, TopEffect.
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
