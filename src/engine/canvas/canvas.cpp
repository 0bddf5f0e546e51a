/*
 * Places a canvas, walks the objects below it and merges their graphics into one mesh that is
 * drawn as separate index ranges. collect drives a draw: each_graphic starts walk, which hands out
 * entries with depth, stencil and clip state; batch joins their meshes into mesh_; then a DrawItem
 * goes out for each entry with indices. entries_ and batched_ match index by index, so batch must
 * follow each refill of entries_. A nested canvas takes its render mode and scale from its root,
 * and its sorting too unless it overrides it.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/mask.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

struct Ids {
  int32_t main_tex = Shader::PropertyToID("_MainTex");
  int32_t clip_rect = Shader::PropertyToID("_ClipRect");
  int32_t use_clip_rect = Shader::PropertyToID("_UseClipRect");
  int32_t mask_softness = Shader::PropertyToID("_MaskSoftness");
};
// The names are looked up once, on the first call.
const Ids& ids() {
  static const Ids made;
  return made;
}
constexpr int32_t kCanvasQueue = 3000;

// Rectangles here hold the minimum corner in x, y and the maximum in z, w. (0, 0, 100, 50) and
// (60, 20, 200, 80) give (60, 20, 100, 50). Rectangles that do not meet give a minimum above the
// maximum.
glm::vec4 intersect(glm::vec4 a, glm::vec4 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// The canvas classes by their registered type: a walk over every object each frame cannot afford
// dynamic casts.
struct Kinds {
  const reflect::TypeInfo& canvas = reflect::type_of<Canvas>();
  const reflect::TypeInfo& graphic = reflect::type_of<Graphic>();
  const reflect::TypeInfo& maskable = reflect::type_of<MaskableGraphic>();
  const reflect::TypeInfo& mask = reflect::type_of<Mask>();
  const reflect::TypeInfo& rect_mask = reflect::type_of<RectMask2D>();
  const reflect::TypeInfo& raycaster = reflect::type_of<GraphicRaycaster>();
  const reflect::TypeInfo& unregistered = reflect::type_of<reflect::Object>();
};

// A class nobody registered reads as a plain object: ask the language instead.
template <class T>
bool is(const Component& c, const reflect::TypeInfo& type, const reflect::TypeInfo& kind, const Kinds& k) {
  // Compares addresses: an unregistered class reports the TypeInfo of reflect::Object itself.
  return &type == &k.unregistered ? dynamic_cast<const T*>(&c) != nullptr : type.is_a(kind);
}
const Kinds& kinds() {
  static const Kinds made;
  return made;
}

// World bounds of a graphic's mesh, for culling against a clip rectangle.
bool outside(const Graphic& graphic, const glm::mat4& m, glm::vec4 clip) {
  const Mesh* mesh = graphic.mesh();
  // Without vertices there are no bounds to judge by, so the graphic is not called outside.
  if (!mesh || mesh->vertices.empty()) return false;
  const Bounds b = mesh->bounds();
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  // Bit 0 of i picks the x side and bit 1 the y side: 1 is the corner at maximum x and minimum y.
  // All four are needed because the matrix may rotate the box.
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 local{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, 0};
    const glm::vec2 w{m * glm::vec4(local, 1)};
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
  // A box that only touches an edge of the clip counts as outside.
  return hi.x <= clip.x || lo.x >= clip.z || hi.y <= clip.y || lo.y >= clip.w;
}

}  // namespace

// The state handed down the tree during one walk. Stencil level, clip and softness hold for a
// subtree and are put back after it; depth keeps counting across the whole walk.
struct Canvas::Walk {
  Visitor visit;
  void* context;
  bool for_raycast;
  int32_t depth = 0;
  uint8_t stencil = 0;
  bool clipping = false;
  glm::vec4 clip{0};
  glm::vec2 softness{0};
};

Canvas::Canvas() = default;
// Removed here as well as in OnDisable, so the draw sources keep no pointer to a canvas that is
// gone.
Canvas::~Canvas() { DrawSource::remove(this); }

void Canvas::set_renderMode(RenderMode mode) { m_RenderMode = mode; }

// A nested canvas answers with its root's layer unless it overrides sorting; sortingOrder follows
// the same rule.
int32_t Canvas::sortingLayerID() const {
  const Canvas* root = rootCanvas();
  return (root == this || m_OverrideSorting) ? m_SortingLayerID : root->m_SortingLayerID;
}

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID()); }
void Canvas::set_sortingLayerName(const std::string& name) {
  m_SortingLayerID = SortingLayer::NameToID(name);
}

int32_t Canvas::sortingOrder() const {
  const Canvas* root = rootCanvas();
  return (root == this || m_OverrideSorting) ? m_SortingOrder : root->m_SortingOrder;
}

void Canvas::set_additionalShaderChannels(int32_t flags) {
  if (flags == m_AdditionalShaderChannelsFlag) return;
  m_AdditionalShaderChannelsFlag = flags;
  mark_graphics(true);
}

// The recursion is one step deep, since the canvas found is its own root.
float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root == this ? scale_factor_ : root->scaleFactor();
}

void Canvas::set_scaleFactor(float factor) {
  // Zero, negative and NaN factors are ignored and the old one stays, as place divides by it.
  if (factor > 0) scale_factor_ = factor;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  const SceneObject* o = object();
  // Goes all the way up and lets the last match win, so the outermost enabled canvas is the root.
  // Disabled canvases on the way are passed over, which means the root can change when one is
  // switched on or off. Without a match the canvas is its own root, even while disabled itself.
  for (const Transform* t = o ? o->transform().parent() : nullptr; t; t = t->parent()) {
    if (auto c = t->object()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c.get();
  }
  return const_cast<Canvas*>(root);
}

Rect Canvas::pixelRect() const {
  const Canvas* root = rootCanvas();
  if (root->m_RenderMode != RenderMode::WorldSpace && root->m_Camera)
    return root->m_RenderMode == RenderMode::ScreenSpaceCamera
               ? root->m_Camera->pixelRect()
               : Rect(0, 0, float(Screen::width()), float(Screen::height()));
  return {0, 0, float(Screen::width()), float(Screen::height())};
}

// Null means that points are already in screen pixels, as for an overlay. A ScreenSpaceCamera
// canvas without a camera behaves as an overlay here and in draws_for.
Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->m_RenderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root->m_Camera) return root->m_Camera.get();
  if (root->m_RenderMode == RenderMode::WorldSpace) return Camera::main().get();
  return nullptr;
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

// Fits a root canvas to the screen or to its camera's view. World space canvases keep the place
// they were given, and nested ones follow their parents.
void Canvas::place() {
  if (!object() || !isRootCanvas()) return;
  if (m_RenderMode == RenderMode::WorldSpace) return;
  RectTransform& rect = transform().upgrade();
  const Camera* camera = m_RenderMode == RenderMode::ScreenSpaceCamera && m_Camera ? m_Camera.get() : nullptr;
  const Rect pixels =
      camera ? camera->pixelRect() : Rect(0, 0, float(Screen::width()), float(Screen::height()));
  const float s = scale_factor_;
  // The size is in canvas units: 1920 x 1080 pixels at a scale factor of 2 give 960 x 540 units,
  // each scaled by 2.
  const glm::vec2 size{pixels.width / s, pixels.height / s};
  glm::vec3 position{pixels.width / 2, pixels.height / 2, 0};
  glm::quat rotation{1, 0, 0, 0};
  float scale = s;
  if (camera) {
    const float d = m_PlaneDistance;
    // The height of the camera's view in world units, at the plane distance for a perspective
    // camera. With a distance of 100 and a field of view of 60 degrees it is about 115.5; spread
    // over 540 units, that makes a scale of about 0.214.
    const float height = camera->orthographic ? 2 * camera->orthographicSize
                                              : 2 * d * std::tan(glm::radians(camera->fieldOfView) / 2);
    scale = height / size.y;
    rotation = camera->transform().rotation();
    position = camera->transform().position() + rotation * glm::vec3(0, 0, d);
  }
  // Equal values are left alone, so a steady frame dirties nothing.
  if (rect.anchor_min() != glm::vec2(0)) rect.set_anchor_min(glm::vec2(0));
  if (rect.anchor_max() != glm::vec2(0)) rect.set_anchor_max(glm::vec2(0));
  if (rect.pivot() != glm::vec2(0.5f)) rect.set_pivot(glm::vec2(0.5f));
  if (rect.size_delta() != size) rect.set_size_delta(size);
  // Placed in world space, whatever the canvas hangs below.
  glm::vec3 local_scale{scale};
  if (const Transform* parent = rect.parent()) {
    // The parents' scale is divided out so that the result in the world is `scale`. An axis that
    // they scale to 0 cannot be undone and takes the plain scale.
    const glm::vec3 above = parent->lossy_scale();
    for (int i = 0; i < 3; ++i) local_scale[i] = above[i] != 0 ? scale / above[i] : scale;
  }
  // Scale, rotation and position come back through the parents' transforms with rounding errors,
  // so an exact comparison could find a difference each frame.
  auto near = [](const auto& a, const auto& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), decltype(a - b)(1e-5f)));
  };
  if (!near(rect.local_scale(), local_scale)) rect.set_local_scale(local_scale);
  const glm::quat r = rect.rotation();
  if (!near(glm::vec4(r.x, r.y, r.z, r.w), glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w)))
    rect.set_rotation(rotation);
  if (!near(rect.position(), position)) rect.set_position(position);
}

// Visits an object's graphic before its children, so parents come first in the order and children
// are drawn over them. `parent` leads from the parent's space to the canvas's. An inactive child
// ends the walk for its whole subtree, while the root's own active state is left to each_graphic.
void Canvas::walk(const SceneObject& object, Walk& w, bool root, const glm::mat4& parent) const {
  if (!root && !object.activeSelf()) return;
  const Kinds& k = kinds();
  const auto& components = object.components();
  Graphic* graphic = nullptr;
  const Mask* mask = nullptr;
  const RectMask2D* rect_mask = nullptr;
  bool nested_canvas = false, raycaster = false;
  for (const auto& c : components) {
    Component* component = c.get();
    if (component->destroy_pending()) continue;
    const reflect::TypeInfo& type = component->type_info();
    if (is<Canvas>(*component, type, k.canvas, k)) {
      auto* nested = static_cast<Canvas*>(component);
      // The walk started from this object's canvas, so it must not be treated as a nested one.
      if (root) continue;
      // A disabled nested canvas hides everything below it.
      if (!nested->enabled()) return;
      if (nested->m_OverrideSorting) return;  // draws itself, under its own sort key
      nested_canvas = true;
    } else if (is<Graphic>(*component, type, k.graphic, k)) {
      if (!graphic) graphic = static_cast<Graphic*>(component);
    } else if (is<Mask>(*component, type, k.mask, k)) {
      if (component->isActiveAndEnabled()) mask = static_cast<Mask*>(component);
    } else if (is<RectMask2D>(*component, type, k.rect_mask, k)) {
      if (component->isActiveAndEnabled()) rect_mask = static_cast<RectMask2D*>(component);
    } else if (is<GraphicRaycaster>(*component, type, k.raycaster, k)) {
      raycaster = true;
    }
  }
  if (w.for_raycast && nested_canvas && raycaster) return;  // hit by its own raycaster
  // The root gets the identity, so models, bounds and clip rectangles are all in the canvas's
  // space and do not change when the canvas moves.
  const glm::mat4 model = root ? parent : parent * object.transform().local_matrix();
  // A mask needs an active graphic for its shape; without one it masks nothing.
  const bool masking = mask && graphic && graphic->isActiveAndEnabled();
  if (graphic && graphic->isActiveAndEnabled()) {
    Entry e;
    e.graphic = graphic;
    // Taken before culling, so numbers do not shift when a graphic leaves the clip rectangle.
    e.depth = w.depth++;
    e.clipping = w.clipping;
    e.clip = w.clip;
    e.softness = w.softness;
    // A graphic that is no MaskableGraphic has no switch to opt out and is masked.
    const bool masked = !is<MaskableGraphic>(*graphic, graphic->type_info(), k.maskable, k) ||
                        static_cast<MaskableGraphic*>(graphic)->maskable();
    e.model = model;
    if (masking) {
      // A mask at level 0 raises the stencil to 1, where its children test for 1; a mask among
      // them raises it to 2 for its own children.
      e.stencil = {StencilState::Op::Increment, static_cast<uint8_t>(w.stencil + 1), mask->showMaskGraphic()};
    } else if (w.stencil > 0 && masked) {
      e.stencil = {StencilState::Op::Test, w.stencil, true};
    }
    // Opting out of masks also opts out of clip rectangles.
    if (!masked) e.clipping = false;
    const bool culled = e.clipping && outside(*graphic, model, e.clip);
    // A drawing walk hands out culled graphics too: collect refreshes their meshes first and then
    // tests them again.
    if (!(w.for_raycast && culled)) w.visit(w.context, e);
    graphic->depth_ = e.depth;
  } else if (graphic) {
    // Marks a graphic that has no place in the order.
    graphic->depth_ = -1;
  }
  // Taken after this object's own entry, so the mask and clip set below reach only its children.
  const Walk saved = w;
  if (masking) ++w.stencil;
  if (rect_mask) {
    const glm::vec4 clip = rect_mask->clip_in(model);
    // Nested rectangles narrow the clip to their common part, while the softness is that of the
    // innermost one.
    w.clip = w.clipping ? intersect(w.clip, clip) : clip;
    w.clipping = true;
    w.softness = rect_mask->softness().glm();
  }
  for (const auto& child : object.transform().children()) walk(*child, w, false, model);
  const int32_t depth = w.depth;
  w = saved;
  // Depth alone survives the restore; otherwise siblings would repeat the numbers used in this
  // subtree.
  w.depth = depth;
  // Once the children are done, the mask's shape is drawn again to lower the stencil, so later
  // siblings are not masked. w.stencil is back at the outer level here, hence the + 1 for the
  // mask's own. Raycasts draw nothing and need no such entry.
  if (masking && !w.for_raycast) {
    Entry pop;
    pop.graphic = graphic;
    pop.depth = graphic->depth_;
    pop.stencil = {StencilState::Op::Decrement, static_cast<uint8_t>(w.stencil + 1), false};
    pop.mask_pop = true;
    pop.model = model;
    pop.clipping = w.clipping;
    pop.clip = w.clip;
    pop.softness = w.softness;
    w.visit(w.context, pop);
  }
}

void Canvas::each_graphic(Visitor visit, void* context, bool for_raycast) const {
  if (!object() || !isActiveAndEnabled()) return;
  Walk w{visit, context, for_raycast};
  walk(*object(), w, true, glm::mat4(1));
}

// A null camera stands for the overlay pass, which takes overlays and camera canvases that have no
// camera. A canvas with a camera draws for that one alone.
bool Canvas::draws_for(const Camera* camera) const {
  const Canvas* root = rootCanvas();
  const bool camera_mode = root->m_RenderMode == RenderMode::ScreenSpaceCamera && root->m_Camera;
  if (root->m_RenderMode == RenderMode::ScreenSpaceOverlay ||
      (root->m_RenderMode == RenderMode::ScreenSpaceCamera && !camera_mode))
    return camera == nullptr;
  if (!camera) return false;
  if (camera_mode) return camera == root->m_Camera.get();
  // The shift binds tighter than &: a canvas on layer 5 is drawn when bit 5 of the mask, worth 32,
  // is set.
  return (camera->cullingMask >> object()->layer() & 1) != 0;
}

void Canvas::batch() {
  // What is drawn, in order; unchanged meshes and places leave the canvas mesh as it is.
  bool same = entries_.size() == batched_.size();
  for (size_t i = 0; same && i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // Not null: collect keeps only entries whose mesh has indices in its first submesh.
    const Mesh* m = e.graphic->mesh();
    same = batched_[i].mesh == m->instance_id() && batched_[i].version == m->version() &&
           batched_[i].model == e.model;
  }
  if (same) return;
  if (!mesh_) mesh_ = reflect::make<Mesh>();
  Mesh& out = *mesh_;
  out.vertices.clear(), out.colors.clear(), out.normals.clear(), out.tangents.clear();
  for (auto& uv : out.uv) uv.clear();
  out.submeshes.resize(1);
  auto& indices = out.submeshes[0];
  indices.clear();
  batched_.resize(entries_.size());
  // Streams a graphic lacks are filled with zeros when another has them.
  bool has_normals = false, has_tangents = false, has_uv[4] = {true, false, false, false};
  for (const Entry& e : entries_) {
    const Mesh& m = *e.graphic->mesh();
    // Every stream in use must have one element for each vertex, so the streams are settled for
    // the whole batch before any vertex is written.
    has_normals = has_normals || !m.normals.empty();
    has_tangents = has_tangents || !m.tangents.empty();
    for (int k = 1; k < 4; ++k) has_uv[k] = has_uv[k] || !m.uv[k].empty();
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const Mesh& m = *e.graphic->mesh();
    Batched& b = batched_[i];
    // The range starts where the indices end now, with a count of 0 until the mesh has been added.
    b = {m.instance_id(), m.version(), e.model, static_cast<uint32_t>(indices.size()), 0};
    if (e.mask_pop) {  // the mask's own range again
      // Searches backwards for the mask's first entry and reuses its range, adding no vertices. If
      // that entry was culled, the count stays 0.
      for (size_t j = i; j-- > 0;) {
        if (entries_[j].graphic == e.graphic && !entries_[j].mask_pop) {
          b.first = batched_[j].first, b.count = batched_[j].count;
          break;
        }
      }
      continue;
    }
    // Indices are moved to where the mesh begins in the joined one: after a first mesh of 4
    // vertices, index 2 of the second becomes 6.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    // The matrix without its translation, as normals are directions.
    const glm::mat3 turn(e.model);
    for (size_t v = 0; v < m.vertices.size(); ++v) {
      out.vertices.push_back(glm::vec3(e.model * glm::vec4(m.vertices[v], 1)));
      out.colors.push_back(v < m.colors.size() ? m.colors[v] : Color32());
      for (int k = 0; k < 4; ++k) {
        if (has_uv[k]) out.uv[k].push_back(v < m.uv[k].size() ? m.uv[k][v] : glm::vec2(0));
      }
      if (has_normals)
        out.normals.push_back(v < m.normals.size() ? turn * m.normals[v] : glm::vec3(0, 0, -1));
      if (has_tangents)
        out.tangents.push_back(v < m.tangents.size() ? m.tangents[v] : glm::vec4(1, 0, 0, -1));
    }
    if (!m.submeshes.empty()) {
      // Only the first submesh of a graphic is drawn.
      for (uint32_t index : m.submeshes[0]) indices.push_back(base + index);
    }
    b.count = static_cast<uint32_t>(indices.size()) - b.first;
  }
  out.RecalculateBounds();
  out.MarkChanged();
}

// Gathers the visible entries, brings the joined mesh up to date and pushes the draw items for one
// camera, or for the overlay pass when `camera` is null.
void Canvas::collect(const Camera* camera, DrawList& out) {
  if (!isActiveAndEnabled() || !draws_for(camera)) return;
  const Canvas* root = rootCanvas();
  SortKey key;
  key.layer_value = SortingLayer::GetLayerValueFromID(sortingLayerID());
  key.order = sortingOrder();
  key.queue = kCanvasQueue;
  if (camera) {
    key.distance = root->m_RenderMode == RenderMode::ScreenSpaceCamera
                       ? root->m_PlaneDistance
                       : glm::length(transform().position() - camera->transform().position());
  }
  entries_.clear();
  each_graphic(
      [](void* c, const Entry& e) {
        auto& entries = *static_cast<std::vector<Entry>*>(c);
        Graphic& g = *e.graphic;
        // The mask's first entry has already refreshed the graphic when its pop arrives. The
        // refresh comes before the mesh is read, so that the tests below see the current one.
        if (!e.mask_pop) g.refresh_sources();
        const Mesh* mesh = g.mesh();
        if (!mesh || mesh->submeshes.empty() || mesh->submeshes[0].empty()) return;
        // A pop passes here even when its mask was culled; batch then leaves it without indices.
        if (e.clipping && !e.mask_pop && outside(g, e.model, e.clip)) return;
        entries.push_back(e);
      },
      &entries_, false);
  batch();
  // The joined mesh is in canvas space, so one matrix places all of it, and moving the canvas does
  // not rebuild the mesh.
  const glm::mat4 model = transform().local_to_world();
  // A camera draws the canvas when its culling mask holds the canvas's own layer.
  const int32_t layer = object()->layer();
  const Ids& id = ids();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (batched_[i].count == 0) continue;  // a pop whose mask was culled
    Graphic& g = *e.graphic;
    reflect::Ref<Texture> texture = g.mainTexture();
    if (!texture) texture = Graphic::whiteTexture();
    // A mask's pop writes to the same property set as its first entry, and both items point to it.
    g.draw_properties.set(id.main_tex, TextureSlot{texture});
    g.draw_properties.set(id.use_clip_rect, e.clipping ? 1.f : 0.f);
    if (e.clipping) {
      g.draw_properties.set(id.clip_rect, Vector4(e.clip));
      g.draw_properties.set(id.mask_softness, Vector4(e.softness.x, e.softness.y, 0, 0));
    }
    DrawItem item;
    item.mesh = mesh_.get();
    item.first_index = batched_[i].first;
    item.index_count = batched_[i].count;
    const reflect::Ref<Material> material = g.materialForRendering();
    item.material = material.get();
    item.overrides = &g.draw_properties;
    item.model = model;
    item.stencil = e.stencil;
    item.layer = layer;
    item.key = key;
    // Items of one canvas share the rest of the key, so the sequence alone keeps them in walk
    // order. The stencil relies on that order: mask, children, pop.
    item.key.sequence = sequence_++;
    out.push(item);
  }
}

void Canvas::mark_graphics(bool repopulate) const {
  if (!object()) return;
  for (const auto& g : object()->GetComponentsInChildren<Graphic>(true)) g->mark_mesh_dirty(repopulate);
}

void Canvas::set_overrideSorting(bool on) {
  if (on == m_OverrideSorting) return;
  m_OverrideSorting = on;
  // A disabled canvas is left alone; OnEnable registers it by the setting it finds then.
  if (isActiveAndEnabled()) update_registration();
}

// Root canvases and those that override sorting draw themselves. Any other is drawn by the walk of
// a canvas above it, and staying registered would draw its graphics twice.
void Canvas::update_registration() {
  if (isRootCanvas() || m_OverrideSorting) {
    DrawSource::add(this);
  } else {
    DrawSource::remove(this);
  }
}

void Canvas::OnEnable() {
  CanvasUpdateRegistry::attach();
  if (isRootCanvas()) CanvasUpdateRegistry::add_root_canvas(*this);
  update_registration();
}

void Canvas::OnDisable() {
  // Both removals run without asking for the root, since the canvases above may have changed after
  // OnEnable.
  CanvasUpdateRegistry::remove_root_canvas(*this);
  DrawSource::remove(this);
}

}  // namespace engine
