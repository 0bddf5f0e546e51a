// The motion behaviours driven from Lua on the injected clock: a Bezier move through points placed
// relative to two objects that settles at its end before it calls back once, the tilt parallax that
// averages its last samples and returns home, and the swing's choice of the key points around a hit.
#include "fx/anim/motion_behaviours.h"

#include "../parts/parts_fixture.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "fx/anim/acceleration_rotate.h"
#include "fx/anim/custom_bezier_move.h"

namespace {

struct Motion : parts_test::PartsFixture {
  ~Motion() override { engine::Input::reset(); }
};

TEST_F(Motion, ABezierMoveArcsAcrossTheLineAndEndsAtItsEndBeforeItsCallback) {
  world.create_object("Begin")->transform().set_position({0, 0, 0});
  world.create_object("End")->transform().set_position({8, 0, 0});
  auto mover = world.create_object("Mover")->AddComponent<CustomBezierMove>();
  run(R"(
    local find = Host.Engine.SceneObject.Find
    local mover = find("Mover"):GetComponent("CustomBezierMove")
    calls, at_call = 0, nil
    mover:Vello_Bezier(find("Begin"), find("End"), {{0, 0}, {0.5, 0.5}, {1, 0}}, 1, function()
      calls = calls + 1
      at_call = find("Mover").transform.position.x
    end)
  )");
  // Half way: the arc's middle, a quarter of the begin-end distance off the line, towards +y.
  for (int i = 0; i < 5; ++i) frame(0.1);
  EXPECT_NEAR(mover->transform().position().x, 4, 1e-3);
  EXPECT_NEAR(mover->transform().position().y, 2, 1e-3);
  // 0.95 s is the last share below 1; the move still ends on the end object.
  for (int i = 0; i < 4; ++i) frame(0.1);
  frame(0.05);
  EXPECT_EQ(number("calls"), 0);
  for (int i = 0; i < 5; ++i) frame(0.1);
  EXPECT_EQ(number("calls"), 1);
  EXPECT_NEAR(number("at_call"), 8, 1e-4);
  EXPECT_NEAR(mover->transform().position().y, 0, 1e-4);
}

TEST_F(Motion, ABezierMoveOfNoLengthStandsAtItsEndAtOnce) {
  world.create_object("Begin")->transform().set_position({0, 0, 0});
  world.create_object("End")->transform().set_position({8, 0, 0});
  auto mover = world.create_object("Mover")->AddComponent<CustomBezierMove>();
  run(R"(
    local find = Host.Engine.SceneObject.Find
    calls = 0
    find("Mover"):GetComponent("CustomBezierMove"):Vello_Bezier(find("Begin"), find("End"),
      {{0, 0}, {0.5, 0.5}, {1, 0}}, 0, function() calls = calls + 1 end)
  )");
  EXPECT_NEAR(mover->transform().position().x, 8, 1e-4);  // not 0 / 0
  frame(0.1);
  EXPECT_EQ(number("calls"), 1);
  EXPECT_NEAR(mover->transform().position().x, 8, 1e-4);
}

TEST_F(Motion, TheParallaxAveragesItsLastSamplesMovesOnlyOnChangeAndGoesHome) {
  auto cam = world.create_object("Cam");
  auto canvas = world.create_object("Canvas");
  cam->transform().set_local_position({0, 0, -10});
  auto tilt = world.create_object("Tilt")->AddComponent<AccelerationRotate>();
  EXPECT_FALSE(tilt->enabled());
  // A full tilt to the side: x is clamped to 1, y (-0.4 + 0.4 = 0) stays.
  engine::Input::inject_acceleration({3, -0.4f, -1});
  frame(0.016);
  tilt->StartApplyAccelerationForLua(cam, canvas);
  EXPECT_TRUE(tilt->enabled());
  EXPECT_NEAR(cam->transform().local_position().x, -1, 1e-5);
  EXPECT_NEAR(cam->transform().local_position().y, 0, 1e-5);
  // Five samples are averaged; the sixth pushes the first out.
  for (int i = 0; i < 4; ++i) tilt->GetInputAcceleration();
  engine::Input::inject_acceleration({-2, -0.4f, -1});
  frame(0.016);
  EXPECT_EQ(tilt->accelerationQueue.size(), 5u);
  EXPECT_NEAR(tilt->GetInputAcceleration().x, (3 * 3 - 2 * 2) / 5.f, 1e-5);
  // Held still (below the threshold): nothing moves, though the smoothing has not arrived.
  for (int i = 0; i < 3; ++i) frame(0.016);
  tilt->oldAcceleration = tilt->GetInputAcceleration();
  const float held = cam->transform().local_position().x;
  frame(0.016);
  EXPECT_FLOAT_EQ(cam->transform().local_position().x, held);
  tilt->ClearData();
  EXPECT_NEAR(cam->transform().local_position().x, 0, 1e-6);
  EXPECT_NEAR(cam->transform().local_position().z, -10, 1e-6);
  EXPECT_FALSE(tilt->enabled());
  EXPECT_FALSE(tilt->camTran);
}

TEST_F(Motion, TheSwingTakesTheNearestKeyPointsOnEitherSideOfTheHit) {
  auto swing = world.create_object("Swing")->AddComponent<AutoSwing>();
  const std::vector<engine::Vector3> points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const struct {
    float hit;
    float a, b;
  } cases[] = {{12, 10, 20}, {8, 0, 10}, {19, 10, 20}, {-3, 0, 10}};
  for (const auto& c : cases) {
    engine::Vector3 a, b;
    swing->FindNeareastPoint(a, b, points, {c.hit, 0, 0});
    EXPECT_EQ(a.x, c.a) << c.hit;
    EXPECT_EQ(b.x, c.b) << c.hit;
  }
  engine::Vector3 point;
  EXPECT_TRUE(AutoSwing::LineLineIntersection(point, {0, 0, 0}, {1, 0, 0}, {5, -3, 0}, {0, 1, 0}));
  EXPECT_NEAR(point.x, 5, 1e-5);
  EXPECT_FALSE(AutoSwing::LineLineIntersection(point, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}));
  EXPECT_FALSE(AutoSwing::LinePlaneIntersection(point, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}));
}

}  // namespace
