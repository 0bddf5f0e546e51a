/*
 * Raises the UI camera's depth while the loading background shows, and in the overseas edition
 * dresses it with a stored material and effect. Enabling the component picks both from the
 * preferences, while Update handles the camera on its own in every edition. Hiding undoes the
 * depth and releases the stored material, but keeps the effect instance for the next show.
 * Destruction drops the effect and whatever assets are still held under this component as owner.
 */
#include "launch/loading/c_loading_specail_bg.h"

#include "base/text.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/instantiate.h"
#include "engine/storage/preferences.h"
#include "host/build/app_global_define.h"
#include "host/helpers/ui_main_camera.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;
using VUSK::Engine::UIMainCamera;

void CLoadingSpecailBg::Awake() {
  // An image that is already assigned wins over the one on this object.
  if (!mBgImage && object()) mBgImage = object()->GetComponent<engine::Image>();
}

void CLoadingSpecailBg::OnEnable() {
  if (!AppGlobalDefine::APP_OVERSEA_VER()) return;
  UpdateBg();
  UpdateFx();
}

void CLoadingSpecailBg::Update() {
  // The main camera may not exist yet when the background appears, so each frame tries again until
  // one is found; the flag then stops further writes.
  if (isDoneDepth) return;
  if (const auto camera = UIMainCamera::Main()) {
    camera->depth = static_cast<float>(HIGH_DEPTH);
    isDoneDepth = true;
  }
}

void CLoadingSpecailBg::OnDisable() {
  if (const auto camera = UIMainCamera::Main()) {
    camera->depth = static_cast<float>(UI_DEPTH);
    // Cleared so that the next show raises the depth again.
    isDoneDepth = false;
  }
  if (!mBgAssetPath.empty()) {
    ResourceManager::Instance().DestroyOrCancelAsset(mBgAssetPath, this);
    mBgAssetPath.clear();
  }
  // Hidden, not destroyed: the next UpdateFx finds mFxGo and needs no load.
  if (mFxGo) mFxGo->SetActive(false);
  // A pending DelayShowFx would otherwise switch the effect back on.
  CancelFxCoroutine();
}

void CLoadingSpecailBg::OnDestroy() {
  ClearFx();
  CancelFxCoroutine();
  // The default material and failed loads are held too; a reference left here would keep this
  // component alive in the resource manager until the process ends.
  ResourceManager::Instance().DestroyOrCancelAllAsset(this);
}

void CLoadingSpecailBg::UpdateBg() {
  if (!mBgImage) return;
  auto& resources = ResourceManager::Instance();
  const std::string path = engine::Preferences::current().get_string(kLoadingLocalKey);
  reflect::Ref<engine::Material> material;
  if (!path.empty()) material = resources.GetAssetSync<engine::Material>(path, this);
  // Reached with no stored path and also when the stored one failed to load.
  if (!material) {
    // Packed asset names are lower case.
    if (const auto current = mBgImage->material();
        current && base::equals_ignore_case(current->name, "LoadingBg"))
      return;
    material = resources.GetAssetSync<engine::Material>(kLoadingDefaultPath, this);
    if (!material) return;
  }
  mBgImage->set_material(material);
  // The stored path, empty for the default: the default material stays loaded when hidden.
  mBgAssetPath = path;
}

void CLoadingSpecailBg::UpdateFx() {
  const std::string path = engine::Preferences::current().get_string(kLoadingLocalPrefabKey);
  if (path.empty()) return;
  // An existing effect is reused without comparing paths, so a newly stored path takes hold only
  // after ClearFx().
  if (mFxGo) {
    StartFxCoroutine();
    return;
  }
  const auto prefab = ResourceManager::Instance().GetAssetSync<engine::SceneObject>(path, this);
  if (!prefab || !object()) return;
  mFxGo = engine::Instantiate(*prefab, &object()->transform());
  StartFxCoroutine();
  // Recorded only once an instance exists; after a failed load it stays empty and the next show
  // tries again.
  mPrefabAssetPath = path;
}

void CLoadingSpecailBg::StartFxCoroutine() {
  // Restarting cancels the earlier run, so at most one delayed show is pending.
  CancelFxCoroutine();
  mCoroutine = StartCoroutine(DelayShowFx());
}

void CLoadingSpecailBg::CancelFxCoroutine() {
  if (mCoroutine) StopCoroutine(mCoroutine);
  mCoroutine = nullptr;
}

engine::Step CLoadingSpecailBg::DelayShowFx() {
  if (!mFxGo) co_return;
  mFxGo->SetActive(false);
  co_await engine::EndOfFrame{};
  // Checked again because ClearFx() may have run during the wait, and it does not stop this
  // coroutine.
  if (!mFxGo) co_return;
  mFxGo->SetActive(true);
  // Shown again, the effect starts from its first frame.
  if (const auto animator = mFxGo->GetComponentInChildren<engine::Animator>(false)) {
    animator->Rebind();
    // Advancing by zero time applies the rewound pose at once without moving the animation on.
    animator->Update(0);
  }
}

void CLoadingSpecailBg::ClearFx() {
  if (!mFxGo) return;
  // The instance goes before the prefab asset it was made from is released.
  engine::Destroy(mFxGo);
  mFxGo = nullptr;
  if (!mPrefabAssetPath.empty()) {
    ResourceManager::Instance().DestroyOrCancelAsset(mPrefabAssetPath, this);
    mPrefabAssetPath.clear();
  }
}

// mCoroutine and DelayShowFx are not registered, so by name the delayed show is reached only
// through the methods that start or cancel it.
VUSK_CLASS(CLoadingSpecailBg, engine::Component) {
  type.static_field("kLoadingLocalKey", &Self::kLoadingLocalKey);
  type.static_field("kLoadingDefaultPath", &Self::kLoadingDefaultPath);
  type.static_field("kLoadingLocalPrefabKey", &Self::kLoadingLocalPrefabKey);
  type.field("mBgImage", &Self::mBgImage);
  type.field("HIGH_DEPTH", &Self::HIGH_DEPTH);
  type.field("UI_DEPTH", &Self::UI_DEPTH);
  type.field("isDoneDepth", &Self::isDoneDepth);
  type.field("mBgAssetPath", &Self::mBgAssetPath);
  type.field("mPrefabAssetPath", &Self::mPrefabAssetPath);
  type.field("mFxGo", &Self::mFxGo);
  type.method("UpdateBg", &Self::UpdateBg);
  type.method("UpdateFx", &Self::UpdateFx);
  type.method("StartFxCoroutine", &Self::StartFxCoroutine);
  type.method("CancelFxCoroutine", &Self::CancelFxCoroutine);
  type.method("ClearFx", &Self::ClearFx);
}
