#pragma once
// Masks: Mask hides what lies outside its graphic through the stencil buffer; RectMask2D clips its
// subtree to its rectangle without one.
#include "engine/canvas/graphic.h"

namespace engine {

/// The graphic on the same object is drawn into the stencil (shown or not), its subtree is drawn
/// where it wrote, then the graphic is drawn again to take its mark back out. Hits outside the
/// rectangle never reach the subtree.
class Mask : public Component, public ICanvasRaycastFilter {
 public:
  bool m_ShowMaskGraphic = true;
  bool showMaskGraphic() const { return m_ShowMaskGraphic; }
  void set_showMaskGraphic(bool show);
  Graphic* graphic() const;
  /// Enabled, on an active object, with an active graphic.
  bool MaskEnabled() const;
  bool IsRaycastLocationValid(Vector2 screen_point, const Camera* event_camera) override;
  void OnEnable() override;
  void OnDisable() override;
};

/// Clips graphics below to its rectangle less `padding` (left, bottom, right, top) through the
/// per-item values "_ClipRect" (world xMin, yMin, xMax, yMax) and "_UseClipRect" (1). Graphics
/// wholly outside are not drawn. `softness` fades the edges over that many units ("_MaskSoftness").
class RectMask2D : public Component, public ICanvasRaycastFilter {
 public:
  Vector4 m_Padding;
  Vector2 m_Softness;

  Vector4 padding() const { return m_Padding; }
  void set_padding(Vector4 padding) { m_Padding = padding; }
  Vector2 softness() const { return m_Softness; }
  void set_softness(Vector2 softness) { m_Softness = softness; }
  /// The padded rectangle in world space: xMin, yMin, xMax, yMax.
  glm::vec4 world_clip() const { return clip_in(transform().local_to_world()); }
  /// The same in the space `to_space` maps this object's local space to.
  glm::vec4 clip_in(const glm::mat4& to_space) const;
  /// The padded rectangle in local space.
  Rect canvasRect() const;
  bool IsRaycastLocationValid(Vector2 screen_point, const Camera* event_camera) override;
};

}  // namespace engine
