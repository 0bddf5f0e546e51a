// An idle frame of the running client: the application object's per-frame work and the frame-loop
// component's frame step, with no script work due. Both should allocate nothing.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/lua/lumo_manager.h"
#include "launch/patch_mgr.h"
#include "net/network/network_mgr.h"

namespace {

// The constructor brings the client up to its idle state: it loads the local data, adds the
// GameMain component and lets the start-up frames pass. count() then begins a frame and calls one
// piece of per-frame work, passed in as a lambda, counting heap allocations around that call
// alone. The destructor takes the client down again, because the network thread and the script
// environment are not owned by this object.
struct IdleClient {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope scope{time};
  engine::World world;
  reflect::Ref<engine::SceneObject> main_object;
  reflect::Ref<VUSK::Game::GameMain> game;

  IdleClient() {
    auto& patches = VUSK::Engine::PatchMgr::Inst();
    auto loader = world.create_object("loader")->AddComponent<engine::Component>();
    // The local data is loaded by a coroutine, which needs a component to run on and frames to
    // advance. It comes before GameMain is added.
    loader->StartCoroutine(patches.LoadLocalData({}));
    // Stops as soon as the data is there, and after three frames in any case.
    for (int i = 0; i < 3 && !patches.GetLocalData(); ++i) frame();
    main_object = world.create_object("GameMain");
    game = main_object->AddComponent<VUSK::Game::GameMain>();
    for (int i = 0; i < 10; ++i) frame();  // past start-up work
  }
  ~IdleClient() {
    // The main object goes first, while the network thread and the script environment that the
    // client uses still exist.
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
    VUSK::Engine::Common::LumoManager::DisposeLuaEnv();
  }
  void frame() {
    clock.advance(0.016);
    time.begin_frame(0.016);
  }
};

template <class Work>
void count(benchmark::State& state, Work work) {
  IdleClient client;
  uint64_t allocations = 0;
  for (auto _ : state) {
    // Beginning the frame is part of the measured time but not of the allocation count, which
    // starts after it.
    client.frame();
    const uint64_t before = bench::heap_allocations();
    work(client);
    allocations += bench::heap_allocations() - before;
  }
  // A total over all iterations: a single allocation per frame would show up as the iteration
  // count.
  state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_AppClientIdleFrame(benchmark::State& state) {
  count(state, [](IdleClient& client) { client.game->m_App->Update(); });
}

void BM_GameMainIdleFrameStep(benchmark::State& state) {
  count(state, [](IdleClient& client) { client.game->Update(); });
}

}  // namespace

BENCHMARK(BM_AppClientIdleFrame);
BENCHMARK(BM_GameMainIdleFrameStep);
