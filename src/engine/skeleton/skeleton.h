#pragma once
// A pose of a SkeletonData: each bone's local values and world transform, each slot's attachment
// and colour. Animations write the local values; UpdateWorldTransform derives the rest; a mesher
// turns the slots into quads.
#include <cstdint>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  /// World transform (skeleton space): [a b; c d] and the origin.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct Slot {
  int32_t attachment = -1;
  glm::vec4 color{1};
};

class Skeleton {
 public:
  explicit Skeleton(reflect::Ref<SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const reflect::Ref<SkeletonData>& data_ref() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }

  /// -1 mirrors the skeleton about its vertical (x) or horizontal (y) axis.
  float scaleX = 1, scaleY = 1;
  float x = 0, y = 0;
  glm::vec4 color{1};

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void UpdateWorldTransform();

 private:
  reflect::Ref<SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

/// Quads of every slot with a region, in draw order: four vertices and six indexes each, in
/// skeleton space times `unit` (z 0), with the skeleton's and slot's colours multiplied by `tint`.
/// The streams are sized and written in place, so a steady pose allocates nothing.
struct SkeletonQuads {
  std::vector<glm::vec3> positions;
  std::vector<Color32> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  void build(const Skeleton& skeleton, float unit, glm::vec4 tint);
};

}  // namespace engine
