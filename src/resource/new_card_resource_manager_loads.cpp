// The steps that load a category's textures and the extra scene objects. Kept apart from the
// bookkeeping: each is a coroutine waiting on promise chains, which take most of the build.
#include "resource/new_card_resource_manager.h"

#include <memory>

#include "engine/step/step_runner.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"

using reflect::Ref;
using RoviraDezeri::Engine::ResourceManager;
using TexturePromise = AssetPromise<engine::Texture2D>;

namespace {

/// What a load settled with, for a step that waits on `done`: its value, or none after the failure
/// was logged.
template <class V>
struct Outcome {
  bool done = false;
  V value{};
};

template <class V>
std::shared_ptr<Outcome<V>> Settle(const std::shared_ptr<Promise<V>>& promise) {
  auto outcome = std::make_shared<Outcome<V>>();
  promise->Then(
      [outcome](const V& value) {
        outcome->value = value;
        outcome->done = true;
      },
      [outcome](PromiseFailure failure) {
        ResourceManager::LogException(failure);
        outcome->done = true;
      });
  return outcome;
}

}  // namespace

engine::Step NewCardResourceManager::LoadTextureInternal(std::string category, uint64_t registration) {
  if (!Current(category, registration)) co_return;  // removed before the first turn
  if (!_nameTextureDict.contains(category)) {
    D::LogError("!!! _nameTextureDict not found category: " + category);
    _categoryStatus[category] = LoadStatus::Loaded;
    co_return;
  }
  const std::vector<std::string> names = _categoryTextureDict[category].order;
  std::vector<TexturePromise> loads;
  loads.reserve(names.size());
  for (const std::string& name : names)
    loads.push_back(ResourceManager::Instance().GetAsset<engine::Texture2D>(GetTexturePath(name), this));

  const auto outcome = Settle(Promise<Ref<engine::Texture2D>>::All(loads));
  const engine::WaitUntil settled([outcome] { return outcome->done; });
  co_await settled;

  _currentLoadCount += static_cast<int32_t>(names.size());
  if (!Current(category, registration)) co_return;  // removed meanwhile: nothing to keep it in
  for (size_t i = 0; i < names.size(); ++i) {
    const Ref<engine::Texture2D> texture = i < outcome->value.size() ? outcome->value[i] : nullptr;
    if (texture) {
      _nameTextureDict[category][names[i]] = texture;
      TriggerCallback(category, names[i], texture);
      // A callback may remove the category.
      if (!Current(category, registration)) co_return;
    } else {
      D::LogErrorFormat("!!! Fail to load texture category: {0}, textureName: {1}, path: {2}",
                        {category, names[i], GetTexturePath(names[i])});
    }
  }
  _categoryStatus[category] = LoadStatus::Loaded;
}

Ref<engine::StepHandle> NewCardResourceManager::LoadAllResource() {
  VUSK_HOTFIX(&NewCardResourceManager::LoadAllResource);
  return WaitOneFrameUnlessDone().unstarted();
}

engine::Step NewCardResourceManager::WaitOneFrameUnlessDone() {
  if (IsAllResourceLoadDone()) co_return;
  co_await engine::NextFrame{};
}

engine::Step NewCardResourceManager::LoadExtraResourceInternal(uint64_t registration) {
  Ref<engine::SceneObject>* targets[] = {&CRenderObject::AssetTornado, &CRenderObject::AssetBlackHole};
  for (size_t i = 0; i < ExtraPreloadArray.size(); ++i) {
    const auto outcome =
        Settle(ResourceManager::Instance().GetAsset<engine::SceneObject>(ExtraPreloadArray[i], this));
    const engine::WaitUntil settled([outcome] { return outcome->done; });
    co_await settled;
    ++_currentLoadCount;
    *targets[i] = outcome->value;
  }
  if (Current(ExtraGoResourceKey, registration)) _categoryStatus[ExtraGoResourceKey] = LoadStatus::Loaded;
}

void NewCardResourceManager::Run(engine::Step step) {
  // Steps run on the shared host; before the launch scene has made one, on the global runner.
  if (CoroutineStarter* host = CoroutineStarter::Instance()) {
    host->StartCoroutine(std::move(step));
  } else {
    engine::StepRunner::global().start(std::move(step));
  }
}
