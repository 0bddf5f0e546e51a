#pragma once
// Trails behind what moves: each frame's picture is blended over the blend of the frames before it.
#include "engine/render/render_texture.h"
#include "scene/image_effects/post_effects_base.h"

class MotionBlur : public PostEffectsBase {
 public:
  /// The share of the earlier frames kept in each new one, 0 (none) to 0.92; higher would hold
  /// a picture on the screen long after it changed.
  float blurAmount = 0.8f;
  reflect::Ref<engine::Shader> shader;  ///< "Hidden/MotionBlur" unless set
  reflect::Ref<engine::Material> motionBlurMaterial;

  bool CheckResources() override;
  void OnDisable() override;
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override;

 private:
  /// What the screen showed last frame; made anew from the first picture after a switch or a resize.
  reflect::Ref<engine::RenderTexture> accumulated_;
};
