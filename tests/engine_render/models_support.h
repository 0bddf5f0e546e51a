#pragma once
// Shared by the 3D renderer tests: a world on a manual clock with one camera, and the items every
// draw source hands that camera.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace models_test {

using reflect::Ref;

struct Scene3D : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;
  Ref<engine::Camera> camera;

  Scene3D() { camera = world.create_object("Eye")->AddComponent<engine::Camera>(); }

  std::vector<engine::DrawItem> collect(const engine::Camera* eye) {
    engine::DrawList list;
    for (engine::DrawSource* source : engine::DrawSource::all()) source->collect(eye, list);
    return list.items();
  }
  std::vector<engine::DrawItem> collect() { return collect(camera.get()); }
  void frame(double seconds = 0.1) { world.frame(seconds); }
};

/// A quad of two triangles a sub-mesh, `count` sub-meshes side by side along x.
inline Ref<engine::Mesh> quads(int count) {
  auto mesh = reflect::make<engine::Mesh>();
  mesh->name = "Quads";
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i);
    const auto base = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
    mesh->submeshes.push_back({base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace models_test
