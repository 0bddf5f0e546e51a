/*
 * Copies meshes, gives a filter its own instance on demand, and turns the filter's mesh into draw
 * items. Drawing and bounds both look the mesh up through drawn_mesh when called, so replacing
 * sharedMesh takes effect at the next collect.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer_items.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

reflect::Ref<Mesh> copy_mesh(const Mesh& source) {
  auto copy = reflect::make<Mesh>();
  copy->name = source.name;
  copy->vertices = source.vertices;
  copy->normals = source.normals;
  copy->tangents = source.tangents;
  copy->colors = source.colors;
  copy->uv = source.uv;
  copy->submeshes = source.submeshes;
  copy->boneWeights = source.boneWeights;
  copy->bindposes = source.bindposes;
  copy->blendShapes = source.blendShapes;
  copy->RecalculateBounds();
  return copy;
}

reflect::Ref<Mesh> MeshFilter::mesh() const {
  // Returning the own copy as it stands keeps repeated calls from copying again; after another
  // mesh is assigned, the next call copies that one.
  if (!sharedMesh || sharedMesh == own_) return sharedMesh;
  own_ = copy_mesh(*sharedMesh);
  own_->name = sharedMesh->name + " Instance";
  sharedMesh = own_;
  return own_;
}

const Mesh* MeshRenderer::drawn_mesh() const {
  const SceneObject* owner = object();
  auto filter = owner ? owner->GetComponent<MeshFilter>() : reflect::Ref<MeshFilter>();
  return filter && filter->sharedMesh ? filter->sharedMesh.get() : nullptr;
}

void MeshRenderer::collect(const Camera* camera, DrawList& out) {
  // The overlay pass calls collect with a null camera, and *camera below relies on this test
  // having turned it away.
  if (!draws_for(*this, camera)) return;
  const Mesh* mesh = drawn_mesh();
  if (!mesh) return;
  const glm::mat4 model = transform().local_to_world();
  push_submeshes(*this, *mesh, model, world_bounds(mesh->bounds(), model).center.glm(), *camera, out);
}

Bounds MeshRenderer::bounds() const {
  const Mesh* mesh = drawn_mesh();
  return mesh ? world_bounds(mesh->bounds(), transform().local_to_world()) : Bounds();
}

void MeshRenderer::on_destroyed() {
  // Sources are walked as plain pointers during each pass, so a destroyed renderer must leave the
  // list.
  DrawSource::remove(this);
  Renderer::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::MeshFilter, engine::Component) {
  type.field("sharedMesh", &Self::sharedMesh);
  type.property("mesh", &Self::mesh, &Self::set_mesh);
}

VUSK_CLASS(engine::MeshRenderer, engine::Renderer) { type.property("bounds", &Self::bounds); }
