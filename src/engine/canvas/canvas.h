#pragma once
// Canvases: the root of a UI tree and how it is drawn. A root canvas places itself (on the screen,
// in front of a camera, or in the world) and hands its graphics to the pass in hierarchy order.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class Graphic;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// Extra vertex streams a canvas hands to its shaders; uv0, position and colour always go.
enum class AdditionalCanvasShaderChannels : int32_t {
  None = 0,
  TexCoord1 = 1,
  TexCoord2 = 2,
  TexCoord3 = 4,
  Normal = 8,
  Tangent = 16,
};

/// A root canvas sizes its rectangle to the screen in canvas units (pixels / scaleFactor). An overlay
/// canvas's world space is the screen: one unit a pixel, origin at the lower left; its items answer
/// the overlay pass (null camera). A camera canvas stands `planeDistance` in front of `worldCamera`
/// and fills its view; without a camera it draws as an overlay. A world canvas is drawn by every
/// camera; either kind only where the camera's culling mask holds the canvas object's layer.
///
/// Items of one canvas share one sort key (sorting layer, order) and follow hierarchy order by their
/// sequence. They are ranges of one mesh in the canvas's own space (model = the canvas's matrix), so
/// the pass can join neighbours with equal materials and values into one draw; "_ClipRect" is in that
/// space too. The mesh is rebuilt only when a graphic's mesh, place or the drawn set changes. A nested canvas
/// with `overrideSorting` sorts its subtree by its own layer and order; a disabled nested canvas hides its
/// subtree. Disabling a canvas hides it; its scripts keep running.
class Canvas : public Component, public DrawSource {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
  reflect::Ref<Camera> m_Camera;
  float m_PlaneDistance = 100;
  bool m_PixelPerfect = false;
  bool m_OverrideSorting = false;
  int32_t m_SortingLayerID = 0;
  int32_t m_SortingOrder = 0;
  int32_t m_AdditionalShaderChannelsFlag = 0;
  float m_ReferencePixelsPerUnit = 100;

  RenderMode renderMode() const { return m_RenderMode; }
  void set_renderMode(RenderMode mode);
  reflect::Ref<Camera> worldCamera() const { return m_Camera; }
  void set_worldCamera(const reflect::Ref<Camera>& camera) { m_Camera = camera; }
  float planeDistance() const { return m_PlaneDistance; }
  void set_planeDistance(float distance) { m_PlaneDistance = distance; }
  bool overrideSorting() const { return m_OverrideSorting; }
  void set_overrideSorting(bool on);
  /// A nested canvas that does not override reads its root's values.
  int32_t sortingLayerID() const;
  void set_sortingLayerID(int32_t id) { m_SortingLayerID = id; }
  std::string sortingLayerName() const;
  void set_sortingLayerName(const std::string& name);
  int32_t sortingOrder() const;
  void set_sortingOrder(int32_t order) { m_SortingOrder = order; }
  int32_t additionalShaderChannels() const { return m_AdditionalShaderChannelsFlag; }
  /// Graphics below rebuild their meshes with the new streams.
  void set_additionalShaderChannels(int32_t flags);
  float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
  void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
  bool pixelPerfect() const { return m_PixelPerfect; }
  void set_pixelPerfect(bool on) { m_PixelPerfect = on; }

  /// Pixels per canvas unit: the scaler's choice on a root canvas, the root's on a nested one.
  float scaleFactor() const;
  void set_scaleFactor(float factor);
  bool isRootCanvas() const;
  /// The topmost canvas of the tree this one belongs to (itself when it is the root).
  Canvas* rootCanvas() const;
  /// The root canvas in screen pixels.
  Rect pixelRect() const;
  /// The camera raycasts and screen conversions use: none for an overlay.
  Camera* eventCamera() const;

  /// Runs the UI rebuild now: layout, then graphics.
  static void ForceUpdateCanvases();

  /// Sizes and places a root canvas for the screen and its camera. Run by the rebuild before layout.
  void place();

  /// One graphic in drawing order, with the masks around it.
  struct Entry {
    Graphic* graphic = nullptr;
    int32_t depth = 0;      ///< draw index within the canvas
    bool clipping = false;  ///< inside a RectMask2D
    glm::vec4 clip{0};      ///< its world rectangle: xMin, yMin, xMax, yMax
    glm::vec2 softness{0};  ///< the RectMask2D's soft edge
    StencilState stencil;   ///< from the Masks around it
    bool mask_pop = false;  ///< the second draw of a Mask's graphic, after its children
    glm::mat4 model{1};     ///< the graphic's local to world
  };
  using Visitor = void (*)(void* context, const Entry& entry);
  /// Walks the active graphics this canvas draws, in hierarchy order: its own and those of nested
  /// canvases that sort with it. `for_raycast` also stops at nested canvases with a raycaster of their
  /// own, and skips mask pops and graphics culled by a RectMask2D.
  void each_graphic(Visitor visit, void* context, bool for_raycast) const;
  template <class F>
  void each_graphic(F&& visit, bool for_raycast) const {
    using Fn = std::remove_reference_t<F>;
    each_graphic([](void* c, const Entry& e) { (*static_cast<Fn*>(c))(e); }, &visit, for_raycast);
  }

  void collect(const Camera* camera, DrawList& out) override;
  /// Whether `camera` (null: the overlay pass) draws this canvas's tree; renderers below it follow.
  bool draws_for(const Camera* camera) const;

  void OnEnable() override;
  void OnDisable() override;

  /// Starts the sequence numbers of a frame's items again; the rebuild runs it once a frame.
  static void reset_sequence() { sequence_ = 0; }

 private:
  friend class CanvasUpdateRegistry;
  struct Walk;
  void walk(const SceneObject& object, Walk& walk, bool root, const glm::mat4& parent) const;
  void mark_graphics(bool repopulate) const;

  void update_registration();
  /// Rebuilds the canvas mesh when what the entries show changed; gives each entry its range.
  void batch();

  struct Batched {
    uint64_t mesh;  // instance id: never reused, unlike an address
    uint64_t version;
    glm::mat4 model;
    uint32_t first, count;
  };
  std::vector<Entry> entries_;
  std::vector<Batched> batched_;
  reflect::Ref<Mesh> mesh_;
  float scale_factor_ = 1;
  static inline uint32_t sequence_ = 0;  // across canvases within one pass; reset each frame
};

}  // namespace engine
