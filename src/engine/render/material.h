#pragma once
// Materials: a shader and the values of its properties. Shared by every renderer that holds it, so
// an edit shows on all of them; Renderer::materials() gives a renderer copies of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material_properties.h"
#include "engine/render/shader.h"
#include "reflect/object.h"

namespace engine {

class Material : public reflect::Object {
 public:
  Material() = default;
  explicit Material(std::string name) : name(std::move(name)) {}
  explicit Material(const reflect::Ref<Shader>& shader);
  /// A copy with the source's shader, queue, keywords and values; named after the source.
  explicit Material(const Material& source);

  std::string name;
  /// -1 takes the shader's queue.
  int32_t renderQueue = -1;

  reflect::Ref<Shader> shader() const { return shader_; }
  void set_shader(const reflect::Ref<Shader>& shader);
  /// The queue it draws in: its own, else its shader's, else 2000.
  int32_t queue() const;

  /// True when the shader declares the property, or a value was set for it.
  bool HasProperty(int32_t id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  void SetFloat(int32_t id, float value) { set(id, value); }
  void SetInt(int32_t id, int32_t value) { set(id, value); }
  void SetColor(int32_t id, Color value) { set(id, value); }
  void SetVector(int32_t id, Vector4 value) { set(id, value); }
  void SetTexture(int32_t id, const reflect::Ref<Texture>& texture);
  void SetTextureScale(int32_t id, Vector2 scale);
  void SetTextureOffset(int32_t id, Vector2 offset);
  void SetFloatArray(int32_t id, std::vector<float> values) { set(id, std::move(values)); }
  void SetVectorArray(int32_t id, std::vector<Vector4> values) { set(id, std::move(values)); }
  void SetColorArray(int32_t id, const std::vector<Color>& values);

  /// 0 (or a transparent black, a zero vector, none, an empty array) for a property with no value.
  float GetFloat(int32_t id) const;
  int32_t GetInt(int32_t id) const;
  Color GetColor(int32_t id) const;
  Vector4 GetVector(int32_t id) const;
  reflect::Ref<Texture> GetTexture(int32_t id) const;
  Vector2 GetTextureScale(int32_t id) const;
  Vector2 GetTextureOffset(int32_t id) const;
  std::vector<float> GetFloatArray(int32_t id) const;
  std::vector<Vector4> GetVectorArray(int32_t id) const;

  // The same by name, as scripts and templates call them.
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetInt(std::string_view name, int32_t value) { SetInt(Shader::PropertyToID(name), value); }
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
  void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
  void SetTexture(std::string_view name, const reflect::Ref<Texture>& t) {
    SetTexture(Shader::PropertyToID(name), t);
  }
  void SetTextureScale(std::string_view name, Vector2 v) { SetTextureScale(Shader::PropertyToID(name), v); }
  void SetTextureOffset(std::string_view name, Vector2 v) { SetTextureOffset(Shader::PropertyToID(name), v); }
  void SetFloatArray(std::string_view name, std::vector<float> v) {
    SetFloatArray(Shader::PropertyToID(name), std::move(v));
  }
  void SetVectorArray(std::string_view name, std::vector<Vector4> v) {
    SetVectorArray(Shader::PropertyToID(name), std::move(v));
  }
  void SetColorArray(std::string_view name, const std::vector<Color>& v) {
    SetColorArray(Shader::PropertyToID(name), v);
  }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  int32_t GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  reflect::Ref<Texture> GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
  }
  Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyToID(name)); }
  Vector2 GetTextureOffset(std::string_view name) const {
    return GetTextureOffset(Shader::PropertyToID(name));
  }
  std::vector<float> GetFloatArray(std::string_view name) const {
    return GetFloatArray(Shader::PropertyToID(name));
  }
  std::vector<Vector4> GetVectorArray(std::string_view name) const {
    return GetVectorArray(Shader::PropertyToID(name));
  }

  /// "_MainTex" and "_Color".
  reflect::Ref<Texture> get_mainTexture() const;
  void put_mainTexture(const reflect::Ref<Texture>& texture);
  Vector2 get_mainTextureOffset() const;
  void put_mainTextureOffset(Vector2 offset);
  Vector2 get_mainTextureScale() const;
  void put_mainTextureScale(Vector2 scale);
  Color get_color() const;
  void put_color(Color color);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  /// Takes the other material's values (not its shader).
  void CopyPropertiesFromMaterial(const Material& other);
  void CopyPropertiesFromMaterial(const reflect::Ref<Material>& other) { CopyPropertiesFromMaterial(*other); }

  const MaterialProperties& properties() const { return properties_; }
  /// Grows with every change of shader, queue, keywords or values; drawing caches key on it.
  uint64_t version() const { return properties_.version() + changes_; }

  std::string text() const override { return name; }

 protected:
  void on_destroyed() override;

 private:
  void set(int32_t id, PropertyValue value) { properties_.set(id, std::move(value)); }

  reflect::Ref<Shader> shader_;
  MaterialProperties properties_;
  std::vector<std::string> keywords_;
  uint64_t changes_ = 0;
};

}  // namespace engine
