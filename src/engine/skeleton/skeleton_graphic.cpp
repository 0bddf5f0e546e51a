/*
 * Shows an animated skeleton as a canvas mesh. Initialize builds the pose and its tracks from the
 * data asset. While the component is enabled, the animation stage calls Step, which advances the
 * tracks, writes them into the pose, works out the bones' world transforms and marks the vertices
 * dirty. OnPopulateMesh later makes the mesh from whatever the pose then holds. Update alone
 * records events but tells no listener; Step does both.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include "engine/animation/animation_stage.h"
#include "reflect/builder.h"

namespace engine {

// The old pose and tracks go before the asset is looked at, so overwriting with a null or
// destroyed asset leaves ready() false.
void SkeletonGraphic::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  skeleton_.reset();
  state_.reset();
  if (!skeletonDataAsset || skeletonDataAsset->destroyed()) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
  state_ = std::make_unique<SkeletonState>(skeletonDataAsset);
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  // A step of zero puts the starting animation into the pose before the first mesh; events keyed
  // at 0 wait for the next Step.
  Update(0);
  SetAllDirty();
}

std::string SkeletonGraphic::AnimationName() const {
  const auto entry = state_ ? state_->GetCurrent(0) : reflect::Ref<TrackEntry>();
  return entry ? entry->animationName() : std::string();
}

void SkeletonGraphic::Update(float seconds) {
  if (!ready() || freeze) return;
  state_->Update(seconds * timeScale);
  state_->Apply(*skeleton_);
  // Needs the local values Apply has just written, so it comes after it.
  skeleton_->UpdateWorldTransform();
  SetVerticesDirty();
}

void SkeletonGraphic::Step(float seconds) {
  Update(seconds);
  // Outside the freeze check in Update, so events recorded earlier still go out while frozen.
  if (state_) state_->DispatchEvents();
}

reflect::Ref<Material> SkeletonGraphic::defaultMaterial() const {
  if (skeletonDataAsset && skeletonDataAsset->material) return skeletonDataAsset->material;
  return Graphic::defaultMaterial();
}

reflect::Ref<Texture> SkeletonGraphic::mainTexture() const { return materialTextureOrWhite(); }

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
  // Comes before the early return, so a graphic with no skeleton has an empty mesh and not its
  // last one.
  vh.Clear();
  if (!skeleton_) return;
  quads_.build(*skeleton_, meshScale, color().glm());
  for (size_t i = 0; i < quads_.positions.size(); ++i)
    vh.AddVert(Vector3(quads_.positions[i]), quads_.colors[i], Vector2(quads_.uvs[i]));
  for (size_t i = 0; i + 2 < quads_.indices.size(); i += 3)
    vh.AddTriangle(static_cast<int32_t>(quads_.indices[i]), static_cast<int32_t>(quads_.indices[i + 1]),
                   static_cast<int32_t>(quads_.indices[i + 2]));
}

void SkeletonGraphic::OnEnable() {
  MaskableGraphic::OnEnable();
  AnimationStage::join(
      *this, [](Component& c, float seconds) { static_cast<SkeletonGraphic&>(c).Step(seconds); },
      AnimationBand::Skeletons);
}

void SkeletonGraphic::OnDisable() {
  AnimationStage::leave(*this);
  MaskableGraphic::OnDisable();
}

void SkeletonGraphic::on_destroyed() {
  skeleton_.reset();
  state_.reset();
  MaskableGraphic::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::SkeletonGraphic, engine::MaskableGraphic) {
  type.field("skeletonDataAsset", &Self::skeletonDataAsset);
  type.field("startingAnimation", &Self::startingAnimation);
  type.field("startingLoop", &Self::startingLoop);
  type.field("timeScale", &Self::timeScale);
  type.field("freeze", &Self::freeze);
  type.field("meshScale", &Self::meshScale);
  type.property("AnimationName", &Self::AnimationName);
  type.method("Initialize", &Self::Initialize).defaults(false);
  // The cast picks the overload taking seconds, since the class also brings in Graphic::Update.
  type.method("Update", static_cast<void (Self::*)(float)>(&Self::Update));
}
