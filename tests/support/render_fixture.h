#pragma once
// Real frames without a screen, for tests of anything that draws: a headless display, a world that
// draws each frame, and a camera that maps one world unit to one pixel with (0, 0) at the lower
// left of the screen.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace render_test {

/// Hands the items of a function to every camera (and to the overlay pass when asked).
class ItemSource : public engine::DrawSource {
 public:
  using Collect = std::function<void(const engine::Camera*, engine::DrawList&)>;
  explicit ItemSource(Collect collect) : collect_(std::move(collect)) { add(this); }
  void collect(const engine::Camera* camera, engine::DrawList& out) override { collect_(camera, out); }

 private:
  Collect collect_;
};

class RenderFixture {
 public:
  explicit RenderFixture(int width = 64, int height = 64);
  ~RenderFixture();

  /// One frame of the world, drawn.
  void frame();
  /// The screen buffer's pixel, (0, 0) at the lower left.
  engine::Color32 pixel(int x, int y) const;
  const engine::RenderStats& stats() const { return renderer->stats(); }
  /// The screen buffer as a PNG file, for a person to look at.
  void save_png(const std::filesystem::path& file) const;

  /// A camera on its own object: orthographic, one unit a pixel of its target, cleared to `clear`.
  reflect::Ref<engine::Camera> add_camera(engine::Color clear = engine::Color(0, 0, 0, 1), float depth = 0,
                                          const reflect::Ref<engine::RenderTexture>& target = {});

  engine::World world;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> renderer;
  reflect::Ref<engine::Camera> camera;  ///< the screen's camera, depth 0

 private:
  int width_, height_;
};

/// Quads (x, y, width, height) at z = 0 in one mesh, one white vertex colour, uv 0..1 each;
/// quad i is indexes [6i, 6i + 6) of sub-mesh 0.
reflect::Ref<engine::Mesh> quads(const std::vector<engine::Rect>& rects);
/// A material of a stock shader ("UI/Default" unless named) with its colour set.
reflect::Ref<engine::Material> material(engine::Color color, const char* shader = "UI/Default");
/// An item drawing quad `index` of `mesh`.
engine::DrawItem quad_item(const engine::Mesh& mesh, int index, engine::Material* material);

inline bool near(engine::Color32 a, engine::Color32 b, int tolerance = 2) {
  auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace render_test
