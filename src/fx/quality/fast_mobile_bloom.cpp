/*
 * Draws a glow over the camera's picture in OnRenderImage: a bright pass into a quarter-size
 * texture, a chain of halvings, the same number of doublings, then a combine with the source.
 * Settings are read afresh for each picture, so SetConfig takes effect on the next one. The
 * component is a quality listener from OnEnable to OnDisable, and the quality level of Bloom
 * decides whether it stays enabled.
 */
#include "fx/quality/fast_mobile_bloom.h"

#include <algorithm>

#include "fx/quality/quality_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace {

// These are the pass indices given to Blit, so they must match the pass order in the material's
// shader.
enum Pass : int32_t { kBright = 0, kDown = 1, kUp = 2, kCombine = 3 };

}  // namespace

// The manager is given a plain pointer, which must not outlive the component.
FastMobileBloom::~FastMobileBloom() { QualityManager::Instance().RemoveListener(this); }

void FastMobileBloom::SetConfig(float _lumilimit, float _bloomfactor, float _threshold, float _intensity,
                                float _blurSize, int32_t _blurIterations) {
  lumilimit = _lumilimit;
  bloomfactor = _bloomfactor;
  threshold = _threshold;
  intensity = _intensity;
  blurSize = _blurSize;
  blurIterations = _blurIterations;
}

void FastMobileBloom::OnQualityChange(eQualityLevelKey key) {
  if (key == eQualityLevelKey::Bloom) CheckQualityController();
}

void FastMobileBloom::CheckQualityController() {
  set_enabled(quality_enabled(eQualityLevelKey::Bloom, enabled()));
}

void FastMobileBloom::Awake() {
  if (Utilities::IsLowEndIOSDevice()) set_enabled(false);
}

void FastMobileBloom::OnEnable() {
  QualityManager::Instance().AddListener(this);
  // Checked at once, since a change made before the listener was added was not reported here.
  CheckQualityController();
}

void FastMobileBloom::OnDisable() { QualityManager::Instance().RemoveListener(this); }

void FastMobileBloom::OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                                    const reflect::Ref<engine::RenderTexture>& destination) {
  // A missing or destroyed material counts as none; the picture is still copied, because the
  // destination has to be filled.
  engine::Material* m =
      fastBloomMaterial && !fastBloomMaterial->destroyed() ? fastBloomMaterial.get() : nullptr;
  if (!m) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  const reflect::Ref<engine::Material> material(m);
  m->SetFloat("_lumiLimit", lumilimit);
  m->SetFloat("_bloomfactor", bloomfactor);
  const auto format = source->format();
  // Integer division: a 1920x1080 source gives 480x270.
  auto t = engine::RenderTexture::GetTemporary(source->width() / 4, source->height() / 4, 0, format);
  m->SetFloat("_Spread", blurSize);
  m->SetVector("_ThresholdParams", engine::Vector4(1, -threshold, 0, 0));
  engine::Graphics::Blit(source, t, material, kBright);
  // Down a half for each further iteration, then up again by as many steps.
  const int32_t steps = std::clamp(blurIterations - 1, 0, 8);
  // With blurIterations 2 there is one step, 480x270 to 240x135 and back. Values of 1 or less skip
  // both loops, and values above 9 still give 8 steps.
  for (int32_t i = 0; i < steps; ++i) {
    auto u = engine::RenderTexture::GetTemporary(t->width() / 2, t->height() / 2, 0, format);
    m->SetFloat("_Spread", blurSize);
    engine::Graphics::Blit(t, u, material, kDown);
    // Released only after the blit that reads it; from here on t is the one temporary still held.
    engine::RenderTexture::ReleaseTemporary(t);
    t = u;
  }
  for (int32_t i = 0; i < steps; ++i) {
    auto u = engine::RenderTexture::GetTemporary(t->width() * 2, t->height() * 2, 0, format);
    m->SetFloat("_Spread", blurSize);
    engine::Graphics::Blit(t, u, material, kUp);
    engine::RenderTexture::ReleaseTemporary(t);
    t = u;
  }
  m->SetFloat("_BloomIntensity", intensity);
  m->SetTexture("_BloomTex", t);
  engine::Graphics::Blit(source, destination, material, kCombine);
  // The material lets go of the texture before it returns to the temporary pool, where another
  // user may get it.
  m->SetTexture("_BloomTex", reflect::Ref<engine::Texture>());
  engine::RenderTexture::ReleaseTemporary(t);
}

VUSK_CLASS(FastMobileBloom, engine::Component) {
  type.constructor<>();
  type.field("lumilimit", &Self::lumilimit);
  type.field("bloomfactor", &Self::bloomfactor);
  type.field("threshold", &Self::threshold);
  type.field("intensity", &Self::intensity);
  type.field("blurSize", &Self::blurSize);
  type.field("blurIterations", &Self::blurIterations);
  type.field("fastBloomMaterial", &Self::fastBloomMaterial);
  type.method("SetConfig", &Self::SetConfig);
  type.method("OnQualityChange", &Self::OnQualityChange);
  type.method("CheckQualityController", &Self::CheckQualityController);
}
