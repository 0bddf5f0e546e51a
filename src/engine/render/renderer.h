#pragma once
// Renderers: components that draw a mesh (or particles, trails, ...) with materials. The sorted pass
// takes them together with canvases by sorting layer and order.
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class MaterialPropertyBlock;

class Renderer : public Component {
 public:
  /// The materials as they are shared with other renderers; empty slots allowed.
  mutable std::vector<reflect::Ref<Material>> sharedMaterials;
  int32_t sortingLayerID = 0;
  int32_t sortingOrder = 0;

  /// This renderer's own copies, made on first call from the shared ones (named "<source> (Instance)")
  /// and kept as its shared materials from then on, so an edit reaches no other renderer.
  std::vector<reflect::Ref<Material>> materials() const;
  reflect::Ref<Material> material() const;
  reflect::Ref<Material> sharedMaterial() const {
    return sharedMaterials.empty() ? reflect::Ref<Material>() : sharedMaterials[0];
  }
  void set_sharedMaterial(const reflect::Ref<Material>& material);
  /// Replaces every slot; a slot keeps counting as this renderer's own copy only while it holds it.
  void set_sharedMaterials(std::vector<reflect::Ref<Material>> materials);

  /// Takes a copy of the block's values, laid over the materials for this renderer's items only;
  /// none (or an empty block) removes them.
  void SetPropertyBlock(const reflect::Ref<MaterialPropertyBlock>& block);
  /// Fills `block` with the values set, or empties it.
  void GetPropertyBlock(const reflect::Ref<MaterialPropertyBlock>& block) const;
  bool HasPropertyBlock() const { return !block_.values().empty(); }
  /// The values for DrawItem::overrides, or null when there are none.
  const MaterialProperties* overrides() const { return HasPropertyBlock() ? &block_ : nullptr; }

 private:
  MaterialProperties block_;
  mutable std::vector<bool> instanced_;  // which slots hold this renderer's own copy
};

}  // namespace engine
