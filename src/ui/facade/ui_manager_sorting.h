#pragma once
// Sorting of what a window draws outside its own canvas batch: nested canvases and particle effects
// are moved into the window's sorting layer and above its order, or they would vanish behind the
// window or show through the one in front. Also the queries for the highest layer and order under an
// object, the length of an effect, mask alignment, rectangular clipping of effects and the reference
// resolution of the UI canvases.
#include <cstdint>
#include <optional>
#include <string>

#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}
namespace engine {
class Canvas;
}
class RectClipSync;

namespace VUSK::UI {

class UIManager;

/// "Descendants" include the object itself. The parent canvas of an object is the nearest canvas on
/// an ancestor; its own never counts. Queries fill the shared lists of ComponentListCache, so nothing
/// run while one is walked may query the same type. Main thread only.
struct UIManagerSorting {
  using Text = std::optional<std::string>;

  /// Gives `go` a canvas (its own or a new one) sorting on its own, in the parent canvas's layer at
  /// the parent's order + offset; nothing without a parent canvas.
  static void AddCanvas(const reflect::Value& go, int32_t offset);
  /// AddCanvas, then raises by offset the canvases that were already on go and its active
  /// descendants, and the particle renderers below go, inactive ones included.
  static void RefreshCanvans(const reflect::Value& go, int32_t offset);
  /// go's canvas (added when missing) sorts on its own in the named layer at `order`.
  static void Vello_SetSortingLayerAndOrder(const reflect::Value& go, const Text& sortingLayerName,
                                            int32_t order);
  /// The largest order in the named layer among canvases and particle renderers under go, never
  /// below 0.
  static int32_t Vello_GetMaxOrderInLayer(const reflect::Value& go, const Text& sortingLayerName);
  /// The highest layer id, and the highest order in it, of the overriding canvases under root (and
  /// its particle renderers with calPs); false when nothing counted.
  static bool Vello_GetMaxSortingLayerAndOrder(const reflect::Value& root, bool calPs, bool findSkeleton,
                                               int32_t& maxLayerID, int32_t& maxOrder);
  static void _Vello_CalMaxSortingLayerAndOrder(int32_t& maxLayerID, int32_t& maxOrder, int32_t layerID,
                                                int32_t order);

  // The particle offset family: particle renderers under go take the parent canvas's layer and an
  // order relative to the canvas's.
  static void Vello_SetParticleLayerOffset(const reflect::Value& go, int32_t offset);
  static void Vello_SetParticleLayerOffsetAndMask(const reflect::Value& go, int32_t offset, int32_t mask);
  /// Adds to the renderer's current order, so every call raises it again.
  static void Vello_SetParticleLayerOffsetAndMaskFromOrigin(const reflect::Value& go, int32_t offset,
                                                            int32_t mask);
  static void Vello_SetParticleLayerOffsetFromOrigin(const reflect::Value& go, int32_t offset);
  /// Relative to the order each renderer and nested canvas had the first time (kept in an
  /// OriginSortingInfo), so repeated calls give the same orders; also moves the subtree to the
  /// canvas's object layer.
  static void Vello_SetParticleLayerOffsetWithCanvas(const reflect::Value& go,
                                                     const reflect::Ref<engine::Canvas>& canvas,
                                                     int32_t offset);
  static void Vello_AddParticleLayerOffset(const reflect::Value& go, int32_t offset);

  /// Seconds until the effect under go is over: -1 when an emitting system loops.
  static float Vello_GetParticleSystemLength(const reflect::Value& go);
  /// Maps "_AlphaTex" of the alpha-masked materials under go onto go's rectangle.
  static void Vello_SetMaskUVOffsetAndTile(const reflect::Value& go);
  /// Clips the effects under go to the nearest RectClipSync on go or above it.
  static void Vello_SetRectCliping(const reflect::Value& go);
  static void Vello_SetRectClipingWithRectClip(const reflect::Value& go,
                                               const reflect::Ref<RectClipSync>& clipSync);
  /// Hooks for scripts; they do nothing themselves.
  static void Vello_CheckNeedClipRect(const reflect::Value& go, bool needAdd);
  static void CheckSetFxCanvasValid(const reflect::Ref<engine::Canvas>& canvas);

  /// Stores the size and gives it to the canvas scalers directly under "Main/UIManager/Camera";
  /// nothing at all without that object.
  static void ModifyCanvasRefResolution(int32_t newWidth, int32_t newHeight);
  static void ResetCanvasRefResolution();
  /// Widens the reference resolution once on screens narrower than `fixRatio`.
  static void FixOverlap();

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
