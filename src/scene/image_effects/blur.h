#pragma once
// A blur of a camera's whole picture, worked at a reduced size.
#include <cstdint>

#include "scene/image_effects/post_effects_base.h"

class Blur : public PostEffectsBase {
 public:
  int32_t downsample = 1;  ///< the picture is blurred at 1 / 2^downsample of its size
  float blurSize = 3;      ///< reach of the blur; 3 spreads the first round's taps one texel apart
  int32_t blurIterations = 2;
  reflect::Ref<engine::Shader> blurShader;  ///< "Hidden/PostEffects" unless set
  reflect::Ref<engine::Material> blurMaterial;

  void OnQualityChange(eQualityLevelKey key) override;
  bool CheckResources() override;
  void CheckQualityController() override;
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override;
};
