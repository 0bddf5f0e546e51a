/*
 * Draws a glow around objects on a chosen layer. A second camera renders just that layer into
 * `ori`; for each picture of the main camera, `ori` is scaled down, blurred between two
 * temporaries and combined with the picture. Awake prepares the second camera and leaves the
 * effect off, and OnEnable gives that camera its texture, without which pictures pass through
 * unchanged. CObjectOutlineLight sits on the outlined objects and switches the effect through
 * ShowEffect, subject to the shared master switch.
 */
#include "scene/image_effects/outline_light.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "host/config/layer_define.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "scene/main_camera.h"

namespace {

constexpr int32_t kBlurPass = 0, kCombinePass = 2;

}  // namespace

// Opening only sets the switch; the effect appears when ShowEffect(true) is called afterwards.
// Closing also disables the component on the main camera at once, but does not touch one on
// another camera.
void OutlineLight::Open(bool open) {
  mIsOpen = open;
  if (open) return;
  if (auto camera = CMainCamera::get_CamGo())
    if (auto effect = camera->GetComponent<OutlineLight>()) effect->set_enabled(false);
}

void OutlineLight::ShowEffect(bool show) { set_enabled(show && mIsOpen); }

void OutlineLight::OnQualityChange(eQualityLevelKey key) {
  if (key == eQualityLevelKey::OutlineLight) CheckQualityController();
}

void OutlineLight::CheckQualityController() { follow_quality(eQualityLevelKey::OutlineLight); }

bool OutlineLight::CheckResources() {
  CheckSupport(false);
  if (!shader) shader = engine::Shader::Find("Hidden/OutlineLight");  // when the template names none
  // An existing material skips the shader check; OnDisable clears it, so the first call after that
  // makes a new one.
  if (!_Material) _Material = CheckShaderAndCreateMaterial(shader, _Material);
  if (!isSupported) ReportAutoDisable();
  return isSupported;
}

// A camera already set in `shaderCamera` is used as it is; otherwise one is built on a child
// object with an identity local transform, so it follows this camera exactly.
void OutlineLight::Awake() {
  if (!shaderCamera) {
    auto own = object()->GetComponent<engine::Camera>();
    auto holder = engine::SceneObject::Create("cameraOutlineLight");
    holder->transform().SetParent(&object()->transform(), false);
    holder->transform().set_local_position(glm::vec3(0));
    holder->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
    holder->transform().set_local_scale(glm::vec3(1));
    auto camera = holder->AddComponent<engine::Camera>();
    // The settings of the camera whose picture gets the glow, so that the outlined objects land
    // where that camera shows them.
    if (own) camera->CopyFrom(own);
    // These settings must follow CopyFrom, which would overwrite them. Clearing to transparent
    // black leaves zero alpha wherever no outlined object is drawn.
    camera->targetTexture = {};
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0, 0, 0, 0);
    const auto& layers = VUSK::Engine::LayerDefine::Get();
    const int32_t layer = object()->layer();
    // The mask holds one bit per layer, so layer 9 gives 1 << 9 = 512. The check for a negative
    // layer avoids an undefined shift, and if neither case fits the mask stays as it was.
    if (layer == layers.Default && layers.Effect_OutlineLight >= 0)
      camera->cullingMask = 1 << layers.Effect_OutlineLight;
    else if (layer == layers.UI && layers.UIFX >= 0)
      camera->cullingMask = 1 << layers.UIFX;
    camera->depth = (own ? own->depth : 0) + 1;
    // Kept off until OnEnable has given it a texture.
    camera->set_enabled(false);
    shaderCamera = camera;
  }
  set_enabled(false);
}

void OutlineLight::OnEnable() {
  if (!shaderCamera) {
    D::LogError(reflect::Value("OutlineLight on " + text() + " has no shader camera; no outline is drawn"));
    return;
  }
  // Made only on a landscape screen: 1280x720 gets a texture, 720x1280 does not and the next
  // enable tries again. Once made it is kept through disabling and released in OnDestroy.
  if (!ori && engine::Screen::width() > engine::Screen::height()) {
    ori = reflect::make<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 16,
                                               engine::RenderTextureFormat::ARGB4444);
    ori->name = "OutlineLight";
    shaderCamera->targetTexture = ori;
  }
  // Without its texture the camera would draw over the screen.
  shaderCamera->set_enabled(static_cast<bool>(ori));
  // The base OnEnable is not called, so its steps are repeated here. Support is measured before
  // the quality check, which may switch the effect straight off again.
  register_quality();
  measure_support();
  CheckQualityController();
}

void OutlineLight::OnDisable() {
  unregister_quality();
  // Clearing the reference after destroying the material is what makes CheckResources build
  // another on the next use.
  if (_Material) engine::DestroyImmediate(reflect::Ref<reflect::Object>(_Material));
  _Material = {};
  if (shaderCamera) shaderCamera->set_enabled(false);
}

void OutlineLight::OnDestroy() {
  if (ori) ori->destroy();
  ori = {};
  destroy_created_materials();
}

// Draws one blur step along `offsets`; `from` and `to` must differ, because a texture cannot be
// read while it is drawn into.
void OutlineLight::blur_pass(const reflect::Ref<engine::RenderTexture>& from,
                             const reflect::Ref<engine::RenderTexture>& to, engine::Vector4 offsets) {
  tmpVec = offsets;
  _Material->SetVector("_offsets", tmpVec);
  engine::Graphics::Blit(from, to, _Material, kBlurPass);
}

void OutlineLight::OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                                 const reflect::Ref<engine::RenderTexture>& destination) {
  // Without the outlined objects' picture there is nothing to lay over.
  if (!CheckResources() || !_Material || !ori) {
    pass_through(source, destination);
    return;
  }
  _Material->SetFloat("_MidLightDiff", midLightDiff);
  _Material->SetFloat("_AllLightScale", allLightScale);
  // With downSample 3, a 1920x1080 screen is blurred at 240x135. The clamp keeps the shift defined
  // for negative or very large settings.
  const int32_t shift = std::clamp(downSample, 0, 16);
  const int32_t w = engine::Screen::width() >> shift, h = engine::Screen::height() >> shift;
  rt1 = engine::RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::ARGB4444);
  rt2 = engine::RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::ARGB4444);
  engine::Graphics::Blit(ori, rt1);
  // Each round blurs vertically then horizontally, twice, the second time with a wider step:
  // blurRadius 1 gives offsets 1 and 3. The four passes are an even number, so the result ends in
  // rt1, which the combine pass reads. With iteration 0, rt1 is just the scaled-down copy.
  for (int32_t i = 0; i < iteration; ++i) {
    blur_pass(rt1, rt2, engine::Vector4(0, blurRadius, 0, 0));
    blur_pass(rt2, rt1, engine::Vector4(blurRadius, 0, 0, 0));
    blur_pass(rt1, rt2, engine::Vector4(0, blurRadius + 2, 0, 0));
    blur_pass(rt2, rt1, engine::Vector4(blurRadius + 2, 0, 0, 0));
  }
  _Material->SetTexture("_BlurTex", rt1);
  _Material->SetTexture("_ModelTex", ori);
  engine::Graphics::Blit(source, destination, _Material, kCombinePass);
  // The material outlives this call, so it must not keep pointing at a temporary that is about to
  // be released.
  _Material->SetTexture("_BlurTex", reflect::Ref<engine::Texture>());
  engine::RenderTexture::ReleaseTemporary(rt1);
  engine::RenderTexture::ReleaseTemporary(rt2);
  rt1 = rt2 = {};
}

// The object's layer decides which camera's effect it uses. On other layers nothing is looked up,
// and without an effect set the other methods do nothing.
void CObjectOutlineLight::Awake() {
  const auto& layers = VUSK::Engine::LayerDefine::Get();
  const int32_t layer = object()->layer();
  reflect::Ref<engine::SceneObject> camera;
  if (layer == layers.Effect_OutlineLight)
    camera = CMainCamera::get_CamGo();
  else if (layer == layers.UIFX)
    camera = engine::SceneObject::Find("Main/UIManager/Camera");
  if (camera) comOutlineLight = camera->GetComponent<OutlineLight>();
}

void CObjectOutlineLight::OnEnable() {
  if (!comOutlineLight || !OutlineLight::mIsOpen) return;
  comOutlineLight->ShowEffect(true);
  const int32_t layer = object()->layer();
  const engine::Transform& own = object()->transform();
  // The shader camera selects by layer, so the direct children are moved to this object's layer to
  // be drawn too; deeper descendants keep theirs.
  for (int32_t i = 0; i < own.childCount(); ++i) own.GetChild(i).object()->set_layer(layer);
}

void CObjectOutlineLight::OnDisable() {
  if (comOutlineLight && OutlineLight::mIsOpen) comOutlineLight->ShowEffect(false);
}

VUSK_CLASS(OutlineLight, PostEffectsBase) {
  type.constructor<>();
  type.field("blurRadius", &Self::blurRadius);
  type.field("downSample", &Self::downSample);
  type.field("iteration", &Self::iteration);
  type.field("allLightScale", &Self::allLightScale);
  type.field("midLightDiff", &Self::midLightDiff);
  type.field("shader", &Self::shader);
  type.field("shaderCamera", &Self::shaderCamera);
  type.field("ditherMap", &Self::ditherMap);
  type.method("Open", &Self::Open);
  type.method("IsOpen", &Self::IsOpen);
  type.static_field("mIsOpen", &Self::mIsOpen);
  type.method("ShowEffect", &Self::ShowEffect);
}

VUSK_CLASS(CObjectOutlineLight, engine::Component) {
  type.constructor<>();
  type.field("comOutlineLight", &Self::comOutlineLight);
}
