// Canvas sorting and layers. These run while windows and effects open, several times a frame at
// peaks, so every subtree query fills the shared per-type lists instead of new vectors. Skeletons
// sort by the mesh renderer on their object.
#include "ui/facade/ui_manager_sorting.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphic.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "fx/clip/rect_clip_sync.h"
#include "host/logging/d.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/material_and_select_components.h"

namespace VUSK::UI {

namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

// Shared by several methods below, so this text in a log does not prove that
// Vello_SetParticleLayerOffset was the one called.
constexpr const char* kOffsetMissing = "go is null in Vello_SetParticleLayerOffset";

/// Orders wrap as the scripts' 32-bit numbers do, rather than overflowing.
int32_t plus(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++ while unsigned addition wraps, hence the casts: 2147483647
  // plus 1 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The result is a reference to the one list kept for T, not a copy. Another query for the same T
// refills it, so a loop over it must not call anything that asks for the same type again. Queries
// for different types can overlap, as in RefreshCanvans, which holds its canvas list while it
// walks particles and skeletons.
template <class T>
std::vector<reflect::Ref<T>>& under(const engine::SceneObject& root, bool include_inactive) {
  return ComponentListCache::Instance().InChildren<T>(root, include_inactive);
}

// A particle system's order and layer live on the separate renderer component of the same object.
// The result may be empty, so callers test it before use.
reflect::Ref<engine::ParticleSystemRenderer> renderer_of(const engine::ParticleSystem& system) {
  return system.gameObject()->GetComponent<engine::ParticleSystemRenderer>();
}

reflect::Ref<engine::MeshRenderer> renderer_of(const engine::SkeletonRenderer& skeleton) {
  return skeleton.gameObject()->GetComponent<engine::MeshRenderer>();
}

reflect::Ref<engine::Canvas> parent_canvas(const reflect::Value& go) {
  return UIManagerLookup::GetComponentFromParent<engine::Canvas>(go);
}

/// The object's first order and layer, recorded by whichever drawable on it is moved first.
OriginSortingInfo& origin_of(engine::SceneObject& object, int32_t order, int32_t layer) {
  // An existing record wins over the order and layer passed in. It is never refreshed here, so an
  // order given to the drawable later by another method is dropped the next time it is moved from
  // its origin.
  if (auto info = object.GetComponent<OriginSortingInfo>()) return *info;
  auto info = object.AddComponent<OriginSortingInfo>();
  info->SortingOrder = order;
  info->SortingLayerID = layer;
  return *info;
}

// This is the scene object's own layer, not the sorting layer, and it is set on the whole subtree.
void put_on_layer(engine::SceneObject& object, int layer) {
  object.set_layer(layer);
  for (const auto& child : object.transform().children()) put_on_layer(*child, layer);
}

/// The upper constant of a constant or a pair of constants; curves count as 0.
float top(const engine::MinMaxCurve& curve) {
  // Both modes read constantMax, so a single constant and the larger end of a pair come from the
  // same field. A curve has no single constant to return, and its 0 can make the length computed
  // from it shorter than the effect.
  switch (curve.mode) {
    case engine::ParticleSystemCurveMode::Constant:
    case engine::ParticleSystemCurveMode::TwoConstants:
      return curve.constantMax;
    default:
      return 0;
  }
}

// The shader is recognised by a part of its name, so renaming a shader can take its materials out
// of the mask alignment. A missing material or shader counts as not masked.
bool alpha_masked(const reflect::Ref<engine::Material>& material) {
  if (!material) return false;
  const auto shader = material->shader();
  return shader && shader->name.find("Alpha Masked") != std::string::npos;
}

/// The particle renderers under go (active ones, or all) take the canvas's layer and an order from
/// `order_of`; `mask`, when given, becomes their mask interaction.
template <class Order>
void move_particles(const engine::SceneObject& object, bool include_inactive, const engine::Canvas& canvas,
                    const Order& order_of, const int32_t* mask) {
  const int32_t layer = canvas.sortingLayerID();
  for (const auto& system : under<engine::ParticleSystem>(object, include_inactive)) {
    const auto renderer = renderer_of(*system);
    if (!renderer) continue;
    // order_of sees the renderer before its order is overwritten, which lets a caller build the
    // new order from the old one.
    renderer->sortingOrder = order_of(*renderer);
    renderer->sortingLayerID = layer;
    if (mask) renderer->maskInteraction = static_cast<engine::SpriteMaskInteraction>(*mask);
  }
}

/// What the particle offset family acts on: go and its parent canvas, checked. None when go is
/// missing (logging `missing`) or has no canvas above it (silently).
struct UnderCanvas {
  ObjectRef object;
  reflect::Ref<engine::Canvas> canvas;
  // Both parts must be there. Callers test this before they read the canvas, as under_canvas can
  // return an object without one.
  explicit operator bool() const { return object && canvas; }
};
UnderCanvas under_canvas(const reflect::Value& go, const char* missing) {
  UnderCanvas found{facade::scene_object(go), {}};
  if (!found.object) {
    D::Log(reflect::Value(missing));
    return found;
  }
  found.canvas = parent_canvas(go);
  // Done here so that the check has run before a caller reads the canvas's order.
  if (found.canvas) UIManagerSorting::CheckSetFxCanvasValid(found.canvas);
  return found;
}

}  // namespace

// Gives go a canvas of its own, sorted relative to the one parent_canvas finds. With that one at
// order 100 and an offset of 5, go's canvas gets 105 on the same sorting layer. Without a scene
// object or a parent canvas it returns silently and adds nothing.
void UIManagerSorting::AddCanvas(const reflect::Value& go, int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::AddCanvas, go, offset);
  const ObjectRef object = facade::scene_object(go);
  if (!object) return;
  // Looked up before a canvas is added to go, so the new one cannot be taken for its own parent.
  const auto parent = parent_canvas(go);
  if (!parent) return;
  auto canvas = object->GetComponent<engine::Canvas>();
  if (!canvas) canvas = object->AddComponent<engine::Canvas>();
  // A nested canvas follows its parent's sorting unless it overrides it, so the layer and order
  // set next depend on this.
  canvas->set_overrideSorting(true);
  canvas->set_sortingLayerID(parent->sortingLayerID());
  canvas->set_sortingOrder(plus(parent->sortingOrder(), offset));
  canvas->set_additionalShaderChannels(parent->additionalShaderChannels());
}

// Raises go's drawables by `offset`: active canvases, and particles and skeletons whether active
// or not. With the parent canvas at 100 and an offset of 5, a canvas go already had is set to 105
// by AddCanvas and then raised to 110, while a newly added one stays at 105. The raising still
// happens when AddCanvas finds no parent canvas. Each call adds the offset again.
void UIManagerSorting::RefreshCanvans(const reflect::Value& go, int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::RefreshCanvans, go, offset);
  const ObjectRef object = facade::scene_object(go);
  if (!object) return;
  // Taken before AddCanvas, so a canvas go already had is raised twice and one it adds once.
  auto& canvases = under<engine::Canvas>(*object, false);
  for (const auto& canvas : canvases) CheckSetFxCanvasValid(canvas);
  AddCanvas(go, offset);
  for (const auto& canvas : canvases) canvas->set_sortingOrder(plus(canvas->sortingOrder(), offset));
  for (const auto& system : under<engine::ParticleSystem>(*object, true))
    if (const auto renderer = renderer_of(*system))
      renderer->sortingOrder = plus(renderer->sortingOrder, offset);
  for (const auto& skeleton : under<engine::SkeletonRenderer>(*object, true))
    if (const auto renderer = renderer_of(*skeleton))
      renderer->sortingOrder = plus(renderer->sortingOrder, offset);
}

// Sets an absolute layer and order, so no parent canvas is needed and repeating the call gives the
// same result. A missing layer name is passed on as an empty one.
void UIManagerSorting::Vello_SetSortingLayerAndOrder(const reflect::Value& go, const Text& sortingLayerName,
                                                     int32_t order) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetSortingLayerAndOrder, go, sortingLayerName, order);
  const ObjectRef object = facade::scene_object(go);
  if (!object) {
    D::LogError(reflect::Value("go is null in Vello_SetSortingLayerAndOrder"));
    return;
  }
  auto canvas = object->GetComponent<engine::Canvas>();
  if (!canvas) canvas = object->AddComponent<engine::Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortingLayerName(sortingLayerName.value_or(""));
  canvas->set_sortingOrder(order);
  using Channels = engine::AdditionalCanvasShaderChannels;
  // The three channels are added to those already on, whereas AddCanvas replaces the set with the
  // parent's.
  canvas->set_additionalShaderChannels(
      canvas->additionalShaderChannels() | static_cast<int32_t>(Channels::TexCoord1) |
      static_cast<int32_t>(Channels::TexCoord2) | static_cast<int32_t>(Channels::TexCoord3));
}

int32_t UIManagerSorting::Vello_GetMaxOrderInLayer(const reflect::Value& go, const Text& sortingLayerName) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_GetMaxOrderInLayer, go, sortingLayerName);
  const ObjectRef object = facade::scene_object(go);
  if (!object) {
    D::LogError(reflect::Value("go is null in Vello_GetMaxOrderInLayer"));
    return 0;
  }
  // Starting from 0 means the result is never negative: a layer whose only drawable has order -5
  // reports 0, the same as a layer with nothing on it.
  int32_t highest = 0;
  // No layer has a missing name.
  if (!sortingLayerName) return highest;
  const std::string_view name = *sortingLayerName;
  for (const auto& canvas : under<engine::Canvas>(*object, true)) {
    CheckSetFxCanvasValid(canvas);
    if (canvas->sortingLayerName() == name) highest = std::max(highest, canvas->sortingOrder());
  }
  for (const auto& system : under<engine::ParticleSystem>(*object, true)) {
    const auto renderer = renderer_of(*system);
    // Renderers hold a layer ID and canvases give a name, so the ID is turned into a name before
    // the comparison.
    if (renderer && engine::SortingLayer::IDToName(renderer->sortingLayerID) == name)
      highest = std::max(highest, renderer->sortingOrder);
  }
  for (const auto& skeleton : under<engine::SkeletonRenderer>(*object, true)) {
    const auto renderer = renderer_of(*skeleton);
    if (renderer && engine::SortingLayer::IDToName(renderer->sortingLayerID) == name)
      highest = std::max(highest, renderer->sortingOrder);
  }
  return highest;
}

// Finds the highest pair of layer and order under root, inactive objects included, with the layer
// deciding first. Particles and skeletons count only when calPs and findSkeleton ask for them.
// False means that nothing was counted, and both outputs then hold INT32_MIN, so the caller must
// test the result before using them.
bool UIManagerSorting::Vello_GetMaxSortingLayerAndOrder(const reflect::Value& root, bool calPs,
                                                        bool findSkeleton, int32_t& maxLayerID,
                                                        int32_t& maxOrder) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_GetMaxSortingLayerAndOrder, root, calPs, findSkeleton,
                     maxLayerID, maxOrder);
  // The lowest possible value lets the first drawable replace it, even one with a negative layer
  // ID or order.
  maxLayerID = INT32_MIN;
  maxOrder = INT32_MIN;
  const ObjectRef object = facade::scene_object(root);
  if (!object) {
    D::Log(reflect::Value("go is null in Vello_GetMaxSortingLayerAndOrder"));
    return false;
  }
  for (const auto& canvas : under<engine::Canvas>(*object, true)) {
    CheckSetFxCanvasValid(canvas);
    // A canvas that does not override sorting has no place of its own, so it is left out.
    if (canvas->overrideSorting())
      _Vello_CalMaxSortingLayerAndOrder(maxLayerID, maxOrder, canvas->sortingLayerID(),
                                        canvas->sortingOrder());
  }
  if (calPs) {
    for (const auto& system : under<engine::ParticleSystem>(*object, true))
      if (const auto renderer = renderer_of(*system))
        _Vello_CalMaxSortingLayerAndOrder(maxLayerID, maxOrder, renderer->sortingLayerID,
                                          renderer->sortingOrder);
  }
  if (findSkeleton) {
    for (const auto& skeleton : under<engine::SkeletonRenderer>(*object, true))
      if (const auto renderer = renderer_of(*skeleton))
        _Vello_CalMaxSortingLayerAndOrder(maxLayerID, maxOrder, renderer->sortingLayerID,
                                          renderer->sortingOrder);
  }
  return maxLayerID != INT32_MIN;
}

void UIManagerSorting::_Vello_CalMaxSortingLayerAndOrder(int32_t& maxLayerID, int32_t& maxOrder,
                                                         int32_t layerID, int32_t order) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::_Vello_CalMaxSortingLayerAndOrder, maxLayerID, maxOrder, layerID,
                     order);
  // A higher layer brings its own order with it, even a lower one; orders compete only within the
  // same layer. Feeding in (3, 10), (5, 2) and (5, 7) gives (3, 10), then (5, 2), then (5, 7).
  // Layers are compared by numeric ID.
  if (layerID > maxLayerID) {
    maxLayerID = layerID;
    maxOrder = order;
  } else if (layerID == maxLayerID) {
    maxOrder = std::max(maxOrder, order);
  }
}

// Gives the active particle renderers under go one common order: canvas order 100 and offset 5 put
// each at 105. Differences between their earlier orders are lost; the FromOrigin methods keep
// them.
void UIManagerSorting::Vello_SetParticleLayerOffset(const reflect::Value& go, int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetParticleLayerOffset, go, offset);
  const auto found = under_canvas(go, kOffsetMissing);
  if (!found) return;
  const int32_t order = plus(offset, found.canvas->sortingOrder());
  move_particles(
      *found.object, false, *found.canvas, [&](const engine::Renderer&) { return order; }, nullptr);
}

// `mask` is cast as it stands to engine::SpriteMaskInteraction, so it must be the number of one of
// that enum's values.
void UIManagerSorting::Vello_SetParticleLayerOffsetAndMask(const reflect::Value& go, int32_t offset,
                                                           int32_t mask) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetParticleLayerOffsetAndMask, go, offset, mask);
  const auto found = under_canvas(go, "go is null in Vello_SetParticleLayerOffsetAndMask");
  if (!found) return;
  const int32_t order = plus(offset, found.canvas->sortingOrder());
  move_particles(
      *found.object, false, *found.canvas, [&](const engine::Renderer&) { return order; }, &mask);
}

void UIManagerSorting::Vello_SetParticleLayerOffsetAndMaskFromOrigin(const reflect::Value& go, int32_t offset,
                                                                     int32_t mask) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetParticleLayerOffsetAndMaskFromOrigin, go, offset, mask);
  const auto found = under_canvas(go, kOffsetMissing);
  if (!found) return;
  const int32_t base = plus(offset, found.canvas->sortingOrder());
  // Adds to the order the renderer has at the time of the call and does not use OriginSortingInfo.
  // With the canvas at 100 and offset 5, a renderer at 3 goes to 108, and a second call takes it
  // to 213.
  move_particles(
      *found.object, false, *found.canvas,
      [&](const engine::Renderer& r) { return plus(base, r.sortingOrder); }, &mask);
}

// Repeated calls do not pile up, because the work is done from the orders recorded in
// OriginSortingInfo. With a canvas above go that stays at 100 and an offset of 5, a renderer first
// seen at 3 lands on 108 each time.
void UIManagerSorting::Vello_SetParticleLayerOffsetFromOrigin(const reflect::Value& go, int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetParticleLayerOffsetFromOrigin, go, offset);
  if (!facade::scene_object(go)) {
    D::Log(reflect::Value(kOffsetMissing));
    return;
  }
  // Without a canvas above there is nothing to sort against: silently nothing.
  const auto canvas = parent_canvas(go);
  if (!canvas) return;
  Vello_SetParticleLayerOffsetWithCanvas(go, canvas, offset);
}

// Moves particles, nested canvases and skeletons, inactive ones too, onto the canvas's sorting
// layer, and the whole subtree onto its object layer. Recorded origins keep the drawables'
// relative order: with a base of 105, origins 0 and 3 become 105 and 108. The canvas is given by
// the caller and need not be above go.
void UIManagerSorting::Vello_SetParticleLayerOffsetWithCanvas(const reflect::Value& go,
                                                              const reflect::Ref<engine::Canvas>& canvas,
                                                              int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetParticleLayerOffsetWithCanvas, go, canvas, offset);
  const ObjectRef object = facade::scene_object(go);
  if (!object) {
    D::Log(reflect::Value(kOffsetMissing));
    return;
  }
  if (!canvas || canvas->destroyed()) {
    D::LogError(reflect::Value("canvas is null"));
    return;
  }
  CheckSetFxCanvasValid(canvas);
  put_on_layer(*object, canvas->gameObject()->layer());
  // Read once: the canvas may itself be among the nested canvases moved below.
  const int32_t layer = canvas->sortingLayerID();
  const int32_t base = plus(offset, canvas->sortingOrder());
  for (const auto& system : under<engine::ParticleSystem>(*object, true)) {
    const auto renderer = renderer_of(*system);
    if (!renderer) continue;
    // The record must be taken before the order is overwritten below, or the first move would
    // store an order that already includes the base.
    const auto& origin = origin_of(*system->gameObject(), renderer->sortingOrder, renderer->sortingLayerID);
    renderer->sortingOrder = plus(base, origin.SortingOrder);
    renderer->sortingLayerID = layer;
  }
  for (const auto& nested : under<engine::Canvas>(*object, true)) {
    // The record belongs to the object, not to the component: if a particle renderer on this
    // object was moved in the loop above, its recorded order is used for the canvas as well.
    const auto& origin = origin_of(*nested->gameObject(), nested->sortingOrder(), nested->sortingLayerID());
    nested->set_sortingOrder(plus(base, origin.SortingOrder));
    nested->set_sortingLayerID(layer);
  }
  for (const auto& skeleton : under<engine::SkeletonRenderer>(*object, true)) {
    const auto renderer = renderer_of(*skeleton);
    if (!renderer) continue;
    const auto& origin = origin_of(*skeleton->gameObject(), renderer->sortingOrder, renderer->sortingLayerID);
    renderer->sortingOrder = plus(base, origin.SortingOrder);
    renderer->sortingLayerID = layer;
  }
}

// Shifts orders by `offset` from where they are now, so each call adds to the last: 3 becomes 8
// and then 13 with an offset of 5. Only the particle renderers also take the parent canvas's
// layer; canvases and skeletons keep theirs. Particles and canvases must be active to be moved,
// skeletons need not be.
void UIManagerSorting::Vello_AddParticleLayerOffset(const reflect::Value& go, int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_AddParticleLayerOffset, go, offset);
  const auto found = under_canvas(go, kOffsetMissing);
  if (!found) return;
  move_particles(
      *found.object, false, *found.canvas,
      [&](const engine::Renderer& r) { return plus(r.sortingOrder, offset); }, nullptr);
  const std::string& name = found.object->name();
  for (const auto& nested : under<engine::Canvas>(*found.object, false)) {
    CheckSetFxCanvasValid(nested);
    // go is told apart by name, not by identity, so a canvas on go itself stays put and so does
    // one on any descendant that has the same name.
    if (nested->gameObject()->name() != name) nested->set_sortingOrder(plus(nested->sortingOrder(), offset));
  }
  for (const auto& skeleton : under<engine::SkeletonRenderer>(*found.object, true))
    if (const auto renderer = renderer_of(*skeleton))
      renderer->sortingOrder = plus(renderer->sortingOrder, offset);
}

// Returns how long the active effects under go last, the longest one deciding, or -1 as soon as an
// emitting particle system loops. Nothing to play gives 0. Callers must handle -1 before using the
// result as a time.
float UIManagerSorting::Vello_GetParticleSystemLength(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_GetParticleSystemLength, go);
  const ObjectRef object = facade::scene_object(go);
  if (!object) {
    D::Log(reflect::Value("go is null in Vello_GetParticleSystemLength"));
    return 0;
  }
  float result = 0;
  for (const auto& system : under<engine::ParticleSystem>(*object, false)) {
    // Skipped before the loop test, so a looping system with its emission off does not turn the
    // result into -1.
    if (!system->emission.enabled) continue;
    const auto& main = system->main;
    if (main.loop) return -1;
    // The last particles may outlive the emission, so the longer of duration and lifetime counts.
    // A delay of 0.5, a duration of 2 and a lifetime of 3 give 3.5.
    result = std::max(result, top(main.startDelay) + std::max(main.duration, top(main.startLifetime)));
  }
  for (const auto& animator : under<engine::Animator>(*object, false)) {
    const auto& controller = animator->runtimeAnimatorController();
    // An animator without a controller has no clips to measure. Clip lengths are taken as they
    // are, with no playback speed applied and no -1 for a looping clip.
    if (!controller) continue;
    // The states' clips directly: a clip in several states counts the same each time.
    for (const auto& layer : controller->layers)
      for (const auto& state : layer.states)
        if (const auto& clip = state.clip; clip && !(clip->empty() && clip->events().empty()))
          result = std::max(result, clip->length());
  }
  return result;
}

// Fits the "_AlphaTex" mask to go's rectangle in world space, for graphics and particles under it
// whose shader is alpha masked. The values are computed once from the current position, size and
// scale, so the call has to be repeated after the rectangle moves or changes.
void UIManagerSorting::Vello_SetMaskUVOffsetAndTile(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetMaskUVOffsetAndTile, go);
  const ObjectRef object = facade::scene_object(go);
  if (!object) return;
  const engine::RectTransform* rect = object->transform().as_rect();
  if (!rect) return;
  const glm::vec4 area = rect->rect();
  const float w = area.z, h = area.w;
  const glm::vec3 scale = rect->lossy_scale();
  const glm::vec2 pivot = rect->pivot();
  const glm::quat rotation = rect->rotation();
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0);
  // One texture repeat spans the rectangle's world size: 200 by 100 units at scale 0.01 is 2 by 1,
  // which gives a tiling of (0.5, 1).
  const glm::vec2 tiling(1 / (scale.x * w), 1 / (scale.y * h));
  // This is the negated world centre of the rectangle: the pivot terms step from the pivot's
  // position to the middle. With pivot (0, 0) at (3, 4) and a world size of 2 by 1, the centre is
  // (4, 4.5) and d is (-4, -4.5).
  const glm::vec3 d =
      -rect->position() + right * ((pivot.x - 0.5f) * w * scale.x) + up * ((pivot.y - 0.5f) * h * scale.y);
  // Puts the rectangle's centre at 0.5 in the texture. Continuing the example, the offset is
  // (-1.5, -4), so world x from 3 to 5 maps to 0 to 1, and so does y from 4 to 5.
  const engine::Vector2 offset(0.5f + d.x * tiling.x, 0.5f + d.y * tiling.y);
  const engine::Vector2 tile(tiling.x, tiling.y);
  const auto align = [&](const reflect::Ref<engine::Material>& material) {
    // Materials with other shaders are left untouched.
    if (!alpha_masked(material)) return;
    material->SetTextureOffset("_AlphaTex", offset);
    material->SetTextureScale("_AlphaTex", tile);
  };
  for (const auto& graphic : under<engine::Graphic>(*object, false)) align(graphic->material());
  for (const auto& system : under<engine::ParticleSystem>(*object, false))
    if (const auto renderer = renderer_of(*system))
      for (const auto& material : renderer->sharedMaterials) align(material);
}

// Finds the clip for go among its parents and hands over to the method below. A destroyed go, or
// one without a clip, is passed over silently, while the method below logs an error for a missing
// argument.
void UIManagerSorting::Vello_SetRectCliping(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetRectCliping, go);
  if (UIManager::Vello_CheckGameObjectHasBeenDestoryed(go)) return;
  const ObjectRef object = facade::scene_object(go);
  if (!object) return;
  const auto clipSync = object->GetComponentInParent<RectClipSync>(true);
  if (!clipSync) return;
  Vello_SetRectClipingWithRectClip(go, clipSync);
}

void UIManagerSorting::Vello_SetRectClipingWithRectClip(const reflect::Value& go,
                                                        const reflect::Ref<RectClipSync>& clipSync) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_SetRectClipingWithRectClip, go, clipSync);
  if (!clipSync || clipSync->destroyed()) {
    D::LogError(reflect::Value("clip sync is null"));
    return;
  }
  const ObjectRef object = facade::scene_object(go);
  if (!object) {
    D::LogError(reflect::Value("go is null"));
    return;
  }
  clipSync->SetRectClip(object);
}

void UIManagerSorting::Vello_CheckNeedClipRect(const reflect::Value& go, bool needAdd) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::Vello_CheckNeedClipRect, go, needAdd);
}

void UIManagerSorting::CheckSetFxCanvasValid(const reflect::Ref<engine::Canvas>& canvas) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::CheckSetFxCanvasValid, canvas);
}

// Sets the reference size in UIManager and on the canvas scalers of the camera's direct children;
// scalers deeper down are not reached. If the camera object is not found, neither is changed, so
// the two stay in step.
void UIManagerSorting::ModifyCanvasRefResolution(int32_t newWidth, int32_t newHeight) {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::ModifyCanvasRefResolution, newWidth, newHeight);
  const auto camera = engine::SceneObject::Find("Main/UIManager/Camera");
  if (!camera) return;
  UIManager::ModifyReferenceSize(newWidth, newHeight);
  const engine::Vector2 size(static_cast<float>(newWidth), static_cast<float>(newHeight));
  for (const auto& child : camera->transform().children())
    if (const auto scaler = child->GetComponent<engine::CanvasScaler>())
      scaler->set_referenceResolution(size);
}

void UIManagerSorting::ResetCanvasRefResolution() {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::ResetCanvasRefResolution);
  // Marks the overlap fix as done, so a later FixOverlap returns at once and does not replace the
  // size set here.
  UIManager::isDoneFixOverlap = true;
  ModifyCanvasRefResolution(1920, 1080);
}

// Widens the reference size once, on screens whose width to height ratio is below
// UIManager::fixRatio. On a wider screen the flag stays unset, so a later call measures the screen
// again.
void UIManagerSorting::FixOverlap() {
  VUSK_HOTFIX_STATIC(&UIManagerSorting::FixOverlap);
  if (UIManager::isDoneFixOverlap) return;
  // The casts keep the fraction: 1440 by 1080 gives about 1.33, where integer division would give
  // 1.
  const float ratio =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  if (ratio < UIManager::fixRatio) {
    ModifyCanvasRefResolution(2120, 1080);
    UIManager::isDoneFixOverlap = true;
  }
}

// The strings are the registered names and are independent of the C++ ones, so spellings such as
// "RefreshCanvans" have to stay for callers that use them.
void UIManagerSorting::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("AddCanvas", &AddCanvas);
  type.method("RefreshCanvans", &RefreshCanvans);
  type.method("Vello_SetSortingLayerAndOrder", &Vello_SetSortingLayerAndOrder);
  type.method("Vello_GetMaxOrderInLayer", &Vello_GetMaxOrderInLayer);
  type.method("Vello_GetMaxSortingLayerAndOrder", &Vello_GetMaxSortingLayerAndOrder);
  type.method("_Vello_CalMaxSortingLayerAndOrder", &_Vello_CalMaxSortingLayerAndOrder).hidden();
  type.method("Vello_SetParticleLayerOffset", &Vello_SetParticleLayerOffset);
  type.method("Vello_SetParticleLayerOffsetAndMask", &Vello_SetParticleLayerOffsetAndMask);
  type.method("Vello_SetParticleLayerOffsetAndMaskFromOrigin",
              &Vello_SetParticleLayerOffsetAndMaskFromOrigin);
  type.method("Vello_SetParticleLayerOffsetFromOrigin", &Vello_SetParticleLayerOffsetFromOrigin);
  type.method("Vello_SetParticleLayerOffsetWithCanvas", &Vello_SetParticleLayerOffsetWithCanvas);
  type.method("Vello_AddParticleLayerOffset", &Vello_AddParticleLayerOffset);
  type.method("Vello_GetParticleSystemLength", &Vello_GetParticleSystemLength);
  type.method("Vello_SetMaskUVOffsetAndTile", &Vello_SetMaskUVOffsetAndTile);
  type.method("Vello_SetRectCliping", &Vello_SetRectCliping);
  type.method("Vello_SetRectClipingWithRectClip", &Vello_SetRectClipingWithRectClip);
  type.method("Vello_CheckNeedClipRect", &Vello_CheckNeedClipRect).defaults(true);
  type.method("CheckSetFxCanvasValid", &CheckSetFxCanvasValid).hidden();
  type.method("ModifyCanvasRefResolution", &ModifyCanvasRefResolution);
  type.method("ResetCanvasRefResolution", &ResetCanvasRefResolution);
  type.method("FixOverlap", &FixOverlap);
}

}  // namespace VUSK::UI
