/*
 * Turns a component's rectangle, colour and material into a mesh for a canvas to draw, doing the
 * work late and only for what changed. Setters mark the graphic dirty and queue it; Rebuild, at
 * the PreRender stage, then either fills the mesh anew through UpdateGeometry and write_mesh or,
 * when only tint or group alpha moved, rewrites colours through apply_alpha. The unscaled vertex
 * colours stay in colors_, which is what makes the second path possible. Marks on an inactive
 * graphic are dropped, and OnEnable makes up for them by marking everything.
 */
#include "engine/canvas/graphic.h"

#include "engine/tween/tweens.h"

#include <cmath>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Builders reused by every rebuild, one per nesting depth: a rebuild can start another from inside
// its own OnPopulateMesh (a text whose glyphs rebuild the font's atlas makes the font's other texts
// lay out again at once), and the inner one must not write into the outer one's vertices.
class Scratch {
 public:
  // The outermost rebuild takes pool()[0], one nested inside it pool()[1], and so on; a builder is
  // made only when a depth is reached for the first time. The pool stores pointers, so growing it
  // for an inner rebuild does not move the builder the outer one is using.
  Scratch() {
    if (depth_ == pool().size()) {
      auto* made = new VertexHelper;
      made->retain();  // lives for the process
      pool().push_back(made);
    }
    helper_ = pool()[depth_++];
  }
  // Gives the slot back by depth alone, so scratches must end in the reverse order of their
  // creation. That is why copying is deleted: a copy would lower depth_ twice.
  ~Scratch() { --depth_; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  VertexHelper& operator*() const { return *helper_; }

 private:
  static std::vector<VertexHelper*>& pool() {
    static auto* helpers = new std::vector<VertexHelper*>();  // lives for the process, as they do
    return *helpers;
  }
  static inline size_t depth_ = 0;
  VertexHelper* helper_;
};

// Clamps before the cast, because a tint above 1 would otherwise wrap: 200 at 2.0 gives 255, and
// 200 at 0.5 gives 100.
uint8_t scaled(uint8_t value, float alpha) {
  return static_cast<uint8_t>(std::lround(std::clamp(value * alpha, 0.f, 255.f)));
}

}  // namespace

Graphic::Graphic() : mesh_(reflect::make<Mesh>()) {}
Graphic::~Graphic() = default;

void Graphic::set_color(Color color) {
  if (color == m_Color) return;
  m_Color = color;
  SetVerticesDirty();
}

reflect::Ref<Material> Graphic::material() const { return m_Material ? m_Material : defaultMaterial(); }

void Graphic::set_material(const reflect::Ref<Material>& material) {
  if (material == m_Material) return;
  m_Material = material;
  SetMaterialDirty();
}

reflect::Ref<Material> Graphic::materialForRendering() const {
  reflect::Ref<Material> current = material();
  if (!object()) return current;
  const auto& components = object()->components();
  // Looked for again only when the object's components change in number: drawing asks every frame.
  if (components.size() != modifiers_scanned_) {
    // The count starts at SIZE_MAX, so the first call scans whatever the number of components.
    modifiers_scanned_ = components.size();
    has_modifiers_ = false;
    for (const auto& c : components)
      has_modifiers_ = has_modifiers_ || dynamic_cast<IMaterialModifier*>(c.get());
  }
  if (!has_modifiers_) return current;
  // Modifiers form a chain: each gets the material the one before it returned, so component order
  // affects the result.
  for (const auto& c : components) {
    if (auto* modifier = dynamic_cast<IMaterialModifier*>(c.get()))
      current = modifier->GetModifiedMaterial(current);
  }
  return current;
}

reflect::Ref<Texture> Graphic::mainTexture() const { return whiteTexture(); }

reflect::Ref<Texture> Graphic::materialTextureOrWhite() const {
  const auto m = material();
  if (auto t = m ? m->get_mainTexture() : reflect::Ref<Texture>()) return t;
  return whiteTexture();
}

reflect::Ref<Material> Graphic::defaultGraphicMaterial() {
  static reflect::Ref<Material> material = [] {
    auto made = reflect::make<Material>(std::string("Default UI Material"));
    return made;
  }();
  // The shader is looked up again on each call until it is found, so the material may be created
  // before "UI/Default" is available.
  if (!material->shader()) {
    if (auto shader = Shader::Find("UI/Default")) material->set_shader(shader);
  }
  return material;
}

reflect::Ref<Texture2D> Graphic::whiteTexture() {
  static reflect::Ref<Texture2D> white = [] {
    auto t = reflect::make<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color(1, 1, 1, 1));
    t->name = "UnityWhite";
    t->Apply();
    return t;
  }();
  return white;
}

RectTransform& Graphic::rectTransform() const { return transform().upgrade(); }

// The search starts at the graphic's own object and passes over disabled canvases, so below a
// disabled nested canvas the answer is the next enabled one further up.
Canvas* Graphic::canvas() const {
  for (const Transform* t = get_transform(); t; t = t->parent()) {
    if (auto c = t->object()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c.get();
  }
  return nullptr;
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

// The flag and the queue entry are set before the listeners run, so a listener that marks the
// graphic again finds it already queued.
void Graphic::SetVerticesDirty() {
  if (!IsActive()) return;
  vertices_dirty_flag_ = true;
  queue_rebuild();
  if (!vertices_dirty_.empty()) vertices_dirty_();
}

void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  if (!layout_dirty_.empty()) layout_dirty_();
}

void Graphic::SetMaterialDirty() {
  if (!IsActive()) return;
  material_dirty_flag_ = true;
  queue_rebuild();
  if (!material_dirty_.empty()) material_dirty_();
}

void Graphic::mark_mesh_dirty(bool repopulate) {
  if (!IsActive()) return;
  if (repopulate) vertices_dirty_flag_ = true;
  alpha_dirty_ = true;
  queue_rebuild();
}

// While queued_ is set, further marks only add their flags, so ten changes before a rebuild make
// one queue entry.
void Graphic::queue_rebuild() {
  if (queued_) return;
  queued_ = true;
  CanvasUpdateRegistry::queue_graphic(*this);
}

// Waits for PreRender, which comes after the layout stages, so the rectangle has its final size.
// Each flag is cleared before its work starts; a mark made during that work therefore survives for
// a later rebuild. A full rebuild also clears alpha_dirty_, as write_mesh ends by applying alpha.
void Graphic::Rebuild(CanvasUpdate stage) {
  if (stage != CanvasUpdate::PreRender) return;
  if (vertices_dirty_flag_) {
    vertices_dirty_flag_ = false;
    alpha_dirty_ = false;
    UpdateGeometry();
  } else if (alpha_dirty_) {
    alpha_dirty_ = false;
    apply_alpha();
  }
  if (material_dirty_flag_) {
    material_dirty_flag_ = false;
    UpdateMaterial();
  }
}

void Graphic::UpdateGeometry() {
  const Scratch scratch;
  VertexHelper& vh = *scratch;
  vh.Clear();
  const glm::vec4 r = rectTransform().rect();
  // A rectangle with negative width or height is not populated, so the modifiers start from an
  // empty builder; a zero size still is.
  if (r.z >= 0 && r.w >= 0) OnPopulateMesh(vh);
  // Every modifier, in component order, enabled or not: each decides for itself.
  for (size_t i = 0; i < object()->components().size(); ++i) {
    Component* c = object()->components()[i].get();
    if (auto* modifier = dynamic_cast<IMeshModifier*>(c)) modifier->ModifyMesh(vh);
  }
  write_mesh(vh);
  ++rebuilds_;
}

void Graphic::UpdateMaterial() {}

// Copies the builder into the mesh, with the optional streams chosen by the canvas's channel bits:
// 1, 2 and 4 for uv1 to uv3, 8 for normals, 16 for tangents. With channels 9, uv1 and normals are
// filled and the rest are resized to zero, which the loop below tests for. Without a canvas only
// positions, colours and uv0 are written.
void Graphic::write_mesh(const VertexHelper& vh) {
  Mesh& m = *mesh_;
  const auto& verts = vh.vertices();
  const Canvas* c = canvas();
  const int32_t channels = c ? c->additionalShaderChannels() : 0;
  m.vertices.resize(verts.size());
  m.colors.resize(verts.size());
  colors_.resize(verts.size());
  m.uv[0].resize(verts.size());
  for (int k = 1; k < 4; ++k) m.uv[k].resize(channels & (1 << (k - 1)) ? verts.size() : 0);
  m.normals.resize(channels & 8 ? verts.size() : 0);
  m.tangents.resize(channels & 16 ? verts.size() : 0);
  for (size_t i = 0; i < verts.size(); ++i) {
    const UIVertex& v = verts[i];
    m.vertices[i] = v.position;
    // Only the unscaled colour is stored here; m.colors gets its values from apply_alpha at the
    // end.
    colors_[i] = v.color;
    m.uv[0][i] = v.uv0;
    if (!m.uv[1].empty()) m.uv[1][i] = v.uv1;
    if (!m.uv[2].empty()) m.uv[2][i] = v.uv2;
    if (!m.uv[3].empty()) m.uv[3][i] = v.uv3;
    if (!m.normals.empty()) m.normals[i] = v.normal;
    if (!m.tangents.empty()) m.tangents[i] = v.tangent;
  }
  m.submeshes.resize(1);
  auto& indices = m.submeshes[0];
  indices.resize(vh.indices().size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(vh.indices()[i]);
  m.RecalculateBounds();
  apply_alpha();
}

// Computes from colors_ each time, never from the last result, so repeated fades do not pile up
// rounding errors. A vertex alpha of 200 with tint alpha 0.5 and group alpha 0.5 becomes 100, then
// 50.
void Graphic::apply_alpha() {
  Mesh& m = *mesh_;
  const float alpha = object() ? CanvasGroup::inherited_alpha(*object()) : 1;
  applied_alpha_ = alpha;
  const bool tinted = tint_ != Color(1, 1, 1, 1);
  for (size_t i = 0; i < colors_.size() && i < m.colors.size(); ++i) {
    Color32 c = colors_[i];
    if (tinted) {
      c.r = scaled(c.r, tint_.r);
      c.g = scaled(c.g, tint_.g);
      c.b = scaled(c.b, tint_.b);
      c.a = scaled(c.a, tint_.a);
    }
    c.a = scaled(c.a, alpha);
    m.colors[i] = c;
  }
  m.MarkChanged();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetPixelAdjustedRect();
  const Color32 c(m_Color);
  vh.Clear();
  // Corners run bottom left, top left, top right, bottom right, and the two triangles share the
  // diagonal from 0 to 2. For x 10, y 20, width 30 and height 40 they are (10, 20), (10, 60), (40,
  // 60) and (40, 20).
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

bool Graphic::Raycast(Vector2 screen_point, const Camera* event_camera) {
  if (!isActiveAndEnabled()) return false;
  bool ignore_parent_groups = false;
  for (const Transform* t = get_transform(); t;) {
    bool go_on = true;
    for (const auto& c : t->object()->components()) {
      // Ends the climb only after this object's remaining components have been asked, so filters
      // beside such a canvas still count.
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->overrideSorting()) go_on = false;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (!filter) continue;
      bool valid = true;
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
        if (!group->enabled()) continue;
        // The first enabled group that ignores its parents is still asked itself; groups met after
        // it are skipped, while filters of other kinds go on being asked.
        if (!ignore_parent_groups && group->ignoreParentGroups()) {
          ignore_parent_groups = true;
          valid = filter->IsRaycastLocationValid(screen_point, event_camera);
        } else if (!ignore_parent_groups) {
          valid = filter->IsRaycastLocationValid(screen_point, event_camera);
        }
      } else {
        valid = filter->IsRaycastLocationValid(screen_point, event_camera);
      }
      if (!valid) return false;
    }
    t = go_on ? t->parent() : nullptr;
  }
  return true;
}

Rect Graphic::GetPixelAdjustedRect() const {
  const glm::vec4 r = rectTransform().rect();
  const Canvas* c = canvas();
  // Pixel snapping and render mode are read from the root canvas, but the scale factor and camera
  // from the nearest one.
  if (c && c->rootCanvas()->pixelPerfect() && c->rootCanvas()->renderMode() != RenderMode::WorldSpace &&
      c->scaleFactor() > 0)
    return RectTransformUtility::PixelAdjustRect(rectTransform(), c->eventCamera());
  return {r.x, r.y, r.z, r.w};
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignore_time_scale, bool use_alpha) {
  // Without use_alpha the present tint alpha is kept: at alpha 0.4, a target of (1, 0, 0, 1)
  // becomes (1, 0, 0, 0.4).
  if (!use_alpha) target.a = tint_.a;
  // The running fade is stopped first, or two tweens would write tint_ in turn.
  if (fade_) fade_->Kill();
  fade_ = nullptr;
  if (duration <= 0 || !isActiveAndEnabled()) {
    set_tint(target);
    return;
  }
  const auto get = [](Graphic& g) { return glm::vec4(g.tint_.r, g.tint_.g, g.tint_.b, g.tint_.a); };
  const auto set = [](Graphic& g, const glm::vec4& v) { g.set_tint(Color(v.x, v.y, v.z, v.w)); };
  auto tween = Tweens::property<glm::vec4, Graphic>(this, get, set, {target.r, target.g, target.b, target.a},
                                                    duration);
  tween->SetUpdate(ignore_time_scale)->SetEase(Ease::Linear);
  fade_ = tween;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignore_time_scale) {
  Color target = tint_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignore_time_scale, true);
}

// The tint is not part of the populated vertices, so a colour rewrite is enough. On an inactive
// graphic the value is stored without a mark and takes effect with the rebuild that OnEnable
// queues.
void Graphic::set_tint(Color tint) {
  if (tint == tint_) return;
  tint_ = tint;
  mark_mesh_dirty(false);
}

void Graphic::OnEnable() {
  CanvasUpdateRegistry::attach();
  SetAllDirty();
}

// Calls the rebuilder directly, because SetLayoutDirty does nothing for a graphic that is no
// longer active.
void Graphic::OnDisable() {
  // The layout around it closes the gap.
  if (auto* rect = dynamic_cast<RectTransform*>(get_transform()))
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
  depth_ = -1;
}

void Graphic::OnDestroy() {}

void Graphic::OnRectTransformDimensionsChange() {
  if (!IsActive()) return;
  SetVerticesDirty();
  // A size change made by the layout pass itself must not ask for another layout; the vertices are
  // marked either way.
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::on_destroyed() {
  vertices_dirty_.clear();
  layout_dirty_.clear();
  material_dirty_.clear();
  m_Material = {};
  Component::on_destroyed();
}

// Marks the material only, as the vertices do not depend on this switch.
void MaskableGraphic::set_maskable(bool on) {
  if (on == m_Maskable) return;
  m_Maskable = on;
  SetMaterialDirty();
}

}  // namespace engine
