#include "engine/render/material_properties.h"

#include <algorithm>

namespace engine {

MaterialProperties::Values::const_iterator MaterialProperties::lookup(int32_t id) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const auto& entry, int32_t key) { return entry.first < key; });
  return it != values_.end() && it->first == id ? it : values_.end();
}

const PropertyValue* MaterialProperties::find_any(int32_t id) const {
  auto it = lookup(id);
  return it == values_.end() ? nullptr : &it->second;
}

bool MaterialProperties::set(int32_t id, PropertyValue value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const auto& entry, int32_t key) { return entry.first < key; });
  if (it != values_.end() && it->first == id) {
    if (it->second == value) return false;
    it->second = std::move(value);
  } else {
    values_.emplace(it, id, std::move(value));
  }
  ++version_;
  return true;
}

TextureSlot& MaterialProperties::texture_slot(int32_t id) {
  auto it = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const auto& entry, int32_t key) { return entry.first < key; });
  if (it == values_.end() || it->first != id)
    it = values_.emplace(it, id, TextureSlot{});
  else if (!std::holds_alternative<TextureSlot>(it->second))
    it->second = TextureSlot{};
  ++version_;
  return std::get<TextureSlot>(it->second);
}

void MaterialProperties::copy_from(const MaterialProperties& other) {
  for (const auto& [id, value] : other.values_) set(id, value);
}

}  // namespace engine
