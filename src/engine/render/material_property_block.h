/*
 * Wraps one MaterialProperties bag behind setters and getters by id, with name overloads that
 * resolve the name through Shader::PropertyToID and then call the id form. Values stay until
 * overwritten or cleared, and the bag's version tells readers of values() that something may have
 * changed.
 */
#pragma once
// Values a renderer lays over its materials for its own items only, without copying a material: the
// way many cards share one material and still show each its own texture or tint.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/material_properties.h"
#include "engine/render/shader.h"
#include "reflect/object.h"

namespace engine {

// Holds no shader to check against, so an id is accepted whether or not a material's shader
// declares it.
class MaterialPropertyBlock : public reflect::Object {
 public:
  // A texture set to none still makes an entry, so the block is not empty until it is cleared.
  bool isEmpty() const { return values_.values().empty(); }
  // Raises the version even when the block was already empty.
  void Clear() { values_.clear(); }

  // Setters that go through the bag's set leave the version alone when the same kind and value is
  // already there.
  void SetFloat(int32_t id, float value) { values_.set(id, value); }
  void SetInt(int32_t id, int32_t value) { values_.set(id, value); }
  void SetColor(int32_t id, Color value) { values_.set(id, value); }
  void SetVector(int32_t id, Vector4 value) { values_.set(id, value); }
  // Writes into the slot in place, so its scale and offset are kept; a value of another kind is
  // first replaced by a fresh slot. The version grows even for the same texture, unlike in
  // Material::SetTexture.
  void SetTexture(int32_t id, const reflect::Ref<Texture>& texture) {
    values_.texture_slot(id).texture = texture;
  }
  void SetFloatArray(int32_t id, std::vector<float> values) { values_.set(id, std::move(values)); }
  void SetVectorArray(int32_t id, std::vector<Vector4> values) { values_.set(id, std::move(values)); }

  /// 0 (a transparent black, a zero vector, none, an empty array) for a property the block lacks.
  float GetFloat(int32_t id) const;
  int32_t GetInt(int32_t id) const;
  Color GetColor(int32_t id) const;
  Vector4 GetVector(int32_t id) const;
  reflect::Ref<Texture> GetTexture(int32_t id) const;
  std::vector<float> GetFloatArray(int32_t id) const;
  std::vector<Vector4> GetVectorArray(int32_t id) const;

  // By name, as scripts call them.
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetInt(std::string_view name, int32_t v) { SetInt(Shader::PropertyToID(name), v); }
  void SetColor(std::string_view name, Color v) { SetColor(Shader::PropertyToID(name), v); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  void SetTexture(std::string_view name, const reflect::Ref<Texture>& t) {
    SetTexture(Shader::PropertyToID(name), t);
  }
  // The array is moved through the id form into the bag, so passing a temporary copies no
  // elements.
  void SetFloatArray(std::string_view name, std::vector<float> v) {
    SetFloatArray(Shader::PropertyToID(name), std::move(v));
  }
  void SetVectorArray(std::string_view name, std::vector<Vector4> v) {
    SetVectorArray(Shader::PropertyToID(name), std::move(v));
  }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  int32_t GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  reflect::Ref<Texture> GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
  }
  // Gives a copy; editing it leaves the block as it was.
  std::vector<float> GetFloatArray(std::string_view name) const {
    return GetFloatArray(Shader::PropertyToID(name));
  }
  std::vector<Vector4> GetVectorArray(std::string_view name) const {
    return GetVectorArray(Shader::PropertyToID(name));
  }

  const MaterialProperties& values() const { return values_; }
  // Writable access reaches what the setters here do not offer, such as a texture's scale and
  // offset through texture_slot.
  MaterialProperties& values() { return values_; }

 private:
  MaterialProperties values_;
};

}  // namespace engine
