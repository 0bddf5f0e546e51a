// A seeded run of placements, commands and destructions of effects and their targets, before and
// after the instances arrive (pool hits inside the call, loads frames later), from Lua. However it
// goes, once everything is let go nothing may remain: no instance, template reference or timer.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "effects_fixture.h"
#include "engine/scene/scene_object.h"
#include "fx/placed/c_object_fx.h"
#include "fx/placed/c_ui_fx.h"
#include "host/tick/tick_mgr.h"
#include "scene/render_object.h"

namespace fxtest {
namespace {

struct EffectsRandom : Effects, ::testing::WithParamInterface<uint32_t> {
  std::mt19937 random{GetParam()};
  int targets = 0;

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  template <class T>
  const T& pick(std::initializer_list<T> list) {
    return *(list.begin() + pick(static_cast<int>(list.size())));
  }
  /// A new target of one kind: a render object, a plain scene object or a UI host.
  void make_target() {
    const std::string name = std::string(pick({"ro", "go", "ui"})) + std::to_string(++targets);
    auto object = world.create_object(name);
    if (name.starts_with("ro")) object->AddComponent<CRenderObject>();
  }
  std::string some_target(const char* kind) { return std::string(kind) + std::to_string(1 + pick(targets)); }
};

TEST_P(EffectsRandom, EndsWithNothingLeftWhateverHappened) {
  start();
  run("math.randomseed(" + std::to_string(GetParam()) + ")");
  pool.AddPoolSet("fx/test/loop.prefab");
  pool.AddPoolSet("fx/test/swirl.prefab");
  for (int i = 0; i < 9; ++i) make_target();
  run(R"(
    hs, n = {}, 0
    function keep(h) n = n + 1; hs[n] = h end
    function ro(name) local o = SO.Find(name); return o and o:GetComponent("CRenderObject") end
    ended = 0
    function done() ended = ended + 1 end
  )");
  const char* object_paths[] = {"short", "tiny", "loop", "dim", "bare"};
  const char* world_paths[] = {"place", "swirl", "steady"};
  const char* ui_paths[] = {"badge", "timed"};
  for (int step = 0; step < 400; ++step) {
    const std::string delay = std::to_string(pick({0, 0, 30, 300}));
    switch (pick(10)) {
      case 0:
      case 1:
        run("keep(FX:AddObjectFXByPath('fx/test/" + std::string(object_paths[pick(5)]) + ".prefab', ro('" +
            some_target("ro") + "'), " + delay + ", 1, " + pick({"1", "2"}) + ", -1, nil, done))");
        break;
      case 2:
        run("keep(FX:AddWorldAbsPosistionFXByPath('fx/test/" + std::string(world_paths[pick(3)]) +
            ".prefab', 1, 2, 3, 0, 0, 0, 1, " + delay + ", " + pick({"1", "2"}) +
            ", -1, 0, 0, 0, nil, done))");
        break;
      case 3:
        run("local o = SO.Find('" + some_target(pick({"ro", "go"})) +
            "') if o then keep(FX:AddGameObjectFXByPath(" + "'fx/test/" + object_paths[pick(4)] +
            ".prefab', o, 'owner-" + std::to_string(pick(3)) + "', 0, 1, 0, 0, 1, " + delay + ")) end");
        break;
      case 4: {
        const std::string path = "'fx/test/" + std::string(ui_paths[pick(2)]) + ".prefab'";
        const std::string duration = std::to_string(pick({0, 100, 2000}));
        const std::string host = "SO.Find('" + some_target("ui") + "')";
        run(pick({std::string("keep(FX:AddUIFXByPath(") + path + ", " + host + ", false, " + delay + ", " +
                      duration + "))",
                  "keep(FX:AddUIFXByPath_EndPlayCb(" + path + ", " + host + ", false, " + duration +
                      ", 1, -1, 1, 1, 1, false, true, done))",
                  "keep(FX:AddUIFXByPathWithCallBack_EndPlayCb(" + path + ", " + host + ", false, " + delay +
                      ", " + duration + ", 1, -1, 1, 1, 1, " + pick({"false", "true"}) +
                      ", function(go) end, done))",
                  "keep(FX:AddUIFXByPath2(" + path + ", " + host + ", " + delay + ", " + duration + "))"}));
        break;
      }
      case 5:
        run("local h = hs[math.random(n)] if h then h:Destroy() end");
        break;
      case 6: {
        if (auto target = engine::SceneObject::Find(some_target(pick({"ro", "go", "ui"}))))
          engine::Destroy(reflect::Ref<reflect::Object>(target.get()));
        make_target();
        break;
      }
      case 7:
        run("local o = SO.Find('" + some_target("ui") + "') if o then FX:ClearUIFX(o) end");
        break;
      case 8:
        run(pick({std::string("local h = hs[math.random(n)] if h then h.Visible = not h.Visible end"),
                  std::string("local h = hs[math.random(n)] if h then FX:ChangeIFxChildActive(h, 'Glow/Tip', "
                              "false, true) end"),
                  std::string("local r = ro('" + some_target("ro") + "') if r then r:DestroyAllFX() end")}));
        break;
      default:
        for (int f = pick(3); f >= 0; --f) frame(static_cast<uint32_t>(1 + pick(40)));
        break;
    }
  }
  // Let go of everything: the handles, then the targets, then whatever the pool keeps.
  run("for i = 1, n do if hs[i] then hs[i]:Destroy() end end; hs = nil");
  for (int i = 1; i <= targets; ++i)
    for (const char* kind : {"ro", "go", "ui"})
      if (auto target = engine::SceneObject::Find(kind + std::to_string(i)))
        engine::Destroy(reflect::Ref<reflect::Object>(target.get()));
  pass(200);
  pool.ClearPoolEffect();
  pass(100);
  // What the pool still keeps is parked: instances that left its memory of recent ones while they
  // were handed out are kept for reuse without being remembered, and destroyed parked ones are let go
  // of at the next use of their template. Nothing is handed out any more.
  std::set<engine::SceneObject*> parked;
  for (const auto& [prefab, instances] : pool._assetInstanceCacheDict)
    for (const auto& instance : instances) parked.insert(instance.get());
  size_t alive_parked = 0;
  for (const auto& [instance, path] : pool._instancePathDict) {
    EXPECT_TRUE(parked.contains(instance.get())) << path << " is still handed out";
    if (!instance.alive()) continue;
    EXPECT_FALSE(instance->activeSelf()) << path;
    EXPECT_EQ(instance->transform().parent_object(), effects.get_WorldFxRoot().get()) << path;
    ++alive_parked;
  }
  EXPECT_EQ(live_components(), alive_parked);
  EXPECT_TRUE(engine::SceneObject::FindObjectsOfTypeAll(reflect::type_of<VUSK::UI::CUIFx>()).empty());
  EXPECT_EQ(live_timers(), 0u);
  EXPECT_EQ(VUSK::Engine::CObjectFX::s_UnimportantEffectCount, 0);
  EXPECT_GT(run("return ended")[0].as_int(), 0);  // some effects did end by themselves
}

INSTANTIATE_TEST_SUITE_P(Seeds, EffectsRandom, ::testing::Values(20261229u, 1u, 2u, 3u, 4u, 5u, 6u, 7u));

}  // namespace
}  // namespace fxtest
