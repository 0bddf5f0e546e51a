/*
 * Sets up the surroundings the effect tests play in and takes them down again: a world, the tick
 * wheel, the Lua environment, and a package of small prefabs with their effect table. The
 * constructor makes the world and Lua ready, then start() installs the package, runs the manager's
 * start-up and prepares the pool; warm() can load templates after that. Tests move time on with
 * frame() and pass(), and count what is left over with live_timers(), held() and
 * live_components(). Managers and counters outlive a single test, so the destructor resets them in
 * a fixed order.
 */
#include "effects_fixture.h"

#include <algorithm>
#include <vector>

#include "engine/assets/async_operation.h"
#include "engine/scene/scene_manager.h"
#include "fx/placed/c_object_fx.h"
#include "fx/placed/c_ui_fx.h"
#include "fx/placed/c_world_position_fx.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"

namespace fxtest {

using VUSK::Engine::Common::LumoManager;

void TimedPart::Apply(const reflect::Ref<VUSK::Engine::CBaseFX>& fx) {
  CEffect::Apply(fx);
  ++applied;
}

// Writes a prefab as JSON: a root with the given component, a child Core with one TimedPart for
// each entry of parts, and a child Glow with its own child Tip. An empty root name leaves the
// component out, and a negative length stands for a looping part.
std::string effect_template(const std::string& name, const std::string& root,
                            std::initializer_list<float> parts, const std::string& more_root_components,
                            bool important) {
  std::string components = root.empty() ? "" : R"({"type": ")" + root + R"("})";
  if (!more_root_components.empty()) components += (components.empty() ? "" : ", ") + more_root_components;
  std::string part_list;
  for (float seconds : parts) {
    if (!part_list.empty()) part_list += ", ";
    // to_string writes six decimals, so 0.0001f becomes 0.000100 and survives, while a length
    // below half a millionth would be written as zero.
    part_list += R"({"type": "TimedPart", "fields": {"seconds": )" + std::to_string(seconds) +
                 R"(, "important": )" + (important ? "true" : "false") + "}}";
  }
  return R"({"name": ")" + name + R"(", "components": [)" + components +
         R"(], "children": [{"name": "Core", "components": [)" + part_list +
         R"(]}, {"name": "Glow", "children": [{"name": "Tip"}]}]})";
}

// Either the render fixture or a plain world is made, not both; the pointer that is not used stays
// null.
Effects::Effects(bool draw, int width, int height) {
  if (draw)
    screen = std::make_unique<render_test::RenderFixture>(width, height);
  else
    own_world = std::make_unique<engine::World>();
  CTickMgr::Init(33);
  world().create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
  // Short names for the test scripts. They are globals of this Lua environment, so it has to exist
  // first, and they go with it.
  run(R"(
    FX = Host.VUSK.Engine.CEffectMgr.Inst
    SO = Host.Engine.SceneObject
  )");
}

Effects::~Effects() {
  // Loads still under way would settle into the next test's resources: let them finish here.
  for (int i = 0; i < 30; ++i) frame(1);
  // Warmed instances go back under the owner name they were spawned with, before the pool is
  // cleared below.
  for (const auto& instance : warmed) pool.New_DespawnEffect(instance, "warm");
  frame();  // deferred returns to the pool run
  effects.m_Root = nullptr;
  effects.DisableAllFX = false;
  effects.m_EffectInfo.clear();
  effects.m_PathToEffectInfoId.clear();
  VUSK::Engine::CObjectFX::s_UnimportantEffectCount = 0;
  pool.ClearPoolEffect();
  pool._poolSets.clear();
  for (const auto& [bundle, references] : resources.GetReferenceDict())
    for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
  LumoManager::DisposeLuaEnv();
  // The world goes after Lua, the pool and the references, since the steps above still work with
  // its objects.
  screen.reset();
  own_world.reset();
  // Cleared last, so parts counted during the steps above do not show up in the next test.
  TimedPart::applied = TimedPart::unloaded = 0;
}

// Has to run before effects are placed. A test that wants more records sets extra_table first,
// because the table is put together here.
void Effects::start() {
  content.put("assets/Res/Fx/Test/Short.prefab", effect_template("Short", "CObjectFX", {1.2f, 0.5f}));
  content.put("assets/Res/Fx/Test/Tiny.prefab", effect_template("Tiny", "CObjectFX", {0.0001f}));
  content.put("assets/Res/Fx/Test/Loop.prefab", effect_template("Loop", "CObjectFX", {0.3f, -1}));
  content.put("assets/Res/Fx/Test/Dim.prefab", effect_template("Dim", "CObjectFX", {1, 1}, "", false));
  content.put("assets/Res/Fx/Test/Place.prefab", effect_template("Place", "CWorldPositionFX", {0.4f}));
  content.put("assets/Res/Fx/Test/Swirl.prefab", effect_template("Swirl", "CWorldPositionFX", {2, -1}));
  // Written out by hand because the root component that effect_template writes carries no fields.
  content.put(
      "assets/Res/Fx/Test/Steady.prefab",
      R"({"name": "Steady", "components": [{"type": "CWorldPositionFX", "fields": {"m_AutoRemoveIfLoop": false}}],
                  "children": [{"name": "Core", "components": [{"type": "TimedPart", "fields": {"seconds": -1}}]}]})");
  content.put("assets/Res/Fx/Test/Bare.prefab", effect_template("Bare", "", {0.5f}));
  content.put("assets/Res/Fx/Test/Badge.prefab", effect_template("Badge", "", {}));
  content.put("assets/Res/Fx/Test/Timed.prefab",
              effect_template("Timed", "", {}, R"({"type": "EffectFxEvent", "fields": {"duration": 2}})"));
  // The order fixes the ids the tests use: short is 1, loop is 3, Caps is 11. extra_table is
  // pasted in before the closing bracket, so it has to start with a comma, and its records count
  // on from 12.
  content.put("assets/Res/Fx/GlobalFxData.asset", R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": [
    {"Path": "fx/test/short.prefab", "Type": 1, "Speed": 0.1},
    {"Path": "fx/test/tiny.prefab", "Type": 1, "Speed": 0.11},
    {"Path": "fx/test/loop.prefab", "Type": 1},
    {"Path": "fx/test/dim.prefab", "Type": 1},
    {"Path": "fx/test/place.prefab", "Type": 3},
    {"Path": "fx/test/swirl.prefab", "Type": 3},
    {"Path": "fx/test/steady.prefab", "Type": 3},
    {"Path": "fx/test/bare.prefab", "Type": 1},
    {"Path": "fx/test/badge.prefab", "Type": 5},
    {"Path": "fx/test/timed.prefab", "Type": 5},
    {"Path": "fx/test/Caps.prefab", "Type": 1})" + extra_table +
                                                      "]}}");
  content.install();
  auto started = effects.StartUpNew();
  for (int i = 0; i < 50 && started->State() == PromiseState::Pending; ++i) frame();
  ASSERT_EQ(started->State(), PromiseState::Resolved);
  pool.InitializePoolData();
}

// Spawns one instance for each path and keeps it until the destructor, so the template stays
// loaded and a later play finds it at once. All spawns wait together, for at most 100 frames; a
// rejected one ends the wait too and is caught by the assertion.
void Effects::warm(std::initializer_list<const char*> paths) {
  std::vector<EffectPoolManager::SpawnPromise> spawns;
  for (const char* path : paths) spawns.push_back(pool.New_SpawnEffect(path, "warm"));
  for (int i = 0; i < 100; ++i) {
    if (std::all_of(spawns.begin(), spawns.end(),
                    [](const auto& spawn) { return spawn->State() != PromiseState::Pending; }))
      break;
    frame(1);
  }
  for (const auto& spawn : spawns) {
    ASSERT_EQ(spawn->State(), PromiseState::Resolved);
    warmed.push_back(spawn->ResolveValue());
  }
}

void Effects::drain() { driver.jobs.run(); }

void Effects::frame(uint32_t ms) {
  // The engine takes seconds and the tick wheel milliseconds: 20 becomes 0.02. Dividing by a whole
  // 1000 would give zero for steps this short. Timers run after the engine's frame.
  driver.frame(ms / 1000.0);
  CTickMgr::OnTick(ms);
}

// Goes in steps of 20 ms with the rest as the last one, so 50 runs as 20, 20 and 10 and ends on
// the exact millisecond. Zero runs no frame.
void Effects::pass(uint32_t ms) {
  while (ms > 0) {
    const uint32_t step = std::min<uint32_t>(ms, 20);
    frame(step);
    ms -= step;
  }
}

uint64_t Effects::now() { return CTickMgr::get_Now(); }

size_t Effects::live_timers() {
  size_t n = 0;
  const auto count = [&n](const CTickMgr::TickList& list) {
    // A tick can still sit in its list when it is no longer valid, so the flag is added up instead
    // of the list size.
    for (const auto& tick : list) n += tick->Valid;
  };
  for (const auto& list : CTickMgr::s_Vec1) count(list);
  for (const auto* level : {&CTickMgr::s_Vec2, &CTickMgr::s_Vec3, &CTickMgr::s_Vec4, &CTickMgr::s_Vec5})
    for (const auto& list : *level) count(list);
  count(CTickMgr::s_Vec_Back);
  for (const auto* list : {&CTickMgr::s_UpdateTickList, &CTickMgr::s_UpdateTickList2})
    for (const auto& update : *list) n += update->Valid;
  return n;
}

size_t Effects::held(const RoviraDezeri::Engine::ResourceOwner& owner) const {
  size_t n = 0;
  for (const auto& [bundle, references] : resources.GetReferenceDict())
    for (const auto& reference : references) n += reference.owner == owner;
  return n;
}

size_t Effects::live_components() const {
  size_t n = 0;
  // Looks for the three kinds of placed effect, so a leaked instance shows up through its root
  // component.
  for (const reflect::TypeInfo* type :
       {&reflect::type_of<VUSK::Engine::CObjectFX>(), &reflect::type_of<VUSK::Engine::CWorldPositionFX>(),
        &reflect::type_of<VUSK::UI::CUIFx>()})
    for (const auto& component : engine::SceneObject::FindObjectsOfTypeAll(*type)) {
      engine::SceneObject* object = component->object();
      // Templates are not in a scene; the warmed instances are the test's own.
      if (!object || !object->scene()) continue;
      n += std::none_of(warmed.begin(), warmed.end(), [&](const auto& w) { return w.get() == object; });
    }
  return n;
}

}  // namespace fxtest

// The type and field names are the keys that the templates above use in their JSON, so a rename
// has to be made in both places.
VUSK_CLASS(fxtest::TimedPart, VUSK::Engine::CEffect) {
  type.constructor<>();
  type.field("seconds", &Self::seconds);
  type.field("important", &Self::important);
}
