// Loading a mesh's material with its main and decal textures, counted down on the root's load tag.
#include "host/logging/d.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets_kit.h"

namespace VUSK::UI {

using namespace assets_kit;

// Call this before the textures are requested: DoSetSecTextureNew looks the tag up as it starts,
// and without a tag count_down does nothing, so the root is not shown. One
// Vello_LoadMaterialOnMeshRender call uses two counts, main and decal texture: a count of 2 goes
// 2, 1, 0 and the root is shown at 0.
void UIManagerAssets::AddAsyncLoadTag(const reflect::Value& root, int32_t count) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::AddAsyncLoadTag, root, count);
  const ObjectRef object = facade::scene_object(root);
  if (!object) return;
  auto tag = object->GetComponent<CAsyncLoadTag>();
  if (!tag) tag = object->AddComponent<CAsyncLoadTag>();
  // Replaces the number left from an earlier use instead of adding to it.
  tag->set_ReadyLoadCount(count);
}

void UIManagerAssets::Vello_LoadMaterialOnMeshRender(
    const reflect::Value& root, const reflect::Value& go, const std::string& materialPath,
    const std::string& mainTexturePath, const std::string& secTexturePath, const std::string& decalCol,
    float power, engine::Vector4 repeatAndOffset, const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadMaterialOnMeshRender, root, go, materialPath,
                     mainTexturePath, secTexturePath, decalCol, power, repeatAndOffset, owner);
  const ObjectRef object = facade::scene_object(go);
  const auto renderer = object ? object->GetComponent<engine::Renderer>() : reflect::Ref<engine::Renderer>();
  if (!renderer) return;
  const ObjectRef rootObject = facade::scene_object(root);
  // The stamp goes on `go`, not on the root, so several meshes below one root can load side by
  // side.
  load_stamped<engine::Material>(
      object, materialPath, owner,
      [=](const reflect::Ref<engine::Material>& loaded) {
        if (!renderer) return false;
        // A private copy, because the textures and colour set below would otherwise change the
        // loaded material for its other users.
        auto material = reflect::make<engine::Material>(*loaded);
        auto& renderers = ComponentListCache::Instance().Get<engine::Renderer>();
        renderers = renderer->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
        for (const auto& each : renderers) each->set_sharedMaterial(material);
        renderer->set_sharedMaterial(material);
        const reflect::Value rootArg = as_value(rootObject);
        // The empty colour ends the main texture's run before the power, scale and offset are
        // read, so the 1 and the zeros have no effect.
        DoSetSecTextureNew(rootArg, material, mainTexturePath, "_MainTex", "", 1, {0, 0, 0, 0}, owner);
        DoSetSecTextureNew(rootArg, material, secTexturePath, "_DecalTex", decalCol, power, repeatAndOffset,
                           owner);
        return true;
      },
      [object, materialPath](Answer answer) {
        // A rejected load is left out because load_stamped has already logged it. For a stale
        // answer the stamp printed is the newer path, and the path after it is the one dropped.
        if (answer == Answer::Stale || answer == Answer::Gone)
          D::LogWarning("Vello_LoadMaterialOnMeshRender skip " + stamp_of(object) + " " + materialPath);
      });
}

void UIManagerAssets::DoSetSecTextureNew(const reflect::Value& root,
                                         const reflect::Ref<engine::Material>& mat,
                                         const std::string& texturePath, const std::string& prop,
                                         const std::string& col, float power, engine::Vector4 repeatAndOffset,
                                         const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::DoSetSecTextureNew, root, mat, texturePath, prop, col, power,
                     repeatAndOffset, owner);
  const ObjectRef object = facade::scene_object(root);
  if (!object) return;
  const auto tag = object->GetComponent<CAsyncLoadTag>();
  // Nothing to load still counts as finished; otherwise a mesh without a decal would keep the root
  // waiting.
  if (texturePath.empty() || !mat || !mat->HasProperty(prop)) {
    count_down(object, tag);
    return;
  }
  // Not stamped: every arrival is applied.
  ResourceManager::Instance()
      .GetAsset<engine::Texture2D>(texturePath, owner)
      ->OnPromiseEvent(
          [=](const reflect::Ref<engine::Texture2D>& texture) {
            if (!texture || !mat) return count_down(object, tag);
            mat->SetTexture(prop, texture);
            count_down(object, tag);
            if (col.empty()) return;
            if (mat->HasProperty("_DecalColor")) {
              // A colour that cannot be read leaves the white the reading starts from.
              const auto parsed = engine::parse_tag_color(col);
              mat->SetColor("_DecalColor", parsed ? parsed->color() : engine::Color(1, 1, 1, 1));
            }
            if (mat->HasProperty("_LightPower")) {
              mat->SetFloat("_LightPower", power);
              // Scale is x and y, offset is z and w: {2, 2, 0.5, 0} repeats the texture twice both
              // ways and shifts it by 0.5 in x.
              mat->SetTextureScale(prop, {repeatAndOffset.x, repeatAndOffset.y});
              mat->SetTextureOffset(prop, {repeatAndOffset.z, repeatAndOffset.w});
            }
          },
          [object, tag](PromiseFailure failure) {
            // A failure takes its count too, so one missing texture does not hold the root back.
            ResourceManager::LogException(failure);
            count_down(object, tag);
          });
}

}  // namespace VUSK::UI
