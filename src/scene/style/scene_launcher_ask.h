#pragma once
// How the scene launcher asks for the assets of a style.
#include <memory>
#include <string>

#include "resource/resource_manager.h"
#include "scene/style/scene_const.h"
#include "scene/style/scene_launcher.h"

namespace scene_launcher_kit {

/// Asks for an asset under the launcher's owner. The answer is none when the request failed, which
/// is logged; the manager's promises are pooled, so the answer is kept apart from them.
template <class T>
inline std::shared_ptr<SceneLauncher::Answer<T>> Ask(const std::string& path) {
  auto answer = std::make_shared<SceneLauncher::Answer<T>>();
  RoviraDezeri::Engine::ResourceManager::Instance()
      .GetAsset<T>(path, SceneConst::SCENE_LAUNCHER_OWNER_NAME)
      ->Then(
          [answer](const reflect::Ref<T>& asset) {
            answer->asset = asset;
            answer->done = true;
          },
          [answer](PromiseFailure failure) {
            RoviraDezeri::Engine::ResourceManager::LogException(failure);
            answer->done = true;
          });
  return answer;
}

}  // namespace scene_launcher_kit
