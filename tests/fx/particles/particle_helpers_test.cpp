// The particle helpers on real systems and the injected clock, driven from Lua: hits on chosen
// objects reported to a script, and particles converging on a point along their own paths.
#include <glm/glm.hpp>

#include "../parts/parts_fixture.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/physics/collider.h"
#include "engine/random/random.h"
#include "engine/scene/rect_transform.h"
#include "fx/particles/particle_helpers.h"
#include "fx/particles/particle_mask.h"

namespace {

using engine::ParticleSystem;

// Drives the particle helpers through Lua on systems that emit nothing by themselves, so each test
// decides how many particles exist and where they are. system() builds such a system, global()
// hands components to the script, and frame() moves the clock by a chosen step. Particles are
// edited by reading them into a list, changing the list and writing it back with SetParticles. The
// random source is installed for the life of the fixture, before any system is created.
struct ParticleHelpers : parts_test::PartsFixture {
  engine::Random random;
  engine::Current<engine::Random>::Scope use_random{random};

  // The object stays inactive until the values are set, so the system never runs with its
  // defaults. No emission rate, no start speed and a lifetime of 100 s mean that emitted particles
  // stay put and outlive each test unless it moves or clears them.
  reflect::Ref<ParticleSystem> system(const char* name) {
    auto object = world.create_object(name);
    object->SetActive(false);
    auto s = object->AddComponent<ParticleSystem>();
    s->shape.enabled = false;
    s->main.startSpeed = 0.f;
    s->main.startLifetime = 100.f;
    s->main.duration = 3;
    s->emission.rateOverTime = 0.f;
    object->SetActive(true);
    return s;
  }
  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
};

TEST_F(ParticleHelpers, HitsOnTheChosenObjectsReachTheScriptFromTheFirstEnterOn) {
  auto ps = system("Coins");
  auto notify = ps->gameObject()->AddComponent<ParticleCollisionNotify>();
  auto target = world.create_object("Purse");
  target->transform().set_position({1.5f, 0, 0});
  target->AddComponent<engine::BoxCollider>()->isTrigger = true;
  global("notify", reflect::Value(notify));
  global("purse", reflect::Value(target));
  // The first argument becomes the emission rate and the second the duration. A rate of 0 leaves
  // the particle emitted by hand below as the only one that can hit.
  run("hits = 0; notify:Vello_StartPlay(0, -1, {purse}, function() hits = hits + 1 end)");
  EXPECT_EQ(ps->main.duration, 3);  // -1 keeps the authored duration
  EXPECT_TRUE(ps->trigger.enabled);
  EXPECT_EQ(ps->trigger.GetCollider(0), target->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(ps->trigger.enter, engine::ParticleSystemOverlapAction::Callback);
  EXPECT_EQ(ps->trigger.inside, engine::ParticleSystemOverlapAction::Ignore);
  EXPECT_EQ(number("notify:GetDuration()"), 3);

  ps->Emit(1);
  std::vector<ParticleSystem::Particle> list(1);
  ps->GetParticles(list);
  list[0].velocity = engine::Vector3(3, 0, 0);  // into the box (1 to 2) in the second frame
  // The list is a copy; the new velocity reaches the system only through this call.
  ps->SetParticles(list);
  // At speed 3 the particle is at x = 0.75 after this frame, still short of the box, and at 1.5
  // after the next one, inside it.
  frame(0.25);
  EXPECT_EQ(number("hits"), 0);
  frame(0.25);
  EXPECT_EQ(number("hits"), 1);
  EXPECT_EQ(notify->enterCount, 1);
  // After the first hit every trigger callback calls the script again.
  notify->OnParticleTrigger();
  EXPECT_EQ(number("hits"), 2);

  run("notify:Vello_StartPlay(25, 5, {}, nil)");
  EXPECT_EQ(ps->main.duration, 5);
  EXPECT_EQ(ps->emission.rateOverTime.constant(), 25);
}

TEST_F(ParticleHelpers, ParticlesConvergeWithinTheirFlyTimesThenTheSystemClearsAndTheScriptHears) {
  auto ps = system("Sparks");
  auto converge = ps->gameObject()->AddComponent<ParticleConverge>();
  converge->m_FlyDuration = {1, 2};
  ps->Play();
  ps->Emit(5);
  std::vector<ParticleSystem::Particle> list(5);
  ps->GetParticles(list);
  for (size_t i = 0; i < list.size(); ++i) list[i].position = engine::Vector3(-3.f - float(i), float(i), 0);
  // The positions have to be in place before StartConverge, which has already prepared a fly time
  // and a path for each particle when it returns.
  ps->SetParticles(list);
  global("converge", reflect::Value(converge));
  run("ended = 0; converge:StartConverge(Host.Engine.Vector3(4, 2, 0), function() ended = ended + 1 end)");

  ASSERT_EQ(converge->m_DurationMap.size(), 5u);
  for (const auto& [k, d] : converge->m_DurationMap) {
    EXPECT_GE(d, 1.f);
    EXPECT_LE(d, 2.f);
  }
  // Paths differ by index: the seed includes it.
  EXPECT_NE(converge->m_PathMap[0][1], converge->m_PathMap[1][1]);

  float elapsed = 0;
  // The longest possible fly time is 2 s, so the 3 s limit only stops a run in which the end
  // action never comes. Steps of 0.125 are exact in binary and add up without rounding error.
  while (number("ended") == 0 && elapsed < 3) {
    frame(0.125);
    elapsed += 0.125f;
    // In the frame that clears the system there are no positions left to compare, and list would
    // still hold those of the frame before.
    if (ps->particleCount() == 0) break;
    ps->GetParticles(list);
    for (size_t k = 0; k < list.size(); ++k) {
      // The list index serves as the map key. That works because no particle dies before the
      // common clear, so the order does not shift. A particle whose time is up must have arrived
      // in this same frame, while others may still be flying.
      if (converge->m_ElapsedTime >= converge->m_DurationMap[int32_t(k)]) {
        EXPECT_LT(glm::distance(list[k].position.glm(), glm::vec3(4, 2, 0)), 1e-4f) << k << " at " << elapsed;
      }
    }
  }
  // Cleared in the first frame past the longest fly time, the end action once.
  EXPECT_GT(converge->m_ElapsedTime, converge->m_MaxDuration);
  // With a longest fly time of 1.8 s, for example, the clear falls in the frame that reaches
  // 1.875, which is past 1.8 and within 1.925.
  EXPECT_LE(converge->m_ElapsedTime, converge->m_MaxDuration + 0.125f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(number("ended"), 1);
  // Further frames after the clear must not call the end action again.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(number("ended"), 1);

  // The same index in a later frame takes a new path.
  const auto before = converge->GeneratePath({0, 0, 0}, {4, 2, 0}, 0);
  frame();
  EXPECT_NE(converge->GeneratePath({0, 0, 0}, {4, 2, 0}, 0)[1], before[1]);
}

TEST_F(ParticleHelpers, TheMaskClipsEachActiveRendererOnceHoweverOftenTheListScrolls) {
  auto list = world.create_object("List");
  list->transform().upgrade().set_size_delta({200, 100});
  auto scroll = list->AddComponent<engine::ScrollRect>();
  auto viewport = world.create_object("Viewport");
  viewport->transform().upgrade().set_size_delta({120, 80});
  viewport->transform().SetParent(&list->transform(), false);
  viewport->transform().set_position({10, 20, 0});
  auto mask = viewport->AddComponent<engine::RectMask2D>();
  auto row = world.create_object("Row");
  row->transform().upgrade();
  row->transform().SetParent(&viewport->transform(), false);
  const auto add = [&](const char* name, bool active) {
    auto ps = system(name);
    ps->gameObject()->AddComponent<engine::ParticleSystemRenderer>()->set_sharedMaterial(
        reflect::make<engine::Material>(std::string("Spark")));
    ps->transform().SetParent(&row->transform(), false);
    ps->gameObject()->SetActive(active);
    return ps;
  };
  auto shown = add("Shown", true);
  add("Hidden", false);
  // The row is inactive while the component is added, so mask is assigned before Start runs in the
  // next frame.
  row->SetActive(false);
  auto clip = row->AddComponent<ParticleMask>();
  clip->mask = mask;
  row->SetActive(true);
  frame();  // Start clips
  ASSERT_EQ(clip->mt.size(), 1u);
  // Raises the scroll event by hand. If each event added an entry, mt would hold six after this
  // loop instead of one.
  for (int i = 0; i < 5; ++i) scroll->onValueChanged()->Invoke(engine::Vector2(0, 0.1f * float(i)));
  ASSERT_EQ(clip->mt.size(), 1u);
  const auto material = shown->gameObject()->GetComponent<engine::ParticleSystemRenderer>()->material();
  EXPECT_EQ(clip->mt[0], material);
  // The rectangle is left, bottom, right, top around the viewport's centre (10, 20): half of 120
  // by 80 gives 10 - 60, 20 - 40, 10 + 60 and 20 + 40.
  EXPECT_EQ(material->GetVector(engine::Shader::PropertyToID("_ClipRect")),
            engine::Vector4(-50, -20, 70, 60));
  EXPECT_EQ(material->GetFloat(engine::Shader::PropertyToID("_UseClipRect")), 1);
}

TEST_F(ParticleHelpers, TheFacadeFindsEachHelperForTheScripts) {
  auto ps = system("Burst");
  auto notify = ps->gameObject()->AddComponent<ParticleCollisionNotify>();
  auto converge = ps->gameObject()->AddComponent<ParticleConverge>();
  auto mask = ps->gameObject()->AddComponent<ParticleMask>();
  auto holder = world.create_object("Holder");
  // Holder carries none of the helpers itself, so each component found below comes from its child
  // Burst. The pointers are compared to prove it is the very same component.
  ps->transform().SetParent(&holder->transform(), false);
  global("holder", reflect::Value(holder));
  run("UI = Host.VUSK.UI.UIManager");
  EXPECT_EQ(run("return UI.Vello_GetParticleCollisionNotify(holder, '', true)")[0].as_object().get(),
            notify.get());
  EXPECT_EQ(run("return UI.Vello_GetParticleConvergeInChild(holder, '')")[0].as_object().get(),
            converge.get());
  EXPECT_EQ(run("return UI.Vello_GetKAGUParticleMask(holder, 'Burst', true)")[0].as_object().get(),
            mask.get());
  // With false as the last argument the answer is nil, although the child does carry a
  // ParticleMask.
  EXPECT_TRUE(run("return UI.Vello_GetKAGUParticleMask(holder, '', false) == nil")[0].as_bool());
}

}  // namespace
