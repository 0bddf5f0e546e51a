// Loading assets into renderers, animators and canvas groups, and making instances of templates.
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
        particles->gameObject()->SetActive(true);
        particles->set_sharedMaterial(material);
        particles->set_trailMaterial(material);
        return true;
      },
      unreported);
}

std::string UIManagerAssets::LoadMaterialOnMeshRender(const reflect::Value& obj,
                                                      const std::string& materialPath,
                                                      const std::string& ownerId) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadMaterialOnMeshRender, obj, materialPath, ownerId);
  load_renderer_material<engine::MeshRenderer>(
      obj, materialPath, ownerId.empty() ? UIManager::LOADMATERIALONMESHRENDERER_OWNER_NAME : ownerId);
  return materialPath;
}

void UIManagerAssets::LoadMaterialOnSkinnedMeshRender(const reflect::Value& obj,
                                                      const std::string& materialPath) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadMaterialOnSkinnedMeshRender, obj, materialPath);
  load_renderer_material<engine::SkinnedMeshRenderer>(obj, materialPath, "LoadMaterialOnSkinnedMeshRender");
}

void UIManagerAssets::Vello_SetTextureByGameObjectName(const reflect::Value& go,
                                                       const std::string& mainTexturePath,
                                                       const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_SetTextureByGameObjectName, go, mainTexturePath, owner);
  const ObjectRef object = facade::scene_object(go);
  if (!object || mainTexturePath.empty()) return;
  const ObjectRef node = find_by_name(*object, "ModelNode");
  const auto renderer = node ? node->GetComponent<engine::Renderer>() : reflect::Ref<engine::Renderer>();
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

UIManagerAssets::ObjectRef UIManagerAssets::Vello_FindGameObjectInChildrenByName(const reflect::Value& go,
                                                                                 const std::string& goName) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_FindGameObjectInChildrenByName, go, goName);
  const ObjectRef object = facade::scene_object(go);
  return object ? find_by_name(*object, goName) : ObjectRef();
}

void UIManagerAssets::AddAsyncLoadTag(const reflect::Value& root, int32_t count) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::AddAsyncLoadTag, root, count);
  const ObjectRef object = facade::scene_object(root);
  if (!object) return;
  auto tag = object->GetComponent<CAsyncLoadTag>();
  if (!tag) tag = object->AddComponent<CAsyncLoadTag>();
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
  load_stamped<engine::Material>(
      object, materialPath, owner,
      [=](const reflect::Ref<engine::Material>& loaded) {
        if (!renderer) return false;
        auto material = reflect::make<engine::Material>(*loaded);
        auto& renderers = ComponentListCache::Instance().Get<engine::Renderer>();
        renderers = renderer->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
        for (const auto& each : renderers) each->set_sharedMaterial(material);
        renderer->set_sharedMaterial(material);
        const reflect::Value rootArg = as_value(rootObject);
        DoSetSecTextureNew(rootArg, material, mainTexturePath, "_MainTex", "", 1, {0, 0, 0, 0}, owner);
        DoSetSecTextureNew(rootArg, material, secTexturePath, "_DecalTex", decalCol, power, repeatAndOffset,
                           owner);
        return true;
      },
      [object, materialPath](Answer answer) {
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
              mat->SetTextureScale(prop, {repeatAndOffset.x, repeatAndOffset.y});
              mat->SetTextureOffset(prop, {repeatAndOffset.z, repeatAndOffset.w});
            }
          },
          [object, tag](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            count_down(object, tag);
          });
}

// ---- canvas groups and templates ----

void UIManagerAssets::Vello_LoadAnimator(const reflect::Value& o, const std::string& path,
                                         const std::string& owner, const Script& completeCb) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadAnimator, o, path, owner, completeCb);
  reflect::Ref<engine::Animator> target = facade::widget<engine::Animator>(o);
  if (!target) {
    if (const auto object = facade::scene_object(o)) target = object->AddComponent<engine::Animator>();
  }
  if (!target) {
    D::LogError("Can't find Animator,Path: " + path);
    return;
  }
  const ObjectRef object = target->gameObject();
  auto explained = std::make_shared<bool>(false);  // set when the apply step logged why it failed
  load_stamped<engine::SceneObject>(
      object, path, owner,
      [target, path, explained](const reflect::Ref<engine::SceneObject>& prefab) {
        const auto own = prefab->GetComponent<engine::Animator>();
        *explained = true;
        if (!own || !target) {
          D::LogError("Can't find Animator Component in AssetPrefab,Path: " + path);
          return false;
        }
        if (!own->runtimeAnimatorController()) {
          D::LogError("Can't find runtimeAnimatorController in AssetPrefab,Path: " + path);
          return false;
        }
        target->set_runtimeAnimatorController(own->runtimeAnimatorController());
        return true;
      },
      [object, path, completeCb, explained](Answer answer) {
        switch (answer) {
          case Answer::Applied:
            return facade::call(completeCb, true);
          case Answer::Stale:
            D::LogError("Vello_LoadAnimator skip " + stamp_of(object) + " != " + path);
            return facade::call(completeCb, false);
          case Answer::Gone:
            if (!*explained) D::LogError("Can't find Animator Component in AssetPrefab,Path: " + path);
            return facade::call(completeCb, false);
          case Answer::Failed:
            return;  // a rejected load is only logged
        }
      });
}

void UIManagerAssets::Vello_ClearAnimatorEvents(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_ClearAnimatorEvents, o);
  const auto animator = facade::widget<engine::Animator>(o);
  if (!animator) {
    D::LogError("Can't Remove AnimatorEvent");
    return;
  }
  const auto ender = animator->gameObject()->GetComponent<AutoAnimator>();
  if (!ender) return;
  ender->ClearEvents();
  animator->set_runtimeAnimatorController({});
}

void UIManagerAssets::Vello_LoadCanvasGroup(const reflect::Value& o, float alpha) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadCanvasGroup, o, alpha);
  if (o.kind() != reflect::Value::Kind::Object || !o.as_object()) return;
  auto group = o.as_object().as<engine::CanvasGroup>();
  if (auto object = o.as_object().as<engine::SceneObject>(); object && !group) {
    group = object->GetComponent<engine::CanvasGroup>();
    if (!group) group = object->AddComponent<engine::CanvasGroup>();
  }
  if (group) group->set_alpha(alpha);
}

void UIManagerAssets::LoadAssetPrefab(const std::string& prefabPath, const std::string& owner,
                                      const Script& onPrefabLoadFinish) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadAssetPrefab, prefabPath, owner, onPrefabLoadFinish);
  load_template(prefabPath, owner, [onPrefabLoadFinish](const engine::SceneObject& asset) {
    facade::call(onPrefabLoadFinish, engine::Instantiate(asset));
  });
}

void UIManagerAssets::Vello_LoadPlayModeUIPrefabAsync(const reflect::Value& parentGo,
                                                      const std::string& playModeResPath,
                                                      const std::string& owner, const Script& f,
                                                      const reflect::Value& luaObj) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_LoadPlayModeUIPrefabAsync, parentGo, playModeResPath, owner, f,
                     luaObj);
  const ObjectRef parent = facade::scene_object(parentGo);
  if (!parent) {
    facade::report("Vello_LoadPlayModeUIPrefabAsync parentGo is null, path: " + playModeResPath);
    return;
  }
  const std::string path = "Assets/Res/UI/Prefab/Component/" + playModeResPath + ".prefab";
  load_template(path, owner, [parent, f, luaObj](const engine::SceneObject& asset) {
    if (!parent) return;  // the parent went while the template loaded: nothing to place
    auto instance = engine::Instantiate(asset);
    engine::Transform& transform = instance->transform();
    transform.set_local_position({0, 0, 0});
    transform.set_local_rotation(glm::quat(1, 0, 0, 0));
    transform.SetParent(&parent->transform(), true);
    transform.set_local_position({0, 0, 0});
    transform.set_local_scale({1, 1, 1});
    facade::call(f, luaObj, instance);
  });
}

reflect::Ref<engine::StepHandle> UIManager::WaitForSomeFrame(int32_t num, const Script& OnWaitFinish) {
  VUSK_HOTFIX(&UIManager::WaitForSomeFrame, num, OnWaitFinish);
  return wait_frames(num, OnWaitFinish).unstarted();
}

}  // namespace VUSK::UI
