// Scenes that live in scene bundles: loaded with their bundle, unloaded with it, and the quit
// through the empty scene.
#include "resource/resource_manager_scenes.h"

#include <memory>

#include "base/text.h"
#include "engine/app/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/step/step_runner.h"
#include "host/events/event_manager.h"
#include "launch/loading/uni_loading_wnd.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"

namespace RoviraDezeri::Engine {

namespace {

using reflect::Ref;

/// The owner of every scene bundle reference.
const ResourceOwner kSceneOwner("VelloScene");
constexpr const char* kQuitScene = "EmptyScene";
/// The persistent objects the quit destroys, in order.
constexpr const char* kPersistentObjects[] = {"DebugHandler", "SentrySdkReporter", "Vexo", "Main"};

/// How a scene bundle's get ended; a step polls it frame by frame.
struct BundleWait {
  bool loaded = false;
  bool failed = false;
  bool settled() const { return loaded || failed; }
};

// The flags are shared with both handlers, so they stay valid whenever the promise settles, even
// if the polling step is gone by then.
std::shared_ptr<BundleWait> GetSceneBundle(const std::string& scenePath) {
  auto wait = std::make_shared<BundleWait>();
  ResourceManagerAssetBundle& cache = ResourceManagerAssetBundle::Instance();
  IAssetBundleRoute* route = cache.RouteData();
  cache.GetAssetBundle(route ? route->LookupAssetBundleName(scenePath) : scenePath, kSceneOwner)
      ->Then([wait](const Ref<engine::AssetBundle>&) { wait->loaded = true; },
             [wait](PromiseFailure failure) {
               // A cancellation is not logged here, but it still sets `failed`, so the waiting
               // step ends.
               ResourceManager::LogException(failure);
               wait->failed = true;
             });
  return wait;
}

/// Gets the scene's bundle and waits until it has loaded (`loaded` true) or failed.
engine::Step WaitForSceneBundle(std::string scenePath, bool& loaded) {
  // `loaded` is a reference that is written when the step ends, so the caller must keep it alive
  // until then. Both callers hold it in their own step and await this one at once.
  const auto bundle = GetSceneBundle(scenePath);
  while (!bundle->settled()) {
    const engine::NextFrame next;
    co_await next;
  }
  loaded = bundle->loaded;
}

// A count of zero or less ends without waiting a frame.
engine::Step NextFrames(int count) {
  for (int i = 0; i < count; ++i) {
    const engine::NextFrame next;
    co_await next;
  }
}

}  // namespace

// The whole path is lower-cased: "EmptyScene" gives "assets/res/levels/emptyscene.vello". Only
// bundle calls use this form; the scene manager gets the name as it was passed in.
std::string ResourceManager::ScenePath(const std::string& sceneName) {
  return base::ascii_lower("assets/res/levels/" + sceneName + ".vello");
}

// The arguments are taken by value because the step goes on after the call that made it has
// returned. Outside bundle mode the bundle wait is skipped and the scene load starts directly.
engine::Step ResourceManager::LoadScene(std::string sceneName, Ref<LoadingProgress> progress) {
  if (_useBundle) {
    bool loaded = false;
    engine::Step wait = WaitForSceneBundle(ScenePath(sceneName), loaded);
    co_await std::move(wait);
    // A scene without its bundle cannot load; the step ends instead of waiting for ever.
    if (!loaded) {
      D::LogErrorFormat("LoadScene failed, the bundle of scene {0} did not load", {sceneName});
      co_return;
    }
  }
  engine::Step load = LoadSceneInternal(std::move(sceneName), std::move(progress));
  co_await std::move(load);
}

engine::Step ResourceManager::LoadSceneInternal(std::string sceneName, Ref<LoadingProgress> progress) {
  const Ref<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  for (;;) {
    // `done` is read once per turn, so the value reported and the decision to leave agree. The
    // last turn reports exactly 0.6 before the loop ends; an operation at 0.5 reports 0.4 + 0.2 *
    // 0.5 = 0.5. The event is broadcast even when `progress` is none.
    const bool done = load->isDone();
    const float value = done ? 0.6f : 0.4f + 0.2f * load->progress();
    if (progress) progress->set_Progress(value);
    EventManager::Broadcast(EnumEventType::OnLoadingSceneProces, value);
    if (done) break;
    const engine::NextFrame next;
    co_await next;
  }
  // An additive load leaves the other scenes open, so the new one is made active explicitly, and
  // only once its load is done.
  SetActiveScene(sceneName);
}

engine::Step ResourceManager::UnLoadScene(std::string sceneName) {
  const Ref<engine::AsyncOperation> unload = engine::SceneManager::UnloadSceneAsync(sceneName);
  // The bundle call below is not reached while the scene is still unloading.
  while (!unload->isDone()) {
    const engine::NextFrame next;
    co_await next;
  }
  if (_useBundle)
    ResourceManagerAssetBundle::Instance().DestroyAssetBundle(ScenePath(sceneName), kSceneOwner, false);
}

void ResourceManager::SetActiveScene(const std::string& sceneName) {
  VUSK_HOTFIX(&ResourceManager::SetActiveScene, sceneName);
  // A failure is only logged, so a scene load that ends here still finishes normally.
  if (!engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(sceneName)))
    D::LogError(reflect::Value("SetActiveScene failed !!! " + sceneName));
}

void ResourceManager::SafeQuitApplication() {
  VUSK_HOTFIX(&ResourceManager::SafeQuitApplication);
  // The step runs on the global runner and not on a component, since its Single load closes the
  // scenes that are open.
  engine::StepRunner::global().start(SafeQuitApplicationInternal(kQuitScene));
}

engine::Step ResourceManager::SafeQuitApplicationInternal(std::string sceneName) {
  if (_useBundle) {
    bool loaded = false;
    engine::Step wait = WaitForSceneBundle(ScenePath(sceneName), loaded);
    co_await std::move(wait);
    // The quit must not hang on a missing scene: the application's own quit tears everything down.
    if (!loaded) {
      D::LogErrorFormat("SafeQuitApplication: the bundle of scene {0} did not load, quitting without it",
                        {sceneName});
      engine::Application::current().quit(0);
      co_return;
    }
  }
  const Ref<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  while (!load->isDone()) {
    const engine::NextFrame next;
    co_await next;
  }
  // Comes after the empty scene has loaded, because objects that persist across scene loads are
  // not removed by the Single load and have to be destroyed by name.
  CleanupDontDestroyOnLoad();
  // Leaves two frames between the destroy requests and the quit.
  engine::Step settle = NextFrames(2);
  co_await std::move(settle);
  engine::Application::current().quit(0);
}

void ResourceManager::CleanupDontDestroyOnLoad() {
  // A name that is not found is skipped, and at most one object is destroyed for each name.
  for (const char* name : kPersistentObjects)
    if (const auto object = engine::SceneObject::Find(name)) engine::Destroy(object);
  // The loading window is reached through its static instance instead of a name; it is passed over
  // when there is none, when it is already destroyed or when it has no object.
  if (const auto& window = VUSK::UI::UniLoadingWnd::Inst; window && !window->destroyed() && window->object())
    engine::Destroy(reflect::Ref<engine::SceneObject>(window->object()));
}

Ref<engine::StepHandle> ResourceManager::LoadSceneForScripts(std::string sceneName,
                                                             Ref<LoadingProgress> progress) {
  // Has to stand before the return, which moves both arguments away.
  VUSK_HOTFIX(&ResourceManager::LoadSceneForScripts, sceneName, progress);
  return LoadScene(std::move(sceneName), std::move(progress)).unstarted();
}

Ref<engine::StepHandle> ResourceManager::UnLoadSceneForScripts(std::string sceneName) {
  VUSK_HOTFIX(&ResourceManager::UnLoadSceneForScripts, sceneName);
  return UnLoadScene(std::move(sceneName)).unstarted();
}

void DescribeSceneOperations(reflect::TypeBuilder<ResourceManager>& type) {
  type.method("SafeQuitApplication", &ResourceManager::SafeQuitApplication);
  // Scripts see the plain names, but these are bound to the variants that return a handle, not to
  // the members that return a step.
  type.method("LoadScene", &ResourceManager::LoadSceneForScripts);
  type.method("UnLoadScene", &ResourceManager::UnLoadSceneForScripts);
  type.method("SetActiveScene", &ResourceManager::SetActiveScene).hidden();  // replaceable, not exported
}

}  // namespace RoviraDezeri::Engine
