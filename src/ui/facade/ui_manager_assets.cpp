// Loading assets into widgets. Every stamped load follows one scheme: stamp the target's scene object
// with the path, ask the resource manager, and apply the answer only while the target lives and its
// stamp still names the path.
#include "ui/facade/ui_manager_assets.h"

#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets_kit.h"

namespace VUSK::UI {

using namespace assets_kit;

// ---- sprites ----

bool UIManagerAssets::CheckSpriteExist(const std::string& spriteName) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::CheckSpriteExist, spriteName);
  // The answer rests on the name's path alone; the sprite itself is not requested here.
  return !AtlasCacheManager::Instance().GetSpritePath(spriteName, false).empty();
}

void UIManagerAssets::Vello_KAGUImageLoadSpriteNew(const reflect::Value& o, const std::string& spriteName,
                                                   const std::string& owner, const Script& onLoadComplete) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGUImageLoadSpriteNew, o, spriteName, owner, onLoadComplete);
  // `o` comes from a script, so it is turned into an image before anything else. The failures here
  // and below are only logged: they return before onLoadComplete is handed on.
  const auto image = facade::widget<engine::Image>(o);
  if (!image) {
    D::LogError("Vello_KAGUImageLoadSpriteNew Can't find Image: " + spriteName + ", " + facade::trace());
    return;
  }
  // Scripts give a sprite name, but the loader works with paths. The path found here is also what
  // LoadSprite stamps on the image's object.
  const std::string path = AtlasCacheManager::Instance().GetSpritePath(spriteName, true);
  if (path.empty()) {
    D::LogError("!!! Fail to locate: " + spriteName);
    return;
  }
  // Without a facade the request ends here without a log line.
  if (UIManager::instance) UIManager::instance->LoadSprite(path, image, owner, onLoadComplete);
}

void UIManager::LoadSprite(const std::string& spritePath, const reflect::Ref<engine::Image>& img,
                           const std::string& owner, const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::LoadSprite, spritePath, img, owner, onLoadComplete);
  // Must come before the load, which calls through `img` to reach its scene object.
  if (!img) return;
  // The path serves as the stamp. If a script asks for A and then B on one image, the stamp names
  // B, so a late answer for A is not applied over it.
  load_stamped<engine::Sprite>(
      img->gameObject(), spritePath, owner,
      [img, spritePath](const reflect::Ref<engine::Sprite>& sprite) {
        // The image is tested again because the answer can come long after the request, when the
        // image may be gone. False tells the loader that nothing was applied.
        if (!img) return false;
        // This renames the loaded sprite object itself, so whoever shares that object sees the
        // path as its name.
        sprite->name = spritePath;
        img->set_sprite(sprite);
        return true;
      },
      reported(onLoadComplete), true);
}

// ---- registration ----

void UIManagerAssets::describe(reflect::TypeBuilder<UIManager>& type) {
  // Scripts find an operation by the string, not by the C++ name, so a string must keep its
  // spelling, as in "LoadMateral", even if the function is renamed. Entries written with
  // `UIManager::` here are member functions and need an instance; the others are static.
  type.method("CheckSpriteExist", &CheckSpriteExist);
  type.method("Vello_KAGUImageLoadSpriteNew", &Vello_KAGUImageLoadSpriteNew);
  type.method("LoadSprite", &UIManager::LoadSprite).hidden();
  type.method("Vello_KAGUImageLoadUIMaterial", &Vello_KAGUImageLoadUIMaterial);
  // Shares its name with the line above, so the arguments choose between them: this is the form
  // that reports to a callback.
  type.method("Vello_KAGUImageLoadUIMaterial", &Vello_KAGUImageLoadUIMaterialReported);
  type.method("Vello_KAGUImageLoadUIMaterialAsync", &Vello_KAGUImageLoadUIMaterialAsync);
  type.method("Vello_KAGURawImageLoadUIMaterial", &Vello_KAGURawImageLoadUIMaterial);
  // Three arguments pick the image or the raw-image form by kind; four always the any-graphic form,
  // since the first fitting overload wins: the image form with a callback is there for its slot.
  type.method("LoadMateral", &UIManager::LoadMateralImage);
  type.method("LoadMateral", &UIManager::LoadMateralRawImage);
  // Has to stay above the image form with a callback. In the other order, four-argument calls on
  // an image would go to that form instead.
  type.method("LoadMateral", &UIManager::LoadMateralGraphic);
  type.method("LoadMateral", &UIManager::LoadMateralImageReported);
  type.method("Vello_KAGURawImageLoadUITexture", &Vello_KAGURawImageLoadUITexture);
  type.method("LoadMateralTexture", &UIManager::LoadMateralTexture);
  type.method("Vello_KAGURawImageSetTexture", &Vello_KAGURawImageSetTexture);
  type.method("Vello_WarmMaterialAsync", &Vello_WarmMaterialAsync);
  // The instance form, registered beside the static Vello_WarmMaterialAsync under its own name;
  // the two are not overloads of each other.
  type.method("WarmMaterialAsync", &UIManager::WarmMaterialAsync);
  type.method("ReplaceMainTex", &ReplaceMainTex);
  type.method("LoadMaterialOnParticleRender", &LoadMaterialOnParticleRender);
  type.method("LoadMaterialOnMeshRender", &LoadMaterialOnMeshRender);
  type.method("LoadMaterialOnSkinnedMeshRender", &LoadMaterialOnSkinnedMeshRender);
  type.method("Vello_SetTextureByGameObjectName", &Vello_SetTextureByGameObjectName);
  type.method("Vello_FindGameObjectInChildrenByName", &Vello_FindGameObjectInChildrenByName);
  type.method("AddAsyncLoadTag", &AddAsyncLoadTag);
  type.method("Vello_LoadMaterialOnMeshRender", &Vello_LoadMaterialOnMeshRender);
  type.method("DoSetSecTextureNew", &DoSetSecTextureNew);
  type.method("Vello_LoadAnimator", &Vello_LoadAnimator);
  type.method("Vello_ClearAnimatorEvents", &Vello_ClearAnimatorEvents);
  type.method("Vello_LoadCanvasGroup", &Vello_LoadCanvasGroup);
  type.method("LoadAssetPrefab", &LoadAssetPrefab);
  type.method("LoadAssetPrefabWithViewBuilderResource", &LoadAssetPrefabWithViewBuilderResource);
  type.method("Vello_LoadPlayModeUIPrefabAsync", &Vello_LoadPlayModeUIPrefabAsync);
  // The script receives a step that has not been started, so the frame count does not begin until
  // something runs it.
  type.method("WaitForSomeFrame", &UIManager::WaitForSomeFrame);
}

}  // namespace VUSK::UI
