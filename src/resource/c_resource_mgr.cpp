/*
 * Hands out scene objects made from loaded prefabs, takes them back for reuse, and runs the
 * engine's sweep of unused assets. Instantiate notes the load path of each object in
 * m_ActivedPool; Destroy uses that note to park the object, inactive, under m_Root in the pool of
 * its path, from which Instantiate takes it again. StartUp must run first, since Destroy does
 * nothing without a living root. UnloadUnusedResource is throttled and keeps track of its sweep,
 * while UnloadUnusedAssets starts a new one on each call.
 */
#include "resource/c_resource_mgr.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/core/performance_mgr.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/coroutine/waitable.h"
#include "host/logging/d.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

namespace {

constexpr uint64_t kUnloadInterval = 30000;  // ms of the tick clock between throttled sweeps

// The throttled sweep: asks the engine, waits for it, then lets the next one in.
engine::Step UnloadStep() {
  const engine::ThisStep this_step;
  const reflect::Ref<engine::StepHandle> self = co_await this_step;
  const reflect::Ref<engine::AsyncOperation> sweep = engine::Resources::UnloadUnusedAssets();
  const engine::WaitUntil done = sweep->wait();
  co_await done;
  CResourceMgr& pool = CResourceMgr::Inst();
  // A forced unload may have put a newer sweep in the field; only the sweep still stored there
  // clears it.
  if (pool.m_UnloadCoroutine == self) pool.m_UnloadCoroutine = nullptr;
}

engine::Step UnthrottledUnloadStep() {
  const reflect::Ref<engine::AsyncOperation> sweep = engine::Resources::UnloadUnusedAssets();
  while (!sweep->isDone()) {
    const engine::NextFrame next;
    co_await next;
  }
}

}  // namespace

void CResourceMgr::StartUp() {
  CResourceMgr& inst = Inst();
  // A second call keeps the living root, and with it the objects parked under it.
  if (inst.m_Root.alive()) return;
  inst.m_Root = engine::World::get().create_object("ResourcePool");
  inst.m_Root->transform().set_position(glm::vec3(10000, 10000, 10000));
  engine::DontDestroyOnLoad(inst.m_Root.get());
}

int32_t CResourceMgr::MaxPoolSize(const std::string& path) {
  const auto found = s_MaxPoolSize.find(path);
  return found == s_MaxPoolSize.end() ? DEFAULT_MAX_POOL_SIZE : found->second;
}

reflect::Ref<engine::SceneObject> CResourceMgr::Instantiate(const WaitForResourceLoad& load, bool active,
                                                            int32_t batch) {
  const auto prefab = load.Resource.as<engine::SceneObject>();
  if (!prefab) return {};
  PoolData& pool = PoolOf(load.Path);
  // An idle object destroyed by someone else meanwhile is not handed out.
  while (!pool.list.empty() && !pool.list.back().alive()) pool.list.pop_back();
  reflect::Ref<engine::SceneObject> object;
  const bool reused = !pool.list.empty();
  if (reused) {
    // Takes from the back, where Destroy puts them, so the object parked last is reused first.
    object = pool.list.back();
    pool.list.pop_back();
  } else {
    object = engine::Instantiate(*prefab);
    CPerformanceMgr::Inst().Consume(kInstantiateCost);
    if (!object) return {};
  }
  object->transform().set_local_position(glm::vec3(0));
  if (active) {
    if (!object->activeSelf()) object->SetActive(true);
    CPerformanceMgr::Inst().Consume(kActivateCost);
  }
  m_ActivedPool[object] = load.Path;

  // The pool is filled ahead only when a new object had to be made. With batch 5 and
  // m_MaxBatchCount 3, count is 3: the object returned plus two copies, which are handed to
  // Destroy for parking.
  const int32_t count = std::min(batch, m_MaxBatchCount);
  if (reused || count < 2) return object;
  std::vector<reflect::Ref<engine::SceneObject>> copies;
  copies.reserve(static_cast<size_t>(count - 1));
  for (int32_t i = 1; i < count; ++i) {
    auto copy = engine::Instantiate(*object);
    copy->set_name(object->name());
    // Recorded first because Destroy parks only objects it finds here; without the record the copy
    // would be destroyed for good.
    m_ActivedPool[copy] = load.Path;
    copies.push_back(std::move(copy));
  }
  for (const auto& copy : copies) Destroy(copy);
  return object;
}

void CResourceMgr::Destroy(const reflect::Ref<engine::SceneObject>& object) {
  if (!CAppClient::get_IsRunning() || !m_Root.alive() || object.none()) return;
  const auto handed_out = m_ActivedPool.find(object);
  if (!object.alive()) {
    // Destroyed elsewhere: nothing is left to park, only the record to drop.
    if (handed_out != m_ActivedPool.end()) m_ActivedPool.erase(handed_out);
    return;
  }
  if (handed_out != m_ActivedPool.end()) {
    // Copied, since erasing the record ends the life of the string in it.
    const std::string path = handed_out->second;
    m_ActivedPool.erase(handed_out);
    object->SetActive(false);
    object->transform().SetParent(&m_Root->transform());
    object->transform().set_local_position(glm::vec3(0));
    PoolData& pool = PoolOf(path);
    // A full pool falls through to the real destroy, as does an object without a record: with a
    // limit of 2 and two parked, the third is destroyed.
    if (static_cast<int32_t>(pool.list.size()) < MaxPoolSize(path)) {
      pool.list.push_back(object);
      return;
    }
  }
  engine::Destroy(object);
}

void CResourceMgr::UnloadUnusedResource(bool force) {
  const bool running = m_UnloadCoroutine && !m_UnloadCoroutine->done();
  const uint64_t now = CTickMgr::get_Now();
  // If the last sweep began at 100000, a call at 129999 is turned away and one at 130000 goes
  // through, unless a sweep is still running. Setting force skips both tests.
  if (!force && (running || now - m_LastUnloadTime < kUnloadInterval)) return;
  Game::GameMain* host = Game::GameMain::Inst;
  if (!host) {
    D::LogError(reflect::Value("UnloadUnusedResource: no GameMain to run the unload on"));
    return;
  }
  if (running) m_UnloadCoroutine->stop();
  m_LastUnloadTime = now;
  m_UnloadCoroutine = nullptr;
  auto handle = host->StartCoroutine(UnloadStep());
  // The sweep may finish inside StartCoroutine; a finished handle is not kept.
  if (!handle->done()) m_UnloadCoroutine = std::move(handle);
}

void CResourceMgr::UnloadUnusedAssets() {
  CoroutineStarter* host = CoroutineStarter::Instance();
  if (!host) {
    D::LogError(reflect::Value("UnloadUnusedAssets: no CoroutineStarter to run the unload on"));
    return;
  }
  host->StartCoroutine(UnthrottledUnloadStep());
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CResourceMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return Self::m_Inst; });
  type.static_property(
      "m_Inst", +[] { return Self::m_Inst; });
  type.method("StartUp", &Self::StartUp);
  type.method("Destroy", &Self::Destroy);
  type.method("UnloadUnusedResource", &Self::UnloadUnusedResource);
  type.method("UnloadUnusedAssets", &Self::UnloadUnusedAssets);
  type.field("m_Root", &Self::m_Root);
  type.field("m_MaxBatchCount", &Self::m_MaxBatchCount);
  type.field("m_LastUnloadTime", &Self::m_LastUnloadTime);
  type.static_field("s_MaxPoolSize", &Self::s_MaxPoolSize);
  type.constant("DEFAULT_MAX_POOL_SIZE", reflect::Value(Self::DEFAULT_MAX_POOL_SIZE));
}
