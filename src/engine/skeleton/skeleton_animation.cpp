/*
 * Keeps a skeleton's pose and the mesh drawn from it in step, driven either by animation tracks of
 * its own or by the Animator on the same object. Both drivers join the animation stage while
 * enabled and follow one path: write the bones' local values, derive the world transforms, then
 * rebuild the mesh. The pose exists only after Initialize has found data, so the methods here
 * check for it and do nothing without it. The reflection entries at the end expose the components'
 * fields and methods by name.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_stage.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

// The renderer.

namespace {

// The first component of its kind on `owner`, added when there is none; `cached` holds on to it while
// it stays there, as it stays the first of its kind.
template <class T>
T& first_component(SceneObject& owner, reflect::Ref<T>& cached) {
  // The cached component is dropped when it has gone, sits on another object or is about to be
  // destroyed.
  if (!cached || cached->object() != &owner || cached->destroy_pending()) {
    cached = owner.GetComponent<T>();
    if (!cached) cached = owner.AddComponent<T>();
  }
  return *cached;
}

}  // namespace

void SkeletonRenderer::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  // The old pose goes first, so without usable data the component ends up with none instead of a
  // stale one.
  skeleton_.reset();
  if (!skeletonDataAsset || skeletonDataAsset->destroyed()) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
  UpdateMesh();
}

reflect::Ref<Material> SkeletonRenderer::drawn_material() const {
  if (!skeletonDataAsset) return {};
  const reflect::Ref<Material>& page = skeletonDataAsset->material;
  // The data's own material is the fallback, also when the replacement has since been destroyed.
  for (const auto& [original, replacement] : overrides_)
    if (original == page && replacement && !replacement->destroyed()) return replacement;
  return page;
}

void SkeletonRenderer::SetMaterialOverride(const reflect::Ref<Material>& original,
                                           const reflect::Ref<Material>& replacement) {
  // Removing the old entry first keeps at most one per original; with no replacement, the removal
  // is all that happens.
  std::erase_if(overrides_, [&](const auto& o) { return o.first == original; });
  if (original && replacement) overrides_.emplace_back(original, replacement);
  if (skeleton_) UpdateMesh();
}

void SkeletonRenderer::UpdateMesh() {
  SceneObject* owner = object();
  if (!skeleton_ || !owner) return;
  MeshFilter& filter = first_component(*owner, filter_);
  MeshRenderer& renderer = first_component(*owner, renderer_);
  if (!mesh_) {
    mesh_ = reflect::make<Mesh>();
    mesh_->name = "Skeleton " + skeletonDataAsset->name;
    mesh_->submeshes.resize(1);
  }
  if (filter.sharedMesh != mesh_) filter.sharedMesh = mesh_;
  // Handed over only when it changes, so that the renderer's own copies (a fade) stay.
  if (reflect::Ref<Material> wanted = drawn_material(); wanted != applied_) {
    renderer.set_sharedMaterial(wanted);
    applied_ = wanted;
  }
  quads_.build(*skeleton_, meshScale, glm::vec4(1));
  // The streams trade places: last frame's buffers take the next build, and nothing is allocated.
  mesh_->vertices.swap(quads_.positions);
  mesh_->colors.swap(quads_.colors);
  mesh_->uv[0].swap(quads_.uvs);
  // After the swaps quads_ holds the previous streams, so the current geometry has to be read from
  // the mesh.
  mesh_->submeshes[0].swap(quads_.indices);
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();
}

void SkeletonRenderer::on_destroyed() {
  skeleton_.reset();
  overrides_.clear();
  mesh_ = nullptr;
  filter_ = nullptr;
  renderer_ = nullptr;
  Component::on_destroyed();
}

// The animation.

void SkeletonAnimation::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  // Dropped before the base rebuilds, so a state never outlives the pose it was made for.
  state_.reset();
  SkeletonRenderer::Initialize(overwrite);
  if (!skeleton_) return;
  state_ = std::make_unique<SkeletonState>(skeletonDataAsset);
  if (!_animationName.empty()) {
    state_->SetAnimation(0, _animationName, loop);
    // Poses the first frame of the animation without advancing it; otherwise the setup pose meshed
    // by the base would show until the next step.
    Update(0);
  }
}

std::string SkeletonAnimation::AnimationName() const {
  if (!state_) return _animationName;
  const auto entry = state_->GetCurrent(0);
  return entry ? entry->animationName() : std::string();
}

void SkeletonAnimation::set_AnimationName(const std::string& name) {
  // Before there is a state, the name is only stored, and Initialize plays it.
  if (!state_) {
    _animationName = name;
    return;
  }
  // Compares with what track 0 plays, not with the stored name: if the track was switched from
  // walk to run through the state, assigning walk starts it again.
  if (name == AnimationName()) return;
  _animationName = name;
  if (name.empty()) {
    state_->ClearTrack(0);
  } else {
    state_->SetAnimation(0, name, loop);
  }
}

void SkeletonAnimation::Update(float seconds) {
  if (!ready()) return;
  // The order matters: advance the tracks, write local values, derive world transforms, mesh. At a
  // timeScale of 0.5, a frame of 0.02 s advances the tracks by 0.01 s.
  state_->Update(seconds * timeScale);
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  UpdateMesh();
}

void SkeletonAnimation::Step(float seconds) {
  Update(seconds);
  // Listeners are called last, so they find the pose and mesh of this step finished.
  if (state_) state_->DispatchEvents();
}

void SkeletonAnimation::OnEnable() {
  AnimationStage::join(
      *this, [](Component& c, float seconds) { static_cast<SkeletonAnimation&>(c).Step(seconds); },
      AnimationBand::Skeletons);
}

void SkeletonAnimation::OnDisable() { AnimationStage::leave(*this); }

// The animator-driven skeleton.

void SkeletonAnimator::Refresh() {
  SceneObject* owner = object();
  if (!owner) return;
  // Does nothing once a pose exists, but picks up data that was assigned after Awake.
  Initialize(false);
  if (!skeleton_) return;
  auto animator = owner->GetComponent<Animator>();
  if (!animator || animator->layerCount() == 0) return;
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  const SkeletonData& data = *skeletonDataAsset;
  for (const SkeletonAnimationData& a : data.animations) {
    // The state and the animation are matched by the hash of their names. With no match the last
    // pose stays and is meshed again.
    if (a.nameHash != info.shortNameHash) continue;
    // One track, posed from the setup pose at the state's place in its clip.
    SkeletonState pose(skeletonDataAsset);
    // Without this, bones the new state's animation doesn't key would keep values from the state
    // before.
    skeleton_->SetToSetupPose();
    // A looping state keeps the fraction, so 2.25 becomes 0.25; any other is held within 0 to 1,
    // so 1.3 becomes 1. With an animation of 2 s, 0.25 then gives a track time of 0.5 s.
    const float n = info.loop ? info.normalizedTime - std::floor(info.normalizedTime)
                              : std::clamp(info.normalizedTime, 0.f, 1.f);
    if (auto entry = pose.SetAnimation(0, a.name, false)) entry->trackTime = n * a.duration;
    pose.Apply(*skeleton_);
    break;
  }
  skeleton_->UpdateWorldTransform();
  UpdateMesh();
}

void SkeletonAnimator::OnEnable() {
  AnimationStage::join(
      *this, [](Component& c, float) { static_cast<SkeletonAnimator&>(c).Refresh(); },
      AnimationBand::Skeletons);
}

void SkeletonAnimator::OnDisable() { AnimationStage::leave(*this); }

}  // namespace engine

VUSK_CLASS(engine::SkeletonRenderer, engine::Component) {
  type.field("skeletonDataAsset", &Self::skeletonDataAsset);
  type.field("meshScale", &Self::meshScale);
  type.method("Initialize", &Self::Initialize).defaults(false);
  type.method("SetMaterialOverride", &Self::SetMaterialOverride);
  type.property("valid", &Self::valid);
}

VUSK_CLASS(engine::SkeletonAnimation, engine::SkeletonRenderer) {
  type.field("_animationName", &Self::_animationName);
  type.field("loop", &Self::loop);
  type.field("timeScale", &Self::timeScale);
  type.property("AnimationName", &Self::AnimationName, &Self::set_AnimationName);
  // The cast picks the overload that takes seconds over the Update inherited from Component.
  type.method("Update", static_cast<void (Self::*)(float)>(&Self::Update));
}

VUSK_CLASS(engine::SkeletonAnimator, engine::SkeletonRenderer) { type.method("Refresh", &Self::Refresh); }
