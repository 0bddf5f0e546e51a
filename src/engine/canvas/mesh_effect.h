#pragma once
// Mesh effects: components that edit the mesh of the graphic on their object at each rebuild.
#include <vector>

#include "engine/canvas/graphic.h"

namespace engine {

/// The graphic asks every effect on its object, in component order, enabled or not; ModifyMesh of a
/// stock effect does nothing while the effect is not active and enabled.
class BaseMeshEffect : public Component, public IMeshModifier {
 public:
  /// The graphic on the same object, or null.
  Graphic* graphic() const;
  void OnEnable() override { dirty(); }
  void OnDisable() override { dirty(); }

 protected:
  bool IsActive() const { return isActiveAndEnabled(); }
  void dirty() const;
};

/// A copy of every vertex, moved by effectDistance and tinted effectColor, put before the originals.
class Shadow : public BaseMeshEffect {
 public:
  Color m_EffectColor{0, 0, 0, 0.5f};
  Vector2 m_EffectDistance{1, -1};
  bool m_UseGraphicAlpha = true;

  Color effectColor() const { return m_EffectColor; }
  void set_effectColor(Color c);
  Vector2 effectDistance() const { return m_EffectDistance; }
  /// Each axis is kept within ±600.
  void set_effectDistance(Vector2 d);
  bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
  void set_useGraphicAlpha(bool on);

  void ModifyMesh(VertexHelper& vh) override;

 protected:
  /// For each vertex in [start, end): appends an unchanged copy, then moves the vertex itself by
  /// (x, y) and gives it `color` (its alpha scaled by the vertex's own when useGraphicAlpha). Grows the
  /// list's capacity once for the whole range.
  void ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x,
                            float y) const;
  void ApplyShadow(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x, float y) const {
    ApplyShadowZeroAlloc(verts, color, start, end, x, y);
  }
  /// A working list per class, reused by every rebuild.
  static std::vector<UIVertex>& scratch();
};

/// Four shadows, at (±x, ±y), so five copies of the mesh in all.
class Outline : public Shadow {
 public:
  void ModifyMesh(VertexHelper& vh) override;
};

/// Puts each vertex's position (x, y) into its uv1.
class PositionAsUV1 : public BaseMeshEffect {
 public:
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
