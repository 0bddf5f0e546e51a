/*
 * Keeps one process-wide list of sorting layers and translates between a layer's name, its id and
 * its place in the list. Define replaces the whole list, and the lookups walk it front to back, so
 * the first of two equal names wins. An id is the signed distance from "Default", while a layer
 * value counts up from 0 at the rearmost layer.
 */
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
  static std::vector<Layer> list{{"BG", -1},     {"Default", 0}, {"MainUI", 1},   {"Dialog", 2},
                                 {"Message", 3}, {"Top", 4},     {"TopEffect", 5}};
  return list;
}

}  // namespace

void SortingLayer::Define(const std::vector<std::string>& names_in_order) {
  std::vector<Layer> next;
  for (const auto& name : names_in_order) next.push_back({name, 0});
  auto fallback = std::find_if(next.begin(), next.end(), [](const Layer& l) { return l.name == "Default"; });
  if (fallback == next.end()) fallback = next.insert(next.begin(), {"Default", 0});
  // Ids count outwards from "Default", so that a larger id always draws in front.
  const auto origin = fallback - next.begin();
  // {"Back", "Default", "Front"} has its origin at 1, which gives the ids -1, 0 and 1.
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(next.size()); ++i)
    next[static_cast<size_t>(i)].id = static_cast<int32_t>(i - origin);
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

// In the starting list "BG" has id -1 and value 0, and "TopEffect" has id 5 and value 6.
int32_t SortingLayer::GetLayerValueFromID(int32_t id) {
  const auto& list = layers();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == id) return static_cast<int32_t>(i);
  // The retry ends because the list holds an entry with id 0 from the start and after each Define.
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
