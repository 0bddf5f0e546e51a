// Loading assets into widgets. Every stamped load follows one scheme: stamp the target's scene object
// with the path, ask the resource manager, and apply the answer only while the target lives and its
// stamp still names the path.
#include "ui/facade/ui_manager_assets.h"

#include <functional>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/step/step_handle.h"
#include "engine/text/rich_text.h"
#include "fx/anim/auto_animator.h"
#include "host/helpers/asset_records.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/atlas_cache_manager.h"
#include "resource/resource_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/key_info.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;
using ObjectRef = reflect::Ref<engine::SceneObject>;
using Script = reflect::Ref<reflect::Callable>;

namespace {

/// How a stamped answer went. Only Applied changed the target.
enum class Answer { Applied, Stale, Gone, Failed };

std::string stamp_of(const ObjectRef& target) {
  if (!target) return {};
  const auto info = target->GetComponent<KeyInfo>();
  return info ? info->m_KeyValue : std::string();
}

/// The load-and-apply scheme. The stamp is written before the request, since an asset already loaded
/// answers inside it. `apply` returns false when the target can no longer take the asset. An answer
/// without an asset is a failed load. What is dropped stays referenced by its owner.
template <class T>
void load_stamped(const ObjectRef& target, const std::string& path, const std::string& owner,
                  std::function<bool(const reflect::Ref<T>&)> apply, std::function<void(Answer)> settle,
                  bool settle_before_logging = false) {
  KeyInfo::Stamp(target, path);
  ResourceManager::Instance()
      .GetAsset<T>(path, owner)
      ->OnPromiseEvent(
          [target, path, apply, settle](const reflect::Ref<T>& asset) {
            if (!asset) return settle(Answer::Failed);
            if (!target) return settle(Answer::Gone);
            if (!KeyInfo::IsCurrent(target, path)) return settle(Answer::Stale);
            settle(apply(asset) ? Answer::Applied : Answer::Gone);
          },
          [settle, settle_before_logging](PromiseFailure failure) {
            if (settle_before_logging) settle(Answer::Failed);
            ResourceManager::LogException(failure);
            if (!settle_before_logging) settle(Answer::Failed);
          });
}

/// The apply step of a widget load: the asset goes to the widget's setter while the widget lives.
template <class A, class W, class Setter>
std::function<bool(const reflect::Ref<A>&)> handed_to(const reflect::Ref<W>& widget, Setter set) {
  return [widget, set](const reflect::Ref<A>& asset) {
    if (!widget) return false;
    ((*widget).*set)(asset);
    return true;
  };
}

/// The usual report: the callback learns whether the asset was applied.
std::function<void(Answer)> reported(const Script& callback) {
  return [callback](Answer answer) { facade::call(callback, answer == Answer::Applied); };
}
void unreported(Answer) {}

/// A template's answer for the non-stamped loads: the asset, or nothing after a logged failure.
void load_template(const std::string& path, const std::string& owner,
                   std::function<void(const engine::SceneObject&)> arrived) {
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(path, owner)
      ->OnPromiseEvent(
          [arrived](const ObjectRef& asset) {
            if (asset) arrived(*asset);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

ObjectRef find_by_name(engine::SceneObject& object, const std::string& name) {
  if (object.name() == name) return ObjectRef(&object);
  const engine::Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i)
    if (auto found = find_by_name(*transform.GetChild(i).gameObject(), name)) return found;
  return {};
}

reflect::Value as_value(const ObjectRef& object) {
  return reflect::Value{reflect::Ref<reflect::Object>(object)};
}

void count_down(const ObjectRef& root, const reflect::Ref<CAsyncLoadTag>& tag) {
  if (!tag) return;
  tag->set_ReadyLoadCount(tag->get_ReadyLoadCount() - 1);
  if (tag->get_ReadyLoadCount() <= 0 && root) root->SetActive(true);
}

engine::Step wait_frames(int32_t num, Script done) {
  for (int32_t i = 0; i < num; ++i) co_await engine::EndOfFrame{};
  facade::call(done);
}

/// A renderer's material set through the renderer, on its own slot.
template <class R>
void load_renderer_material(const reflect::Value& obj, const std::string& materialPath,
                            const std::string& owner) {
  const ObjectRef object = facade::scene_object(obj);
  if (!object) return;
  load_stamped<engine::Material>(
      object, materialPath, owner,
      [object](const reflect::Ref<engine::Material>& material) {
        const auto renderer = object->GetComponent<R>();
        if (renderer) renderer->set_sharedMaterial(material);
        return true;
      },
      unreported);
}

}  // namespace

// ---- sprites ----

bool UIManagerAssets::CheckSpriteExist(const std::string& spriteName) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::CheckSpriteExist, spriteName);
  return !AtlasCacheManager::Instance().GetSpritePath(spriteName, false).empty();
}

void UIManagerAssets::Vello_KAGUImageLoadSpriteNew(const reflect::Value& o, const std::string& spriteName,
                                                   const std::string& owner, const Script& onLoadComplete) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGUImageLoadSpriteNew, o, spriteName, owner, onLoadComplete);
  const auto image = facade::widget<engine::Image>(o);
  if (!image) {
    D::LogError("Vello_KAGUImageLoadSpriteNew Can't find Image: " + spriteName + ", " + facade::trace());
    return;
  }
  const std::string path = AtlasCacheManager::Instance().GetSpritePath(spriteName, true);
  if (path.empty()) {
    D::LogError("!!! Fail to locate: " + spriteName);
    return;
  }
  if (UIManager::instance) UIManager::instance->LoadSprite(path, image, owner, onLoadComplete);
}

void UIManager::LoadSprite(const std::string& spritePath, const reflect::Ref<engine::Image>& img,
                           const std::string& owner, const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::LoadSprite, spritePath, img, owner, onLoadComplete);
  if (!img) return;
  load_stamped<engine::Sprite>(
      img->gameObject(), spritePath, owner,
      [img, spritePath](const reflect::Ref<engine::Sprite>& sprite) {
        if (!img) return false;
        sprite->name = spritePath;
        img->set_sprite(sprite);
        return true;
      },
      reported(onLoadComplete), true);
}

// ---- UI materials and textures ----

namespace {

/// Hands the widget that `o` names to `load` on the live facade; logs `failure`, the path and the
/// script stack when there is no such widget.
template <class W, class F>
void on_widget(const reflect::Value& o, std::string_view failure, const std::string& path, F&& load) {
  const auto widget = facade::widget<W>(o);
  if (!widget) {
    D::LogError(std::string(failure) + path + ", " + facade::trace());
    return;
  }
  if (UIManager::instance) load(*UIManager::instance, widget);
}

}  // namespace

void UIManagerAssets::Vello_KAGUImageLoadUIMaterial(const reflect::Value& o, const std::string& path,
                                                    const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGUImageLoadUIMaterial, o, path, owner);
  on_widget<engine::Image>(o, "Vello_KAGUImageLoadUIMaterial1 Can't find Image: ", path,
                           [&](UIManager& ui, const auto& w) { ui.LoadMateralImage(path, w, owner); });
}

void UIManagerAssets::Vello_KAGURawImageLoadUIMaterial(const reflect::Value& o, const std::string& path,
                                                       const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGURawImageLoadUIMaterial, o, path, owner);
  on_widget<engine::RawImage>(o, "Vello_KAGURawImageLoadUIMaterial Can't find Image: ", path,
                              [&](UIManager& ui, const auto& w) { ui.LoadMateralRawImage(path, w, owner); });
}

void UIManagerAssets::Vello_KAGURawImageLoadUITexture(const reflect::Value& o, const std::string& path,
                                                      const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGURawImageLoadUITexture, o, path, owner);
  on_widget<engine::RawImage>(o, "Vello_KAGURawImageLoadUITexture Can't find Image: ", path,
                              [&](UIManager& ui, const auto& w) { ui.LoadMateralTexture(path, w, owner); });
}

void UIManagerAssets::Vello_KAGURawImageSetTexture(const reflect::Value& o,
                                                   const reflect::Ref<engine::Texture>& tex) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGURawImageSetTexture, o, tex);
  const auto raw = facade::widget<engine::RawImage>(o);
  if (!raw) {
    D::LogError("Vello_KAGURawImageSetTexture: img is null!");
    return;
  }
  raw->set_texture(tex);
}

void UIManager::LoadMateralImage(const std::string& materialPath, const reflect::Ref<engine::Image>& img,
                                 const std::string& owner) {
  VUSK_HOTFIX(&UIManager::LoadMateralImage, materialPath, img, owner);
  if (!img) return;
  load_stamped<engine::Material>(img->gameObject(), materialPath, owner,
                                 handed_to<engine::Material>(img, &engine::Graphic::set_material),
                                 unreported);
}

void UIManager::LoadMateralRawImage(const std::string& materialPath,
                                    const reflect::Ref<engine::RawImage>& img, const std::string& owner) {
  VUSK_HOTFIX(&UIManager::LoadMateralRawImage, materialPath, img, owner);
  if (!img) return;
  load_stamped<engine::Material>(img->gameObject(), materialPath, owner,
                                 handed_to<engine::Material>(img, &engine::Graphic::set_material),
                                 unreported);
}

void UIManager::LoadMateralGraphic(const std::string& materialPath, const reflect::Ref<engine::Graphic>& gra,
                                   const std::string& owner, const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::LoadMateralGraphic, materialPath, gra, owner, onLoadComplete);
  if (!gra) return;
  load_stamped<engine::Material>(
      gra->gameObject(), materialPath, owner,
      [gra](const reflect::Ref<engine::Material>& material) {
        if (!gra) return false;
        gra->set_material(material);
        gra->SetMaterialDirty();
        return true;
      },
      reported(onLoadComplete));
}

void UIManager::LoadMateralTexture(const std::string& texturePath,
                                   const reflect::Ref<engine::RawImage>& rawImg, const std::string& owner) {
  VUSK_HOTFIX(&UIManager::LoadMateralTexture, texturePath, rawImg, owner);
  if (!rawImg) return;
  load_stamped<engine::Texture2D>(rawImg->gameObject(), texturePath, owner,
                                  handed_to<engine::Texture2D>(rawImg, &engine::RawImage::set_texture),
                                  unreported);
}

void UIManagerAssets::Vello_WarmMaterialAsync(const std::string& path, const std::string& owner,
                                              const Script& onLoadComplete) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_WarmMaterialAsync, path, owner, onLoadComplete);
  if (UIManager::instance) UIManager::instance->WarmMaterialAsync(path, owner, onLoadComplete);
}

void UIManager::WarmMaterialAsync(const std::string& materialPath, const std::string& owner,
                                  const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::WarmMaterialAsync, materialPath, owner, onLoadComplete);
  // Nothing is applied: the owner's reference keeps the material loaded.
  ResourceManager::Instance()
      .GetAsset<engine::Material>(materialPath, owner)
      ->OnPromiseEvent(
          [onLoadComplete](const reflect::Ref<engine::Material>& material) {
            facade::call(onLoadComplete, static_cast<bool>(material));
          },
          [onLoadComplete](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            facade::call(onLoadComplete, false);
          });
}

void UIManagerAssets::ReplaceMainTex(const reflect::Value& img, const std::string& materialPath,
                                     const std::string& tex_name, const std::string& owner,
                                     const Script& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::ReplaceMainTex, img, materialPath, tex_name, owner, callback);
  const auto image = facade::widget<engine::Image>(img);
  // The image's own material: editing the shared default would change every plain image.
  if (!image || !image->m_Material) return;
  const ObjectRef target = image->gameObject();
  load_stamped<engine::Material>(
      target, materialPath, owner,
      [image, tex_name](const reflect::Ref<engine::Material>& loaded) {
        if (!image || !image->m_Material) return false;
        image->m_Material->SetTexture(tex_name, loaded->get_mainTexture());
        image->SetMaterialDirty();
        return true;
      },
      [target, materialPath, callback](Answer answer) {
        if (answer == Answer::Stale)
          D::LogWarning("ReplaceMainTex skip " + stamp_of(target) + " " + materialPath);
        else if (answer != Answer::Gone)
          facade::call(callback, answer == Answer::Applied);
      });
}

// ---- renderers ----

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

// ---- registration ----

void UIManagerAssets::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("CheckSpriteExist", &CheckSpriteExist);
  type.method("Vello_KAGUImageLoadSpriteNew", &Vello_KAGUImageLoadSpriteNew);
  type.method("LoadSprite", &UIManager::LoadSprite).hidden();
  type.method("Vello_KAGUImageLoadUIMaterial", &Vello_KAGUImageLoadUIMaterial);
  type.method("Vello_KAGURawImageLoadUIMaterial", &Vello_KAGURawImageLoadUIMaterial);
  // Three arguments pick the image or the raw-image form by kind; four always the any-graphic form.
  type.method("LoadMateral", &UIManager::LoadMateralImage);
  type.method("LoadMateral", &UIManager::LoadMateralRawImage);
  type.method("LoadMateral", &UIManager::LoadMateralGraphic);
  type.method("Vello_KAGURawImageLoadUITexture", &Vello_KAGURawImageLoadUITexture);
  type.method("LoadMateralTexture", &UIManager::LoadMateralTexture);
  type.method("Vello_KAGURawImageSetTexture", &Vello_KAGURawImageSetTexture);
  type.method("Vello_WarmMaterialAsync", &Vello_WarmMaterialAsync);
  type.method("WarmMaterialAsync", &UIManager::WarmMaterialAsync);
  type.method("ReplaceMainTex", &ReplaceMainTex);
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
  type.method("Vello_LoadPlayModeUIPrefabAsync", &Vello_LoadPlayModeUIPrefabAsync);
  type.method("WaitForSomeFrame", &UIManager::WaitForSomeFrame);
}

}  // namespace VUSK::UI
