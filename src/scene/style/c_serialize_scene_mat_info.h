#pragma once
// A material of a scene and the texture that belongs to it, kept for the content tools.
#include <string>

struct CSerializeSceneMatInfo {
  using IsReflectedValue = void;
  CSerializeSceneMatInfo() = default;
  CSerializeSceneMatInfo(std::string matPath, std::string texPath)
      : MatPath(std::move(matPath)), TexPath(std::move(texPath)) {}

  std::string MatPath;
  std::string TexPath;
  bool operator==(const CSerializeSceneMatInfo&) const = default;
};
