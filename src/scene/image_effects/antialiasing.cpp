/*
 * Smooths a camera's picture with one of two shaders and copies it unchanged when the effect
 * cannot run. OnRenderImage calls CheckResources on every picture, so shader and material follow
 * m_UseStandardFXAA even when the field is set without SetUseStandardFXAA. Quality changes arrive
 * through OnQualityChange, which acts only on this effect's own key.
 */
#include "scene/image_effects/antialiasing.h"

#include "host/utilities/utilities.h"
#include "reflect/builder.h"

void Antialiasing::SetUseStandardFXAA(bool value) {
  m_UseStandardFXAA = value;
  CheckResources();
}

void Antialiasing::OnQualityChange(eQualityLevelKey key) {
  if (key == eQualityLevelKey::Antialiasing) CheckQualityController();
}

void Antialiasing::CheckQualityController() { follow_quality(eQualityLevelKey::Antialiasing); }

bool Antialiasing::CheckResources() {
  CheckSupport(false);
  if (m_UseStandardFXAA) {
    // Each shader is kept once found, so switching back and forth needs no new search.
    // shaderFXAAIII is overwritten at each check; a value set from outside does not last.
    if (!standardFXAA) standardFXAA = engine::Shader::Find("Hidden/FXAA");
    shaderFXAAIII = standardFXAA;
  } else {
    if (!oldFXAA) oldFXAA = engine::Shader::Find("Hidden/Antialiasing");
    shaderFXAAIII = oldFXAA;
  }
  materialFXAAIII = CheckShaderAndCreateMaterial(shaderFXAAIII, materialFXAAIII);
  return isSupported;
}

void Antialiasing::Awake() {
  if (Utilities::IsLowEndIOSDevice()) set_enabled(false);
}

void Antialiasing::OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                                 const reflect::Ref<engine::RenderTexture>& destination) {
  if (!CheckResources() || !materialFXAAIII) {
    pass_through(source, destination);
    return;
  }
  // In pixels of the picture being smoothed: the screen's for the main camera, a view's own size
  // for a render-texture camera.
  const auto w = static_cast<float>(source->width()), h = static_cast<float>(source->height());
  if (m_UseStandardFXAA) {
    materialFXAAIII->SetVector("_rcpFrame", engine::Vector4(1 / w, 1 / h, 0, 0));
    // Two texels in x and y, then half a texel in each: a 1000 x 500 picture gives (0.002, 0.004,
    // 0.0005, 0.001).
    materialFXAAIII->SetVector("_rcpFrameOpt", engine::Vector4(2 / w, 2 / h, 0.5f / w, 0.5f / h));
  } else {
    materialFXAAIII->SetFloat("_EdgeThresholdMin", edgeThresholdMin);
    materialFXAAIII->SetFloat("_EdgeThreshold", edgeThreshold);
    materialFXAAIII->SetFloat("_EdgeSharpness", edgeSharpness);
  }
  engine::Graphics::Blit(source, destination, materialFXAAIII);
}

VUSK_CLASS(Antialiasing, PostEffectsBase) {
  type.constructor<>();
  type.field("edgeThresholdMin", &Self::edgeThresholdMin);
  type.field("edgeThreshold", &Self::edgeThreshold);
  type.field("edgeSharpness", &Self::edgeSharpness);
  type.field("shaderFXAAIII", &Self::shaderFXAAIII);
  type.field("materialFXAAIII", &Self::materialFXAAIII);
  type.field("m_UseStandardFXAA", &Self::m_UseStandardFXAA);
  type.method("SetUseStandardFXAA", &Self::SetUseStandardFXAA);
}
