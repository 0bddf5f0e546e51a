#pragma once
// The loads of the script resource API, one pair per asset kind. Included only by the files that
// register the kinds: each kind instantiates a whole promise chain, so they are split over several files.
#include <exception>
#include <string>

#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_resources.h"

namespace VUSK::UI {

template <class T>
void UIManagerResources::LoadResourceInternal(const std::string& path, const std::string& owner,
                                              const Script& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::LoadResourceInternal<T>, path, owner, callback);
  RoviraDezeri::Engine::ResourceManager::Instance()
      .GetAsset<T>(path, owner)
      ->OnPromiseEvent([callback](const reflect::Ref<T>& asset) { facade::call(callback, asset); },
                       [callback](PromiseFailure failure) {
                         RoviraDezeri::Engine::ResourceManager::LogException(failure);
                         // Released before it arrived: the script asked for nothing more.
                         if (RoviraDezeri::Engine::IsResourceCancel(failure)) return;
                         facade::call(callback, reflect::Ref<T>());
                       });
}

template <class T>
reflect::Ref<T> UIManagerResources::LoadResourceSyncInternal(const std::string& path,
                                                             const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::LoadResourceSyncInternal<T>, path, owner);
  try {
    return RoviraDezeri::Engine::ResourceManager::Instance().GetAssetSync<T>(path, owner);
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

namespace resource_kinds {

/// Registers `Vello_Load<name>` and `Vello_Load<name>Sync`.
template <class T>
void describe(reflect::TypeBuilder<UIManager>& type, const std::string& name) {
  type.method("Vello_Load" + name, &UIManagerResources::LoadResourceInternal<T>);
  type.method("Vello_Load" + name + "Sync", &UIManagerResources::LoadResourceSyncInternal<T>);
}

}  // namespace resource_kinds

}  // namespace VUSK::UI
