#include "engine/render/renderer.h"

#include "reflect/builder.h"

namespace engine {

float Material::GetFloat(int32_t id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine

VUSK_CLASS(engine::Material, reflect::Object) {
  type.constructor<std::string>().defaults(std::string("New Material"));
  type.field("name", &Self::name);
  type.field("renderQueue", &Self::renderQueue);
  type.method("SetFloat", &Self::SetFloat);
  type.method("GetFloat", &Self::GetFloat);
}

VUSK_CLASS(engine::Renderer, engine::Component) { type.field("materials", &Self::materials); }
