#pragma once
// A cheap bloom for the camera's picture: its bright parts, blurred at a quarter of the screen size
// and below, are added back to it. Follows the quality level of the key Bloom.
#include <cstdint>

#include "engine/render/graphics.h"
#include "engine/scene/component.h"
#include "fx/quality/quality_listener.h"

class FastMobileBloom : public engine::Component, public engine::ImageEffect, public IQualityListener {
 public:
  ~FastMobileBloom() override;

  float lumilimit = 0.1f;    ///< luminance below which nothing glows
  float bloomfactor = 0.1f;  ///< extra strength of what glows
  float threshold = 0.25f;
  float intensity = 1;
  float blurSize = 1;
  int32_t blurIterations = 2;
  /// Set in the scene: a material of the four-pass bloom shader. Without one the picture passes
  /// through unchanged.
  reflect::Ref<engine::Material> fastBloomMaterial;

  void SetConfig(float _lumilimit, float _bloomfactor, float _threshold, float _intensity, float _blurSize,
                 int32_t _blurIterations);
  void OnQualityChange(eQualityLevelKey key) override;
  virtual void CheckQualityController();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override;
};
