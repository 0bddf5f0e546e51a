#pragma once
// The base of the client's camera image effects: the support check, materials made from shaders
// and destroyed with the effect, and the quality hooks through which the levels of the quality
// manager switch an effect on and off.
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "engine/scene/component.h"
#include "fx/quality/quality_listener.h"

class PostEffectsBase : public engine::Component, public engine::ImageEffect, public IQualityListener {
 public:
  ~PostEffectsBase() override;

  /// The material of `shader`, reusing `material` when it already is one. Logs a missing shader
  /// and gives none; an unsupported one also disables the effect.
  reflect::Ref<engine::Material> CheckShaderAndCreateMaterial(const reflect::Ref<engine::Shader>& shader,
                                                              const reflect::Ref<engine::Material>& material);
  /// False, and the effect disabled, where the device cannot run image effects (or depth textures
  /// when `needDepth`). Uses the facts measured when the effect was enabled.
  bool CheckSupport(bool needDepth = false);
  /// Logs once that the effect was disabled as unsupported.
  void ReportAutoDisable();
  void NotSupported();

  /// Whether the effect can draw; effects find their shaders and make their materials here.
  virtual bool CheckResources();
  void OnQualityChange(eQualityLevelKey) override {}
  /// Reads the effect's quality level and follows it.
  virtual void CheckQualityController() {}

  bool supportHDRTextures = true;
  bool isSupported = true;
  bool _isSupportRenderTextureDepth = false;
  bool _isSupportRenderTextureARGBHalf = false;
  std::vector<reflect::Ref<engine::Material>> createdMaterials;
  bool bCheckResourcesLogged = false;
  bool bAutoDisableLogged = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

 protected:
  /// Enabled exactly when the key's level is not 0; no level leaves it as it is.
  void follow_quality(eQualityLevelKey key);
  /// The picture unchanged: what an effect draws when it cannot run, rather than leave its
  /// destination empty.
  static void pass_through(const reflect::Ref<engine::RenderTexture>& source,
                           const reflect::Ref<engine::RenderTexture>& destination);
  void register_quality();
  void unregister_quality();
  void measure_support();
  void destroy_created_materials();

 private:
  bool missing_shader_logged_ = false;
};
