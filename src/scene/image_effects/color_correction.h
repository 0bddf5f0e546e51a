#pragma once
// Colour correction of a camera's picture: saturation, between grey and stronger colours.
#include "scene/image_effects/post_effects_base.h"

class ColorCorrection : public PostEffectsBase {
 public:
  float saturation = 1.0f;                             ///< 0 grey, 1 unchanged, above 1 stronger
  reflect::Ref<engine::Shader> colorCorrectionShader;  ///< "Hidden/PostEffects" unless set
  reflect::Ref<engine::Material> colorCorrectionMaterial;

  void OnQualityChange(eQualityLevelKey key) override;
  bool CheckResources() override;
  void CheckQualityController() override;
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override;
};
