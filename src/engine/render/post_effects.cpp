/*
 * Runs bloom, blur and saturation as chains of blits through one material that all the effects
 * share. Each effect sets its values on that material just before the blit that reads them, so the
 * order of setting and blitting matters. Bloom and blur work in smaller temporaries, which they
 * release at the end.
 */
#include "engine/render/post_effects.h"

#include <algorithm>

#include "reflect/builder.h"

namespace engine {

namespace {

// These are the pass numbers handed to Blit, so they must follow the order of the passes in the
// shader.
enum Pass : int32_t { kBright = 0, kBlur = 1, kAddBloom = 2, kSaturation = 3 };

}  // namespace

const reflect::Ref<Material>& PostEffect::material() {
  // Made at the first call, so the shader is looked up then and not at program start.
  static const reflect::Ref<Material> shared = reflect::make<Material>(Shader::Find("Hidden/PostEffects"));
  return shared;
}

void PostEffect::blur(reflect::Ref<RenderTexture>& texture, float spread, int32_t iterations) {
  const auto& m = material();
  m->SetFloat("_Spread", spread);
  // Each round goes across into the temporary and down back into the texture, so the result ends
  // where it began. A count of 12 runs 8 rounds; 0 or less leaves the texture as it was.
  for (int32_t i = 0; i < std::clamp(iterations, 0, 8); ++i) {
    auto across = RenderTexture::GetTemporary(texture->width(), texture->height(), 0);
    m->SetVector("_Direction", Vector4(1, 0, 0, 0));
    Graphics::Blit(texture, across, m, kBlur);
    m->SetVector("_Direction", Vector4(0, 1, 0, 0));
    Graphics::Blit(across, texture, m, kBlur);
    RenderTexture::ReleaseTemporary(across);
  }
}

void BloomEffect::OnRenderImage(const reflect::Ref<RenderTexture>& source,
                                const reflect::Ref<RenderTexture>& destination) {
  const auto& m = material();
  auto bright = RenderTexture::GetTemporary(source->width() / 4, source->height() / 4, 0);
  bright->filterMode = FilterMode::Bilinear;
  m->SetFloat("_Threshold", threshold);
  Graphics::Blit(source, bright, m, kBright);
  blur(bright, blurSize, blurIterations);
  m->SetTexture("_BloomTex", bright);
  m->SetFloat("_BloomIntensity", intensity);
  Graphics::Blit(source, destination, m, kAddBloom);
  // The shared material outlives this call and would otherwise go on holding the released
  // temporary.
  m->SetTexture("_BloomTex", reflect::Ref<Texture>());
  RenderTexture::ReleaseTemporary(bright);
}

void BlurEffect::OnRenderImage(const reflect::Ref<RenderTexture>& source,
                               const reflect::Ref<RenderTexture>& destination) {
  // A shift of 2 turns 1920x1080 into 480x270. The clamp also keeps the shift from being negative,
  // which C++ leaves undefined.
  const int32_t shift = std::clamp(downsample, 0, 4);
  auto small = RenderTexture::GetTemporary(source->width() >> shift, source->height() >> shift, 0);
  small->filterMode = FilterMode::Bilinear;
  Graphics::Blit(source, small);
  blur(small, blurSize, blurIterations);
  Graphics::Blit(small, destination);
  RenderTexture::ReleaseTemporary(small);
}

void ColorCorrectionEffect::OnRenderImage(const reflect::Ref<RenderTexture>& source,
                                          const reflect::Ref<RenderTexture>& destination) {
  material()->SetFloat("_Saturation", saturation);
  Graphics::Blit(source, destination, material(), kSaturation);
}

}  // namespace engine

VUSK_CLASS(engine::BloomEffect, engine::Component) {
  type.field("threshold", &Self::threshold);
  type.field("intensity", &Self::intensity);
  type.field("blurSize", &Self::blurSize);
  type.field("blurIterations", &Self::blurIterations);
}

VUSK_CLASS(engine::BlurEffect, engine::Component) {
  type.field("downsample", &Self::downsample);
  type.field("blurSize", &Self::blurSize);
  type.field("blurIterations", &Self::blurIterations);
}

VUSK_CLASS(engine::ColorCorrectionEffect, engine::Component) { type.field("saturation", &Self::saturation); }
