// A particle renderer's material loaded by path when its template starts, over packed content: the
// renderer hides until the material arrives, the last request wins, and a missing renderer is reported.
#include "fx/particles/auto_load_material.h"
#include "../../ui/facade_fixture.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/scene/scene_object.h"

namespace facade_test {
namespace {

struct ParticleMaterials : Facade {
  ParticleMaterials() {
    content.put("assets/Res/Fx/Material/Spark.mat", R"({"fields": {"renderQueue": 3001}})");
    content.put("assets/Res/Fx/Material/Smoke.mat", R"({"fields": {"renderQueue": 3002}})");
    start();
  }
  /// Frames until the loads have answered.
  void settle() { frames(10); }
  reflect::Ref<AutoLoadMaterial> sparks(const std::string& path, bool with_renderer = true) {
    auto o = world->create_object("Sparks");
    o->SetActive(false);
    if (with_renderer) {
      o->AddComponent<engine::ParticleSystem>();
      o->AddComponent<engine::ParticleSystemRenderer>();
    }
    auto loader = o->AddComponent<AutoLoadMaterial>();
    loader->m_MaterialPath = path;
    o->SetActive(true);
    return loader;
  }
};

TEST_F(ParticleMaterials, TheRendererShowsWithItsMaterialOnceItArrivesAndTheLastRequestWins) {
  const auto loader = sparks("Assets/Res/Fx/Material/Spark.mat");
  const auto renderer = loader->m_Particle;
  ASSERT_TRUE(renderer);
  frame();  // started: hidden while the material loads
  const auto object = renderer->gameObject();
  EXPECT_FALSE(object->activeSelf());
  settle();
  EXPECT_TRUE(object->activeSelf());
  ASSERT_TRUE(renderer->sharedMaterial());
  EXPECT_EQ(renderer->sharedMaterial()->renderQueue, 3001);
  EXPECT_EQ(renderer->trailMaterial(), renderer->sharedMaterial());
  EXPECT_EQ(held(UIManager::LOADMATERIALONPARTICLERENDER_OWNER_NAME), 1u);

  // A request still loading is overtaken by one already loaded, which applies at once; the late
  // answer is for a path no longer asked for and is dropped.
  loader->m_MaterialPath = "Assets/Res/Fx/Material/Smoke.mat";
  loader->LoadParticleMaterial();
  EXPECT_FALSE(object->activeSelf());
  lua().set_global("renderer", reflect::Value(renderer));
  run(R"(Host.VUSK.UI.UIManager.LoadMaterialOnParticleRender(renderer, "Assets/Res/Fx/Material/Spark.mat"))");
  EXPECT_TRUE(object->activeSelf());
  settle();
  EXPECT_EQ(renderer->sharedMaterial()->renderQueue, 3001);
  EXPECT_EQ(renderer->trailMaterial()->renderQueue, 3001);
}

TEST_F(ParticleMaterials, WithoutARendererNothingLoadsAndTheErrorNamesThePath) {
  const auto loader = sparks("Assets/Res/Fx/Material/Spark.mat", false);
  frame();
  settle();
  EXPECT_TRUE(loader->object()->activeSelf());
  EXPECT_EQ(logged("LoadParticleMaterial error, m_Particle == null, path:Assets/Res/Fx/Material/Spark.mat"),
            1u);
  EXPECT_EQ(held(UIManager::LOADMATERIALONPARTICLERENDER_OWNER_NAME), 0u);
  run(R"(Host.VUSK.UI.UIManager.LoadMaterialOnParticleRender(nil, "Assets/Res/Fx/Material/Smoke.mat"))");
  EXPECT_EQ(
      logged("LoadMaterialOnParticleRender error, renderer == null, path:Assets/Res/Fx/Material/Smoke.mat"),
      1u);
}

}  // namespace
}  // namespace facade_test
