/*
 * Shrinks the camera's picture, blurs it back and forth between two temporary textures, and
 * stretches the result onto the destination. CheckResources runs first for each picture; without
 * support or a material the picture is passed through unblurred.
 */
#include "scene/image_effects/blur.h"

#include <algorithm>

#include "reflect/builder.h"

namespace {

// A shader set in blurShader must have its directional pass at this index.
constexpr int32_t kBlurDirectionPass = 1;

}  // namespace

void Blur::OnQualityChange(eQualityLevelKey key) {
  if (key == eQualityLevelKey::Blur) CheckQualityController();
}

void Blur::CheckQualityController() { follow_quality(eQualityLevelKey::Blur); }

bool Blur::CheckResources() {
  CheckSupport(false);
  if (!blurShader) blurShader = engine::Shader::Find("Hidden/PostEffects");
  blurMaterial = CheckShaderAndCreateMaterial(blurShader, blurMaterial);
  if (!isSupported) ReportAutoDisable();
  return isSupported;
}

void Blur::OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                         const reflect::Ref<engine::RenderTexture>& destination) {
  if (!CheckResources() || !blurMaterial) {
    pass_through(source, destination);
    return;
  }
  const int32_t shift = std::clamp(downsample, 0, 4);
  auto small = engine::RenderTexture::GetTemporary(source->width() >> shift, source->height() >> shift, 0);
  auto across = engine::RenderTexture::GetTemporary(small->width(), small->height(), 0);
  engine::Graphics::Blit(source, small);
  // With blurSize 3 the first two rounds spread 1 and 2; with 6 they spread 2 and 4. The cap of 8
  // rounds keeps the factor at 128 or less, and with 0 rounds the picture is only scaled down and
  // up.
  for (int32_t i = 0; i < std::clamp(blurIterations, 0, 8); ++i) {
    // Each round reaches twice as far as the one before, whose softer picture fills the gaps
    // between its taps.
    blurMaterial->SetFloat("_Spread", std::max(1.0f, blurSize / 3.0f * static_cast<float>(1 << i)));
    blurMaterial->SetVector("_Direction", engine::Vector4(1, 0, 0, 0));
    engine::Graphics::Blit(small, across, blurMaterial, kBlurDirectionPass);
    blurMaterial->SetVector("_Direction", engine::Vector4(0, 1, 0, 0));
    // Ends each round in `small`, which the next round and the final copy read.
    engine::Graphics::Blit(across, small, blurMaterial, kBlurDirectionPass);
  }
  engine::Graphics::Blit(small, destination);
  engine::RenderTexture::ReleaseTemporary(across);
  engine::RenderTexture::ReleaseTemporary(small);
}

VUSK_CLASS(Blur, PostEffectsBase) {
  type.constructor<>();
  type.field("downsample", &Self::downsample);
  type.field("blurSize", &Self::blurSize);
  type.field("blurIterations", &Self::blurIterations);
  type.field("blurShader", &Self::blurShader);
}
