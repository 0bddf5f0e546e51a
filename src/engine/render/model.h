#pragma once
// Models read from glTF 2.0 (.gltf with its buffers in data: URIs, or .glb): meshes with their skins
// and blend shapes, materials, pictures, and the node tree that becomes a template to instantiate.
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Model : public reflect::Object {
 public:
  /// A node of the file, placed in the engine's space.
  struct Node {
    std::string name;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    int32_t mesh = -1;
    int32_t skin = -1;
    std::vector<float> weights;  ///< the node's own blend weights 0..100, else the mesh's
    std::vector<int32_t> children;
  };
  struct Skin {
    std::vector<int32_t> joints;  ///< nodes, one a bone of the mesh's bind poses
    int32_t skeleton = -1;        ///< the node the bones hang from, or -1
  };
  /// One a mesh: its primitives are the mesh's sub-meshes, and these their materials (-1: none).
  struct MeshSlots {
    std::vector<int32_t> materials;
    std::vector<float> weights;  ///< default blend weights 0..100
  };

  std::string name;
  std::vector<reflect::Ref<Mesh>> meshes;
  std::vector<MeshSlots> slots;
  std::vector<reflect::Ref<Material>> materials;
  std::vector<reflect::Ref<Texture2D>> textures;
  std::vector<Node> nodes;
  std::vector<Skin> skins;
  std::vector<int32_t> roots;  ///< the nodes of the file's scene

  /// Parses .gltf (JSON) or .glb bytes; pure, so any thread may call it. Buffers and pictures must
  /// be inside the file: a reference to another file is refused. Throws base::Failure (Parse).
  static reflect::Ref<Model> parse(base::ByteView bytes, const std::string& name);

  /// The model as an inert tree named after it, one child a root node: a MeshFilter and
  /// MeshRenderer on each node with a plain mesh, a SkinnedMeshRenderer where the mesh has a skin
  /// or blend shapes, and its bones the nodes' transforms. Built on first call; main thread only.
  reflect::Ref<SceneObject> root();
  /// The first mesh, or none.
  reflect::Ref<Mesh> mesh() const { return meshes.empty() ? reflect::Ref<Mesh>() : meshes[0]; }

 protected:
  void on_destroyed() override;

 private:
  reflect::Ref<SceneObject> root_;
};

}  // namespace engine
