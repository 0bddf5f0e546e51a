// The ease curves and path geometry, checked at points worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"
#include "engine/tween/path.h"

#include <glm/geometric.hpp>

namespace {

using engine::Ease;
using engine::evaluate_ease;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(evaluate_ease(static_cast<Ease>(e), 0), 0, 1e-3);
    EXPECT_NEAR(evaluate_ease(static_cast<Ease>(e), 1), 1, 1e-3);
  }
  EXPECT_EQ(evaluate_ease(Ease::INTERNAL_Zero, 0), 1);
}

TEST(Ease, ShapesAtChosenPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.29289f},
      {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.25f, 0.14645f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InBounce, 1 - 1 / 2.75f, 0.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::Flash, 1 / 3.0f, 1.0f},  // three runs by default: up, down, up
      {Ease::Flash, 2 / 3.0f, 0.0f},
      {Ease::InFlash, 1 / 6.0f, 0.25f},
      {Ease::OutFlash, 1 / 6.0f, 0.75f},
      {Ease::InOutFlash, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(evaluate_ease(c.ease, c.t), c.expected, 1e-4);
  }
}

TEST(Ease, ParametersShapeBackElasticAndFlash) {
  EXPECT_NEAR(evaluate_ease(Ease::InBack, 0.5f, 0), 0.125f, 1e-5);  // no overshoot: a cubic
  // With amplitude 1 the elastic curve first reaches the end a quarter period in, then overshoots.
  EXPECT_NEAR(evaluate_ease(Ease::OutElastic, 0.075f, 1), 1.0f, 1e-5);
  EXPECT_GT(evaluate_ease(Ease::OutElastic, 0.15f, 1), 1.1f);
  EXPECT_NEAR(evaluate_ease(Ease::OutElastic, 0.15f, 1, 0.6f), 1, 1e-5);  // a longer period crosses later
  EXPECT_NEAR(evaluate_ease(Ease::Flash, 0.4f, 5), 0.0f, 1e-5);           // five runs: down by 0.4
  // A decay leaves the later falls shallower.
  EXPECT_NEAR(evaluate_ease(Ease::Flash, 2 / 3.0f, 3, 1), 1 / 3.0f, 1e-4);
}

TEST(Path, LinearPathsWalkAtEvenSpeedThroughEveryPoint) {
  engine::Path path(engine::PathType::Linear, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, false);
  EXPECT_FLOAT_EQ(path.length(), 4);
  const glm::vec3 quarter = path.at(0.25f), half = path.at(0.5f), end = path.at(1);
  EXPECT_NEAR(quarter.x, 1, 1e-5);
  EXPECT_NEAR(half.y, 1, 1e-5);
  EXPECT_NEAR(end.y, 3, 1e-5);
  engine::Path closed(engine::PathType::Linear, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
  EXPECT_NEAR(closed.length(), 2 + std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(glm::length(closed.at(1)), 0, 1e-5);
}

TEST(Path, CurvedPaths) {
  // Through a single point Catmull-Rom is the straight line.
  engine::Path one(engine::PathType::CatmullRom, {{0, 0, 0}, {0, 2, 0}}, false);
  EXPECT_NEAR(one.at(0.5f).y, 1, 1e-3);
  EXPECT_NEAR(one.at(0.5f).x, 0, 1e-6);
  // Catmull-Rom passes through its middle point and bulges past the straight line.
  engine::Path bend(engine::PathType::CatmullRom, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, 10);
  EXPECT_EQ(bend.segment_count(), 2u);
  EXPECT_NEAR(bend.at(0.5f).x, 1, 1e-2);
  EXPECT_NEAR(bend.at(0.5f).y, 1, 1e-2);
  // A cubic Bezier segment: start, two controls, end; halfway along a symmetric arch is its top.
  engine::Path arch(engine::PathType::CubicBezier, {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}, false);
  EXPECT_NEAR(arch.at(0.5f).x, 2, 1e-2);
  EXPECT_NEAR(arch.at(0.5f).y, 3, 1e-2);
  EXPECT_NEAR(arch.at(1).x, 4, 1e-5);
  // A closed Catmull-Rom path wraps smoothly back to its start.
  engine::Path loop(engine::PathType::CatmullRom, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  EXPECT_EQ(loop.segment_count(), 4u);
  EXPECT_NEAR(glm::length(loop.at(1)), 0, 1e-5);
}

}  // namespace
