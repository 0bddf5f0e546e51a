#pragma once
// The stock image effects a camera's object may carry: bloom, blur and colour correction. Each is
// a few passes of the shader "Hidden/PostEffects".
#include <cstdint>

#include "engine/render/graphics.h"
#include "engine/scene/component.h"

namespace engine {

class PostEffect : public Component, public ImageEffect {
 protected:
  /// The effects' shared material.
  static const reflect::Ref<Material>& material();
  /// Blurs `texture` in place (through a temporary) `iterations` times, across then down.
  static void blur(reflect::Ref<RenderTexture>& texture, float spread, int32_t iterations);
};

/// Adds a blurred copy of the picture's bright parts to it.
class BloomEffect : public PostEffect {
 public:
  float threshold = 0.25f;  ///< brightness above which a part glows
  float intensity = 0.75f;
  float blurSize = 1;
  int32_t blurIterations = 1;
  void OnRenderImage(const reflect::Ref<RenderTexture>& source,
                     const reflect::Ref<RenderTexture>& destination) override;
};

class BlurEffect : public PostEffect {
 public:
  int32_t downsample = 1;  ///< the picture is blurred at 1 / 2^downsample of its size
  float blurSize = 3;
  int32_t blurIterations = 2;
  void OnRenderImage(const reflect::Ref<RenderTexture>& source,
                     const reflect::Ref<RenderTexture>& destination) override;
};

class ColorCorrectionEffect : public PostEffect {
 public:
  float saturation = 1;  ///< 0 grey, 1 unchanged, above 1 stronger
  void OnRenderImage(const reflect::Ref<RenderTexture>& source,
                     const reflect::Ref<RenderTexture>& destination) override;
};

}  // namespace engine
