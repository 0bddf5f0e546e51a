#pragma once
// One material slot of a styled node: the slot and the name of the style's material for it.
#include <cstdint>
#include <string>

struct CSerializeSubMeshInfo {
  using IsReflectedValue = void;
  CSerializeSubMeshInfo() = default;
  CSerializeSubMeshInfo(int32_t index_, std::string matName) : index(index_), MatName(std::move(matName)) {}

  int32_t index = 0;    ///< the slot in the node's renderer
  std::string MatName;  ///< the material's file name without extension
  bool operator==(const CSerializeSubMeshInfo&) const = default;
};
