#pragma once
// Skeletons in the world. Each meshes its pose into the mesh filter of its object, which the mesh
// renderer there draws, so sorting layers, property blocks, texture swaps and per-renderer
// material copies work as for any mesh. They advance in the skeleton band of the animation stage,
// after the animators and clip players of the frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_state.h"

namespace engine {

/// What draws a Skeleton through its object's MeshRenderer (added, with a MeshFilter, when missing).
class SkeletonRenderer : public Component {
 public:
  reflect::Ref<SkeletonData> skeletonDataAsset;
  /// Skeleton units to the object's local units.
  float meshScale = 1;
  /// Draws `replacement` wherever the skeleton would draw `original` (a clipped copy of its page's
  /// material); none removes the override. A destroyed replacement is passed over.
  void SetMaterialOverride(const reflect::Ref<Material>& original, const reflect::Ref<Material>& replacement);

  /// Null until Initialize found data.
  Skeleton* skeleton() const { return skeleton_.get(); }
  /// Builds the pose from skeletonDataAsset; `overwrite` builds it anew when there is one already.
  virtual void Initialize(bool overwrite);
  bool valid() const { return skeleton_ != nullptr; }
  /// Writes the current pose into the object's mesh.
  void UpdateMesh();
  /// The material drawn for the data's page, after the overrides.
  reflect::Ref<Material> drawn_material() const;
  const Mesh* mesh() const { return mesh_.get(); }

  void Awake() override { Initialize(false); }

 protected:
  void on_destroyed() override;
  std::unique_ptr<Skeleton> skeleton_;

 private:
  reflect::Ref<Mesh> mesh_;
  // The object's filter and renderer, looked up again only once they go.
  reflect::Ref<MeshFilter> filter_;
  reflect::Ref<MeshRenderer> renderer_;
  SkeletonQuads quads_;
  reflect::Ref<Material> applied_;
  std::vector<std::pair<reflect::Ref<Material>, reflect::Ref<Material>>>
      overrides_;  // the material last handed to the renderer
};

/// A world skeleton that plays animations on tracks.
class SkeletonAnimation : public SkeletonRenderer {
 public:
  /// Played on track 0 when the skeleton is built, and read back as what track 0 plays.
  std::string _animationName;
  bool loop = false;
  float timeScale = 1;

  SkeletonState* state() const { return state_.get(); }
  /// Ready: a pose and a state to play it.
  bool ready() const { return skeleton_ && state_; }
  std::string AnimationName() const;
  /// Plays `name` on track 0 with `loop`; the same name again changes nothing.
  void set_AnimationName(const std::string& name);

  void Initialize(bool overwrite) override;
  using Component::Update;
  /// Advances the tracks by `seconds`, poses and meshes; listeners hear of it in the frame step.
  void Update(float seconds);
  /// The frame step: Update by the frame's time, then the listeners.
  void Step(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<SkeletonState> state_;
};

/// A world skeleton posed by the Animator on its object: the animation named as the current state
/// of layer 0, at the state's normalised time.
class SkeletonAnimator : public SkeletonRenderer {
 public:
  /// Poses and meshes from the animator now.
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
