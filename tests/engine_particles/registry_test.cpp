// Particle systems as templates write them and as scripts reach them.
#include "engine/particles/particle_system_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "particle_fixture.h"
#include "script/state.h"

namespace {

using engine::ParticleSystem;
using engine::ParticleSystemCurveMode;
using particles_test::ParticleFixture;

// Checks that a particle system comes out the same whether it is written as template JSON or set
// from Lua. The template is parsed, instantiated, and read back on both the parsed tree and the
// copy, and the copy is then played on the manual clock. The script tests share a fixture that
// puts one system into a Lua state as the global ps, change it there, and look at the result from
// both sides. The template uses the long and the short array forms of bursts and keys, so both are
// parsed.
constexpr const char* kTemplate = R"({
  "name": "Sparks",
  "components": [
    {"type": "ParticleSystem", "fields": {
      "main": {"duration": 2, "loop": false, "maxParticles": 50, "simulationSpace": 1,
               "startDelay": {"constant": 0.25},
               "startLifetime": {"mode": 1, "constantMin": 1, "constantMax": 2},
               "startSize": {"mode": 2, "curveMax": [[0, 0, 1, 1], [1, 1, 1, 1]], "curveMultiplier": 3},
               "startColor": {"mode": 2, "gradientMax": {
                 "colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                 "alphaKeys": [[1, 0], [0.5, 1]]}}},
      "emission": {"rateOverTime": {"constant": 0},
                   "bursts": [{"time": 0, "minCount": 3, "maxCount": 3},
                              [0.5, 1, 2, 4, 0.1, 0.5]]},
      "shape": {"shapeType": 3, "scale": [2, 1, 1]},
      "colorOverLifetime": {"enabled": true, "color": {"mode": 1, "colorMin": [1, 1, 1, 1], "colorMax": [1, 1, 1, 0]}},
      "trigger": {"enabled": true, "enter": 2, "colliders": [{"ref": "Box", "component": "BoxCollider"}]}
    }},
    {"type": "ParticleSystemRenderer", "fields": {"renderMode": 1, "lengthScale": 3, "sortingOrder": 5}}
  ],
  "children": [{"name": "Box", "components": [{"type": "BoxCollider"}]}]
})";

TEST_F(ParticleFixture, ATemplateSetsEveryModuleAndItsCopiesOwnTheirCurves) {
  auto tree = engine::load_template(kTemplate);
  auto copy = engine::Instantiate(*tree);
  // The parsed tree and its copy must pass the same checks. The trigger's collider is looked up
  // under whichever root is being checked, so the copy has to refer to its own Box, not to the one
  // in the tree.
  for (const auto* object : {tree.get(), copy.get()}) {
    auto ps = object->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    const auto& m = ps->main;
    EXPECT_EQ(m.duration, 2);
    EXPECT_FALSE(m.loop);
    EXPECT_EQ(m.maxParticles, 50);
    EXPECT_EQ(m.simulationSpace, engine::ParticleSystemSimulationSpace::World);
    EXPECT_EQ(m.startDelay.Evaluate(0.5f), 0.25f);
    EXPECT_EQ(m.startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
    // The second argument picks between the two constants: 1 + 0.5 x (2 - 1) = 1.5.
    EXPECT_FLOAT_EQ(m.startLifetime.Evaluate(0, 0.5f), 1.5f);
    // The curve rises straight from 0 to 1, so halfway it gives 0.5, times the multiplier 3.
    EXPECT_NEAR(m.startSize.Evaluate(0.5f), 1.5f, 1e-5);
    // Halfway from red to blue each is at 0.5. Short alpha keys are alpha first, then time, so
    // alpha runs from 1 to 0.5 and is 0.75 here.
    const engine::Color mid = m.startColor.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.75f, 1e-5);
    ASSERT_EQ(ps->emission.burstCount(), 2);
    // The second burst, written as a bare array: time first, maximum count third, cycles fourth,
    // probability last.
    const auto b = ps->emission.GetBurst(1);
    EXPECT_EQ(b.time, 0.5f);
    EXPECT_EQ(b.maxCount, 2);
    EXPECT_EQ(b.cycleCount, 4);
    EXPECT_FLOAT_EQ(b.probability, 0.5f);
    EXPECT_EQ(ps->shape.shapeType, engine::ParticleSystemShapeType::Box);
    EXPECT_TRUE(ps->colorOverLifetime.enabled);
    EXPECT_EQ(ps->trigger.enter, engine::ParticleSystemOverlapAction::Callback);
    // The trigger's box is the one below the same root.
    EXPECT_EQ(ps->trigger.GetCollider(0).get(),
              object->transform().Find("Box")->object()->GetComponent<engine::BoxCollider>().get());
    auto renderer = object->GetComponent<engine::ParticleSystemRenderer>();
    EXPECT_EQ(renderer->renderMode, engine::ParticleSystemRenderMode::Stretch);
    EXPECT_EQ(renderer->sortingOrder, 5);
  }
  const auto& a = tree->GetComponent<ParticleSystem>()->main;
  const auto& b = copy->GetComponent<ParticleSystem>()->main;
  // Curves and gradients are held by reference, so a copy that shared them would change whenever
  // the tree's were edited.
  EXPECT_NE(a.startSize.curveMax, b.startSize.curveMax);
  EXPECT_NE(a.startColor.gradientMax, b.startColor.gradientMax);

  // The copy plays as written: after the delay, a burst of three.
  auto ps = copy->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  // Two frames of 0.125 use up the start delay of 0.25 exactly, with nothing born yet. The third
  // frame fires the burst at time 0, whose minimum and maximum are both 3, so the count does not
  // depend on the random generator.
  frames(2);
  EXPECT_EQ(ps->particleCount(), 0);
  frames(1);
  EXPECT_EQ(ps->particleCount(), 3);

  // A value of the wrong type must stop the load with an exception rather than leave the default
  // in place.
  EXPECT_THROW(engine::load_template(R"({"components": [{"type": "ParticleSystem",
      "fields": {"main": {"duration": "long"}}}]})"),
               std::exception);
}

struct ParticleScripts : ParticleFixture {
  script::ScriptState state;
  reflect::Ref<ParticleSystem> ps;
  void SetUp() override {
    // Continuous emission is off and the system starts idle, so particles appear only when a
    // script emits them.
    ps = make([](ParticleSystem& s) {
      s.main.playOnAwake = false;
      s.emission.rateOverTime = 0.f;
    });
    state.set_global("ps", reflect::Value(ps));
    state.run("E = Host.Engine");
  }
  // Evaluates a Lua expression, which can read globals left by earlier chunks but not their
  // locals. Adding 0.0 turns an integer such as a list length into a float before it is read.
  double number(const std::string& expression) {
    return state.run("return (" + expression + ") + 0.0")[0].as_number();
  }
};

TEST_F(ParticleScripts, ScriptsCopyAModuleOutChangeItAndAssignItBack) {
  state.run(R"(
    local m = ps.main
    m.duration = 3
    m.startLifetime = E.MinMaxCurve(1, 2)
    m.startSpeedMultiplier = 4
    m.gravityModifier = E.MinMaxCurve(0.5, E.AnimationCurve(E.Keyframe(0, 1), E.Keyframe(1, 2)))
    ps.main = m
    local e = ps.emission
    e.rateOverTimeMultiplier = 8
    e.bursts = {E.ParticleSystem.Burst(0, 5), E.ParticleSystem.Burst(1, 2, 3, 2, 0.5)}
    ps.emission = e
    unchanged = ps.main
    unchanged.duration = 9  -- a copy: not assigned back
  )");
  EXPECT_EQ(ps->main.duration, 3);
  EXPECT_EQ(ps->main.startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
  // The fixture's start speed is 0, so setting the multiplier has to store 4 outright; scaling the
  // old value would leave 0. The emission rate below likewise goes from 0 to 8.
  EXPECT_EQ(ps->main.startSpeedMultiplier(), 4);
  // The curve ends at 2 and its multiplier is 0.5, which gives 1.
  EXPECT_EQ(ps->main.gravityModifier.Evaluate(1), 1);
  EXPECT_EQ(ps->emission.rateOverTimeMultiplier(), 8);
  ASSERT_EQ(ps->emission.burstCount(), 2);
  EXPECT_EQ(ps->emission.GetBurst(1).cycleCount, 2);
  // Still 3 and not 9, because the later edit was made to a copy that was never assigned back.
  EXPECT_EQ(number("ps.main.duration"), 3);
  EXPECT_EQ(number("ps.emission.burstCount"), 2);
  // GetBurst counts from 0 in scripts too, unlike the Lua table the bursts were assigned from.
  EXPECT_EQ(number("ps.emission:GetBurst(0).minCount"), 5);
  EXPECT_EQ(number("ps.main.startLifetime.constantMax"), 2);
  EXPECT_EQ(number("ps.main.startLifetime:Evaluate(0, 0.5)"), 1.5);
}

TEST_F(ParticleScripts, ScriptsPlayAndReadAndWriteParticles) {
  // The list is a copy, so edits reach the system through SetParticles. The third particle is
  // handed back with no life left and is dropped, taking the count from 3 to 2. Results are kept
  // in globals so that number() can read them after the chunk ends.
  state.run(R"(
    ps:Play()
    ps:Emit(3)
    local list = ps:GetParticles()
    count = #list
    list[2].position = E.Vector3(4, 5, 6)
    list[3].remainingLifetime = 0
    ps:SetParticles(list)
    after = ps.particleCount
    y = ps:GetParticles()[2].position.y
    playing = ps.isPlaying
    ps:Stop(true, E.ParticleSystemStopBehavior.StopEmittingAndClear)
  )");
  EXPECT_EQ(number("count"), 3);
  EXPECT_EQ(number("after"), 2);
  EXPECT_EQ(number("y"), 5);
  // Read directly, since number() does arithmetic and a boolean would raise an error there. The
  // value was taken before Stop.
  EXPECT_TRUE(state.run("return playing")[0].as_bool());
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

}  // namespace
