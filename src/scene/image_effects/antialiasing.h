#pragma once
// Anti-aliasing of a camera's picture, by one of two edge-smoothing shaders.
#include "scene/image_effects/post_effects_base.h"

class Antialiasing : public PostEffectsBase {
 public:
  float edgeThresholdMin = 0.05f;  ///< of the older shader
  float edgeThreshold = 0.2f;
  float edgeSharpness = 4;
  reflect::Ref<engine::Shader> shaderFXAAIII;  ///< the one in use
  reflect::Ref<engine::Material> materialFXAAIII;
  bool m_UseStandardFXAA = true;
  reflect::Ref<engine::Shader> standardFXAA;  ///< "Hidden/FXAA"
  reflect::Ref<engine::Shader> oldFXAA;       ///< "Hidden/Antialiasing"

  /// Picks the shader and checks the resources at once.
  void SetUseStandardFXAA(bool value);

  void OnQualityChange(eQualityLevelKey key) override;
  bool CheckResources() override;
  void CheckQualityController() override;

  void Awake() override;
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override;
};
