// Where particles are born and how they change over their lives: shapes, spaces, the object's scale,
// and the over-lifetime modules.
#include <cmath>

#include "particle_fixture.h"

namespace {

using engine::ParticleSystem;
using engine::ParticleSystemShapeType;
using particles_test::ParticleFixture;

// Checks where particles are born, which way they head, and how age changes them. Most tests build
// a system through the fixture's make, emit by hand or by a burst at time 0, and compare stored
// particles with values worked out from the settings. Births that are random are checked against
// the bounds of the shape, while the rest are pinned to a single point so that exact numbers can
// be expected. The fixture sets the start speed to 0, so particles stay where they were born
// unless a test gives them motion.
TEST_F(ParticleFixture, EachShapeBornsParticlesInsideItAndAimsThemItsWay) {
  struct Case {
    ParticleSystemShapeType type;
    float thickness;
    // Whether a birth point p with direction d fits the shape (radius 2, angle 30, box 2x4x6).
    bool (*fits)(glm::vec3 p, glm::vec3 d);
  };
  // Being constexpr, it can be read by the lambdas below without a capture. They must stay free of
  // captures to convert to the plain function pointer in Case.
  constexpr float kEps = 1e-4f;
  // A thickness of 1 lets births fill the shape, so the checks allow any distance up to the
  // radius; 0 confines them to the surface or rim, so the distance must equal 2.
  const Case cases[] = {
      {ParticleSystemShapeType::Sphere, 1,
       [](glm::vec3 p, glm::vec3 d) {
         // The direction must be of unit length and point straight out from the centre. A birth at
         // the centre itself has no outward direction, and normalizing it would divide by zero, so
         // it skips that part.
         return glm::length(p) <= 2 + kEps && std::abs(glm::length(d) - 1) < kEps &&
                (glm::length(p) < kEps || glm::dot(glm::normalize(p), d) > 1 - kEps);
       }},
      {ParticleSystemShapeType::Sphere, 0,
       [](glm::vec3 p, glm::vec3) { return std::abs(glm::length(p) - 2) < kEps; }},
      {ParticleSystemShapeType::Hemisphere, 1,
       [](glm::vec3 p, glm::vec3 d) { return glm::length(p) <= 2 + kEps && d.z >= 0 && p.z >= 0; }},
      {ParticleSystemShapeType::Cone, 1,
       [](glm::vec3 p, glm::vec3 d) {
         const float r = std::hypot(p.x, p.y);
         // Halfway out, at r = 1, the tilt should be 15 degrees. Rounding can push d.z just past
         // 1, where acos gives NaN, hence the clamp.
         const float tilt = std::acos(std::clamp(d.z, -1.f, 1.f));
         // The tilt grows with the distance from the axis, up to the angle at the rim.
         return std::abs(p.z) < kEps && r <= 2 + kEps && std::abs(tilt - glm::radians(30.f) * r / 2) < 1e-3f;
       }},
      {ParticleSystemShapeType::Box, 1,
       [](glm::vec3 p, glm::vec3 d) {
         // Half of the 2 x 4 x 6 scale on each side of the centre. A box aims every particle along
         // +z, wherever it is born.
         return std::abs(p.x) <= 1 + kEps && std::abs(p.y) <= 2 + kEps && std::abs(p.z) <= 3 + kEps &&
                glm::distance(d, glm::vec3(0, 0, 1)) < kEps;
       }},
      {ParticleSystemShapeType::Circle, 0,
       [](glm::vec3 p, glm::vec3 d) {
         return std::abs(p.z) < kEps && std::abs(std::hypot(p.x, p.y) - 2) < 1e-3f &&
                glm::dot(glm::normalize(p), d) > 1 - kEps;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto ps = make([&](ParticleSystem& s) {
      s.main.playOnAwake = false;
      // At speed 1 the velocity is the direction itself, which is how fits receives it.
      s.main.startSpeed = 1.f;
      s.shape.enabled = true;
      s.shape.shapeType = c.type;
      s.shape.radius = 2;
      s.shape.radiusThickness = c.thickness;
      s.shape.angle = 30;
      // The box takes its size from the scale, whereas the others take theirs from the radius and
      // need a scale of 1 to keep it at 2.
      s.shape.scale = engine::Vector3(c.type == ParticleSystemShapeType::Box ? 2 : 1,
                                      c.type == ParticleSystemShapeType::Box ? 4 : 1,
                                      c.type == ParticleSystemShapeType::Box ? 6 : 1);
    });
    // No frame runs after this, so the positions read below are still the birth points.
    ps->Emit(200);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const auto& p : particles(*ps)) {
      EXPECT_TRUE(c.fits(p.position.glm(), p.velocity.glm()))
          << p.position.x << " " << p.position.y << " " << p.position.z;
      low = glm::min(low, p.position.glm());
      high = glm::max(high, p.position.glm());
    }
    // They spread over the shape rather than sitting in one spot.
    EXPECT_GT(high.x - low.x, 1.5f);
    ps->gameObject()->SetActive(false);
  }
}

TEST_F(ParticleFixture, ShapeOffsetsRandomDirectionAndTheObjectsScaleAndRotation) {
  // The box is shrunk to a point and the simulation runs in world space, so one particle is enough
  // to check the whole chain of transforms.
  auto ps = make([](ParticleSystem& s) {
    s.main.playOnAwake = false;
    s.main.startSpeed = 2.f;
    s.main.startSize = 3.f;
    s.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    s.shape.enabled = true;
    s.shape.shapeType = ParticleSystemShapeType::Box;
    s.shape.scale = engine::Vector3(0, 0, 0);  // a point
    s.shape.position = engine::Vector3(1, 0, 0);
    s.shape.rotation = engine::Vector3(0, 90, 0);  // +z turns to +x
  });
  auto& t = ps->transform();
  t.set_position({10, 0, 0});
  t.set_local_scale({2, 2, 2});
  t.set_euler({0, 0, 90});  // +x turns to +y
  // The offset (1,0,0) doubles to (2,0,0), turns to (0,2,0) and lands at (10,2,0). The aim goes
  // from +z to +x by the shape's rotation, then to +y by the object's.
  ps->Emit(1);
  const auto p = particles(*ps)[0];
  EXPECT_NEAR(p.position.x, 10, 1e-4);  // the offset, scaled by 2 and turned up
  EXPECT_NEAR(p.position.y, 2, 1e-4);
  EXPECT_NEAR(p.velocity.y, 2, 1e-4);  // the speed is not scaled
  EXPECT_NEAR(p.velocity.x, 0, 1e-4);
  EXPECT_FLOAT_EQ(ps->current_size(0), 6);  // the size is

  // A fully random direction leaves the shape's aim behind.
  ps->Clear();
  ps->shape.randomDirectionAmount = 1;
  ps->Emit(100);
  float least = 1;
  // Dividing by the speed of 2 leaves the y part of the unit direction. The shape's aim would give
  // 1 for each particle; a value below 0 means one left more than 90 degrees away from it.
  for (const auto& q : particles(*ps)) least = std::min(least, q.velocity.glm().y / 2);
  EXPECT_LT(least, 0);
}

TEST_F(ParticleFixture, LocalParticlesFollowTheirObjectAndWorldParticlesStayBehind) {
  for (auto space :
       {engine::ParticleSystemSimulationSpace::Local, engine::ParticleSystemSimulationSpace::World}) {
    auto ps = make([&](ParticleSystem& s) {
      s.main.simulationSpace = space;
      s.emission.rateOverTime = 0.f;
      s.emission.SetBursts(std::vector{ParticleSystem::Burst(0, 1)});
    });
    // The particle has to be born before the object moves; otherwise the world-space one would
    // start at x = 5 as well and the two cases would look alike.
    frames(1);
    ps->transform().set_position({5, 0, 0});
    frames(1);
    // The stored position is in simulation space, so it has to be mapped before comparing. A local
    // particle stored at 0 maps to 5, a world one stays at 0.
    const glm::vec3 world = glm::vec3(ps->simulation_to_world() * glm::vec4(ps->store().position[0], 1));
    EXPECT_NEAR(world.x, space == engine::ParticleSystemSimulationSpace::Local ? 5 : 0, 1e-5);
    ps->gameObject()->SetActive(false);
  }
}

TEST_F(ParticleFixture, RateOverDistanceEmitsAsTheObjectMoves) {
  auto ps = make([](ParticleSystem& s) {
    s.emission.rateOverTime = 0.f;
    s.emission.rateOverDistance = 2.f;
  });
  // A frame without movement emits nothing.
  frames(1);
  EXPECT_EQ(ps->particleCount(), 0);
  for (int i = 1; i <= 4; ++i) {
    // Each step of 0.75 is worth 1.5 particles. The half left over has to carry into the next
    // frame: rounding down every time would give 4 in all, not 6.
    ps->transform().set_position({0.75f * i, 0, 0});
    frames(1);
  }
  EXPECT_EQ(ps->particleCount(), 6);  // 3 units at 2 a unit
  frames(3);                          // standing still
  EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleFixture, OverLifetimeModulesFollowEachParticlesAge) {
  auto ps = make([](ParticleSystem& s) {
    s.main.startLifetime = 1.f;
    s.main.startSize = 2.f;
    // White leaves the gradient's colours unchanged when the two are combined.
    s.main.startColor = engine::Color(1, 1, 1, 1);
    s.emission.rateOverTime = 0.f;
    s.emission.SetBursts(std::vector{ParticleSystem::Burst(0, 1)});
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.color = engine::MinMaxGradient(reflect::make<engine::Gradient>(
        std::vector{engine::GradientColorKey({1, 0, 0, 1}, 0), engine::GradientColorKey({0, 0, 1, 1}, 1)},
        std::vector{engine::GradientAlphaKey(1, 0), engine::GradientAlphaKey(0, 1)}));
    s.sizeOverLifetime.enabled = true;
    s.sizeOverLifetime.size = engine::MinMaxCurve(1, engine::AnimationCurve::Linear(0, 1, 1, 0));
    s.velocityOverLifetime.enabled = true;
    // The curve stays at 1 throughout, so this is a steady 4 along y.
    s.velocityOverLifetime.y = engine::MinMaxCurve(4, engine::AnimationCurve::Linear(0, 1, 1, 1));
  });
  // This short frame must not count towards the particle's age: four frames of 0.125 then leave
  // exactly 0.5, where an extra 0.01 would break the tolerance.
  frames(1, 0.01);  // born
  frames(4);        // half its life
  const auto p = particles(*ps).at(0);
  EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-4);
  const glm::vec4 c = ps->current_color(0);
  EXPECT_NEAR(c.r, 0.5f, 1e-4);
  EXPECT_NEAR(c.b, 0.5f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
  // Start size 2 times the curve's 0.5 at half life.
  EXPECT_NEAR(ps->current_size(0), 1, 1e-4);
  EXPECT_NEAR(p.position.y, 4 * 0.5f, 1e-4);  // added to the velocity, which itself stays
  EXPECT_EQ(p.velocity.y, 0);
}

}  // namespace
