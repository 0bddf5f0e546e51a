#pragma once
// Named object layers and 32-bit masks of them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayers = 32;

  /// -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  /// "" for an unnamed layer or one out of range.
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static int GetMask(const std::vector<std::string>& names);
  /// Names a layer (content may add its own); throws Argument outside 0..31.
  static void Define(int layer, std::string name);

  uint32_t value = 0;
  bool contains(int layer) const { return layer >= 0 && layer < kLayers && (value >> layer) & 1u; }
};

}  // namespace engine
