// An effect placed by a script on a card of the table, drawn over the card, ending on time and going
// back to the pool. Set VUSK_CARD_SHOTS to a folder to keep the frames.
#include "fx/c_effect_mgr.h"
#include "host/promise/promise.h"
#include "host/tick/tick_mgr.h"
#include "render_objects_fixture.h"
#include "resource/effect_pool_manager.h"

namespace {

using namespace render_objects_test;
using VUSK::Engine::CEffectMgr;

// Fixture with one effect ready to be placed. Order matters in the constructor: the assets are put
// in place before start(), the effect manager must have finished starting, and only then is the
// pool set added.
struct CardEffects : RenderObjects {
  CardEffects() : RenderObjects(true, 320, 240) {
    look_down_on_table(engine::Color(0.2f, 0.2f, 0.25f, 1));
    // A green spark that stays still over whatever it is placed on, for its 0.8 s.
    content.put("assets/Res/Fx/Test/Spark.mat", R"({"shader": "Particles/AlphaBlended"})");
    // The one particle has no speed and a lifetime of 100, and the system's duration is 5, so
    // neither can end the effect within the test. The 0.8 of EffectFxEvent is what ends it. Core
    // sits 0.3 above its root, which keeps the spark over the card's face.
    content.put("assets/Res/Fx/Test/CardSpark.prefab", R"({"name": "CardSpark",
      "components": [{"type": "CObjectFX"}],
      "children": [{"name": "Core", "transform": {"position": [0, 0.3, 0]}, "components": [
        {"type": "ParticleSystem", "fields": {
          "main": {"duration": 5, "loop": false, "startSize": {"constant": 0.5}, "startSpeed": {"constant": 0},
                   "startLifetime": {"constant": 100}, "startColor": {"color": [0, 1, 0, 1]}},
          "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "minCount": 1, "maxCount": 1}]},
          "shape": {"enabled": false}}},
        {"type": "ParticleSystemRenderer", "fields": {
          "sharedMaterials": [{"asset": "Assets/Res/Fx/Test/Spark.mat", "kind": "Material"}]}},
        {"type": "EffectFxEvent", "fields": {"duration": 0.8}}]}]})");
    content.put("assets/Res/Fx/GlobalFxData.asset", R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": [
      {"Path": "fx/test/cardspark.prefab", "Type": 1}]}})");
    start();
    auto started = CEffectMgr::Inst().StartUpNew();
    frames_until([&] { return started->State() != PromiseState::Pending; });
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // start is recorded here and the set-up goes on.
    EXPECT_EQ(started->State(), PromiseState::Resolved);
    EffectPoolManager::Instance().AddPoolSet("fx/test/cardspark.prefab");
  }
  ~CardEffects() override {
    // The pool manager is a singleton that outlives the fixture. Instances left in it would be
    // added to the count of parked ones in a later test.
    EffectPoolManager::Instance().RemovePoolSet("fx/test/cardspark.prefab");
    EffectPoolManager::Instance().ClearPoolEffect();
  }
  // Each step runs one frame and then hands 16 ms to the tick manager, so 50 steps make the 800 ms
  // the effect lasts.
  void tick(int n) {
    for (int i = 0; i < n; ++i) {
      frame();
      CTickMgr::OnTick(16);
    }
  }
};

TEST_F(CardEffects, AScriptsEffectOnACardShowsOverItEndsOnTimeAndGoesBackToThePool) {
  // The second card has the same face but no effect. It is the control: green on the first card
  // alone must come from the spark.
  run(R"(
    local RO, Kind = Host.CRenderObject, Host.EnumROType
    card = RO.CreateRenderObject(Kind.eCard, nil, "", 0)
    card:UpdateMat4Card("card_face_light", "card_symbol_star", "#2f5fb0")
    plain = RO.CreateRenderObject(Kind.eCard, nil, "", 0)
    plain:SetPosition(2, 0, 0)
    plain:UpdateMat4Card("card_face_light", "card_symbol_star", "#2f5fb0")
    ended = 0
    fx = Host.CEffectMgr.Inst:AddObjectFXByPath("fx/test/cardspark.prefab", card, 0, 1, 1, -1, nil,
      function() ended = ended + 1 end)
  )");
  ASSERT_TRUE(run("return fx ~= nil")[0].as_bool());
  // Waits for the effect's object to exist, for 100 steps at most, so a load that never ends fails
  // the checks below instead of hanging the test.
  for (int i = 0; i < 100 && !run("return fx.gameObject ~= nil")[0].as_bool(); ++i) tick(1);
  tick(2);
  save("card_effect.png");
  const engine::Color32 green(0, 255, 0);
  EXPECT_TRUE(render_test::near(at("card"), green));
  EXPECT_FALSE(render_test::near(at("plain"), green));
  EXPECT_TRUE(run("return card:IsFXExists(1)")[0].as_bool());

  tick(50);  // 0.8 s of wheel time
  // Exactly 1: the end callback must neither be missed nor run twice.
  EXPECT_EQ(run("return ended")[0].as_int(), 1);
  EXPECT_FALSE(run("return card:IsFXExists(1)")[0].as_bool());
  EXPECT_FALSE(run("return fx.gameObject ~= nil")[0].as_bool());
  size_t parked = 0;
  // Sums over the caches of all prefabs, so the 1 also shows that nothing else was parked.
  for (const auto& [prefab, instances] : EffectPoolManager::Instance()._assetInstanceCacheDict)
    parked += instances.size();
  EXPECT_EQ(parked, 1u);  // the instance waits, switched off, for the next placement
  save("card_effect_ended.png");
  EXPECT_FALSE(render_test::near(at("card"), green));
  EXPECT_EQ(at("card"), at("plain"));
}

}  // namespace
