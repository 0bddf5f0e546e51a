/*
 * Keeps a shader reference, a bag of property values and a list of keywords, and registers them
 * for scripts. Value writes end in the bag's set, which ignores equal values; shader and keyword
 * edits count in changes_ instead, and version() adds the two counts so that caches see either
 * kind. Reads go to the bag's typed getters, which convert between related kinds.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "reflect/builder.h"

namespace engine {

namespace {

int32_t main_tex() {
  static const int32_t id = Shader::PropertyToID("_MainTex");
  return id;
}
int32_t main_color() {
  static const int32_t id = Shader::PropertyToID("_Color");
  return id;
}

}  // namespace

Material::Material(const reflect::Ref<Shader>& shader) : name(shader ? shader->name : ""), shader_(shader) {}

// The value bag and keyword list are copied, so later edits stay apart, while the shader and
// textures remain shared references. changes_ starts again at 0 and the base object is built
// afresh.
Material::Material(const Material& source)
    : reflect::Object(),
      name(source.name),
      renderQueue(source.renderQueue),
      shader_(source.shader_),
      properties_(source.properties_),
      keywords_(source.keywords_) {}

// Values set under the old shader stay. The count grows even when the same shader is given again.
void Material::set_shader(const reflect::Ref<Shader>& shader) {
  shader_ = shader;
  ++changes_;
}

// Zero counts as an own queue. With renderQueue 3000 the answer is 3000; with -1 and a shader at
// 2450 it is 2450.
int32_t Material::queue() const {
  if (renderQueue >= 0) return renderQueue;
  return shader_ ? shader_->renderQueue : 2000;
}

bool Material::HasProperty(int32_t id) const {
  return properties_.has(id) || (shader_ && shader_->declares(id));
}

// Edits a copy of the slot so that scale and offset survive a new texture, and so that set can
// compare old with new and leave the version alone when they match. A value of another kind under
// this id is replaced by a fresh slot with scale (1, 1).
void Material::SetTexture(int32_t id, const reflect::Ref<Texture>& texture) {
  const TextureSlot* slot = properties_.find<TextureSlot>(id);
  TextureSlot next = slot ? *slot : TextureSlot{};
  next.texture = texture;
  set(id, std::move(next));
}

void Material::SetTextureScale(int32_t id, Vector2 scale) {
  const TextureSlot* slot = properties_.find<TextureSlot>(id);
  TextureSlot next = slot ? *slot : TextureSlot{};
  next.scale = scale;
  set(id, std::move(next));
}

void Material::SetTextureOffset(int32_t id, Vector2 offset) {
  const TextureSlot* slot = properties_.find<TextureSlot>(id);
  TextureSlot next = slot ? *slot : TextureSlot{};
  next.offset = offset;
  set(id, std::move(next));
}

// Stored as vectors, since the bag has no colour array kind; GetVectorArray reads them back with
// r, g, b, a as x, y, z, w.
void Material::SetColorArray(int32_t id, const std::vector<Color>& values) {
  std::vector<Vector4> vectors;
  vectors.reserve(values.size());
  for (const Color& c : values) vectors.emplace_back(c.r, c.g, c.b, c.a);
  set(id, std::move(vectors));
}

float Material::GetFloat(int32_t id) const { return properties_.float_of(id); }
int32_t Material::GetInt(int32_t id) const { return properties_.int_of(id); }
Color Material::GetColor(int32_t id) const { return properties_.color_of(id); }
Vector4 Material::GetVector(int32_t id) const { return properties_.vector_of(id); }
reflect::Ref<Texture> Material::GetTexture(int32_t id) const { return properties_.texture_of(id); }

// Without a slot the scale is (1, 1), as in a fresh slot, not the zero that other getters give.
Vector2 Material::GetTextureScale(int32_t id) const {
  const TextureSlot* slot = properties_.find<TextureSlot>(id);
  return slot ? slot->scale : Vector2(1, 1);
}

Vector2 Material::GetTextureOffset(int32_t id) const {
  const TextureSlot* slot = properties_.find<TextureSlot>(id);
  return slot ? slot->offset : Vector2();
}

std::vector<float> Material::GetFloatArray(int32_t id) const { return properties_.float_array_of(id); }
std::vector<Vector4> Material::GetVectorArray(int32_t id) const { return properties_.vector_array_of(id); }

reflect::Ref<Texture> Material::get_mainTexture() const { return GetTexture(main_tex()); }
void Material::put_mainTexture(const reflect::Ref<Texture>& texture) { SetTexture(main_tex(), texture); }
Vector2 Material::get_mainTextureOffset() const { return GetTextureOffset(main_tex()); }
void Material::put_mainTextureOffset(Vector2 offset) { SetTextureOffset(main_tex(), offset); }
Vector2 Material::get_mainTextureScale() const { return GetTextureScale(main_tex()); }
void Material::put_mainTextureScale(Vector2 scale) { SetTextureScale(main_tex(), scale); }
// An unset colour reads as white here, though GetColor would give transparent black.
Color Material::get_color() const {
  return properties_.has(main_color()) ? GetColor(main_color()) : Color(1, 1, 1, 1);
}
void Material::put_color(Color color) { SetColor(main_color(), color); }

// Keeps each keyword once, so enabling it again leaves the version alone.
void Material::EnableKeyword(std::string_view keyword) {
  if (IsKeywordEnabled(keyword)) return;
  keywords_.emplace_back(keyword);
  ++changes_;
}

void Material::DisableKeyword(std::string_view keyword) {
  if (std::erase(keywords_, keyword)) ++changes_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Merges rather than replaces: ids the other lacks keep their values here, and keywords and queue
// are untouched.
void Material::CopyPropertiesFromMaterial(const Material& other) { properties_.copy_from(other.properties_); }

// Drops the shader and texture references at once, since a Ref can still hold a destroyed
// material. Clearing the bag also raises version(), which resetting shader_ does not.
void Material::on_destroyed() {
  shader_ = {};
  properties_.clear();
  reflect::Object::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::Material, reflect::Object) {
  type.constructor<std::string>().defaults(std::string("New Material"));
  type.field("name", &Self::name);
  type.field("renderQueue", &Self::renderQueue);
  type.property("shader", &Self::shader, &Self::set_shader);
  type.property("mainTexture", &Self::get_mainTexture, &Self::put_mainTexture);
  type.property("mainTextureOffset", &Self::get_mainTextureOffset, &Self::put_mainTextureOffset);
  type.property("mainTextureScale", &Self::get_mainTextureScale, &Self::put_mainTextureScale);
  type.property("color", &Self::get_color, &Self::put_color);
  type.method("HasProperty", static_cast<bool (Self::*)(int32_t) const>(&Self::HasProperty));
  type.method("HasProperty", static_cast<bool (Self::*)(std::string_view) const>(&Self::HasProperty));
// Registers four overloads per use: set and get, each by id and by name, with casts to pick the
// one meant. Result is not a parameter but is expanded where the macro is used, so it must be
// defined before each use and undefined before it gets another type.
#define VUSK_MATERIAL_PAIR(Name, Value)                                                             \
  type.method("Set" #Name, static_cast<void (Self::*)(int32_t, Value)>(&Self::Set##Name));          \
  type.method("Set" #Name, static_cast<void (Self::*)(std::string_view, Value)>(&Self::Set##Name)); \
  type.method("Get" #Name, static_cast<Result (Self::*)(int32_t) const>(&Self::Get##Name));         \
  type.method("Get" #Name, static_cast<Result (Self::*)(std::string_view) const>(&Self::Get##Name))
#define Result float
  VUSK_MATERIAL_PAIR(Float, float);
#undef Result
#define Result int32_t
  VUSK_MATERIAL_PAIR(Int, int32_t);
#undef Result
#define Result engine::Color
  VUSK_MATERIAL_PAIR(Color, engine::Color);
#undef Result
#define Result engine::Vector4
  VUSK_MATERIAL_PAIR(Vector, engine::Vector4);
#undef Result
// Value and Result differ here: the setter takes a const reference and the getter returns by
// value, and the casts must match both signatures.
#define Result reflect::Ref<engine::Texture>
  VUSK_MATERIAL_PAIR(Texture, const reflect::Ref<engine::Texture>&);
#undef Result
#define Result engine::Vector2
  VUSK_MATERIAL_PAIR(TextureScale, engine::Vector2);
  VUSK_MATERIAL_PAIR(TextureOffset, engine::Vector2);
#undef Result
#define Result std::vector<float>
  VUSK_MATERIAL_PAIR(FloatArray, std::vector<float>);
#undef Result
#define Result std::vector<engine::Vector4>
  VUSK_MATERIAL_PAIR(VectorArray, std::vector<engine::Vector4>);
#undef Result
#undef VUSK_MATERIAL_PAIR
  // Written out by hand because it has no getter to pair with.
  type.method("SetColorArray",
              static_cast<void (Self::*)(int32_t, const std::vector<engine::Color>&)>(&Self::SetColorArray));
  type.method(
      "SetColorArray",
      static_cast<void (Self::*)(std::string_view, const std::vector<engine::Color>&)>(&Self::SetColorArray));
  type.method("EnableKeyword", &Self::EnableKeyword);
  type.method("DisableKeyword", &Self::DisableKeyword);
  type.method("IsKeywordEnabled", &Self::IsKeywordEnabled);
  type.method("CopyPropertiesFromMaterial",
              static_cast<void (Self::*)(const reflect::Ref<Self>&)>(&Self::CopyPropertiesFromMaterial));
}
