// Trails: points laid as the object moves, aged out after `time`, a strip that faces the camera and
// narrows from head to tail.
#include <gtest/gtest.h>

#include "engine/render/trail_renderer.h"
#include "engine/scene/scene_object.h"
#include "models_support.h"
#include "script/state.h"

namespace {

using models_test::Ref;

struct Trails : models_test::Scene3D {
  Ref<engine::SceneObject> comet = world.create_object("Comet");
  Ref<engine::TrailRenderer> trail = comet->AddComponent<engine::TrailRenderer>();

  Trails() {
    trail->sharedMaterials = {reflect::make<engine::Material>("Trail")};
    trail->time = 1;
    trail->startWidth = 2;
    trail->endWidth = 0;
    comet->transform().set_position({0, 0, 10});
  }
  /// Frames of 0.1 s, the comet one unit further along x after each.
  void fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame(0.1);
      comet->transform().Translate({1, 0, 0}, true);
    }
  }
};

TEST_F(Trails, LayPointsAgeThemOutAndBuildAStripThatNarrowsToTheTail) {
  fly(5);
  EXPECT_EQ(trail->positionCount(), 5);
  EXPECT_EQ(trail->GetPosition(0), engine::Vector3(0, 0, 10));

  const auto items = collect();
  ASSERT_EQ(items.size(), 1u);
  const engine::Mesh& strip = *trail->strip(camera.get());
  EXPECT_EQ(items[0].mesh, &strip);
  ASSERT_EQ(strip.vertices.size(), 12u) << "five points and the moving head, two vertices each";
  EXPECT_EQ(strip.submeshes[0].size(), 5u * 6);
  // The head is as wide as startWidth, across the line of flight and square to the camera's view.
  const glm::vec3 head_across = strip.vertices[11] - strip.vertices[10];
  EXPECT_NEAR(glm::length(head_across), 2.f, 1e-5f);
  EXPECT_NEAR(glm::dot(head_across, glm::vec3(1, 0, 0)), 0.f, 1e-5f);
  EXPECT_NEAR(std::abs(head_across.y), 2.f, 1e-5f);
  // The oldest point is 0.4 s old of 1 s: 60 % of the width is left.
  EXPECT_NEAR(glm::distance(strip.vertices[0], strip.vertices[1]), 1.2f, 1e-4f);

  fly(10);
  EXPECT_LE(trail->positionCount(), 11) << "points older than the trail's time are gone";
  EXPECT_GE(trail->GetPosition(0).x, 4.f);

  trail->time = 0;  // erases
  EXPECT_TRUE(collect().empty());
  EXPECT_EQ(trail->positionCount(), 0);
  fly(3);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, StopEmittingFromScriptsAndTheTrailRunsOut) {
  fly(3);
  script::ScriptState state;
  state.set_global("trail", reflect::Value(Ref<engine::Component>(trail)));
  auto r = state.run(R"(
    trail.emitting = false
    trail.widthMultiplier = 0.5
    return trail.positionCount, trail.startWidth
  )");
  EXPECT_EQ(r[0].as_int(), 3);
  EXPECT_EQ(r[1].as_number(), 2);
  fly(3);
  EXPECT_EQ(trail->positionCount(), 3) << "no new points";
  fly(10);
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_TRUE(collect().empty());
  state.run("trail.emitting = true; trail:Clear()");
  fly(2);
  EXPECT_EQ(trail->positionCount(), 2);
}

}  // namespace
