#pragma once
// A world with an overlay canvas on a 1280x720 screen, and helpers to hang UI objects below it.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/graphic.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace canvastest {

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() {
    engine::Screen::set_size(1280, 720);
    root = world.create_object("Canvas");
    root->transform().upgrade();
    canvas = root->AddComponent<engine::Canvas>();
  }

  /// A child rect of `parent` (the canvas when null) of that size at that anchored position.
  reflect::Ref<engine::SceneObject> node(const std::string& name, glm::vec2 size = {100, 100},
                                         glm::vec2 at = {0, 0}, engine::SceneObject* parent = nullptr) {
    auto o = world.create_object(name);
    engine::RectTransform& r = o->transform().upgrade();
    r.SetParent(&(parent ? parent : root.get())->transform(), false);
    r.set_size_delta(size);
    r.set_anchored_position(at);
    return o;
  }

  template <class T>
  reflect::Ref<T> add(const std::string& name, glm::vec2 size = {100, 100}, glm::vec2 at = {0, 0},
                      engine::SceneObject* parent = nullptr) {
    return node(name, size, at, parent)->template AddComponent<T>();
  }

  void frame() { world.frame(0.02); }

  /// What the canvases hand to `camera` (the overlay pass when null), sources in registration order.
  engine::DrawList collect(const engine::Camera* camera = nullptr) {
    engine::DrawList list;
    for (auto* source : engine::DrawSource::all()) source->collect(camera, list);
    return list;
  }

  engine::World world{"CanvasTest"};
  reflect::Ref<engine::SceneObject> root;
  reflect::Ref<engine::Canvas> canvas;
};

}  // namespace canvastest
