/*
 * Gives image effects their shared support checks, material handling and quality switching.
 * Enabling registers the effect with the quality manager, measures the device's texture formats
 * and then applies the quality level. Derived effects call CheckSupport and then
 * CheckShaderAndCreateMaterial from CheckResources, and both record failure through NotSupported.
 * Materials made here stay in createdMaterials until the effect is destroyed.
 */
#include "scene/image_effects/post_effects_base.h"

#include "engine/render/system_info.h"
#include "engine/scene/scene_object.h"
#include "fx/quality/quality_manager.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

// The quality manager is handed a plain `this`, so the entry must be gone before the object is.
PostEffectsBase::~PostEffectsBase() { unregister_quality(); }

reflect::Ref<engine::Material> PostEffectsBase::CheckShaderAndCreateMaterial(
    const reflect::Ref<engine::Shader>& shader, const reflect::Ref<engine::Material>& material) {
  if (!shader) {
    if (!missing_shader_logged_) D::LogError(reflect::Value("Missing shader in " + text()));
    missing_shader_logged_ = true;
    return {};
  }
  // Reuse needs the very same shader object. After a change of shader a new material is made, and
  // the old one stays in createdMaterials until OnDestroy.
  if (shader->isSupported && material && material->shader().get() == shader.get()) return material;
  if (!shader->isSupported) {
    NotSupported();
    D::LogWarning(reflect::Value("The shader " + shader->name + " on effect " + text() +
                                 " is not supported on this platform!"));
    return {};
  }
  auto made = reflect::make<engine::Material>(shader);
  createdMaterials.push_back(made);
  return made;
}

bool PostEffectsBase::CheckSupport(bool needDepth) {
  // Each check starts afresh, so it has to run before the shader check; run later, it would
  // overwrite a failure found there. The depth and half-float flags are false until
  // measure_support has run.
  isSupported = true;
  supportHDRTextures = _isSupportRenderTextureARGBHalf;
  if (!engine::SystemInfo::supportsImageEffects() || !engine::SystemInfo::supportsRenderTextures() ||
      (needDepth && !_isSupportRenderTextureDepth)) {
    NotSupported();
    return false;
  }
  return true;
}

void PostEffectsBase::ReportAutoDisable() {
  if (bAutoDisableLogged) return;
  bAutoDisableLogged = true;
  D::LogWarning(reflect::Value("The image effect " + text() +
                               " has been disabled as it's not supported on the current platform."));
}

// Switches the effect off as well as marking it, so a later CheckSupport that resets isSupported
// does not enable it again.
void PostEffectsBase::NotSupported() {
  set_enabled(false);
  isSupported = false;
}

bool PostEffectsBase::CheckResources() {
  if (!bCheckResourcesLogged)
    D::LogWarning(reflect::Value("CheckResources () for " + text() + " should be overwritten."));
  bCheckResourcesLogged = true;
  return isSupported;
}

// The quality check comes last because it may disable the effect, which calls for everything
// before it to be in place.
void PostEffectsBase::OnEnable() {
  register_quality();
  isSupported = true;
  measure_support();
  CheckQualityController();
}

void PostEffectsBase::OnDisable() { unregister_quality(); }

void PostEffectsBase::OnDestroy() { destroy_created_materials(); }

void PostEffectsBase::Start() { CheckResources(); }

// The current state is passed as the fallback, so a key without a level changes nothing.
void PostEffectsBase::follow_quality(eQualityLevelKey key) { set_enabled(quality_enabled(key, enabled())); }

void PostEffectsBase::pass_through(const reflect::Ref<engine::RenderTexture>& source,
                                   const reflect::Ref<engine::RenderTexture>& destination) {
  engine::Graphics::Blit(source, destination);
}

void PostEffectsBase::register_quality() { QualityManager::Instance().AddListener(this); }
void PostEffectsBase::unregister_quality() { QualityManager::Instance().RemoveListener(this); }

void PostEffectsBase::measure_support() {
  _isSupportRenderTextureDepth =
      engine::SystemInfo::SupportsRenderTextureFormat(engine::RenderTextureFormat::Depth);
  _isSupportRenderTextureARGBHalf =
      engine::SystemInfo::SupportsRenderTextureFormat(engine::RenderTextureFormat::ARGBHalf);
}

void PostEffectsBase::destroy_created_materials() {
  for (auto& material : createdMaterials)
    if (material) material->destroy();
  createdMaterials.clear();
}

VUSK_CLASS(PostEffectsBase, engine::Component) {
  type.field("isSupported", &Self::isSupported);
  type.method("CheckResources", &Self::CheckResources);
  type.method("CheckSupport", &Self::CheckSupport).defaults(false);
  type.method("CheckQualityController", &Self::CheckQualityController);
  type.method("OnQualityChange", &Self::OnQualityChange);
}
