// Render object materials: finding a part's skinned renderers, loading a material onto them by
// path, and the decal swap of a material and two textures applied together.
#include <memory>

#include "engine/render/skinned_mesh_renderer.h"
#include "host/logging/d.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"
#include "scene/render_objects/html_color.h"
#include "ui/widgets/key_info.h"

using RoviraDezeri::Engine::ResourceManager;
using ObjectRef = reflect::Ref<engine::SceneObject>;

namespace {

// The three answers of a decal swap, applied together once all have come.
struct Arrivals {
  // Counts the answers that came, including empty paths, which count at once with no asset. A
  // failed load is not counted.
  int count = 0;
  reflect::Ref<engine::Material> material;
  // `main` must arrive for the swap to be applied; `second` may stay empty, and then the decal
  // settings are left out.
  reflect::Ref<engine::Texture2D> main, second;
};
/// Where one answer goes; holds its record alive.
template <class T>
struct Into {
  using Asset = T;
  // `slot` refers to a field inside this record, so the shared pointer has to travel with it for
  // as long as a load is pending.
  std::shared_ptr<Arrivals> owner;
  reflect::Ref<T>& slot;
};

}  // namespace

// Gives an empty reference when there is no model or no such part, and logs which of the two it
// was. `operation` is only the prefix of the log line. Callers just test the result and return.
ObjectRef CRenderObject::FindPart(const std::string& part, const char* operation) const {
  if (!m_MainObject) {
    D::Log(std::string(operation) + " no model, path: " + m_Path);
    return {};
  }
  engine::Transform* found = m_MainObject->transform().Find(part);
  if (!found) {
    D::Log(std::string(operation) + " no part " + part + " in " + m_MainObject->name());
    return {};
  }
  return found->gameObject();
}

// `operation` is kept as a bare pointer by the callbacks, which can run after this call has
// returned, so callers must pass a string literal or something that lives as long.
void CRenderObject::SwapMaterial(const std::string& materialPath, const std::string& partName,
                                 const char* operation) {
  const ObjectRef part = FindPart(partName, operation);
  if (!part) return;
  const auto renderers = part->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
  if (renderers.empty()) {
    D::Log(std::string(operation) + " no skinned renderers under " + partName);
    return;
  }
  const ObjectRef stamp_target = gameObject();
  // The stamp has to be set before the request, because the answer is checked against it. If path
  // A is requested and then path B, the stamp reads B when A's answer arrives, so A is skipped and
  // cannot overwrite the newer choice.
  KeyInfo::Stamp(stamp_target, materialPath);
  ResourceManager::Instance()
      .GetAsset<engine::Material>(materialPath, _owner)
      ->OnPromiseEvent(
          [stamp_target, materialPath, renderers, operation](const reflect::Ref<engine::Material>& material) {
            if (!KeyInfo::IsCurrent(stamp_target, materialPath)) {
              // Read only for the log line; the object or its stamp may be gone by now, and then
              // the current value is logged as empty.
              const auto stamp = stamp_target ? stamp_target->GetComponent<KeyInfo>() : nullptr;
              D::Log(std::string(operation) + " skip " + materialPath +
                     ", current: " + (stamp ? stamp->m_KeyValue : std::string()));
              return;
            }
            for (const auto& renderer : renderers) {
              // Tested per renderer, so one that has gone skips only itself, while a missing
              // material logs once for each renderer. "reason 1" means an answer came but could
              // not be used; "reason 0" below means the load itself failed.
              if (!material || !renderer) {
                D::Log(std::string(operation) + " failed, reason 1: " + materialPath);
                continue;
              }
              renderer->set_sharedMaterial(material);
            }
          },
          [materialPath, operation](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            D::Log(std::string(operation) + " failed, reason 0: " + materialPath);
          });
}

void CRenderObject::SetMaterialTexture(const std::string& materialPath) {
  VUSK_HOTFIX(&CRenderObject::SetMaterialTexture, materialPath);
  // Same path as SetMaterialTextureBySmrsName, with the part fixed to `body01`.
  SwapMaterial(materialPath, "body01", "SetMaterialTexture");
}

void CRenderObject::SetMaterialTextureBySmrsName(const std::string& materialPath,
                                                 const std::string& smrsName) {
  VUSK_HOTFIX(&CRenderObject::SetMaterialTextureBySmrsName, materialPath, smrsName);
  SwapMaterial(materialPath, smrsName, "SetMaterialTextureBySmrsName");
}

void CRenderObject::SetMaterialTextureWithDecal(const std::string& materialPath,
                                                const std::string& mainTexturePath,
                                                const std::string& secTexturePath,
                                                const std::string& decalCol, float power,
                                                engine::Vector4 repeatAndOffset) {
  VUSK_HOTFIX(&CRenderObject::SetMaterialTextureWithDecal, materialPath, mainTexturePath, secTexturePath,
              decalCol, power, repeatAndOffset);
  const char* operation = "SetMaterialTextureWithDecal";
  const ObjectRef part = FindPart("body01", operation);
  if (!part) return;
  const auto renderers = part->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
  if (renderers.empty()) {
    D::Log(std::string(operation) + " no skinned renderers under body01");
    return;
  }
  // The stamp goes on each renderer's own object and carries the main texture path, so a newer
  // swap can overtake this one renderer by renderer.
  for (const auto& renderer : renderers) KeyInfo::Stamp(renderer->gameObject(), mainTexturePath);

  const auto arrivals = std::make_shared<Arrivals>();
  const reflect::Ref<CRenderObject> self(this);
  const auto complete = [=] {
    // Runs once per answer and goes on only at the third. With an empty second path the count is 1
    // early, and the material and main texture bring it to 3. If a load fails, the count stays
    // below 3 and the renderers keep what they had.
    if (++arrivals->count < 3) return;
    if (!self || !self->m_MainObject || !arrivals->material || !arrivals->main) return;
    // The values go into a new material built from the loaded one, so the loaded asset, which
    // others may use too, is not changed.
    auto made = reflect::make<engine::Material>(arrivals->material->shader());
    made->CopyPropertiesFromMaterial(*arrivals->material);
    for (const auto& renderer : renderers)
      if (renderer && KeyInfo::IsCurrent(renderer->gameObject(), mainTexturePath))
        renderer->set_sharedMaterial(made);
    made->SetTexture("_MainTex", arrivals->main);
    // Without a second texture the colour, power, scale and offset are not written, and the new
    // material keeps the values copied from the loaded one.
    if (arrivals->second) {
      made->SetTexture("_DecalTex", arrivals->second);
      if (made->HasProperty("_DecalColor")) {
        // A colour string that cannot be parsed falls back to opaque white.
        made->SetColor("_DecalColor", ParseHtmlColor(decalCol).value_or(engine::Color(1, 1, 1, 1)));
        if (made->HasProperty("_LightPower")) {
          made->SetFloat("_LightPower", power);
          // x and y are the repeat, z and w the offset: (2, 2, 0.5, 0) gives scale (2, 2) and
          // offset (0.5, 0). Both are written only if the shader has `_DecalColor` as well as
          // `_LightPower`.
          made->SetTextureScale("_DecalTex", engine::Vector2(repeatAndOffset.x, repeatAndOffset.y));
          made->SetTextureOffset("_DecalTex", engine::Vector2(repeatAndOffset.z, repeatAndOffset.w));
        }
      }
    }
    self->m_MainObject->SetActive(true);
  };
  // Capturing by reference is enough here because `request` is called only before this method
  // returns; the callbacks it hands out hold copies of `into` and `complete`.
  const auto request = [&](const std::string& path, auto into) {
    using Asset = typename decltype(into)::Asset;
    if (path.empty()) return complete();
    ResourceManager::Instance()
        .GetAsset<Asset>(path, _owner)
        ->OnPromiseEvent(
            [into, complete](const reflect::Ref<Asset>& asset) {
              // `slot` is a reference, so this writes into the shared record even though the
              // lambda's own copy of `into` is const.
              into.slot = asset;
              complete();
            },
            [](PromiseFailure failure) { ResourceManager::LogException(failure); });
  };
  request(materialPath, Into<engine::Material>{arrivals, arrivals->material});
  request(mainTexturePath, Into<engine::Texture2D>{arrivals, arrivals->main});
  request(secTexturePath, Into<engine::Texture2D>{arrivals, arrivals->second});
}
