/*
 * Answers a block's typed reads from its value bag and registers the class for scripts. The
 * getters only forward, so conversions and empty defaults are those of MaterialProperties, the
 * same as a material's.
 */
#include "engine/render/material_property_block.h"

#include "reflect/builder.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(int32_t id) const { return values_.float_of(id); }
int32_t MaterialPropertyBlock::GetInt(int32_t id) const { return values_.int_of(id); }
Color MaterialPropertyBlock::GetColor(int32_t id) const { return values_.color_of(id); }
Vector4 MaterialPropertyBlock::GetVector(int32_t id) const { return values_.vector_of(id); }
reflect::Ref<Texture> MaterialPropertyBlock::GetTexture(int32_t id) const { return values_.texture_of(id); }
std::vector<float> MaterialPropertyBlock::GetFloatArray(int32_t id) const {
  return values_.float_array_of(id);
}
std::vector<Vector4> MaterialPropertyBlock::GetVectorArray(int32_t id) const {
  return values_.vector_array_of(id);
}

}  // namespace engine

VUSK_CLASS(engine::MaterialPropertyBlock, reflect::Object) {
  type.constructor<>();
  type.property("isEmpty", &Self::isEmpty);
  type.method("Clear", &Self::Clear);
// Each use registers four methods: Float gives SetFloat and GetFloat, both by id and by name. The
// casts are needed because the address of an overloaded method does not say which overload is
// meant.
#define VUSK_BLOCK_PAIR(Name, Value, Result)                                                        \
  type.method("Set" #Name, static_cast<void (Self::*)(int32_t, Value)>(&Self::Set##Name));          \
  type.method("Set" #Name, static_cast<void (Self::*)(std::string_view, Value)>(&Self::Set##Name)); \
  type.method("Get" #Name, static_cast<Result (Self::*)(int32_t) const>(&Self::Get##Name));         \
  type.method("Get" #Name, static_cast<Result (Self::*)(std::string_view) const>(&Self::Get##Name))
  VUSK_BLOCK_PAIR(Float, float, float);
  VUSK_BLOCK_PAIR(Int, int32_t, int32_t);
  VUSK_BLOCK_PAIR(Color, engine::Color, engine::Color);
  VUSK_BLOCK_PAIR(Vector, engine::Vector4, engine::Vector4);
  // Setter parameter and getter result are separate macro arguments because they differ here: a
  // const reference in, a Ref by value out.
  VUSK_BLOCK_PAIR(Texture, const reflect::Ref<engine::Texture>&, reflect::Ref<engine::Texture>);
  VUSK_BLOCK_PAIR(FloatArray, std::vector<float>, std::vector<float>);
  VUSK_BLOCK_PAIR(VectorArray, std::vector<engine::Vector4>, std::vector<engine::Vector4>);
#undef VUSK_BLOCK_PAIR
}
