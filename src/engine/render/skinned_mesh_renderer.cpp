/*
 * Deforms a shared mesh by blend shapes and bones into a private copy and submits that copy for
 * drawing. Both the bounds getters and collect go through drawn_mesh, which compares the current
 * pose, weights and source mesh with those last applied and calls deform only on a difference. No
 * setter has to flag a change, because moved bones and edited weights are noticed at the next
 * call. The cached state is changed from const methods.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "base/failure.h"
#include "engine/render/renderer_items.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

int32_t shape_count(const reflect::Ref<Mesh>& mesh) {
  return mesh ? static_cast<int32_t>(mesh->blendShapes.size()) : 0;
}

// Uses only the 3x3 part, so translation does not affect a direction, and scales the result back
// to unit length. A matrix that flattens the direction to zero leaves it as it was.
glm::vec3 turned(const glm::mat4& m, glm::vec3 direction) {
  const glm::vec3 v = glm::mat3(m) * direction;
  const float length = glm::length(v);
  return length > 0 ? v / length : direction;
}

}  // namespace

void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float weight) {
  if (index < 0 || index >= shape_count(sharedMesh))
    base::fail(base::FailureKind::IndexOutOfRange, "blend shape {} of {}", index, shape_count(sharedMesh));
  // The list grows only as far as the highest index set; readers take a missing weight as 0.
  if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(index + 1, 0.f);
  weights_[index] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const {
  if (index < 0 || index >= shape_count(sharedMesh))
    base::fail(base::FailureKind::IndexOutOfRange, "blend shape {} of {}", index, shape_count(sharedMesh));
  return static_cast<size_t>(index) < weights_.size() ? weights_[index] : 0.f;
}

// Asks for one bone weight per vertex, and deform relies on that when it indexes boneWeights by
// vertex.
bool SkinnedMeshRenderer::skins(const Mesh& mesh) const {
  return !mesh.bindposes.empty() && mesh.boneWeights.size() == mesh.vertices.size();
}

bool SkinnedMeshRenderer::update_pose(const Mesh& mesh) const {
  // An unskinned mesh gets an empty pose, which deform reads as "no bones".
  const size_t count = skins(mesh) ? mesh.bindposes.size() : 0;
  bool changed = pose_.size() != count;
  pose_.resize(count);
  if (count == 0) return changed;
  const glm::mat4 to_local = transform().world_to_local();
  for (size_t i = 0; i < count; ++i) {
    const Transform* bone = i < bones.size() && bones[i] ? bones[i].get() : nullptr;
    // Read from right to left: mesh space to bone space at bind time, out to the world by the
    // bone's present place, then into this renderer's space, because collect applies the
    // renderer's own matrix afterwards. A missing bone gives the identity, so its vertices keep
    // their place.
    const glm::mat4 m = bone ? to_local * bone->local_to_world() * mesh.bindposes[i] : glm::mat4(1);
    if (m != pose_[i]) pose_[i] = m, changed = true;
  }
  return changed;
}

const Mesh* SkinnedMeshRenderer::drawn_mesh() const {
  if (!sharedMesh) return nullptr;
  const Mesh& mesh = *sharedMesh;
  // With nothing to deform, the shared mesh itself is returned and no copy is made.
  if (!skins(mesh) && mesh.blendShapes.empty()) return &mesh;
  const bool fresh = source_ != sharedMesh || source_version_ != mesh.version() || !out_;
  // update_pose stands first on purpose: behind a true `fresh`, the short circuit would skip it
  // and deform would work with an old pose.
  bool changed = update_pose(mesh) || fresh;
  applied_weights_.resize(mesh.blendShapes.size());
  for (size_t i = 0; i < applied_weights_.size(); ++i) {
    const float w = i < weights_.size() ? weights_[i] : 0.f;
    if (w != applied_weights_[i]) applied_weights_[i] = w, changed = true;
  }
  // These parts do not depend on pose or weights, so they are copied only when the source mesh or
  // its version changes.
  if (fresh) {
    if (!out_) out_ = reflect::make<Mesh>();
    out_->name = mesh.name + " (Skinned)";
    out_->colors = mesh.colors;
    out_->uv = mesh.uv;
    out_->submeshes = mesh.submeshes;
    source_ = sharedMesh;
    source_version_ = mesh.version();
  }
  if (changed) deform(mesh);
  return out_.get();
}

void SkinnedMeshRenderer::deform(const Mesh& mesh) const {
  const size_t n = mesh.vertices.size();
  Mesh& out = *out_;
  // Starts again from the source each time; adding to the last result would pile up the
  // deformation.
  out.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
  const bool normals = mesh.normals.size() == n, tangents = mesh.tangents.size() == n;
  // When the count does not match the vertices, the range runs from end to end and leaves the
  // output empty.
  out.normals.assign(normals ? mesh.normals.begin() : mesh.normals.end(), mesh.normals.end());
  out.tangents.assign(tangents ? mesh.tangents.begin() : mesh.tangents.end(), mesh.tangents.end());

  for (size_t s = 0; s < mesh.blendShapes.size(); ++s) {
    // Weights are percentages: 50 adds half of each delta, and values above 100 overshoot. Shapes
    // are applied before the bones because their deltas are in the mesh's unposed space.
    const float w = applied_weights_[s] / 100.f;
    const BlendShape& shape = mesh.blendShapes[s];
    if (w == 0 || shape.delta_positions.size() != n) continue;  // a shape of another vertex count is ignored
    for (size_t v = 0; v < n; ++v) out.vertices[v] += w * shape.delta_positions[v];
    if (normals && shape.delta_normals.size() == n)
      for (size_t v = 0; v < n; ++v)
        out.normals[v] = glm::normalize(out.normals[v] + w * shape.delta_normals[v]);
  }

  if (!pose_.empty()) {
    for (size_t v = 0; v < n; ++v) {
      const BoneWeight& bw = mesh.boneWeights[v];
      glm::mat4 m(0);
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        const int32_t bone = bw.index[k];
        // Influences with no weight or a bone outside the pose are left out.
        if (bw.weight[k] <= 0 || bone < 0 || static_cast<size_t>(bone) >= pose_.size()) continue;
        m += bw.weight[k] * pose_[bone];
        total += bw.weight[k];
      }
      if (total <= 0) continue;  // unweighted: stays where the mesh has it
      // Makes up for influences left out: weights 0.6 and 0.2 total 0.8 and act as 0.75 and 0.25.
      m /= total;
      out.vertices[v] = glm::vec3(m * glm::vec4(out.vertices[v], 1));
      if (normals) out.normals[v] = turned(m, out.normals[v]);
      // The w component is a sign for the bitangent, not a direction, so it passes through
      // unchanged.
      if (tangents) out.tangents[v] = glm::vec4(turned(m, glm::vec3(out.tangents[v])), out.tangents[v].w);
    }
  }
  // Has to follow the last vertex write, since the bounds getters and the sort centre in collect
  // read these bounds.
  out.RecalculateBounds();
  out.MarkChanged();
}

Bounds SkinnedMeshRenderer::localBounds() const {
  const Mesh* mesh = drawn_mesh();
  return mesh ? mesh->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
  const Mesh* mesh = drawn_mesh();
  return mesh ? world_bounds(mesh->bounds(), transform().local_to_world()) : Bounds();
}

// The camera may be dereferenced below because draws_for returns false for a null one.
void SkinnedMeshRenderer::collect(const Camera* camera, DrawList& out) {
  if (!draws_for(*this, camera)) return;
  const Mesh* mesh = drawn_mesh();
  if (!mesh) return;
  const glm::mat4 model = transform().local_to_world();
  push_submeshes(*this, *mesh, model, world_bounds(mesh->bounds(), model).center.glm(), *camera, out);
}

void SkinnedMeshRenderer::on_destroyed() {
  DrawSource::remove(this);
  out_ = {};
  source_ = {};
  Renderer::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::SkinnedMeshRenderer, engine::Renderer) {
  type.field("sharedMesh", &Self::sharedMesh);
  type.field("bones", &Self::bones);
  type.field("rootBone", &Self::rootBone);
  // Bound directly to the list, so writes through this field skip the index check. drawn_mesh
  // copes with any length: missing weights count as 0 and surplus ones are ignored.
  type.field("m_BlendShapeWeights", &Self::weights_);
  type.method("SetBlendShapeWeight", &Self::SetBlendShapeWeight);
  type.method("GetBlendShapeWeight", &Self::GetBlendShapeWeight);
  type.property("localBounds", &Self::localBounds);
  type.property("bounds", &Self::bounds);
}
