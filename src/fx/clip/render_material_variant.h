#pragma once
// The region's own material for a renderer, loaded when the component is made.
#include "engine/render/renderer.h"
#include "host/display/display_variant.h"

class RenderMaterialVariant final : public DisplayVariantBase {
 public:
  bool IsLoadFinish() override { return _finish; }

  reflect::Ref<engine::Renderer> _renderer;
  bool _finish = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
