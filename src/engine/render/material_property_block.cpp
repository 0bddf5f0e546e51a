#include "engine/render/material_property_block.h"

#include <algorithm>

#include "reflect/builder.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(int32_t id) const {
  if (const float* v = values_.find<float>(id)) return *v;
  if (const int32_t* v = values_.find<int32_t>(id)) return static_cast<float>(*v);
  return 0.f;
}

int32_t MaterialPropertyBlock::GetInt(int32_t id) const {
  if (const int32_t* v = values_.find<int32_t>(id)) return *v;
  // A float written by a script may lie outside the integers.
  if (const float* v = values_.find<float>(id))
    return static_cast<int32_t>(std::clamp(*v, -2147483648.f, 2147483520.f));
  return 0;
}

Color MaterialPropertyBlock::GetColor(int32_t id) const {
  if (const Color* v = values_.find<Color>(id)) return *v;
  if (const Vector4* v = values_.find<Vector4>(id)) return {v->x, v->y, v->z, v->w};
  return {0, 0, 0, 0};
}

Vector4 MaterialPropertyBlock::GetVector(int32_t id) const {
  if (const Vector4* v = values_.find<Vector4>(id)) return *v;
  if (const Color* v = values_.find<Color>(id)) return {v->r, v->g, v->b, v->a};
  return {};
}

reflect::Ref<Texture> MaterialPropertyBlock::GetTexture(int32_t id) const {
  const TextureSlot* slot = values_.find<TextureSlot>(id);
  return slot ? slot->texture : reflect::Ref<Texture>();
}

std::vector<float> MaterialPropertyBlock::GetFloatArray(int32_t id) const {
  const auto* v = values_.find<std::vector<float>>(id);
  return v ? *v : std::vector<float>{};
}

std::vector<Vector4> MaterialPropertyBlock::GetVectorArray(int32_t id) const {
  const auto* v = values_.find<std::vector<Vector4>>(id);
  return v ? *v : std::vector<Vector4>{};
}

}  // namespace engine

VUSK_CLASS(engine::MaterialPropertyBlock, reflect::Object) {
  type.constructor<>();
  type.property("isEmpty", &Self::isEmpty);
  type.method("Clear", &Self::Clear);
#define VUSK_BLOCK_PAIR(Name, Value, Result)                                                        \
  type.method("Set" #Name, static_cast<void (Self::*)(int32_t, Value)>(&Self::Set##Name));          \
  type.method("Set" #Name, static_cast<void (Self::*)(std::string_view, Value)>(&Self::Set##Name)); \
  type.method("Get" #Name, static_cast<Result (Self::*)(int32_t) const>(&Self::Get##Name));         \
  type.method("Get" #Name, static_cast<Result (Self::*)(std::string_view) const>(&Self::Get##Name))
  VUSK_BLOCK_PAIR(Float, float, float);
  VUSK_BLOCK_PAIR(Int, int32_t, int32_t);
  VUSK_BLOCK_PAIR(Color, engine::Color, engine::Color);
  VUSK_BLOCK_PAIR(Vector, engine::Vector4, engine::Vector4);
  VUSK_BLOCK_PAIR(Texture, const reflect::Ref<engine::Texture>&, reflect::Ref<engine::Texture>);
  VUSK_BLOCK_PAIR(FloatArray, std::vector<float>, std::vector<float>);
  VUSK_BLOCK_PAIR(VectorArray, std::vector<engine::Vector4>, std::vector<engine::Vector4>);
#undef VUSK_BLOCK_PAIR
}
