/*
 * Finds the drawable elements under an object, puts a tracker on each and swaps their materials
 * for ones carrying the clip values. A tracker keeps the original material reachable, asks its
 * sync for a replacement through SpawnMaterial and gives it back through DespawnMaterial before
 * taking another. The sync records the copies it makes, and LateUpdate and RefreshAlpha write the
 * rectangle and the fade into them. useCache chooses between one copy per request, held in
 * _materialSet, and counted copies shared by name, held in _materialDic. It is read both at spawn
 * and at despawn, so it has to keep its value while copies are out.
 */
#include "fx/clip/rect_clip_sync.h"

#include "engine/canvas/canvas.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tracks.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

// Tells which materials cache mode uses in place instead of copying. SpawnByCache and
// DespawnMaterialInCache both ask this, and their answers have to agree: a material that was not
// counted on the way out must not be looked up on the way back.
bool outline_shader(const engine::Material& m) {
  const auto shader = m.shader();
  return shader && (shader->name == "Vyk/UI/OutlineOpt" || shader->name == "Vyk/UI/ThickOutlineOpt");
}

}  // namespace

// ---- the sync ----

void RectClipSync::SetRectClip(const reflect::Ref<engine::SceneObject>& go) {
  VUSK_HOTFIX(&RectClipSync::SetRectClip, go);
  if (!go) return;
  for (const auto& system : go->GetComponentsInChildren<engine::ParticleSystem>(true))
    SetupRectClipTracker(system->gameObject(), ClipType::Particle);
  // A graphic under a nested canvas is found once for the inner canvas and again for each outer
  // one; the set lets it through the first time. It holds raw pointers, so it is emptied before
  // and after the walk and does not outlive it.
  ResolveedGraphics.clear();
  for (const auto& canvas : go->GetComponentsInChildren<engine::Canvas>(true)) {
    for (const auto& graphic : canvas->object()->GetComponentsInChildren<engine::MaskableGraphic>(true)) {
      if (!ResolveedGraphics.insert(graphic.get()).second) continue;
      if (graphic->material()) SetupRectClipTracker(graphic->gameObject(), ClipType::Maskable);
    }
  }
  ResolveedGraphics.clear();
  // A skeleton is tracked when a MeshRenderer sits on the same object; others are passed over.
  for (const auto& skeleton : go->GetComponentsInChildren<engine::SkeletonAnimation>(true))
    if (skeleton->object()->GetComponent<engine::MeshRenderer>())
      SetupRectClipTracker(skeleton->gameObject(), ClipType::Spine);
}

void RectClipSync::SetupRectClipTracker(const reflect::Ref<engine::SceneObject>& owner, ClipType clipType) {
  VUSK_HOTFIX(&RectClipSync::SetupRectClipTracker, owner, clipType);
  if (!owner) return;
  // An existing tracker is reused, so running SetRectClip again, or from another sync, redirects
  // the element instead of stacking a second tracker on it.
  auto tracker = owner->GetComponent<RectClipTracker>();
  if (!tracker) tracker = owner->AddComponent<RectClipTracker>();
  tracker->SetClipSync(reflect::Ref<RectClipSync>(this), clipType);
}

bool RectClipSync::PreCheck(const reflect::Ref<engine::Material>& mat) {
  VUSK_HOTFIX_STATIC(&RectClipSync::PreCheck, mat);
  if (!mat || mat->name == EMPTY) return false;
  const auto shader = mat->shader();
  // A material without a shader passes the check; one is turned away for its shader just when that
  // is the default UI shader.
  return !(shader && shader->name == UIDefaultShader);
}

// Gives a material its starting clip state: the rectangle last measured, full alpha and clipping
// switched on. _clipRect is all zeros until LateUpdate has measured the corners.
void RectClipSync::prepare(engine::Material& m) const {
  m.SetVector("_CustomClipRect", _clipRect);
  m.SetFloat("_CustomAlphaFactor", 1);
  m.SetFloat("_UseCustomClipRect", 1);
}

reflect::Ref<engine::Material> RectClipSync::SpawnMaterial(const reflect::Ref<engine::Material>& asset) {
  VUSK_HOTFIX(&RectClipSync::SpawnMaterial, asset);
  return useCache ? SpawnByCache(asset) : SpawnDirect(asset);
}

reflect::Ref<engine::Material> RectClipSync::SpawnDirect(const reflect::Ref<engine::Material>& asset) {
  VUSK_HOTFIX(&RectClipSync::SpawnDirect, asset);
  // Each request gets a copy of its own, so two elements with the same asset do not share one. The
  // set entry is what lets later updates reach the copy and lets DespawnMaterialDirect destroy it.
  auto copy = reflect::make<engine::Material>(*asset);
  _materialSet.insert(copy);
  prepare(*copy);
  return copy;
}

reflect::Ref<engine::Material> RectClipSync::SpawnByCache(const reflect::Ref<engine::Material>& asset) {
  VUSK_HOTFIX(&RectClipSync::SpawnByCache, asset);
  if (outline_shader(*asset)) {
    // Outline materials are written in place and handed back as they are, with no copy and no
    // count.
    prepare(*asset);
    return asset;
  }
  // The key is the asset's name, so requests for equally named assets share the copy made for the
  // first. Two requests for "glow" leave refCt at 2; the first return lowers it to 1, and the
  // second reaches 0 and destroys the copy.
  auto [it, made] = _materialDic.try_emplace(asset->name);
  if (made) {
    it->second = {asset, reflect::make<engine::Material>(*asset), 0};
    prepare(*it->second.Instance);
  }
  ++it->second.refCt;
  return it->second.Instance;
}

void RectClipSync::DespawnMaterial(const reflect::Ref<engine::Material>& instance) {
  VUSK_HOTFIX(&RectClipSync::DespawnMaterial, instance);
  // Materials that PreCheck refuses were not handed out as copies, so there is nothing to take
  // back.
  if (!PreCheck(instance)) {
    // A none instance in cache mode still purges the broken entries.
    if (useCache && !instance) DespawnMaterialInCache(instance);
    return;
  }
  useCache ? DespawnMaterialInCache(instance) : DespawnMaterialDirect(instance);
}

void RectClipSync::DespawnMaterialDirect(const reflect::Ref<engine::Material>& instance) {
  VUSK_HOTFIX(&RectClipSync::DespawnMaterialDirect, instance);
  // erase returns how many entries it removed, so a material this sync did not record, or has
  // already taken back, is left alone.
  if (_materialSet.erase(instance)) engine::Destroy(instance);
}

void RectClipSync::DespawnMaterialInCache(const reflect::Ref<engine::Material>& instance) {
  VUSK_HOTFIX(&RectClipSync::DespawnMaterialInCache, instance);
  if (!instance) {
    D::LogError(reflect::Value("instance is nil"));
    errorKeys.clear();
    // The keys are gathered first and erased in a second loop, because erasing from the map inside
    // a range-for would invalidate its iterator.
    for (const auto& [key, node] : _materialDic)
      if (!node.Instance || !node.asset) errorKeys.push_back(key);
    for (const auto& key : errorKeys) {
      D::LogError(reflect::Value("errorKeys is nil \t" + key));
      _materialDic.erase(key);
    }
    errorKeys.clear();
    return;
  }
  if (outline_shader(*instance)) return;
  // The caller has just the copy, not the asset name it was stored under, so the entry is found by
  // comparing instances.
  for (auto it = _materialDic.begin(); it != _materialDic.end(); ++it) {
    if (it->second.Instance != instance) continue;
    if (--it->second.refCt <= 0) {
      // Erasing invalidates the iterator, so the loop must be left right after, as the return
      // below does.
      _materialDic.erase(it);
      engine::Destroy(instance);
    }
    return;
  }
}

// Runs fn on the recorded copies of the current mode, skipping empty references. The rectangle and
// alpha updates both go through it.
template <class F>
void RectClipSync::each_material(const F& fn) const {
  if (useCache) {
    for (const auto& [name, node] : _materialDic)
      if (node.Instance) fn(*node.Instance);
  } else {
    for (const auto& m : _materialSet)
      if (m) fn(*m);
  }
}

void RectClipSync::LateUpdate() {
  VUSK_HOTFIX(&RectClipSync::LateUpdate);
  // An object whose transform is not a RectTransform has no corners to measure, so its copies keep
  // the rectangle they have.
  engine::RectTransform* rect = transform().as_rect();
  if (!rect) return;
  _wcCache = rect->world_corners();
  // Packs x and y of corners 0 and 2 and drops z: corner 0 at (-2, -1) and corner 2 at (2, 1) give
  // (-2, -1, 2, 1). The z and w parts are therefore a second point, not a width and height.
  const engine::Vector4 now{_wcCache[0].x, _wcCache[0].y, _wcCache[2].x, _wcCache[2].y};
  // A rectangle that has not moved costs one comparison instead of a write to each copy.
  if (now == _lastClipRect) return;
  _clipRect = _lastClipRect = now;
  each_material([&](engine::Material& m) { m.SetVector("_CustomClipRect", _clipRect); });
}

// Fades the recorded copies from start to end over duration. A running fade is killed first, as
// two of them would write the same factor in turn.
void RectClipSync::DoAlphaChange(float start, float end, float duration) {
  VUSK_HOTFIX(&RectClipSync::DoAlphaChange, start, end, duration);
  if (alphaTweener) alphaTweener->Kill();
  alphaTweener = nullptr;
  const reflect::Ref<RectClipSync> self(this);
  // The getter returns the given start, so the fade begins there whatever alpha the copies have
  // now. The setter holds a reference to this component and checks that it is still alive before
  // using it.
  auto track = std::make_unique<engine::ValueTrack<float>>(
      reflect::Ref<reflect::Object>(self), [start] { return start; },
      [self](const float& value) {
        if (self.alive()) self->RefreshAlpha(value);
      },
      end);
  alphaTweener = engine::TweenManager::current().create<engine::Tweener>(std::move(track), duration);
  alphaTweener->Play();
}

void RectClipSync::RefreshAlpha(float alpha) {
  VUSK_HOTFIX(&RectClipSync::RefreshAlpha, alpha);
  each_material([&](engine::Material& m) { m.SetFloat("_CustomAlphaFactor", alpha); });
}

void RectClipSync::OnDestroy() {
  VUSK_HOTFIX(&RectClipSync::OnDestroy);
  // Stops the fade together with the component, so that it does not go on stepping without a
  // target.
  if (alphaTweener) alphaTweener->Kill();
  alphaTweener = nullptr;
}

// ---- the tracker ----

void RectClipTracker::Awake() {
  VUSK_HOTFIX(&RectClipTracker::Awake);
  // The sync may be assigned before or after Awake. TryInitialize waits for both, so whichever
  // comes second does the setup.
  _awaken = true;
  TryInitialize();
}

void RectClipTracker::OnDestroy() {
  VUSK_HOTFIX(&RectClipTracker::OnDestroy);
  CleanupMaterials();
}

void RectClipTracker::SetClipSync(const reflect::Ref<RectClipSync>& clipSync, ClipType clipType) {
  VUSK_HOTFIX(&RectClipTracker::SetClipSync, clipSync, clipType);
  // Copies go back to the sync that made them, before another takes over.
  if (_clipSync != clipSync) CleanupMaterials();
  _clipSync = clipSync;
  _clipType = clipType;
  TryInitialize();
}

void RectClipTracker::TryInitialize() {
  VUSK_HOTFIX(&RectClipTracker::TryInitialize);
  if (!_awaken || !_clipSync) return;
  // Held copies go back before new ones are requested. Setup overwrites _materials, and a copy
  // dropped there without DespawnMaterial would stay recorded in the sync.
  CleanupMaterials();
  SetupMaterialInstance();
}

void RectClipTracker::CleanupMaterials() {
  VUSK_HOTFIX(&RectClipTracker::CleanupMaterials);
  if (_materials.empty()) return;
  // Without a sync there is nobody to take the copies back, so the list is just emptied.
  if (_clipSync)
    for (const auto& m : _materials) _clipSync->DespawnMaterial(m);
  _materials.clear();
}

void RectClipTracker::SetupMaterialInstance() {
  VUSK_HOTFIX(&RectClipTracker::SetupMaterialInstance);
  switch (_clipType) {
    case ClipType::Particle:
      return SetupMaterialInstanceParticle();
    case ClipType::Maskable:
      return SetupMaterialInstanceMaskable();
    case ClipType::Spine:
      return SetupMaterialInstanceSpine();
  }
  // Reached when _clipType holds a number outside the three enum values.
  throw base::Failure("Invalid clipType: " + std::to_string(static_cast<int32_t>(_clipType)));
}

void RectClipTracker::SetupMaterialInstanceParticle() {
  VUSK_HOTFIX(&RectClipTracker::SetupMaterialInstanceParticle);
  const auto renderer = object()->GetComponent<engine::ParticleSystemRenderer>();
  auto holder = object()->GetComponent<ParticelMaterialAssets>();
  // The renderer's materials are saved on the first setup alone. By a later one the renderer is
  // drawing clipped copies, and saving again would make those copies the originals.
  if (!holder) {
    holder = object()->AddComponent<ParticelMaterialAssets>();
    if (renderer) holder->m_Assets = renderer->sharedMaterials;
  }
  if (!renderer || holder->m_Assets.empty()) {
    D::LogError(reflect::Value("!!! SetupMaterialInstanceParticle"));
    return;
  }
  // One slot per saved material keeps the indexes aligned. A material PreCheck refuses leaves its
  // slot none: with a second material named "empty" the result is {copy, none}.
  std::vector<reflect::Ref<engine::Material>> clipped(holder->m_Assets.size());
  for (size_t i = 0; i < clipped.size(); ++i)
    if (RectClipSync::PreCheck(holder->m_Assets[i]))
      clipped[i] = _clipSync->SpawnMaterial(holder->m_Assets[i]);
  // The tracker's list is filled before clipped is moved into the renderer; after the move its
  // contents can no longer be relied on.
  _materials = clipped;
  renderer->set_sharedMaterials(std::move(clipped));
}

void RectClipTracker::SetupMaterialInstanceMaskable() {
  VUSK_HOTFIX(&RectClipTracker::SetupMaterialInstanceMaskable);
  const auto graphic = object()->GetComponent<engine::MaskableGraphic>();
  if (!graphic || !graphic->material()) {
    D::LogErrorFormat("SetupMaterialInstanceMaskable img.material == null img: {0}",
                      {graphic ? reflect::Value(graphic->name()) : reflect::Value()});
    return;
  }
  auto holder = object()->GetComponent<MaterialAsset>();
  // As with particles, the material is saved once, so a repeated setup starts from the graphic's
  // own material and not from a clipped copy.
  if (!holder) {
    holder = object()->AddComponent<MaterialAsset>();
    holder->m_Asset = graphic->material();
  }
  // A refused material leaves _materials empty and the graphic drawing what it had, though the
  // holder has been added by now.
  if (!RectClipSync::PreCheck(holder->m_Asset)) return;
  _materials = {_clipSync->SpawnMaterial(holder->m_Asset)};
  graphic->set_material(_materials.front());
}

void RectClipTracker::SetupMaterialInstanceSpine() {
  // No holder component is needed here, since a repeated setup can read the unclipped material
  // from the skeleton's data again.
  VUSK_HOTFIX(&RectClipTracker::SetupMaterialInstanceSpine);
  const auto skeleton = object()->GetComponent<engine::SkeletonAnimation>();
  if (!skeleton) return D::LogError(reflect::Value("!!! SetupMaterialInstanceSpine skn == null"));
  // The unclipped material is the page's, which the skeleton's data keeps.
  const reflect::Ref<engine::Material> asset =
      skeleton->skeletonDataAsset ? skeleton->skeletonDataAsset->material : reflect::Ref<engine::Material>();
  if (!asset) return D::LogError(reflect::Value("!!! SetupMaterialInstanceSpine materialAsset == null"));
  if (!RectClipSync::PreCheck(asset)) return;
  _materials = {_clipSync->SpawnMaterial(asset)};
  skeleton->SetMaterialOverride(asset, _materials.front());
}

VUSK_ENUM(ClipType) {
  type.value("Particle", ClipType::Particle);
  type.value("Maskable", ClipType::Maskable);
  type.value("Spine", ClipType::Spine);
}

VUSK_CLASS(RectClipSync, engine::Component) {
  type.static_field("useCache", &Self::useCache);
  type.method("SetRectClip", &Self::SetRectClip);
  type.method("SetupRectClipTracker", &Self::SetupRectClipTracker);
  type.method("DoAlphaChange", &Self::DoAlphaChange);
  type.method("RefreshAlpha", &Self::RefreshAlpha);
  type.method("PreCheck", &Self::PreCheck);
  type.method("SpawnMaterial", &Self::SpawnMaterial);
  type.method("DespawnMaterial", &Self::DespawnMaterial);
  type.method("SpawnDirect", &Self::SpawnDirect);
  type.method("SpawnByCache", &Self::SpawnByCache);
  type.method("DespawnMaterialDirect", &Self::DespawnMaterialDirect);
  type.method("DespawnMaterialInCache", &Self::DespawnMaterialInCache);
  type.method("LateUpdate", &Self::LateUpdate).hidden();
  type.method("OnDestroy", &Self::OnDestroy).hidden();
}

VUSK_CLASS(RectClipTracker, engine::Component) {
  type.method("SetClipSync", &Self::SetClipSync);
  type.method("CleanupMaterials", &Self::CleanupMaterials);
  type.method("Awake", &Self::Awake).hidden();
  type.method("OnDestroy", &Self::OnDestroy).hidden();
  type.method("TryInitialize", &Self::TryInitialize).hidden();
  type.method("SetupMaterialInstance", &Self::SetupMaterialInstance).hidden();
  type.method("SetupMaterialInstanceParticle", &Self::SetupMaterialInstanceParticle).hidden();
  type.method("SetupMaterialInstanceMaskable", &Self::SetupMaterialInstanceMaskable).hidden();
  type.method("SetupMaterialInstanceSpine", &Self::SetupMaterialInstanceSpine).hidden();
}

VUSK_CLASS(ParticelMaterialAssets, engine::Component) {
  type.field("m_Assets", &Self::m_Assets);
  // The getter returns the vector by value, so editing the returned list changes nothing until it
  // is assigned back.
  type.property("Assets", &Self::get_Assets, &Self::set_Assets);
}

VUSK_CLASS(MaterialAsset, engine::Component) { type.field("m_Asset", &Self::m_Asset); }
