// The asynchronous halves of bundles: opening in the background, and loading an asset whose heavy
// part runs in the background while the main thread only makes the engine objects.
#include <atomic>
#include <optional>
#include <set>
#include <utility>

#include "base/failure.h"
#include "base/text.h"
#include "engine/assets/asset_bundle.h"
#include "engine/log/log.h"
#include "engine/step/step_runner.h"

namespace engine {

using reflect::Ref;

/// One asynchronous load: the asset and what it refers to, prepared together in the background.
struct AssetBundle::PendingLoad {
  struct Target {
    std::shared_ptr<const bundle_format::Contents> contents;
    std::string path;
    const bundle_format::Entry* entry;
  };
  std::vector<Target> targets;          ///< the asset first, then the assets it reaches that are not loaded
  std::vector<PreparedAsset> prepared;  ///< one per target, written in the background before `ready`
  std::vector<bool> taken;              ///< main thread: prepared results already used
  std::atomic<bool> ready{false};
  bool dropped = false;  ///< main thread: the bundle was unloaded, so `prepared` is never read
  std::vector<std::pair<Ref<AssetBundleRequest>, const reflect::TypeInfo*>> waiting;
};

namespace {

Step complete_missing(Ref<AssetBundle> bundle, Ref<AssetBundleRequest> request, std::string path,
                      const reflect::TypeInfo* type) {
  co_await NextFrame{};
  request->complete(bundle->LoadAsset(path, *type));
}

}  // namespace

PreparedAsset* AssetBundle::take_supplied(const std::string& path) {
  if (!supplying_) return nullptr;
  for (size_t i = 1; i < supplying_->targets.size(); ++i) {
    const PendingLoad::Target& target = supplying_->targets[i];
    if (target.contents == contents_ && target.path == path && !supplying_->taken[i]) {
      supplying_->taken[i] = true;
      return &supplying_->prepared[i];
    }
  }
  return nullptr;
}

void AssetBundle::gather(const std::string& path, PendingLoad& job) {
  std::set<std::pair<const bundle_format::Contents*, std::string>> seen;
  std::vector<std::pair<AssetBundle*, std::string>> todo{{this, path}};
  while (!todo.empty()) {
    auto [bundle, at] = std::move(todo.back());
    todo.pop_back();
    if (!seen.emplace(bundle->contents_.get(), at).second) continue;
    const bundle_format::Entry& entry = bundle->contents_->assets.at(at);
    job.targets.push_back({bundle->contents_, at, &entry});
    for (const std::string& dependency : entry.dependencies) {
      AssetBundle* owner = bundle->owner_of(dependency);
      if (owner && !owner->loaded(dependency)) todo.emplace_back(owner, dependency);
    }
  }
  job.prepared.resize(job.targets.size());
  job.taken.assign(job.targets.size(), false);
}

Ref<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& asked, const reflect::TypeInfo& type,
                                                    StepRunner* runner) {
  auto request = reflect::make<AssetBundleRequest>();
  const std::string path = base::ascii_lower(asked);
  StepRunner& steps = runner ? *runner : StepRunner::global();
  if (!unloaded_ && loaded(path)) {
    request->complete(LoadAsset(path, type));
    return request;
  }
  if (unloaded_ || !Contains(path)) {  // none, with the synchronous load's log line, in a later update
    steps.start(complete_missing(Ref<AssetBundle>(this), request, path, &type));
    return request;
  }
  std::shared_ptr<PendingLoad>& job = pending_[path];
  if (job) {
    job->waiting.emplace_back(request, &type);
    return request;
  }
  job = std::make_shared<PendingLoad>();
  job->waiting.emplace_back(request, &type);
  gather(path, *job);
  run_in_background([job] {
    for (size_t i = 0; i < job->targets.size(); ++i)
      job->prepared[i] = prepare_asset(job->targets[i].path, *job->targets[i].entry);
    job->ready.store(true, std::memory_order_release);
  });
  steps.start(complete_load(Ref<AssetBundle>(this), path, job));
  return request;
}

Step AssetBundle::complete_load(Ref<AssetBundle> self, std::string path, std::shared_ptr<PendingLoad> job) {
  // A step stopped before the end must not leave later requests joining a load that never ends, nor
  // its requests to be released by a worker that finishes after it.
  struct Forget {
    AssetBundle& bundle;
    const std::string& path;
    PendingLoad& job;
    ~Forget() {
      bundle.forget_load(path, job);
      job.waiting.clear();
    }
  } const forget{*self, path, *job};
  co_await NextFrame{};
  // A named wait: a temporary holding a capture in a co_await expression is not safe with every compiler.
  const WaitUntil settled([job] { return job->dropped || job->ready.load(std::memory_order_acquire); });
  co_await settled;
  self->finish_load(path, *job);
}

void AssetBundle::forget_load(const std::string& path, const PendingLoad& job) {
  if (const auto it = pending_.find(path); it != pending_.end() && it->second.get() == &job)
    pending_.erase(it);
}

void AssetBundle::finish_load(const std::string& path, PendingLoad& job) {
  forget_load(path, job);
  Ref<reflect::Object> object;
  if (!job.dropped) {
    struct Supply {
      PendingLoad* outer;
      ~Supply() { supplying_ = outer; }
    } const supply{std::exchange(supplying_, &job)};
    job.taken[0] = true;
    object = natural(path, *job.targets[0].entry, &job.prepared[0]);
  }
  const auto waiting = std::move(job.waiting);
  for (const auto& [request, type] : waiting)
    request->complete(object ? as_kind(path, object, *type) : Ref<reflect::Object>());
}

void AssetBundle::drop_pending_loads() {
  for (auto& [path, job] : pending_) job->dropped = true;
  pending_.clear();
}

namespace {

struct OpenJob {
  std::atomic<bool> ready{false};
  std::optional<bundle_format::Contents> contents;
  std::string failure;
};

Step complete_open(Ref<AssetBundleCreateRequest> request, std::shared_ptr<OpenJob> job, std::string where) {
  co_await NextFrame{};
  const WaitUntil ready([job] { return job->ready.load(std::memory_order_acquire); });
  co_await ready;
  if (job->contents) {
    request->assetBundle = AssetBundle::open(std::move(*job->contents));
  } else {
    Log::write(LogType::Error, fmt::format("Failed to open AssetBundle {}: {}", where, job->failure));
  }
  request->finish();
}

}  // namespace

Ref<AssetBundleCreateRequest> AssetBundleCreateRequest::start(std::function<base::Bytes()> read,
                                                              std::string where, StepRunner* runner) {
  auto request = reflect::make<AssetBundleCreateRequest>();
  auto job = std::make_shared<OpenJob>();
  run_in_background([job, read = std::move(read), request] {
    try {
      const base::Bytes bytes = read();
      request->set_progress(0.5f);
      job->contents = bundle_format::decode(base::ByteView(bytes));
    } catch (const std::exception& e) {
      job->failure = e.what();
    }
    request->set_progress(0.9f);
    job->ready.store(true, std::memory_order_release);
  });
  (runner ? *runner : StepRunner::global()).start(complete_open(request, job, std::move(where)));
  return request;
}

}  // namespace engine
