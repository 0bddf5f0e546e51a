#pragma once
// A mesh bent by bones and blend shapes, on the CPU: each frame the pose or the weights changed, the
// renderer writes the deformed streams into a mesh of its own, which the pass draws as a plain mesh.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "reflect/builder.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer, public DrawSource {
  VUSK_REFLECTED(SkinnedMeshRenderer);

 public:
  reflect::Ref<Mesh> sharedMesh;
  /// One transform a bind pose of the mesh. A missing bone holds its vertices where the bind pose
  /// put them.
  std::vector<reflect::Ref<Transform>> bones;
  /// Where the bones hang from, for content that looks for it; the skinning reads `bones`.
  reflect::Ref<Transform> rootBone;

  /// 0..100 is none to the full shape; values outside extrapolate. Throws IndexOutOfRange for an
  /// index the shared mesh has no shape for.
  void SetBlendShapeWeight(int32_t index, float weight);
  float GetBlendShapeWeight(int32_t index) const;

  /// The mesh as drawn, in this renderer's space: the shared mesh itself when it has neither skin
  /// nor shapes, else this renderer's deformed copy, brought up to date by the call. Null without
  /// a shared mesh.
  const Mesh* drawn_mesh() const;
  /// The drawn mesh's box, in this renderer's space and in world space.
  Bounds localBounds() const;
  Bounds bounds() const;

  void OnEnable() override { DrawSource::add(this); }
  void OnDisable() override { DrawSource::remove(this); }
  void collect(const Camera* camera, DrawList& out) override;

 protected:
  void on_destroyed() override;

 private:
  bool skins(const Mesh& mesh) const;
  /// Bone matrices from the shared mesh's space to this renderer's; true when any changed.
  bool update_pose(const Mesh& mesh) const;
  void deform(const Mesh& mesh) const;

  std::vector<float> weights_;  // by shape index; missing entries weigh 0

  // The deformed copy and what it was made from.
  mutable reflect::Ref<Mesh> out_;
  mutable reflect::Ref<Mesh> source_;
  mutable uint64_t source_version_ = 0;
  mutable std::vector<glm::mat4> pose_;
  mutable std::vector<float> applied_weights_;
};

}  // namespace engine
