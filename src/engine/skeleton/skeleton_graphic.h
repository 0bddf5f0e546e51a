#pragma once
// A skeleton on a canvas: a maskable graphic whose mesh is the pose, so masks, clipping, canvas
// groups and sorting treat it as any other graphic. It advances in the skeleton band of the
// animation stage.
#include <memory>
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/skeleton/skeleton_state.h"

namespace engine {

class SkeletonGraphic : public MaskableGraphic {
 public:
  reflect::Ref<SkeletonData> skeletonDataAsset;
  /// Played on track 0 when the skeleton is built.
  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1;
  /// Holds the pose and the tracks where they are: nothing advances or is meshed anew.
  bool freeze = false;
  /// Skeleton units to canvas units.
  float meshScale = 100;

  Skeleton* skeleton() const { return skeleton_.get(); }
  SkeletonState* state() const { return state_.get(); }
  bool ready() const { return skeleton_ && state_; }
  std::string AnimationName() const;
  void Initialize(bool overwrite);
  /// Advances the tracks by `seconds` and marks the mesh for the canvas; listeners hear of it in
  /// the frame step.
  using Graphic::Update;
  void Update(float seconds);
  void Step(float seconds);

  /// The page's material unless the graphic has its own.
  reflect::Ref<Material> defaultMaterial() const override;
  reflect::Ref<Texture> mainTexture() const override;

  void Awake() override { Initialize(false); }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void on_destroyed() override;

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<SkeletonState> state_;
  SkeletonQuads quads_;
};

}  // namespace engine
