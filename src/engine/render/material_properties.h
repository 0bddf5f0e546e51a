#pragma once
// A bag of shader property values by id: what materials, property blocks and the shader globals hold.
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/scene/maths.h"
#include "reflect/object.h"

namespace engine {

/// A texture binding with its scale and offset (the "_ST" of the shader).
struct TextureSlot {
  reflect::Ref<Texture> texture;
  Vector2 scale{1, 1};
  Vector2 offset{0, 0};
  friend bool operator==(const TextureSlot& a, const TextureSlot& b) {
    return a.texture.get() == b.texture.get() && a.scale == b.scale && a.offset == b.offset;
  }
};

using PropertyValue =
    std::variant<float, int32_t, Color, Vector4, TextureSlot, std::vector<float>, std::vector<Vector4>>;

class MaterialProperties {
 public:
  /// Null when the id has no value of that kind.
  template <class T>
  const T* find(int32_t id) const {
    auto it = lookup(id);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  const PropertyValue* find_any(int32_t id) const;

  // Typed reads as materials and blocks answer them: a float reads as an int (clamped) and back, a
  // colour as a vector and back; no value reads as zero, transparent black, none or empty.
  float float_of(int32_t id) const;
  int32_t int_of(int32_t id) const;
  Color color_of(int32_t id) const;
  Vector4 vector_of(int32_t id) const;
  reflect::Ref<Texture> texture_of(int32_t id) const;
  std::vector<float> float_array_of(int32_t id) const;
  std::vector<Vector4> vector_array_of(int32_t id) const;
  bool has(int32_t id) const { return lookup(id) != values_.end(); }

  /// Returns false, and changes nothing, when the value is already that.
  bool set(int32_t id, PropertyValue value);
  /// The slot of a texture property, made empty on first use.
  TextureSlot& texture_slot(int32_t id);
  void clear() { values_.clear(), ++version_; }
  /// Copies every value of `other` over this bag's.
  void copy_from(const MaterialProperties& other);

  /// Ascending ids.
  const std::vector<std::pair<int32_t, PropertyValue>>& values() const { return values_; }
  /// Grows with every change, for caches of the values.
  uint64_t version() const { return version_; }

 private:
  using Values = std::vector<std::pair<int32_t, PropertyValue>>;
  Values::const_iterator lookup(int32_t id) const;
  Values values_;
  uint64_t version_ = 0;
};

}  // namespace engine
