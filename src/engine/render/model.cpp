/*
 * Builds a template tree of scene objects from the model's node tables and keeps it for later
 * calls. It works in two passes: the first creates the objects, the second attaches renderers,
 * because a skin may name bones that come later in the table than the node it is on. Root, child,
 * mesh and joint indices subscript the tables directly, so they must be in range.
 */
#include "engine/render/model.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "reflect/builder.h"

namespace engine {

using reflect::Ref;

Ref<SceneObject> Model::root() {
  if (root_) return root_;
  auto top = reflect::make<SceneObject>(name);
  std::vector<SceneObject*> made(nodes.size(), nullptr);
  // Depth first without recursion, so that a deep chain cannot exhaust the stack; a node met twice
  // (a damaged file's cycle or shared child) is built once.
  std::vector<std::pair<int32_t, Transform*>> pending;
  // The stack pops its last entry first, so pushing in reverse builds siblings in listed order:
  // children 4, 7 go on as 7, 4 and 4 is built first.
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) pending.emplace_back(*r, &top->transform());
  while (!pending.empty()) {
    const auto [index, parent] = pending.back();
    pending.pop_back();
    if (made[index]) continue;
    const Node& node = nodes[index];
    auto object = reflect::make<SceneObject>(node.name);
    Transform& t = object->transform();
    t.SetParent(parent, false);
    t.set_local_position(node.position);
    t.set_local_rotation(node.rotation);
    t.set_local_scale(node.scale);
    made[index] = object.get();
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) pending.emplace_back(*c, &t);
  }

  const Ref<Shader> standard = Shader::Find("Standard");
  for (const Ref<Material>& material : materials)
    if (material && !material->shader() && standard) material->set_shader(standard);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    // Nodes that no root leads to have no object and get no renderer.
    if (!made[i] || node.mesh < 0) continue;
    const Ref<Mesh>& mesh = meshes[node.mesh];
    std::vector<Ref<Material>> shared;
    for (int32_t m : slots[node.mesh].materials) shared.push_back(materials[m]);
    // Blend shapes need the skinned renderer even without a skin, since it holds their weights.
    if (node.skin < 0 && mesh->blendShapes.empty()) {
      made[i]->AddComponent<MeshFilter>()->sharedMesh = mesh;
      made[i]->AddComponent<MeshRenderer>()->sharedMaterials = shared;
      continue;
    }
    auto renderer = made[i]->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = mesh;
    renderer->sharedMaterials = shared;
    if (node.skin >= 0) {
      const Skin& skin = skins[node.skin];
      // A joint without an object still adds an empty entry, so that bone i stays matched to bind
      // pose i.
      for (int32_t j : skin.joints)
        renderer->bones.push_back(made[j] ? Ref<Transform>(&made[j]->transform()) : Ref<Transform>());
      // Skeleton 5 gives node 5; skeleton -1 with joints 2, 3 gives node 2; with no joints either,
      // no root bone is set.
      const int32_t hang = skin.skeleton >= 0 ? skin.skeleton : skin.joints.empty() ? -1 : skin.joints[0];
      if (hang >= 0 && made[hang]) renderer->rootBone = Ref<Transform>(&made[hang]->transform());
    }
    // A node's weights replace the mesh's defaults as a whole; surplus weights are ignored, so
    // three weights on two shapes set two.
    const std::vector<float>& weights = node.weights.empty() ? slots[node.mesh].weights : node.weights;
    for (size_t k = 0; k < weights.size() && k < mesh->blendShapes.size(); ++k)
      renderer->SetBlendShapeWeight(static_cast<int32_t>(k), weights[k]);
  }
  // Stored only when complete: if building throws, the next call starts afresh.
  root_ = top;
  return root_;
}

void Model::on_destroyed() {
  for (auto& mesh : meshes) mesh->destroy();
  for (auto& material : materials) material->destroy();
  for (auto& texture : textures)
    if (texture) texture->destroy();
  root_ = {};
  meshes.clear();
  materials.clear();
  textures.clear();
  reflect::Object::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::Model, reflect::Object) {
  type.field("name", &Self::name);
  type.field("meshes", &Self::meshes);
  type.field("materials", &Self::materials);
  type.field("textures", &Self::textures);
  type.property("mesh", &Self::mesh);
  type.method("root", &Self::root);
}
