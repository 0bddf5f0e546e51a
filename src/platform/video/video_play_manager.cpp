/*
 * Plays a video on a UI image by letting a player and a material share one render texture.
 * LoadVideo and LoadVideoByMaterial find or add the image's VideoEntity and hand it the full
 * address. Load then connects player, texture and material, and LoadStep waits for the player
 * before the image changes from its placeholder to the video. DestroyVideo takes this apart again
 * and gives the temporary texture back. The entity keeps the state between these calls, so another
 * load on the same image reuses its player and texture.
 */
#include "platform/video/video_play_manager.h"

#include "engine/scene/scene_object.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"
#include "resource/c_resource_mgr.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets.h"

namespace {

int32_t main_texture() {
  static const int32_t id = engine::Shader::PropertyToID("_MainTex");
  return id;
}

}  // namespace

void VideoEntity::Load(const reflect::Ref<engine::Image>& image,
                       const reflect::Ref<engine::Material>& material, const std::string& url, int32_t width,
                       int32_t height) {
  _img = image;
  // A texture already held is kept, so width and height take effect only while rt is empty.
  if (!rt) {
    rt = engine::RenderTexture::GetTemporary(width, height, 24, engine::RenderTextureFormat::ARGB32);
    rt->wrapMode = engine::TextureWrapMode::Clamp;
    rt->filterMode = engine::FilterMode::Bilinear;
  }
  rtMat = material;
  rtMat->SetTexture(main_texture(), rt);
  if (!videoPlayer) videoPlayer = object()->GetComponent<engine::VideoPlayer>();
  if (!videoPlayer) videoPlayer = object()->AddComponent<engine::VideoPlayer>();
  videoPlayer->playOnAwake = false;
  videoPlayer->isLooping = true;
  videoPlayer->waitForFirstFrame = true;
  videoPlayer->renderMode = engine::VideoRenderMode::RenderTexture;
  videoPlayer->audioOutputMode = engine::VideoAudioOutputMode::None;
  videoPlayer->aspectRatio = engine::VideoAspectRatio::Stretch;
  videoPlayer->targetTexture = rt;
  videoPlayer->set_playbackSpeed(1);
  // The video material comes off first, so the placeholder is not drawn with it while the player
  // prepares.
  image->set_material(nullptr);
  VUSK::UI::UIManagerAssets::Vello_KAGUImageLoadSpriteNew(
      reflect::Value(image), "empty", VUSK::UI::UIManager::LOADSPRITE_OWNER_NAME, nullptr);
  // A load still waiting goes on and ends the same way.
  loadStep = StartCoroutine(LoadStep(url));
}

engine::Step VideoEntity::LoadStep(std::string url) {
  const reflect::Ref<engine::VideoPlayer> player = videoPlayer;
  player->source = engine::VideoSource::Url;
  player->url = std::move(url);
  player->Stop();
  // Preparing takes an unknown number of frames, so the player is asked once per frame. The loop
  // also ends when the player is destroyed meanwhile, and the check after it tells the two cases
  // apart.
  player->Prepare();
  while (player->object() && !player->get_isPrepared()) co_await engine::NextFrame{};
  if (!player->object()) co_return;
  if (_img) {
    _img->set_sprite(nullptr);
    _img->set_material(rtMat);
  }
  player->Play();
}

void VideoPlayManager::Start() { _inst = reflect::Ref<VideoPlayManager>(this); }

void VideoPlayManager::OnDestroy() {
  if (_inst.get() == this) _inst = nullptr;
}

void VideoPlayManager::LoadVideo(const reflect::Ref<engine::Image>& image, const std::string& videoPath,
                                 int32_t width, int32_t height) {
  // Each call gets its own material, because Load writes the entity's texture into it; images
  // sharing one would all show the texture set last.
  LoadVideoByMaterial(image, reflect::make<engine::Material>(rtShader), videoPath, width, height);
}

void VideoPlayManager::LoadVideoByMaterial(const reflect::Ref<engine::Image>& image,
                                           const reflect::Ref<engine::Material>& material,
                                           const std::string& videoPath, int32_t width, int32_t height) {
  if (!image || !material) return;
  auto entity = image->object()->GetComponent<VideoEntity>();
  if (!entity) entity = image->object()->AddComponent<VideoEntity>();
  // The two parts are joined as they are, with no separator added between them.
  entity->Load(image, material, VUSK::Engine::PatchMgr::Inst().get_MediaPath() + videoPath, width, height);
}

void VideoPlayManager::DestroyVideo(const reflect::Ref<engine::SceneObject>& sceneObject) {
  if (!sceneObject) return;
  if (auto entity = sceneObject->GetComponent<VideoEntity>()) {
    // The player stops and the image and material let go of the texture before it is released,
    // since a released temporary texture can be handed to another user.
    if (entity->videoPlayer) entity->videoPlayer->Stop();
    if (entity->_img) entity->_img->set_material(nullptr);
    if (entity->rtMat) entity->rtMat->SetTexture(main_texture(), nullptr);
    if (entity->rt) engine::RenderTexture::ReleaseTemporary(entity->rt);
    entity->rt = nullptr;
    VUSK::Engine::CResourceMgr::Inst().UnloadUnusedAssets();
    if (entity->loadStep) entity->StopCoroutine(entity->loadStep);
    entity->loadStep = nullptr;
    engine::Destroy(entity);
  }
  // Looked up on the object itself, so a player is removed even where no VideoEntity was found.
  if (auto player = sceneObject->GetComponent<engine::VideoPlayer>()) {
    player->Stop();
    engine::Destroy(player);
  }
  if (auto image = sceneObject->GetComponent<engine::Image>()) image->set_sprite(nullptr);
}

VUSK_CLASS(VideoEntity, engine::Component) {
  type.field("videoPlayer", &Self::videoPlayer);
  type.field("_img", &Self::_img);
  type.field("rt", &Self::rt);
  type.field("rtMat", &Self::rtMat);
  type.field("_width", &Self::_width);
  type.field("_height", &Self::_height);
}

VUSK_CLASS(VideoPlayManager, engine::Component) {
  type.static_property("Inst", &Self::get_Inst);
  type.field("rtShader", &Self::rtShader);
  type.method("LoadVideo", &Self::LoadVideo);
  type.method("LoadVideoByMaterial", &Self::LoadVideoByMaterial);
  type.method("DestroyVideo", &Self::DestroyVideo);
}
