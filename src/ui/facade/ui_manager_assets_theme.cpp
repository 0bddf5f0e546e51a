// A template handed over once the theme resources its builders name have loaded, so that a window
// shows in its theme from its first frame.
#include "engine/canvas/image.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets_kit.h"

namespace VUSK::UI {

using namespace assets_kit;

namespace {

// Script arrays count from 1, so the next free index is the length plus one: an empty table gets
// index 1, a table of three gets 4. A null table means the caller wants no list.
void append(const reflect::Ref<reflect::Table>& table, const std::string& path) {
  if (table) table->set(reflect::Value(table->length() + 1), reflect::Value(path));
}

}  // namespace

// Turns a typed load into a promise without a value, so that material and sprite loads fit in one
// list and can be joined. The asset itself is not passed on, only the news that it has loaded.
template <class T>
std::shared_ptr<Promise<>> UIManagerAssets::LoadViewBuilderResource(const std::string& path,
                                                                    const std::string& owner) {
  auto promise = Promise<>::Create();
  ResourceManager::Instance()
      .GetAsset<T>(path, owner)
      ->OnPromiseEvent([promise](const reflect::Ref<T>&) { promise->Resolve(); },
                       [promise](PromiseFailure failure) {
                         // Logged with the single load that failed, then passed on so that the
                         // join fails too.
                         ResourceManager::LogException(failure);
                         promise->Reject(failure);
                       });
  return promise;
}

// Starts the loads as it walks the views and returns one promise for each. The tables are filled
// during this call, in view order, before the outcome is known: a path stays listed even if its
// load fails, and two views naming the same path give two entries and two loads.
std::vector<std::shared_ptr<Promise<>>> UIManagerAssets::GenerateThemeViewPromise(
    const std::vector<reflect::Ref<ThemeViewAutoBuilder>>& views, const std::string& wndOwnerId,
    const std::string& resThemePrefix, const reflect::Ref<reflect::Table>& matTable,
    const reflect::Ref<reflect::Table>& spriteTable) {
  std::vector<std::shared_ptr<Promise<>>> promises;
  for (const auto& view : views) {
    switch (view->ViewType) {
      // Text views name no resource to load ahead.
      case ThemeViewType::TextLocalize:
        break;
      case ThemeViewType::ImageMaterial:
        // No value and an empty string both mean that this view has nothing to load under the
        // prefix.
        if (const auto path = view->GetPreloadPathMaterial(resThemePrefix); path && !path->empty()) {
          append(matTable, *path);
          promises.push_back(LoadViewBuilderResource<engine::Material>(*path, wndOwnerId));
        }
        break;
      case ThemeViewType::ImageSprite:
        if (const auto path = view->GetPreloadPathSprite(resThemePrefix); path && !path->empty()) {
          append(spriteTable, *path);
          promises.push_back(LoadViewBuilderResource<engine::Sprite>(*path, wndOwnerId));
        }
        break;
      // An unknown kind is logged and skipped; it adds no promise, so it cannot make the join
      // fail.
      default:
        D::LogErrorFormat("LoadAssetPrefabWithViewBuilderResource Unknown {0}",
                          {std::to_string(static_cast<int>(view->ViewType))});
        break;
    }
  }
  return promises;
}

std::shared_ptr<Promise<>> UIManagerAssets::LoadViewBuilderResourceAll(
    const std::vector<reflect::Ref<ThemeViewAutoBuilder>>& views, const std::string& wndOwnerId,
    const std::string& resThemePrefix, const reflect::Ref<reflect::Table>& matTable,
    const reflect::Ref<reflect::Table>& spriteTable) {
  auto promise = Promise<>::Create();
  // The join rejects at the first failure: a window must not show with part of its theme missing.
  Promise<>::All(GenerateThemeViewPromise(views, wndOwnerId, resThemePrefix, matTable, spriteTable))
      ->OnPromiseEvent([promise] { promise->Resolve(); },
                       [promise](PromiseFailure failure) {
                         ResourceManager::LogException(failure);
                         promise->Reject(failure);
                       });
  return promise;
}

// Runs in two stages: the template loads first, then the resources its builders name, and only
// then is the instance made. If either stage fails, `onPrefabLoadFinish` is not called.
void UIManagerAssets::LoadAssetPrefabWithViewBuilderResource(
    const std::string& prefabPath, const std::string& prefabOwner, const Script& onPrefabLoadFinish,
    const std::string& resThemePrefix, const std::string& wndOwnerId,
    const reflect::Ref<reflect::Table>& matTable, const reflect::Ref<reflect::Table>& spriteTable) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::LoadAssetPrefabWithViewBuilderResource, prefabPath, prefabOwner,
                     onPrefabLoadFinish, resThemePrefix, wndOwnerId, matTable, spriteTable);
  // Arguments are captured by value because the template may arrive after this call has returned.
  load_template(prefabPath, prefabOwner, [=](const engine::SceneObject& asset) {
    // A reference to the static list, reused as scratch space: it has to be filled, read and
    // cleared within this one callback, so nothing later may rely on its contents.
    auto& views = s_ThemeViewAutoBuilderList;
    views = asset.GetComponentsInChildren<ThemeViewAutoBuilder>(true);
    // No builders means no theme to wait for, so the instance is handed over at once.
    if (views.empty()) {
      facade::call(onPrefabLoadFinish, engine::Instantiate(asset));
      return;
    }
    // The later callback needs the template again, so it keeps a `Ref` that can be tested, not the
    // bare reference, which is given for this callback. The cast is there because `Ref` holds a
    // non-const object.
    const ObjectRef prefab(const_cast<engine::SceneObject*>(&asset));
    auto all = LoadViewBuilderResourceAll(views, wndOwnerId, resThemePrefix, matTable, spriteTable);
    // Every load has started, and an answer at once has already run: the shared list is free again.
    views.clear();
    all->OnPromiseEvent(
        [prefab, onPrefabLoadFinish] {
          // The template may have gone during the second stage; then no instance is made and the
          // script is not called.
          if (prefab) facade::call(onPrefabLoadFinish, engine::Instantiate(*prefab));
        },
        [](PromiseFailure failure) { ResourceManager::LogException(failure); });
  });
}

}  // namespace VUSK::UI
