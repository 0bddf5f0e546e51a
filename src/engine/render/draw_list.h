#pragma once
// The narrow interface between what draws (canvases, mesh renderers, particles, skeletons) and the
// pass that draws it. Each camera collects items from every source, sorts them once by sorting layer,
// order, queue and depth, and draws; consecutive items with one material and no state change between
// them are batched by the back end.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/material_properties.h"
#include "engine/scene/maths.h"

namespace engine {

class Camera;
class Material;
class Mesh;

struct SortKey {
  int32_t layer_value = 0;  ///< SortingLayer::GetLayerValueFromID of the item's sorting layer
  int32_t order = 0;        ///< sorting order within the layer, full 32 bits
  int32_t queue = 2000;     ///< the material's render queue
  float distance = 0;       ///< from the camera; queues from 2501 up draw far to near
  uint32_t sequence = 0;    ///< the source's own order (hierarchy order in a canvas), last tie-break
};

/// How an item uses the stencil buffer, for masks that nest.
struct StencilState {
  enum class Op : uint8_t { None, Test, Increment, Decrement };
  Op op = Op::None;
  uint8_t ref = 0;          ///< with Test: draw where the buffer equals it; with the others: the depth
  bool color_write = true;  ///< a mask that does not show its graphic writes the stencil only
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  int32_t submesh = 0;
  /// A range of the sub-mesh's indexes; count 0 means all of it.
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  Material* material = nullptr;  ///< null or destroyed draws with the error material
  /// Values over the material's for this item only (a graphic's texture, a clip rectangle, a
  /// property block). Owned by the source; valid until the camera has drawn.
  const MaterialProperties* overrides = nullptr;
  glm::mat4 model{1};
  /// Skinned meshes: one matrix a bone, mesh space to world, and blend weights 0..100 a shape.
  std::span<const glm::mat4> bones;
  std::span<const float> blend_weights;
  StencilState stencil;
  SortKey key;
  int32_t layer = 0;  ///< the object layer (0..31), drawn by cameras whose culling mask has it
};

/// What every item of one pass reads besides its own values: the camera's matrices and the fog.
struct PassView {
  glm::mat4 view{1};  ///< world to eye space, GL's: the camera looks down -z
  glm::mat4 view_projection{1};
  /// The fog of RenderSettings for a camera's pass; none (0) for the overlay and blits.
  int32_t fog_mode = 0;
  Color fog_color;
  float fog_density = 0, fog_start = 0, fog_end = 0;
};

class DrawList {
 public:
  void push(const DrawItem& item) { items_.push_back(item); }
  std::vector<DrawItem>& items() { return items_; }
  const std::vector<DrawItem>& items() const { return items_; }
  void clear() { items_.clear(); }  ///< keeps the capacity: a steady frame allocates nothing

 private:
  std::vector<DrawItem> items_;
};

/// Something that hands items to cameras. Registered while it can draw; the pass walks the
/// registrations in order, so a source may unregister another during collect().
class DrawSource {
 public:
  virtual ~DrawSource();
  /// Adds this frame's items for `camera`, which is null for the overlay pass that draws
  /// screen-space canvases after every camera.
  virtual void collect(const Camera* camera, DrawList& out) = 0;

  static void add(DrawSource* source);
  static void remove(DrawSource* source);
  static const std::vector<DrawSource*>& all();
};

}  // namespace engine
