#include "engine/render/sorting_layer.h"

#include <algorithm>

#include "reflect/builder.h"

namespace engine {

namespace {

struct Layer {
  std::string name;
  int32_t id;
};

std::vector<Layer>& layers() {
  static std::vector<Layer> list{{"BG", 1},      {"Default", 0}, {"MainUI", 2},   {"Dialog", 3},
                                 {"Message", 4}, {"Top", 5},     {"TopEffect", 6}};
  return list;
}

}  // namespace

void SortingLayer::Define(const std::vector<std::string>& names_in_order) {
  std::vector<Layer> next;
  int32_t id = 1;
  for (const auto& name : names_in_order) next.push_back({name, name == "Default" ? 0 : id++});
  if (std::none_of(next.begin(), next.end(), [](const Layer& l) { return l.id == 0; }))
    next.insert(next.begin(), {"Default", 0});
  layers() = std::move(next);
}

int32_t SortingLayer::NameToID(std::string_view name) {
  for (const auto& layer : layers())
    if (layer.name == name) return layer.id;
  return 0;
}

std::string SortingLayer::IDToName(int32_t id) {
  for (const auto& layer : layers())
    if (layer.id == id) return layer.name;
  return "";
}

int32_t SortingLayer::GetLayerValueFromID(int32_t id) {
  const auto& list = layers();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == id) return static_cast<int32_t>(i);
  return GetLayerValueFromID(0);
}

bool SortingLayer::IsValid(int32_t id) {
  const auto& list = layers();
  return std::any_of(list.begin(), list.end(), [&](const Layer& l) { return l.id == id; });
}

}  // namespace engine

VUSK_CLASS(engine::SortingLayer, void) {
  type.method("NameToID", &Self::NameToID);
  type.method("IDToName", &Self::IDToName);
  type.method("GetLayerValueFromID", &Self::GetLayerValueFromID);
  type.method("IsValid", &Self::IsValid);
}
