/*
 * Redraws the camera's picture through one saturation pass, or copies it unchanged when support or
 * the material is lacking. The saturation is sent to the material for each picture, so a change to
 * the field shows in the next one drawn.
 */
#include "scene/image_effects/color_correction.h"

#include "reflect/builder.h"

namespace {

constexpr int32_t kSaturationPass = 3;

}  // namespace

void ColorCorrection::OnQualityChange(eQualityLevelKey key) {
  if (key == eQualityLevelKey::ColorCorrection) CheckQualityController();
}

void ColorCorrection::CheckQualityController() { follow_quality(eQualityLevelKey::ColorCorrection); }

bool ColorCorrection::CheckResources() {
  CheckSupport(false);
  // Looked up only while empty, so a shader set on the field is kept; it must then have its
  // saturation pass at index kSaturationPass.
  if (!colorCorrectionShader) colorCorrectionShader = engine::Shader::Find("Hidden/PostEffects");
  colorCorrectionMaterial = CheckShaderAndCreateMaterial(colorCorrectionShader, colorCorrectionMaterial);
  if (!isSupported) ReportAutoDisable();
  return isSupported;
}

void ColorCorrection::OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                                    const reflect::Ref<engine::RenderTexture>& destination) {
  if (!CheckResources() || !colorCorrectionMaterial) {
    pass_through(source, destination);
    return;
  }
  colorCorrectionMaterial->SetFloat("_Saturation", saturation);
  engine::Graphics::Blit(source, destination, colorCorrectionMaterial, kSaturationPass);
}

VUSK_CLASS(ColorCorrection, PostEffectsBase) {
  type.constructor<>();
  type.field("saturation", &Self::saturation);
  type.field("colorCorrectionShader", &Self::colorCorrectionShader);
}
