// Loading materials and textures into renderers.
#include "engine/particles/particle_system_renderer.h"
#include "host/logging/d.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets_kit.h"

namespace VUSK::UI {

using namespace assets_kit;

// ---- renderers ----

void UIManagerAssets::LoadMaterialOnParticleRender(const reflect::Value& renderer,
                                                   const std::string& materialPath) {
  // The script passes no owner, so these materials are held under one fixed owner name shared by
  // all particle renderers loaded this way.
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadMaterialOnParticleRender, renderer, materialPath);
  const auto particles = facade::widget<engine::ParticleSystemRenderer>(renderer);
  if (!particles) {
    D::LogErrorFormat("LoadMaterialOnParticleRender error, renderer == null, path:{0}", {materialPath});
    return;
  }
  load_stamped<engine::Material>(
      particles->gameObject(), materialPath, UIManager::LOADMATERIALONPARTICLERENDER_OWNER_NAME,
      [particles](const reflect::Ref<engine::Material>& material) {
        if (!particles) return false;
        // Happens only on a successful, current arrival; an object hidden by the caller stays
        // hidden when the load fails or is overtaken.
        particles->gameObject()->SetActive(true);
        particles->set_sharedMaterial(material);
        // Trails draw with their own material slot, which set_sharedMaterial does not fill.
        particles->set_trailMaterial(material);
        return true;
      },
      unreported);
}

// The returned path says nothing about success: it comes back even when `obj` is no scene object
// or the load later fails.
std::string UIManagerAssets::LoadMaterialOnMeshRender(const reflect::Value& obj,
                                                      const std::string& materialPath,
                                                      const std::string& ownerId) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadMaterialOnMeshRender, obj, materialPath, ownerId);
  // The renderer is looked up when the material arrives, not now, so one added to the object in
  // the meantime is still served.
  load_renderer_material<engine::MeshRenderer>(
      obj, materialPath, ownerId.empty() ? UIManager::LOADMATERIALONMESHRENDERER_OWNER_NAME : ownerId);
  return materialPath;
}

void UIManagerAssets::LoadMaterialOnSkinnedMeshRender(const reflect::Value& obj,
                                                      const std::string& materialPath) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadMaterialOnSkinnedMeshRender, obj, materialPath);
  load_renderer_material<engine::SkinnedMeshRenderer>(obj, materialPath, "LoadMaterialOnSkinnedMeshRender");
}

// The stamp is on `go`, not on the node found below it, so a newer stamped load for `go` overtakes
// this one.
void UIManagerAssets::Vello_SetTextureByGameObjectName(const reflect::Value& go,
                                                       const std::string& mainTexturePath,
                                                       const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_SetTextureByGameObjectName, go, mainTexturePath, owner);
  const ObjectRef object = facade::scene_object(go);
  // An empty path leaves the present texture and the stamp alone, so a load already under way
  // still applies.
  if (!object || mainTexturePath.empty()) return;
  const ObjectRef node = find_by_name(*object, "ModelNode");
  const auto renderer = node ? node->GetComponent<engine::Renderer>() : reflect::Ref<engine::Renderer>();
  // Checked before the request, so no texture is loaded for a material that could not show it.
  if (!renderer || !renderer->material() || !renderer->material()->HasProperty("_MainTex")) return;
  load_stamped<engine::Texture2D>(
      object, mainTexturePath, owner,
      [renderer](const reflect::Ref<engine::Texture2D>& texture) {
        if (!renderer) return false;
        renderer->material()->SetTexture("_MainTex", texture);
        return true;
      },
      unreported);
}

// Returns the first match, or an empty reference when nothing matches or `go` is no scene object.
// A branch is searched to its end before the next sibling: with children A and X, where A has its
// own child X, the X below A is returned.
UIManagerAssets::ObjectRef UIManagerAssets::Vello_FindGameObjectInChildrenByName(const reflect::Value& go,
                                                                                 const std::string& goName) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_FindGameObjectInChildrenByName, go, goName);
  const ObjectRef object = facade::scene_object(go);
  return object ? find_by_name(*object, goName) : ObjectRef();
}

}  // namespace VUSK::UI
