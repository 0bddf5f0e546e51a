#pragma once
// The frame's drawing: every enabled camera in depth order into its target, then the overlay
// canvases over the screen, then the screenshots asked for. Items of one camera, canvases and 3D
// alike, are sorted once by sorting layer, order, queue, distance and sequence.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_stats.h"
#include "reflect/object.h"

namespace engine {

class Camera;
class Display;
class RenderTexture;
class World;

/// Whether `a` draws before `b`: sorting layer, order, queue, then distance (far to near from
/// queue 2501 up, near to far below), then the source's sequence.
bool draws_before(const DrawItem& a, const DrawItem& b);
/// `order` becomes the items of `list` in drawing order. Keeps its capacity.
void sort_items(const DrawList& list, std::vector<const DrawItem*>& order);

class RenderSystem {
 public:
  /// Draws each frame of `world` on the display, from a render callback: register the UI rebuild
  /// first. Both must outlive it.
  RenderSystem(World& world, Display& display);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;

  /// The live one, or null.
  static RenderSystem* current();

  /// One whole frame, as the render callback runs it.
  void render_frame();
  /// One camera into its target now, then the after-render handlers.
  void render_camera(Camera& camera);
  /// What the last frame (or the calls since it) cost.
  const RenderStats& stats() const { return stats_; }
  RenderStats& mutable_stats() { return stats_; }

 private:
  void draw_list(const Camera* camera, const PassView& pass);
  void draw_camera(Camera& camera, const RenderTexture* target);

  World& world_;
  Display& display_;
  int callback_ = 0;
  DrawList list_;
  std::vector<const DrawItem*> order_;
  std::vector<reflect::Ref<Camera>> cameras_;
  RenderStats stats_;
};

}  // namespace engine
