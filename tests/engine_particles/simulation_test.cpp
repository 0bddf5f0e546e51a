// Emission, lifetime, start values and motion of particle systems.
#include <algorithm>
#include <set>

#include "engine/physics/physics.h"
#include "particle_fixture.h"

namespace {

using engine::ParticleSystem;
using particles_test::ParticleFixture;
using Burst = ParticleSystem::Burst;

TEST_F(ParticleFixture, RateOverTimeCarriesTheFractionBetweenFrames) {
  // At the fixture's default step of 0.125 s, a rate of 10 gives 1.25 particles a frame. The
  // remainder must carry over: dropping it would give 4 after four frames instead of 5.
  auto ps = make([](ParticleSystem& s) { s.emission.rateOverTime = 10.f; });
  // 1.25 particles a frame: the quarters add up to a whole one every fourth frame.
  const int expected[] = {1, 2, 3, 5, 6, 7, 8, 10};
  for (int want : expected) {
    frames(1);
    EXPECT_EQ(ps->particleCount(), want);
  }
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_FLOAT_EQ(ps->time(), 1.f);
}

// Each case runs its own system for a number of 0.125 s frames and compares the living count with
// the sum of the bursts due by then.
TEST_F(ParticleFixture, BurstsFireByTimeCyclesIntervalAndProbability) {
  struct Case {
    const char* name;
    std::vector<Burst> bursts;
    float duration;
    bool loop;
    int frames;
    int expected;
  };
  auto with_probability = [](Burst b, float p) {
    b.probability = p;
    return b;
  };
  // A frame fires the bursts from its start time up to, but not including, its end. After four
  // frames the clock reads 0.5, yet the burst at 0.5 waits for the fifth. A cycle count of 0
  // repeats until the loop ends: every 0.25 s in a duration of 1 gives 0, 0.25, 0.5 and 0.75, so
  // 4. The 24 frames of the looping case are three loops of 3 particles, so 9.
  const Case cases[] = {
      {"one at the start", {Burst(0, 5)}, 5, true, 1, 5},
      {"later one waits", {Burst(0.5f, 4)}, 5, true, 4, 0},
      {"later one fires", {Burst(0.5f, 4)}, 5, true, 5, 4},
      {"three cycles", {Burst(0, 2, 2, 3, 0.25f)}, 5, true, 16, 6},
      {"cycles cut at the loop's end", {Burst(0, 1, 1, 0, 0.25f)}, 1, false, 16, 4},
      {"every loop again", {Burst(0.25f, 3)}, 1, true, 24, 9},
      {"many bursts kept",
       {Burst(0, 1), Burst(0, 1), Burst(0, 1), Burst(0, 1), Burst(0, 1), Burst(0, 1)},
       5,
       true,
       1,
       6},
      {"never", {with_probability(Burst(0, 10), 0)}, 5, true, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ps = make([&](ParticleSystem& s) {
      s.main.duration = c.duration;
      s.main.loop = c.loop;
      // Far longer than the longest case of 3 s, so no particle dies and the count equals
      // everything emitted.
      s.main.startLifetime = 100.f;
      s.emission.rateOverTime = 0.f;
      s.emission.SetBursts(c.bursts);
    });
    frames(c.frames);
    EXPECT_EQ(ps->particleCount(), c.expected);
    // The loop makes a new system each time, and frames() is not told which one to advance, so the
    // finished one is switched off first.
    ps->gameObject()->SetActive(false);
  }
}

TEST_F(ParticleFixture, ARandomBurstCountStaysInItsRangeAndProbabilityThins) {
  int total = 0, fired = 0;
  for (int i = 0; i < 200; ++i) {
    auto ps = make([](ParticleSystem& s) {
      s.emission.rateOverTime = 0.f;
      Burst b(0, 2, 6);
      b.probability = 0.5f;
      s.emission.SetBursts(std::span(&b, 1));
    });
    frames(1);
    const int n = ps->particleCount();
    // The smallest count is 2, so an empty system can only mean that the probability roll failed,
    // not that a burst of zero fired.
    if (n > 0) {
      ++fired;
      EXPECT_GE(n, 2);
      EXPECT_LE(n, 6);
      total += n;
    }
    ps->gameObject()->SetActive(false);
  }
  // About 100 of the 200 bursts should fire, with a standard deviation near 7, so the limits lie
  // some four deviations out and chance alone rarely fails them.
  EXPECT_GT(fired, 70);
  EXPECT_LT(fired, 130);
  // Counts 2 to 6, equally likely, average 4. Dividing by the fired bursts alone keeps the
  // probability out of this mean.
  EXPECT_NEAR(static_cast<double>(total) / fired, 4, 0.6);
}

// The first frame asks for 50 from the burst and 12 from the rate against a cap of 7. Emit on a
// full system then adds nothing, and SetParticles keeps 7 of the 20 it is given.
TEST_F(ParticleFixture, MaxParticlesCapsEveryWayOfEmitting) {
  auto ps = make([](ParticleSystem& s) {
    s.main.maxParticles = 7;
    s.emission.rateOverTime = 100.f;
    s.emission.SetBursts(std::vector{Burst(0, 50)});
  });
  frames(1);
  EXPECT_EQ(ps->particleCount(), 7);
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 7);
  std::vector<ParticleSystem::Particle> many(20);
  ps->SetParticles(many);
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleFixture, DeadParticlesLeaveInBirthOrderAndTheRestKeepTheirOrder) {
  auto ps = make([](ParticleSystem& s) {
    s.main.playOnAwake = false;
    // With emission off, the five particles from Emit are the only ones, so the index stored in
    // startSize identifies each of them.
    s.emission.enabled = false;
  });
  ps->Emit(5);
  auto list = particles(*ps);
  const float lives[] = {0.3f, 0.1f, 0.5f, 0.2f, 0.4f};
  for (size_t i = 0; i < list.size(); ++i) {
    // The edit is made on a copy and reaches the system only through SetParticles. Both values are
    // set, so that each particle starts with its whole life ahead.
    list[i].startLifetime = list[i].remainingLifetime = lives[i];
    list[i].startSize = static_cast<float>(i);  // a name to follow it by
  }
  ps->SetParticles(list);
  ps->Play();
  auto sizes = [&] {
    std::vector<int> out;
    for (const auto& p : particles(*ps)) out.push_back(static_cast<int>(p.startSize));
    return out;
  };
  // The first step of 0.15 s keeps the next checks at 0.25 and 0.35 s, halfway between the
  // lifetimes, so rounding cannot decide who is dead. Particle 1 (0.1 s) goes first, then 3 (0.2
  // s), then 0 (0.3 s).
  frames(1, 0.15);
  EXPECT_EQ(sizes(), (std::vector<int>{0, 2, 3, 4}));
  frames(1, 0.1);
  EXPECT_EQ(sizes(), (std::vector<int>{0, 2, 4}));
  frames(1, 0.1);
  EXPECT_EQ(sizes(), (std::vector<int>{2, 4}));
  frames(2, 0.1);
  EXPECT_EQ(sizes(), (std::vector<int>{}));
  EXPECT_TRUE(ps->isPlaying());  // a looping system plays on with nothing to show
}

TEST_F(ParticleFixture, StartValuesComeFromConstantsRangesAndCurvesOverTheLoop) {
  auto ps = make([](ParticleSystem& s) {
    s.main.duration = 2;
    s.main.startLifetime = engine::MinMaxCurve(1, 3);
    // Size follows the loop's time: 0 at its start, 4 at its end.
    s.main.startSize = engine::MinMaxCurve(4, engine::AnimationCurve::Linear(0, 0, 1, 1));
    // A blend of pure red and pure blue loses as much of one as it gains of the other, so r + b
    // stays 1 and green stays 0 wherever the random pick lands.
    s.main.startColor = engine::MinMaxGradient(engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1));
    s.emission.rateOverTime = 0.f;
  });
  std::set<float> lifetimes;
  for (int frame = 0; frame < 8; ++frame) {
    // Read before Emit and before the frame advances, because the size curve is evaluated at the
    // time of emission. In the fifth pass the time is 0.5 of a duration of 2, so the size is 4 ×
    // 0.25 = 1.
    const float loop_time = ps->time();
    ps->Emit(4);
    for (int k = 0; k < 4; ++k) {
      // New particles are appended, so the last four are those just emitted, even if older ones
      // have died and shifted the indices.
      const auto p = particles(*ps)[static_cast<size_t>(ps->particleCount() - 1 - k)];
      EXPECT_GE(p.startLifetime, 1);
      EXPECT_LE(p.startLifetime, 3);
      EXPECT_FLOAT_EQ(p.remainingLifetime, p.startLifetime);
      lifetimes.insert(p.startLifetime);
      EXPECT_NEAR(p.startSize, 4 * loop_time / 2, 1e-5);
      EXPECT_NEAR(p.startColor.r + p.startColor.b, 1, 1e-5);  // between red and blue
      EXPECT_EQ(p.startColor.g, 0);
    }
    frames(1);
  }
  // 32 particles are emitted in all; one value shared by each Emit call would give at most 8
  // different lifetimes.
  EXPECT_GT(lifetimes.size(), 20u);  // each particle picks its own
  // Two curves pick between them; the multiplier scales both.
  engine::MinMaxCurve two(2, engine::AnimationCurve::Linear(0, 0, 1, 1),
                          engine::AnimationCurve::Linear(0, 1, 1, 3));
  // The second argument picks between the curves. At time 0.5 the lower gives 0.5 × 2 = 1 and the
  // upper 2 × 2 = 4, so a pick of 0.5 gives 2.5. The largest value is the upper curve's end, 3 × 2
  // = 6.
  EXPECT_FLOAT_EQ(two.Evaluate(0.5f, 0), 1);
  EXPECT_FLOAT_EQ(two.Evaluate(0.5f, 1), 4);
  EXPECT_FLOAT_EQ(two.Evaluate(0.5f, 0.5f), 2.5f);
  EXPECT_FLOAT_EQ(two.max_value(), 6);
  two.set_multiplier(1);
  EXPECT_FLOAT_EQ(two.Evaluate(1, 1), 3);
  engine::MinMaxCurve range(2, 4);
  // For a constant range the multiplier is its maximum. Raising that from 4 to 8 doubles the
  // minimum from 2 to 4 as well.
  range.set_multiplier(8);  // keeps the ratio
  EXPECT_FLOAT_EQ(range.constantMin, 4);
  EXPECT_FLOAT_EQ(range.multiplier(), 8);
}

TEST_F(ParticleFixture, GravityAndSimulationSpeedMoveParticles) {
  struct Case {
    float gravity;
    float speed;
    float simulation_speed;
  };
  for (const Case c : {Case{1, 0, 1}, Case{0.5f, 2, 1}, Case{1, 0, 2}, Case{0, 3, 0.5f}}) {
    SCOPED_TRACE(::testing::Message() << c.gravity << " " << c.speed << " " << c.simulation_speed);
    auto ps = make([&](ParticleSystem& s) {
      s.main.gravityModifier = c.gravity;
      s.main.startSpeed = c.speed;  // along +z
      s.main.simulationSpeed = c.simulation_speed;
      s.main.startLifetime = 100.f;
      s.emission.rateOverTime = 0.f;
      s.emission.SetBursts(std::vector{Burst(0, 1)});
    });
    // A short frame of its own lets the burst happen before the starting position is read. The
    // velocity check below also needs this frame to add no gravity to the newborn particle.
    frames(1, 0.01);  // the burst
    const auto born = particles(*ps).at(0);
    frames(8);
    // Simulated seconds: eight frames of 0.125 s make one real second, scaled by the simulation
    // speed.
    const float t = c.simulation_speed;  // one second of frames
    const auto p = particles(*ps).at(0);
    const float g = engine::Physics::gravity.y * c.gravity;
    EXPECT_NEAR(p.velocity.y, g * t, 1e-3);
    // Velocity first, then position, each step: the sum of g·dt·k·dt over the steps.
    const float dt = 0.125f * c.simulation_speed;
    // The factor 36 is 1 + 2 + … + 8, since step k moves the particle by k steps' worth of
    // velocity. At speed 1 this gives 36/64 = 0.5625 g, not the 0.5 g of the exact formula, so
    // swapping the two updates would fail here.
    EXPECT_NEAR(p.position.y - born.position.y, g * dt * dt * (8 * 9 / 2), 1e-3);
    EXPECT_NEAR(p.position.z - born.position.z, c.speed * t, 1e-3);
    EXPECT_NEAR(ps->time(), 0.01f * c.simulation_speed + t, 1e-4);
    ps->gameObject()->SetActive(false);
  }
}

TEST_F(ParticleFixture, StopLetsParticlesDieWhileClearRemovesThem) {
  auto ps = make([](ParticleSystem& s) {
    s.main.startLifetime = 0.5f;
    // One particle a frame, each living 0.5 s or four frames, so the count levels off at 4.
    s.emission.rateOverTime = 8.f;
  });
  frames(4);
  ASSERT_EQ(ps->particleCount(), 4);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // Stopped describes emission only: the four particles are still alive here.
  EXPECT_TRUE(ps->isStopped());
  frames(2);
  EXPECT_EQ(ps->particleCount(), 2);  // the two oldest died, none were born
  frames(2);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  // Play after Stop starts the clock again from 0, unlike Play after Pause, which carries on.
  EXPECT_EQ(ps->time(), 0);
  frames(4);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting());  // clearing does not stop
  frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
  ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, PauseFreezesParticlesAndTimeUntilPlay) {
  auto ps = make([](ParticleSystem& s) {
    s.main.startSpeed = 1.f;
    s.emission.rateOverTime = 8.f;
  });
  frames(2);
  const auto before = particles(*ps);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  frames(5);
  const auto during = particles(*ps);
  ASSERT_EQ(during.size(), before.size());
  EXPECT_EQ(during[0].position, before[0].position);
  // The five paused frames add nothing to the clock, and the one after Play adds only its own
  // 0.125 s, so the missed time is not made up.
  EXPECT_FLOAT_EQ(ps->time(), 0.25f);
  ps->Play();
  frames(1);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FLOAT_EQ(ps->time(), 0.375f);
}

TEST_F(ParticleFixture, ControlReachesChildrenInHierarchyOrderUnlessAskedNot) {
  auto parent = make([](ParticleSystem& s) { s.emission.rateOverTime = 8.f; }, "Parent");
  auto child = make([](ParticleSystem& s) { s.emission.rateOverTime = 8.f; }, "Child");
  auto grandchild = make([](ParticleSystem& s) { s.emission.rateOverTime = 8.f; }, "Grandchild");
  child->transform().SetParent(&parent->transform(), false);
  grandchild->transform().SetParent(&child->transform(), false);
  parent->Stop();
  EXPECT_TRUE(child->isStopped());
  EXPECT_TRUE(grandchild->isStopped());
  // Passing false limits the call to this system; without it the call reaches all descendants, as
  // Stop did above.
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isStopped());
  child->Play();
  EXPECT_TRUE(grandchild->isPlaying());
  // Gives every system two particles, so that the Clear below has something to remove at each
  // level.
  frames(2);
  parent->Pause();
  for (auto* s : {parent.get(), child.get(), grandchild.get()}) EXPECT_TRUE(s->isPaused());
  parent->Clear();
  for (auto* s : {parent.get(), child.get(), grandchild.get()}) EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(ParticleFixture, ANonLoopingSystemEndsAndReactivationRestartsIt) {
  auto ps = make([](ParticleSystem& s) {
    s.main.duration = 0.5f;
    s.main.loop = false;
    s.main.startLifetime = 0.25f;
    s.emission.rateOverTime = 8.f;
  });
  frames(4);
  EXPECT_FALSE(ps->isEmitting());
  // Without looping the clock rests at the duration instead of wrapping to 0.
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  // The last particle is born in the fourth frame and lives two more, so three frames are enough
  // to empty the system.
  frames(3);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  // Switching the object off and on replays the system from time 0 without a call to Play.
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->time(), 0);
}

TEST_F(ParticleFixture, StartDelayHoldsEmissionBack) {
  auto ps = make([](ParticleSystem& s) {
    s.main.startDelay = 0.5f;
    s.emission.SetBursts(std::vector{Burst(0, 3)});
    s.emission.rateOverTime = 0.f;
  });
  frames(4);
  EXPECT_EQ(ps->particleCount(), 0);
  // The clock does not run during the delay, so the burst at time 0 is still due when the fifth
  // frame begins.
  EXPECT_EQ(ps->time(), 0);
  frames(1);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleFixture, ParticlesRoundTripThroughGetAndSet) {
  auto ps = make([](ParticleSystem& s) {
    s.main.playOnAwake = false;
    s.main.startSpeed = 2.f;
    s.shape.enabled = true;
    s.shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  });
  ps->Emit(6);
  auto list = particles(*ps);
  ASSERT_EQ(list.size(), 6u);
  list[2].position = engine::Vector3(1, 2, 3);
  list[4].remainingLifetime = 0;  // dies at once
  ps->SetParticles(list);
  const auto back = particles(*ps);
  // The dead particle is dropped inside SetParticles, with no frame needed.
  ASSERT_EQ(back.size(), 5u);
  EXPECT_EQ(back[2].position, engine::Vector3(1, 2, 3));
  for (size_t i = 0; i < back.size(); ++i) {
    // Particle 4 is gone, so from index 4 on the result lines up with the next source entry:
    // back[4] is list[5].
    const auto& want = list[i < 4 ? i : i + 1];
    EXPECT_EQ(back[i].velocity, want.velocity);
    EXPECT_EQ(back[i].randomSeed, want.randomSeed);
    EXPECT_EQ(back[i].startColor, want.startColor);
    EXPECT_EQ(back[i].startLifetime, want.startLifetime);
  }
  std::vector<ParticleSystem::Particle> two(2);
  // The size of the caller's buffer limits the copy: 2 of the 5 are written, and the return value
  // is the number written.
  EXPECT_EQ(ps->GetParticles(two), 2);
  EXPECT_EQ(two[1].randomSeed, back[1].randomSeed);
}

}  // namespace
