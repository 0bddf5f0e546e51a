#pragma once
// A glow around outlined objects: a second camera draws only their layer into a texture, which is
// blurred small and laid over the picture outside the objects themselves.
#include <cstdint>

#include "engine/render/camera.h"
#include "scene/image_effects/post_effects_base.h"

class OutlineLight : public PostEffectsBase {
 public:
  float blurRadius = 1;    ///< offset step of the blur
  int32_t downSample = 3;  ///< the blur works at the screen size shifted right by this many bits
  int32_t iteration = 1;
  float allLightScale = 1;
  float midLightDiff = 2;
  reflect::Ref<engine::Shader> shader;        ///< pass 0 blurs along "_offsets", pass 2 lays the glow over
  reflect::Ref<engine::Camera> shaderCamera;  ///< draws the outlined objects into `ori`
  reflect::Ref<engine::Material> _Material;
  reflect::Ref<engine::RenderTexture> rt1, rt2;
  reflect::Ref<engine::RenderTexture> ori;
  reflect::Ref<engine::Texture> ditherMap;
  engine::Vector4 tmpVec{0, 0, 0, 0};

  /// The master switch; closing it also hides the effect on the main camera.
  static void Open(bool open);
  static bool IsOpen() { return mIsOpen; }
  /// On exactly when `show` and the master switch are.
  void ShowEffect(bool show);
  static inline bool mIsOpen = false;

  void OnQualityChange(eQualityLevelKey key) override;
  bool CheckResources() override;
  void CheckQualityController() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override;

 private:
  void blur_pass(const reflect::Ref<engine::RenderTexture>& from,
                 const reflect::Ref<engine::RenderTexture>& to, engine::Vector4 offsets);
};

/// On an outlined object: shows the outline light while the object is enabled.
class CObjectOutlineLight : public engine::Component {
 public:
  reflect::Ref<OutlineLight> comOutlineLight;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
