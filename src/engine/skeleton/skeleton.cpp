/*
 * Turns the bones' local values into world transforms and the slots that show a region into
 * textured, coloured quads. The pose starts from the data's setup values, and bones and slots run
 * parallel to the lists in the data, index for index. Whoever changes local values has to call
 * UpdateWorldTransform before SkeletonQuads::build, which reads only the world values.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kRadians = 3.14159265358979f / 180.f;

Color32 to_color32(glm::vec4 c) {
  // Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and anything above 1 gives 255.
  const auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

Skeleton::Skeleton(reflect::Ref<SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& setup = data_->bones[i];
    Bone& bone = bones_[i];
    bone.x = setup.x;
    bone.y = setup.y;
    bone.rotation = setup.rotation;
    bone.scaleX = setup.scaleX;
    bone.scaleY = setup.scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].attachment = data_->slots[i].attachment;
    slots_[i].color = data_->slots[i].color.glm();
  }
}

void Skeleton::UpdateWorldTransform() {
  // Parents are listed before their children, so one pass in order suffices.
  const BoneData* setup = data_->bones.data();
  Bone* bones = bones_.data();
  const float sx = scaleX, sy = scaleY, ox = x, oy = y;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones[i];
    const float r = bone.rotation * kRadians;
    const float cos = std::cos(r), sin = std::sin(r);
    const float bx = bone.x, by = bone.y;
    const float la = cos * bone.scaleX, lb = -sin * bone.scaleY, lc = sin * bone.scaleX,
                ld = cos * bone.scaleY;
    const int32_t parent = setup[i].parent;
    if (parent < 0) {
      // For a root, the skeleton's scale multiplies whole rows, x the upper and y the lower, so a
      // scaleX of -1 also mirrors the bone's position: x 10 lands at -10 + ox. Children inherit
      // this through their parent's matrix.
      bone.a = la * sx;
      bone.b = lb * sx;
      bone.c = lc * sy;
      bone.d = ld * sy;
      bone.worldX = bx * sx + ox;
      bone.worldY = by * sy + oy;
      continue;
    }
    // Read once: the compiler cannot tell that writing the bone leaves its parent be.
    const Bone& p = bones[parent];
    const float pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
    // Parent matrix times local matrix. Under an unscaled parent turned by 90 degrees (a 0, b -1,
    // c 1, d 0), a child at (10, 0) lands at (0, 10) from the parent's origin.
    bone.a = pa * la + pb * lc;
    bone.b = pa * lb + pb * ld;
    bone.c = pc * la + pd * lc;
    bone.d = pc * lb + pd * ld;
    bone.worldX = pa * bx + pb * by + px;
    bone.worldY = pc * bx + pd * by + py;
  }
}

void SkeletonQuads::build(const Skeleton& skeleton, float unit, glm::vec4 tint) {
  const SkeletonData& data = skeleton.data();
  const auto& slots = skeleton.slots();
  size_t count = 0;
  for (const Slot& slot : slots) count += slot.attachment >= 0 ? 1 : 0;
  positions.resize(count * 4);
  colors.resize(count * 4);
  uvs.resize(count * 4);
  indices.resize(count * 6);
  // Counts the quads written, which falls behind `s` as soon as a slot shows nothing.
  size_t q = 0;
  const glm::vec4 base = tint * skeleton.color;
  for (size_t s = 0; s < slots.size(); ++s) {
    const Slot& slot = slots[s];
    if (slot.attachment < 0) continue;
    const RegionAttachment& region = data.regions[static_cast<size_t>(slot.attachment)];
    const Bone& bone = skeleton.bones()[static_cast<size_t>(data.slots[s].bone)];
    const auto& local = region.corners;
    glm::vec3* p = positions.data() + q * 4;
    for (int k = 0; k < 4; ++k)
      p[k] = {(bone.a * local[k].x + bone.b * local[k].y + bone.worldX) * unit,
              (bone.c * local[k].x + bone.d * local[k].y + bone.worldY) * unit, 0};
    glm::vec2* t = uvs.data() + q * 4;
    // The same order as the region's corners: lower left, lower right, upper right, upper left.
    t[0] = {region.uv.x, region.uv.y};
    t[1] = {region.uv.z, region.uv.y};
    t[2] = {region.uv.z, region.uv.w};
    t[3] = {region.uv.x, region.uv.w};
    const Color32 colour = to_color32(base * slot.color);
    std::fill_n(colors.data() + q * 4, 4, colour);
    const auto v = static_cast<uint32_t>(q * 4);
    uint32_t* i = indices.data() + q * 6;
    // Two triangles share the diagonal from corner 0 to corner 2; quad 2 gets 8, 9, 10 and 8, 10,
    // 11.
    i[0] = v;
    i[1] = v + 1;
    i[2] = v + 2;
    i[3] = v;
    i[4] = v + 2;
    i[5] = v + 3;
    ++q;
  }
}

}  // namespace engine
