/*
 * Blends each camera picture over a stored texture of the earlier ones, so that moving things
 * leave trails. A frame passes the resource check, makes the store if it is missing or has the
 * wrong size, draws the blend into a temporary, and copies that to both the store and the
 * destination.
 */
#include "scene/image_effects/motion_blur.h"

#include <algorithm>

#include "reflect/builder.h"

bool MotionBlur::CheckResources() {
  CheckSupport(false);
  if (!shader) shader = engine::Shader::Find("Hidden/MotionBlur");
  // This runs for every picture, so the current material is handed back in and reused while its
  // shader stays the same.
  motionBlurMaterial = CheckShaderAndCreateMaterial(shader, motionBlurMaterial);
  if (!isSupported) ReportAutoDisable();
  return isSupported;
}

void MotionBlur::OnDisable() {
  // Trails from before the switch would flash up when it is switched on again.
  accumulated_ = nullptr;
  PostEffectsBase::OnDisable();
}

void MotionBlur::OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                               const reflect::Ref<engine::RenderTexture>& destination) {
  if (!CheckResources() || !motionBlurMaterial) {
    pass_through(source, destination);
    return;
  }
  if (!accumulated_ || accumulated_->destroyed() || accumulated_->width() != source->width() ||
      accumulated_->height() != source->height()) {
    // Filling the new store with the current picture gives the first blend defined contents to
    // read.
    accumulated_ = reflect::make<engine::RenderTexture>(source->width(), source->height(), 0);
    engine::Graphics::Blit(source, accumulated_);
  }
  // The blend cannot be drawn into the texture it reads: it goes to a temporary, then back.
  auto blended = engine::RenderTexture::GetTemporary(source->width(), source->height(), 0);
  motionBlurMaterial->SetTexture("_AccumTex", accumulated_);
  // A blurAmount of 1.5 reaches the shader as 0.92 and -1 as 0; the field keeps its value.
  motionBlurMaterial->SetFloat("_BlurAmount", std::clamp(blurAmount, 0.0f, 0.92f));
  engine::Graphics::Blit(source, blended, motionBlurMaterial);
  engine::Graphics::Blit(blended, accumulated_);
  engine::Graphics::Blit(blended, destination);
  engine::RenderTexture::ReleaseTemporary(blended);
}

VUSK_CLASS(MotionBlur, PostEffectsBase) {
  type.constructor<>();
  type.field("blurAmount", &Self::blurAmount);
  type.field("shader", &Self::shader);
}
