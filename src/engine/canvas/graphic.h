#pragma once
// Graphics: the components that put a mesh on a canvas. A subclass fills a VertexHelper in
// OnPopulateMesh; the mesh effects on its object then edit it, and the canvas draws the result.
#include <cstddef>
#include <cstdint>

#include "engine/canvas/vertex_helper.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "reflect/delegate.h"

namespace engine {

class Camera;
class Canvas;

enum class CanvasUpdate : int32_t {
  Prelayout = 0,
  Layout = 1,
  PostLayout = 2,
  PreRender = 3,
  LatePreRender = 4
};

/// What the update registry rebuilds: layout roots and graphics.
struct ICanvasElement {
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate stage) = 0;
};

/// A component that edits the mesh of the graphic on its object. Every one on the object is asked,
/// in component order, at each rebuild, enabled or not: an effect that should stop when disabled
/// tests that itself.
struct IMeshModifier {
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

/// A component that replaces the material a graphic draws with (asked in component order).
struct IMaterialModifier {
  virtual ~IMaterialModifier() = default;
  virtual reflect::Ref<Material> GetModifiedMaterial(const reflect::Ref<Material>& base) = 0;
};

/// A component that may refuse a hit on its object's graphics and those below.
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screen_point, const Camera* event_camera) = 0;
};

class Graphic : public Component, public ICanvasElement {
 public:
  using DirtyCallback = reflect::Delegate<void()>;

  Graphic();
  ~Graphic() override;

  // Authored values; the properties below mark what they change.
  Color m_Color{1, 1, 1, 1};
  reflect::Ref<Material> m_Material;
  bool m_RaycastTarget = true;

  Color color() const { return m_Color; }
  virtual void set_color(Color color);
  bool raycastTarget() const { return m_RaycastTarget; }
  void set_raycastTarget(bool on) { m_RaycastTarget = on; }

  /// The own material, else defaultMaterial(); never a copy.
  reflect::Ref<Material> material() const;
  virtual void set_material(const reflect::Ref<Material>& material);
  virtual reflect::Ref<Material> defaultMaterial() const { return defaultGraphicMaterial(); }
  /// material() through the IMaterialModifier components of the object.
  virtual reflect::Ref<Material> materialForRendering() const;
  /// What the canvas binds as "_MainTex" for this graphic: white by default.
  virtual reflect::Ref<Texture> mainTexture() const;

  /// The shared "UI/Default" material every graphic without its own draws with.
  static reflect::Ref<Material> defaultGraphicMaterial();
  /// A 4x4 white picture.
  static reflect::Ref<Texture2D> whiteTexture();
  /// The material's "_MainTex", else white: what a picture graphic shows without a picture of its own.
  reflect::Ref<Texture> materialTextureOrWhite() const;

  RectTransform& rectTransform() const;
  /// The nearest canvas above (or on) the object; none outside any canvas.
  Canvas* canvas() const;
  /// Draw order within its canvas at the last walk; -1 when not drawn.
  int32_t depth() const { return depth_; }

  /// Each marks what must be rebuilt before the next draw and calls its listeners at once, inside
  /// the call. Listeners may change the graphic again (the calls nest).
  virtual void SetAllDirty();
  virtual void SetVerticesDirty();
  virtual void SetLayoutDirty();
  virtual void SetMaterialDirty();
  void RegisterDirtyVerticesCallback(const DirtyCallback& callback) { vertices_dirty_.add(callback); }
  void UnregisterDirtyVerticesCallback(const DirtyCallback& callback) { vertices_dirty_.remove(callback); }
  void RegisterDirtyLayoutCallback(const DirtyCallback& callback) { layout_dirty_.add(callback); }
  void UnregisterDirtyLayoutCallback(const DirtyCallback& callback) { layout_dirty_.remove(callback); }
  void RegisterDirtyMaterialCallback(const DirtyCallback& callback) { material_dirty_.add(callback); }
  void UnregisterDirtyMaterialCallback(const DirtyCallback& callback) { material_dirty_.remove(callback); }

  void Rebuild(CanvasUpdate stage) override;
  /// Hit test at a screen point: true unless an ICanvasRaycastFilter on the way up to the canvas (a
  /// mask, a canvas group that does not block) refuses. The raycaster has checked the rectangle.
  virtual bool Raycast(Vector2 screen_point, const Camera* event_camera);
  bool s_Raycast(Vector2 screen_point, Camera* event_camera) { return Raycast(screen_point, event_camera); }
  /// The rectangle, snapped to whole pixels on a screen-space canvas that asks for it.
  virtual Rect GetPixelAdjustedRect() const;
  virtual void SetNativeSize() {}
  /// Fades the tint, which multiplies the graphic's own colour when drawn (selectables show their
  /// states with it), over `duration` seconds; at once when the duration is not positive.
  void CrossFadeColor(Color target, float duration, bool ignore_time_scale, bool use_alpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignore_time_scale);
  Color tint() const { return tint_; }
  void set_tint(Color tint);

  /// Asked by the canvas before each draw: a graphic whose inputs can change behind its back (a
  /// sprite bound to its atlas later) marks itself dirty here.
  virtual void refresh_sources() {}

  /// The mesh the canvas draws, in the graphic's local space; null before the first rebuild.
  const Mesh* mesh() const { return mesh_.get(); }
  /// How often the mesh was filled anew; for tests and benchmarks.
  uint64_t rebuild_count() const { return rebuilds_; }
  /// Rewrites vertex colours for a changed canvas-group alpha, or the whole mesh for new canvas
  /// channels, without telling listeners: nothing the graphic shows has changed.
  void mark_mesh_dirty(bool repopulate);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  /// Fills the mesh: by default one quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  virtual void UpdateGeometry();
  virtual void UpdateMaterial();
  /// True when drawn: enabled on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }
  void on_destroyed() override;

 private:
  friend class Canvas;
  friend class CanvasUpdateRegistry;
  void queue_rebuild();
  void write_mesh(const VertexHelper& vh);
  void apply_alpha();

  reflect::Multicast<> vertices_dirty_, layout_dirty_, material_dirty_;
  reflect::Ref<Mesh> mesh_;
  std::vector<Color32> colors_;  // vertex colours before the tint and the canvas-group alpha
  Color tint_{1, 1, 1, 1};
  reflect::Ref<Tween> fade_;
  float applied_alpha_ = 1;
  bool vertices_dirty_flag_ = true;
  bool material_dirty_flag_ = true;
  bool alpha_dirty_ = false;
  bool queued_ = false;
  mutable bool has_modifiers_ = false;
  mutable size_t modifiers_scanned_ = SIZE_MAX;
  uint64_t rebuilt_pass_ = 0;
  int32_t depth_ = -1;
  uint64_t rebuilds_ = 0;

 public:
  /// Per-item values the canvas hands to the pass ("_MainTex", "_ClipRect"); kept by the graphic
  /// so a steady frame allocates nothing.
  MaterialProperties draw_properties;
};

/// A graphic that masks and clipping act on. Its `maskable` switch lets a child escape its masks.
class MaskableGraphic : public Graphic {
 public:
  bool m_Maskable = true;
  bool maskable() const { return m_Maskable; }
  void set_maskable(bool on);
};

}  // namespace engine
