// The trigger module against box volumes: the four kinds, their actions, and the callback.
#include "engine/physics/collider.h"
#include "particle_fixture.h"
#include "reflect/builder.h"

namespace particles_test {

/// Counts the trigger callbacks and reads the lists inside them, as a game component would.
class TriggerListener : public engine::Component {
 public:
  int calls = 0;
  std::vector<engine::ParticleSystem::Particle> last[4];
  void OnParticleTrigger() {
    ++calls;
    auto system = object()->GetComponent<engine::ParticleSystem>();
    for (int k = 0; k < 4; ++k)
      system->GetTriggerParticles(static_cast<engine::ParticleSystemTriggerEventType>(k), last[k]);
  }
};

}  // namespace particles_test

VUSK_CLASS(particles_test::TriggerListener, engine::Component) {
  type.method("OnParticleTrigger", &Self::OnParticleTrigger);
}

namespace {

using engine::ParticleSystem;
using engine::ParticleSystemOverlapAction;
using engine::ParticleSystemTriggerEventType;
using particles_test::ParticleFixture;
using particles_test::TriggerListener;

// One particle flies along +x at 1 unit a second from x = 0 through a box spanning x 1..2.
struct TriggerFixture : ParticleFixture {
  reflect::Ref<ParticleSystem> ps;
  reflect::Ref<TriggerListener> listener;

  void SetUp() override {
    auto box_object = world.create_object("Box");
    box_object->transform().set_position({1.5f, 0, 0});
    auto box = box_object->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    ps = make([&](ParticleSystem& s) {
      s.main.playOnAwake = false;
      s.main.startLifetime = 100.f;
      s.emission.enabled = false;
      s.trigger.enabled = true;
      s.trigger.SetCollider(0, box);
    });
    listener = ps->gameObject()->AddComponent<TriggerListener>();
    ps->Play();
    ps->Emit(1);
    auto list = particles(*ps);
    list[0].velocity = engine::Vector3(1, 0, 0);
    ps->SetParticles(list);
  }
  size_t count(ParticleSystemTriggerEventType kind) {
    std::vector<ParticleSystem::Particle> out;
    return static_cast<size_t>(ps->GetTriggerParticles(kind, out));
  }
};

TEST_F(TriggerFixture, EachFrameSortsParticlesIntoEnterInsideExitAndOutside) {
  ps->trigger.inside = ps->trigger.outside = ps->trigger.enter = ps->trigger.exit =
      ParticleSystemOverlapAction::Callback;
  using K = ParticleSystemTriggerEventType;
  // x after each frame of 0.25 s, and which kinds it makes.
  struct Step {
    float x;
    bool inside, outside, enter, exit;
  };
  const Step steps[] = {{0.25f, false, true, false, false}, {0.5f, false, true, false, false},
                        {0.75f, false, true, false, false}, {1.0f, true, false, true, false},
                        {1.25f, true, false, false, false}, {1.5f, true, false, false, false},
                        {1.75f, true, false, false, false}, {2.0f, true, false, false, false},
                        {2.25f, false, true, false, true},  {2.5f, false, true, false, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    frames(1, 0.25);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(particles(*ps)[0].position.x, s.x, 1e-5);
    EXPECT_EQ(count(K::Inside), s.inside ? 1u : 0u);
    EXPECT_EQ(count(K::Outside), s.outside ? 1u : 0u);
    EXPECT_EQ(count(K::Enter), s.enter ? 1u : 0u);
    EXPECT_EQ(count(K::Exit), s.exit ? 1u : 0u);
    // The hook saw the same lists inside the frame.
    EXPECT_EQ(listener->last[static_cast<int>(K::Enter)].size(), s.enter ? 1u : 0u);
  }
  EXPECT_EQ(listener->calls, 10);
}

TEST_F(TriggerFixture, ActionsIgnoreKillOrCallBackPerKind) {
  // Only the kinds set to Callback are listed and call the hook.
  ps->trigger.enter = ParticleSystemOverlapAction::Callback;
  frames(4, 0.25);
  EXPECT_EQ(listener->calls, 1);
  EXPECT_EQ(count(ParticleSystemTriggerEventType::Outside), 0u);
  frames(1, 0.25);
  EXPECT_EQ(listener->calls, 1);  // inside is ignored
  ps->trigger.inside = ParticleSystemOverlapAction::Kill;
  frames(1, 0.25);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(listener->calls, 1);
}

TEST_F(TriggerFixture, AnExitKillAndAMissingOrDisabledColliderCountAsNoVolume) {
  ps->trigger.exit = ParticleSystemOverlapAction::Kill;
  frames(6, 0.25);  // at x = 1.5, inside
  EXPECT_EQ(ps->particleCount(), 1);
  frames(3, 0.25);  // out past x = 2
  EXPECT_EQ(ps->particleCount(), 0);
  // With the box switched off the particle is never inside, so it never exits.
  SetUp();
  ps->trigger.exit = ParticleSystemOverlapAction::Kill;
  ps->trigger.GetCollider(0)->set_enabled(false);
  ps->trigger.SetCollider(3, {});  // gaps in the list are skipped
  frames(12, 0.25);
  EXPECT_EQ(ps->particleCount(), 1);
}

}  // namespace
