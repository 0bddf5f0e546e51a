/*
 * Manages a renderer's material slots and its property block. The flags in instanced_ run parallel
 * to sharedMaterials and record which slots already hold a private copy, so materials() copies
 * each slot once and the setters clear the flag when a foreign material comes in.
 */
#include "engine/render/renderer.h"

#include "engine/render/material_property_block.h"
#include "reflect/builder.h"

namespace engine {

// Empty slots are skipped without a flag, so a material put there later is still copied on the
// next call.
std::vector<reflect::Ref<Material>> Renderer::materials() const {
  instanced_.resize(sharedMaterials.size(), false);
  for (size_t i = 0; i < sharedMaterials.size(); ++i) {
    const auto& source = sharedMaterials[i];
    if (instanced_[i] || !source) continue;
    auto own = reflect::make<Material>(*source);
    // `source` refers to the slot itself, so the name has to be read before the slot is
    // overwritten.
    own->name = source->name + " (Instance)";
    sharedMaterials[i] = own;
    instanced_[i] = true;
  }
  return sharedMaterials;
}

// Copies the materials of all slots, not just the first.
reflect::Ref<Material> Renderer::material() const {
  auto own = materials();
  return own.empty() ? reflect::Ref<Material>() : own[0];
}

void Renderer::set_sharedMaterial(const reflect::Ref<Material>& material) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = material;
  instanced_.resize(sharedMaterials.size(), false);
  // Counts as shared again, so the next material() call makes a new copy.
  instanced_[0] = false;
}

void Renderer::set_sharedMaterials(std::vector<reflect::Ref<Material>> materials) {
  instanced_.resize(materials.size(), false);
  // Compares with the old slots, so it must run before the move. With own copies A and B, setting
  // A and C leaves the flags true and false.
  for (size_t i = 0; i < materials.size(); ++i)
    instanced_[i] = instanced_[i] && i < sharedMaterials.size() && sharedMaterials[i] == materials[i];
  sharedMaterials = std::move(materials);
}

void Renderer::SetPropertyBlock(const reflect::Ref<MaterialPropertyBlock>& block) {
  block_.clear();
  if (block) block_.copy_from(block->values());
}

void Renderer::GetPropertyBlock(const reflect::Ref<MaterialPropertyBlock>& block) const {
  MaterialProperties& values = block.live().values();
  values.clear();
  values.copy_from(block_);
}

}  // namespace engine

VUSK_CLASS(engine::Renderer, engine::Component) {
  type.field("sharedMaterials", &Self::sharedMaterials);
  type.field("sortingLayerID", &Self::sortingLayerID);
  type.field("sortingOrder", &Self::sortingOrder);
  type.property("materials", &Self::materials);
  type.property("material", &Self::material);
  type.property("sharedMaterial", &Self::sharedMaterial, &Self::set_sharedMaterial);
  type.method("SetPropertyBlock", &Self::SetPropertyBlock);
  type.method("GetPropertyBlock", &Self::GetPropertyBlock);
  type.method("HasPropertyBlock", &Self::HasPropertyBlock);
}
