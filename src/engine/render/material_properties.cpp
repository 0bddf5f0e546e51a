/*
 * Stores property values as a vector of id and value pairs sorted by id, one entry per id, so that
 * lookups are binary searches and walks go in ascending order. Typed reads convert between float
 * and int and between colour and vector, and otherwise fall back to an empty value. Writers keep
 * the order and raise the version that caches compare.
 */
#include "engine/render/material_properties.h"

#include <algorithm>

namespace engine {

// The search gives the first entry not below the id, which may be a larger one: with ids 3 and 7,
// looking up 5 lands on 7 and must answer end.
MaterialProperties::Values::const_iterator MaterialProperties::lookup(int32_t id) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const auto& entry, int32_t key) { return entry.first < key; });
  return it != values_.end() && it->first == id ? it : values_.end();
}

const PropertyValue* MaterialProperties::find_any(int32_t id) const {
  auto it = lookup(id);
  return it == values_.end() ? nullptr : &it->second;
}

float MaterialProperties::float_of(int32_t id) const {
  if (const float* v = find<float>(id)) return *v;
  if (const int32_t* v = find<int32_t>(id)) return static_cast<float>(*v);
  return 0.f;
}

// The upper bound is the largest float below 2^31, so a stored 3e9 reads as 2147483520; 2147483647
// itself would round up out of range as a float.
int32_t MaterialProperties::int_of(int32_t id) const {
  if (const int32_t* v = find<int32_t>(id)) return *v;
  // A float written by a script may lie outside the integers.
  if (const float* v = find<float>(id))
    return static_cast<int32_t>(std::clamp(*v, -2147483648.f, 2147483520.f));
  return 0;
}

Color MaterialProperties::color_of(int32_t id) const {
  if (const Color* v = find<Color>(id)) return *v;
  if (const Vector4* v = find<Vector4>(id)) return {v->x, v->y, v->z, v->w};
  return {0, 0, 0, 0};
}

Vector4 MaterialProperties::vector_of(int32_t id) const {
  if (const Vector4* v = find<Vector4>(id)) return *v;
  if (const Color* v = find<Color>(id)) return {v->r, v->g, v->b, v->a};
  return {};
}

reflect::Ref<Texture> MaterialProperties::texture_of(int32_t id) const {
  const TextureSlot* slot = find<TextureSlot>(id);
  return slot ? slot->texture : reflect::Ref<Texture>();
}

std::vector<float> MaterialProperties::float_array_of(int32_t id) const {
  const auto* v = find<std::vector<float>>(id);
  return v ? *v : std::vector<float>{};
}

std::vector<Vector4> MaterialProperties::vector_array_of(int32_t id) const {
  const auto* v = find<std::vector<Vector4>>(id);
  return v ? *v : std::vector<Vector4>{};
}

// Equality covers the kind as well as the value, so int 1 over float 1 is a change.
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

// The version moves before the caller writes, whether or not that write changes anything. Use the
// reference at once: adding another id can move the entries, and clear removes them.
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

// With ids 1 and 5 here and 5 and 9 in other, the result holds 1, 5 and 9, with 5 taken from
// other.
void MaterialProperties::copy_from(const MaterialProperties& other) {
  for (const auto& [id, value] : other.values_) set(id, value);
}

}  // namespace engine
