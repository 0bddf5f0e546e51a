// Render textures on cameras the scripts own (the matched player, the random dice, the rolling
// dice), the screen's aspect class, points in a view's camera and the scene fog switch.
#include <fmt/format.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "scene/image_effects/antialiasing.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_model_views_kit.h"

namespace VUSK::UI {

namespace {

using model_views::camera_of;
using model_views::clear_shown;
using model_views::show;
using model_views::take_texture;

// Returns a texture to the temporary pool only when it really is a render texture. A plain
// texture, such as a picture asset found on a material, or an empty reference fails the cast and
// is left alone, so a caller may pass whatever a graphic was showing.
void give_back(const reflect::Ref<engine::Texture>& texture) {
  if (auto render = texture.as<engine::RenderTexture>()) engine::RenderTexture::ReleaseTemporary(render);
}

/// The graphic's material's "_MainTex"; a graphic on the shared default has none of its own.
reflect::Ref<engine::Texture> main_texture(const engine::Graphic& graphic) {
  // An empty reference stands for "nothing to give back", which give_back accepts.
  return graphic.m_Material ? graphic.m_Material->GetTexture("_MainTex") : reflect::Ref<engine::Texture>();
}

/// The checks shared by the random-dice pair: the raw image, the camera object, its camera.
reflect::Ref<engine::Camera> random_dice_camera(std::string_view operation, const reflect::Value& camObj,
                                                reflect::Ref<engine::RawImage>& raw,
                                                const reflect::Value& targetRawImage) {
  // The raw image is handed out through `raw` and checked first, so when both arguments are bad
  // only the image is logged. `raw` stays filled when a later check fails, so callers must decide
  // by the returned camera and not by `raw`.
  raw = facade::widget<engine::RawImage>(targetRawImage);
  if (!raw) {
    D::LogError(fmt::format("{}:targetRawImage is NULL!!", operation));
    return {};
  }
  const auto object = facade::scene_object(camObj);
  if (!object) {
    D::LogError(fmt::format("{}:camObj is NULL!!", operation));
    return {};
  }
  // The script passes the scene object that carries the camera here, whereas the match-player pair
  // unwraps its argument directly as a camera.
  auto camera = camera_of(object);
  if (!camera) D::LogError(fmt::format("{}:camObj is not a camera!!", operation));
  return camera;
}

/// Takes the camera's target off, clears the raw image's own texture and gives the old target back.
/// A material still showing the texture given back is emptied too: the pool hands it to others.
void clear_raw_target(const reflect::Ref<engine::Camera>& camera, const reflect::Ref<engine::RawImage>& raw) {
  // The raw image's own texture is emptied even when the camera has no target to give back. The
  // material is emptied only in the other case, because the old target is what clear_shown gets to
  // compare with.
  raw->set_texture({});
  if (const auto old = model_views::give_back_target(camera)) clear_shown(raw, old);
}

// Projects the world point `pos` to screen coordinates through the world camera of the Canvas on
// `billBoard`. Each step passes an empty reference on, so a missing object, canvas or camera ends
// in (0, 0, 0) without a log line. That result looks the same as a real point at the screen's
// origin, so callers can't use it to detect failure.
engine::Vector3 project_in_billboard_camera(engine::Vector3 pos, const reflect::Value& billBoard) {
  const auto object = facade::scene_object(billBoard);
  const auto canvas = object ? object->GetComponent<engine::Canvas>() : reflect::Ref<engine::Canvas>();
  const auto camera = canvas ? canvas->worldCamera() : reflect::Ref<engine::Camera>();
  if (!camera) return {0, 0, 0};
  return camera->WorldToScreenPoint(pos);
}

}  // namespace

// Makes the camera draw into a temporary texture of the requested size and shows that texture on
// an Image. The camera holds the texture afterwards, and Vello_ClearMatchPlayerRenderTexture finds
// it there, so the same camera and image should be passed to both calls.
void UIManager::Vello_CreateMatchPlayerRenderTexture(const reflect::Value& cam,
                                                     const reflect::Value& targetImg, int32_t width,
                                                     int32_t height) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_CreateMatchPlayerRenderTexture, cam, targetImg, width, height);
  const auto image = facade::widget<engine::Image>(targetImg);
  if (!image) return D::LogError("Vello_CreateMatchPlayerRenderTexture:targetRawImage is NULL!!");
  const auto camera = facade::widget<engine::Camera>(cam);
  if (!camera) return D::LogError("Vello_CreateMatchPlayerRenderTexture:camObj is not a camera!!");
  // The texture is taken before anything is changed, so a failure here leaves both the camera and
  // the image as they were.
  const auto texture = take_texture("Vello_CreateMatchPlayerRenderTexture", width, height);
  if (!texture) return;
  camera->targetTexture = texture;
  show(image, texture);
}

// Undoes the create: finds the texture, takes it off the camera and the image, and only then
// returns it to the pool. The texture has to be looked up first, since the steps that follow wipe
// both places it can be found.
void UIManager::Vello_ClearMatchPlayerRenderTexture(const reflect::Value& cam,
                                                    const reflect::Value& targetImg) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_ClearMatchPlayerRenderTexture, cam, targetImg);
  const auto image = facade::widget<engine::Image>(targetImg);
  if (!image) return D::LogError("Vello_ClearMatchPlayerRenderTexture:targetRawImage is NULL!!");
  const auto camera = facade::widget<engine::Camera>(cam);
  if (!camera) return D::LogError("Vello_ClearMatchPlayerRenderTexture:camObj is not a camera!!");
  // Without a target on the camera, the image may still show the texture a create gave it.
  const reflect::Ref<engine::Texture> old =
      camera->targetTexture ? reflect::Ref<engine::Texture>(camera->targetTexture) : main_texture(*image);
  // The camera lets go before the release. Otherwise it could go on drawing into a texture that
  // the pool has already handed to someone else.
  camera->targetTexture = {};
  clear_shown(image);
  // The fallback above may have found an ordinary texture on the material; give_back ignores it,
  // so only a render texture reaches the pool.
  give_back(old);
}

void UIManager::Vello_CreateRandomTouziRenderTexture(const reflect::Value& camObj,
                                                     const reflect::Value& targetRawImage, int32_t width,
                                                     int32_t height) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_CreateRandomTouziRenderTexture, camObj, targetRawImage, width, height);
  // Log lines carry this text, which lacks the "Touzi" of the registered method name; search the
  // logs for this form.
  constexpr const char* kName = "Vello_CreateRandomRenderTexture";
  reflect::Ref<engine::RawImage> raw;
  // The helper has already logged the reason when the camera comes back empty, so the caller just
  // leaves.
  const auto camera = random_dice_camera(kName, camObj, raw, targetRawImage);
  if (!camera) return;
  const auto texture = take_texture(kName, width, height);
  if (!texture) return;
  camera->targetTexture = texture;
  show(raw, texture);
}

void UIManager::Vello_ClearRandomTouziRenderTexture(const reflect::Value& camObj,
                                                    const reflect::Value& targetRawImage) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_ClearRandomTouziRenderTexture, camObj, targetRawImage);
  reflect::Ref<engine::RawImage> raw;
  const auto camera = random_dice_camera("Vello_ClearRandomRenderTexture", camObj, raw, targetRawImage);
  if (!camera) return;
  // The texture is found through the camera's target, so no handle from the create call has to be
  // kept by the script.
  clear_raw_target(camera, raw);
}

// Shows the dice camera's picture on a raw image, creating the texture only when the camera has
// none. A second call with the same camera therefore takes nothing from the pool and just points
// the raw image at the existing target.
void UIManager::Vello_KAGUCreateDiceModelTexture(const reflect::Value& targetRawImage,
                                                 const reflect::Value& CameraGo) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_KAGUCreateDiceModelTexture, targetRawImage, CameraGo);
  const auto raw = facade::widget<engine::RawImage>(targetRawImage);
  if (!raw) return D::LogError("Vello_KAGUCreateDiceModelTexture:targetRawImage is NULL!!");
  const auto object = facade::scene_object(CameraGo);
  if (!object) return D::LogError("Vello_KAGUCreateDiceModelTexture:CameraGo is NULL!!");
  const auto camera = camera_of(object);
  if (!camera) return D::LogError("Vello_KAGUCreateDiceModelTexture: No camera comp!");
  if (object->GetComponent<Antialiasing>()) {
    // The dice camera's edge smoothing wants an 8-bit, multi-sampled picture.
    camera->allowHDR = false;
    camera->allowMSAA = true;
  }
  // A camera that already draws into a texture keeps it, and the raw image shows that one.
  if (!camera->targetTexture) {
    // The script passes no size, so the texture takes the screen's current one. It is not resized
    // later: while the camera keeps its target, further calls reuse it even if the screen has
    // changed.
    const auto texture =
        take_texture("Vello_KAGUCreateDiceModelTexture", engine::Screen::width(), engine::Screen::height());
    if (!texture) return;
    camera->targetTexture = texture;
  }
  show(raw, camera->targetTexture);
}

void UIManager::Vello_KAGUClearDiceModelTexture(const reflect::Value& targetRawImage,
                                                const reflect::Value& cameraGo) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_KAGUClearDiceModelTexture, targetRawImage, cameraGo);
  const auto raw = facade::widget<engine::RawImage>(targetRawImage);
  if (!raw) return D::LogError("Vello_KAGUClearDiceModelTexture: targetRawImage is null!");
  // A destroyed object and a value that holds no scene object are both refused with the same
  // message, before camera_of is given the object.
  if (Vello_CheckGameObjectHasBeenDestoryed(cameraGo) || !facade::scene_object(cameraGo))
    return D::LogError("Vello_KAGUClearDiceModelTexture: cameraGo has been destoryed!");
  const auto camera = camera_of(facade::scene_object(cameraGo));
  if (!camera) return D::LogError("Vello_KAGUClearDiceModelTexture: No camera comp!");
  clear_raw_target(camera, raw);
}

// Sorts the screen's width-to-height ratio into the nearest class by testing rising upper bounds,
// so the order of the tests matters. 1024x768 gives 1.333, which passes the 5:4 bound and stops at
// 4:3; 1920x1080 gives 1.778 and stops at 16:9; 2436x1125 gives 2.165 and falls through to the
// last class. A portrait screen has a ratio below 1 and lands in 5:4.
EnumResolutionType UIManager::GetResolutionType() {
  VUSK_HOTFIX_STATIC(&UIManager::GetResolutionType);
  // Both sides are converted before dividing; an integer division would turn 1920 / 1080 into 1.
  const float ratio =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // Each bound lies halfway between two common ratios: 5:4, 4:3, 3:2, 16:10, 16:9 and about 2.17.
  if (ratio < 1.2916667f) return EnumResolutionType::eRatio_5_4;
  if (ratio < 1.4166667f) return EnumResolutionType::eRatio_4_3;
  if (ratio < 1.55f) return EnumResolutionType::eRatio_3_2;
  if (ratio < 1.6888889f) return EnumResolutionType::eRatio_16_10;
  if (ratio < 1.9738889f) return EnumResolutionType::eRatio_16_9;
  return EnumResolutionType::eRatio_Iphx;
}

engine::Vector3 UIManager::ScreenToWorldPoint(engine::Vector3 pos, const reflect::Value& billBoard) {
  VUSK_HOTFIX_STATIC(&UIManager::ScreenToWorldPoint, pos, billBoard);
  return project_in_billboard_camera(pos, billBoard);
}

engine::Vector3 UIManager::WorldToScreenPointInWheelCamera(engine::Vector3 pos,
                                                           const reflect::Value& billBoard) {
  VUSK_HOTFIX_STATIC(&UIManager::WorldToScreenPointInWheelCamera, pos, billBoard);
  return project_in_billboard_camera(pos, billBoard);
}

// The switch is a static render setting and not tied to a camera or view, so the value stays until
// something writes it again.
void UIManager::Vello_SetFogStatus(bool enable) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_SetFogStatus, enable);
  engine::RenderSettings::fog = enable;
}

// The strings are the names the methods are registered under, so they must stay stable for scripts
// even if a C++ method is renamed.
void UIManager::describe_render_textures(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_CreateMatchPlayerRenderTexture", &Vello_CreateMatchPlayerRenderTexture);
  type.method("Vello_ClearMatchPlayerRenderTexture", &Vello_ClearMatchPlayerRenderTexture);
  type.method("Vello_CreateRandomTouziRenderTexture", &Vello_CreateRandomTouziRenderTexture);
  type.method("Vello_ClearRandomTouziRenderTexture", &Vello_ClearRandomTouziRenderTexture);
  type.method("Vello_KAGUCreateDiceModelTexture", &Vello_KAGUCreateDiceModelTexture);
  type.method("Vello_KAGUClearDiceModelTexture", &Vello_KAGUClearDiceModelTexture);
  type.method("GetResolutionType", &GetResolutionType);
  type.method("ScreenToWorldPoint", &ScreenToWorldPoint);
  type.method("WorldToScreenPointInWheelCamera", &WorldToScreenPointInWheelCamera);
  type.method("Vello_SetFogStatus", &Vello_SetFogStatus);
}

}  // namespace VUSK::UI
