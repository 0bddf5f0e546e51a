/*
 * Sweeps unused assets in a coroutine that a step runner drives, while the caller keeps the
 * returned operation to follow its progress.
 */
#include "engine/assets/resources.h"

#include "engine/assets/asset_bundle.h"
#include "engine/step/step_runner.h"
#include "reflect/builder.h"

namespace engine {

namespace {

class UnusedAssetSweep final : public AsyncOperation {
 public:
  // Taken by value, so the coroutine's frame keeps the operation alive across its awaits.
  static Step run(reflect::Ref<UnusedAssetSweep> sweep) {
    co_await NextFrame{};
    const auto bundles = AssetBundle::GetAllLoadedAssetBundles();
    for (size_t i = 0; i < bundles.size(); ++i) {
      // The list was taken frames ago; a bundle may have been unloaded since.
      if (!bundles[i]->unloaded()) bundles[i]->drop_unused();
      // Three bundles give 0.25, 0.5 and 0.75, leaving completion to finish().
      sweep->set_progress(static_cast<float>(i + 1) / static_cast<float>(bundles.size() + 1));
      co_await NextFrame{};
    }
    sweep->finish();
  }
};

}  // namespace

reflect::Ref<AsyncOperation> Resources::UnloadUnusedAssets(StepRunner* runner) {
  auto sweep = reflect::make<UnusedAssetSweep>();
  (runner ? *runner : StepRunner::global()).start(UnusedAssetSweep::run(sweep));
  return sweep;
}

}  // namespace engine

namespace {

reflect::Ref<engine::AsyncOperation> unload_unused() { return engine::Resources::UnloadUnusedAssets(); }

}  // namespace

VUSK_CLASS(engine::Resources, void) { type.method("UnloadUnusedAssets", &unload_unused); }
