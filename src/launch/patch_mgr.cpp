#include "launch/patch_mgr.h"

#include "engine/storage/preferences.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

PatchMgr& PatchMgr::Inst() {
  static const reflect::Ref<PatchMgr> inst = reflect::make<PatchMgr>();
  return *inst;
}

reflect::Ref<::engine::StepHandle> PatchMgr::LoadLocalData(reflect::Delegate<void()> callback) {
  return load_local_data(std::move(callback)).unstarted();
}

reflect::Ref<::engine::StepHandle> PatchMgr::AsyncLocalConfig(
    reflect::Delegate<void(reflect::Ref<LocalData>)> callback) {
  return async_local_config(std::move(callback)).unstarted();
}

::engine::Step PatchMgr::load_local_data(reflect::Delegate<void()> callback) {
  auto fresh = reflect::make<LocalData>();
  auto& preferences = ::engine::Preferences::current();
  if (!preferences.has_key(LocalData::kKey)) {
    // Built outside the co_await: a temporary inside its operand is not safe in every compiler.
    auto keep = reflect::Delegate<void(reflect::Ref<LocalData>)>::from(
        [this, callback](reflect::Ref<LocalData> data) {
          m_LocalData = std::move(data);
          if (callback) callback();
        });
    ::engine::Step config = async_local_config(std::move(keep));
    co_await std::move(config);
    co_return;
  }
  // A damaged or foreign text gives way to the defaults without a word; the next save replaces it.
  reflect::Ref<LocalData> stored = LocalData::FromJson(preferences.get_string(LocalData::kKey));
  m_LocalData = stored ? stored : fresh;
  if (callback) callback();
}

::engine::Step PatchMgr::async_local_config(reflect::Delegate<void(reflect::Ref<LocalData>)> callback) {
  auto fresh = reflect::make<LocalData>();
  if (callback) callback(fresh);
  co_await ::engine::NextFrame{};
}

}  // namespace VUSK::Engine

using VUSK::Engine::PatchMgr;

VUSK_CLASS(PatchMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<PatchMgr>(&PatchMgr::Inst()); });
  type.method("GetLocalData", &Self::GetLocalData);
  type.method("LoadLocalData", &Self::LoadLocalData);
  type.method("AsyncLocalConfig", &Self::AsyncLocalConfig);
}
