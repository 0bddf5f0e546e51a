// The meshes the renderer builds for a camera: quads that face it, stretched quads along the velocity,
// and trail ribbons in their own sub-mesh.
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/camera.h"
#include "particle_fixture.h"

namespace {

using engine::ParticleSystem;
using particles_test::ParticleFixture;

struct MeshFixture : ParticleFixture {
  reflect::Ref<engine::Camera> camera;
  reflect::Ref<ParticleSystem> ps;
  reflect::Ref<engine::ParticleSystemRenderer> renderer;
  reflect::Ref<engine::Mesh> mesh = reflect::make<engine::Mesh>();

  void SetUp() override {
    auto eye = world.create_object("Eye");
    eye->transform().set_position({0, 0, -10});  // looking along +z: x right, y up
    camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    ps = make([](ParticleSystem& s) {
      s.main.playOnAwake = false;
      s.main.startLifetime = 10.f;
      s.main.startSize = 2.f;
      s.main.startColor = engine::Color(1, 0.5f, 0, 1);
      s.emission.enabled = false;
    });
    renderer = ps->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
    ps->Play();
  }
  void set_one(glm::vec3 position, glm::vec3 velocity, float rotation = 0) {
    ps->Emit(1);
    auto list = particles(*ps);
    list.back().position = engine::Vector3(position);
    list.back().velocity = engine::Vector3(velocity);
    list.back().rotation = rotation;
    ps->SetParticles(list);
  }
};

TEST_F(MeshFixture, BillboardsFaceTheCameraTurnedByTheirRotation) {
  EXPECT_FALSE(renderer->build(*ps, *camera, *mesh));  // nothing to draw
  set_one({3, 4, 0}, {0, 0, 0});
  set_one({0, 0, 0}, {0, 0, 0}, glm::radians(45.f));
  ASSERT_TRUE(renderer->build(*ps, *camera, *mesh));
  ASSERT_EQ(mesh->vertices.size(), 8u);
  EXPECT_EQ(mesh->submeshes[0].size(), 12u);
  EXPECT_TRUE(mesh->submeshes[1].empty());
  // First quad: 2 across about (3, 4), in the camera's plane.
  EXPECT_EQ(mesh->vertices[0], glm::vec3(2, 3, 0));
  EXPECT_EQ(mesh->vertices[2], glm::vec3(4, 5, 0));
  EXPECT_EQ(mesh->colors[0], engine::Color32(255, 128, 0, 255));
  EXPECT_EQ(mesh->uv[0][2], glm::vec2(1, 1));
  // Second: its corners on the axes, √2 out, once turned by 45 degrees.
  for (int k = 4; k < 8; ++k) {
    const glm::vec3 v = mesh->vertices[k];
    EXPECT_NEAR(glm::length(v), std::sqrt(2.f), 1e-5);
    EXPECT_NEAR(std::min(std::abs(v.x), std::abs(v.y)), 0, 1e-5);
  }
  // The object's scale grows the quads; a local system's positions move with the object.
  ps->transform().set_local_scale({2, 2, 2});
  ps->transform().set_position({1, 0, 0});
  renderer->build(*ps, *camera, *mesh);
  EXPECT_EQ(mesh->vertices[0], glm::vec3(5, 6, 0));
  EXPECT_EQ(mesh->vertices[2], glm::vec3(9, 10, 0));
}

TEST_F(MeshFixture, StretchedQuadsTrailBehindAlongTheVelocity) {
  renderer->renderMode = engine::ParticleSystemRenderMode::Stretch;
  renderer->lengthScale = 1;
  renderer->velocityScale = 0.5f;
  set_one({0, 0, 0}, {4, 0, 0});
  ASSERT_TRUE(renderer->build(*ps, *camera, *mesh));
  glm::vec3 low(1e9f), high(-1e9f);
  for (const auto& v : mesh->vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  // Length 2 × 1 + 4 × 0.5 = 4 behind the particle; width 2.
  EXPECT_NEAR(low.x, -4, 1e-5);
  EXPECT_NEAR(high.x, 0, 1e-5);
  EXPECT_NEAR(high.y - low.y, 2, 1e-5);
}

TEST_F(MeshFixture, TrailsLayPointsBehindMovingParticlesAndDropOldOnes) {
  ps->trails.enabled = true;
  ps->trails.minVertexDistance = 0.5f;
  ps->trails.lifetime = 0.05f;  // half a second of a ten-second life
  ps->trails.colorOverTrail = engine::MinMaxGradient(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1));
  ps->trails.widthOverTrail = engine::MinMaxCurve(1, engine::AnimationCurve::Linear(0, 1, 1, 0));
  set_one({0, 0, 0}, {8, 0, 0});  // one unit a frame
  frames(3);
  ASSERT_TRUE(renderer->build(*ps, *camera, *mesh));
  // Points at x = 1, 2, 3 (the first laid after the first frame's move), the head among them.
  const auto& strip = mesh->submeshes[1];
  EXPECT_EQ(strip.size(), 2u * 6);
  const glm::vec3 tail = mesh->vertices[4], head = mesh->vertices[8];
  EXPECT_NEAR(tail.x, 1, 1e-5);
  EXPECT_NEAR(head.x, 3, 1e-5);
  // Full width (the particle's size) at the head, none at the tail.
  EXPECT_NEAR(glm::distance(mesh->vertices[8], mesh->vertices[9]), 2, 1e-5);
  EXPECT_NEAR(glm::distance(mesh->vertices[4], mesh->vertices[5]), 0, 1e-5);
  EXPECT_EQ(mesh->colors[8], engine::Color32(255, 128, 0, 255));  // the particle's colour inherited
  frames(5);                                                      // older than half a second goes
  renderer->build(*ps, *camera, *mesh);
  EXPECT_EQ(mesh->submeshes[1].size(), 4u * 6);  // five points: x = 4..8
  // A ratio of 0 gives no particle a trail.
  ps->trails.ratio = 0;
  ps->Clear();
  set_one({0, 0, 0}, {8, 0, 0});
  frames(3);
  renderer->build(*ps, *camera, *mesh);
  EXPECT_TRUE(mesh->submeshes[1].empty());
}

}  // namespace
