// Scenes loaded from the open bundles and unloaded, as operations that end in a later frame.
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>

#include "base/json.h"
#include "base/text.h"
#include "engine/assets/asset_bundle.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_loader.h"
#include "engine/step/step_runner.h"

namespace engine {

namespace {

using reflect::Ref;

/// The operation's progress once the text is read; building and placing the objects is the rest.
constexpr float kParsed = 0.9f;

// The bundle travels with the path because build needs its references in a later frame.
struct SceneSource {
  Ref<AssetBundle> bundle;
  std::string path;
};

// The leading slash makes the name match a whole file name: "Arena" finds "levels/arena.vello" but
// not "levels/big_arena.vello". Only the name is lowered, so the match relies on lower-case paths.
// The first hit in bundle order wins.
std::optional<SceneSource> find_source(const std::string& name) {
  const std::string file = "/" + base::ascii_lower(name) + ".vello";
  for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
    for (const std::string& path : bundle->GetAllScenePaths()) {
      if (path.ends_with(file)) return SceneSource{bundle, path};
    }
  }
  return std::nullopt;
}

void refuse(const std::string& name, std::string_view why) {
  Log::write(LogType::Error, fmt::format("Scene '{}' couldn't be loaded: {}", name, why));
}

// Shared by the background parse and the waiting step. The parse writes scene or failure before it
// stores ready with release order; the step reads them only after an acquire load has seen ready,
// so no lock is needed.
struct ParseJob {
  std::atomic<bool> ready{false};
  base::Json scene;
  std::optional<std::string> failure;
};

// Completes a refused request from the runner, not inside the call, so the caller handles it like
// any other operation.
Step finish_later(Ref<AsyncOperation> operation) {
  operation->finish();
  co_return;
}

// The new scene already exists and becomes active before the others go, so the world is never
// asked to unload its last loaded scene. The scene list is copied because unloading changes it.
// The roots join last, after the old scenes are gone.
void place(World& world, Scene& scene, LoadSceneMode mode, const std::vector<Ref<SceneObject>>& roots) {
  if (mode == LoadSceneMode::Single) {
    world.set_active_scene(scene);
    const auto scenes = world.scenes();
    for (const auto& other : scenes)
      if (other.get() != &scene && other->isLoaded()) world.unload_scene(*other);
  }
  for (const auto& root : roots) world.add_root(root, &scene);
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait, long after LoadSceneAsync has returned.
Step build(Ref<AsyncOperation> operation, SceneSource source, std::string name, LoadSceneMode mode,
           std::shared_ptr<ParseJob> job) {
  const WaitUntil parsed([job] { return job->ready.load(std::memory_order_acquire); });
  co_await parsed;
  if (job->failure) {
    refuse(name, fmt::format("{}: {}", source.path, *job->failure));
  } else {
    try {
      // The objects are built before the scene is created, so a failure here leaves no empty scene
      // behind.
      const auto roots = load_scene(job->scene, source.bundle->references());
      World& world = World::get();
      const Ref<Scene> scene = world.create_scene(name);
      place(world, *scene, mode, roots);
    } catch (const base::Failure& e) {
      refuse(name, fmt::format("{}: {}", source.path, e.what()));
    }
  }
  // Reached after a logged failure as well, so whoever waits on the operation is released.
  operation->finish();
}

Step unload(Ref<AsyncOperation> operation, Ref<Scene> scene) {
  // The scene may have been unloaded since the request; then there is nothing to do and no error.
  if (scene->isLoaded() && !World::get().unload_scene(*scene))
    Log::write(LogType::Error,
               fmt::format("Scene '{}' cannot be unloaded: it is the last loaded scene", scene->name()));
  operation->finish();
  co_return;
}

}  // namespace

Ref<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
  auto operation = reflect::make<AsyncOperation>();
  StepRunner& runner = StepRunner::global();
  const std::optional<SceneSource> source = find_source(name);
  if (!source) {
    refuse(name, "no open asset bundle holds it");
    runner.start(finish_later(operation));
    return operation;
  }
  auto job = std::make_shared<ParseJob>();
  // The capture fetches the text on the calling thread; the background work then touches just the
  // text, the job and the operation, not the world.
  run_in_background([job, operation, text = source->bundle->scene_source(source->path)] {
    try {
      job->scene = parse_scene(text);
    } catch (const std::exception& e) {
      job->failure = e.what();
    }
    // Set before ready, since build may finish the operation as soon as it sees that flag.
    operation->set_progress(kParsed);
    job->ready.store(true, std::memory_order_release);
  });
  runner.start(build(operation, *source, std::move(name), mode, job));
  return operation;
}

Ref<AsyncOperation> SceneManager::UnloadSceneAsync(std::string name) {
  auto operation = reflect::make<AsyncOperation>();
  // The name is resolved at the time of the call, so a scene of the same name added before the
  // step runs is not taken instead.
  const Ref<Scene> scene(World::get().find_scene(name));
  if (!scene) {
    Log::write(LogType::Error,
               fmt::format("Scene '{}' cannot be unloaded: no loaded scene has that name", name));
    StepRunner::global().start(finish_later(operation));
  } else {
    StepRunner::global().start(unload(operation, scene));
  }
  return operation;
}

}  // namespace engine
