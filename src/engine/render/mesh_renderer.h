#pragma once
// A mesh placed in the scene: the filter holds the mesh, the renderer draws it with one material a
// sub-mesh, sorted with canvases and particles by sorting layer and order.
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

/// A copy of the mesh's streams, shapes and bounds under a new identity (its own GPU upload).
reflect::Ref<Mesh> copy_mesh(const Mesh& source);

class MeshFilter : public Component {
 public:
  /// Shared with every filter that holds it: an edit shows on all of them.
  mutable reflect::Ref<Mesh> sharedMesh;

  /// This filter's own copy, made on first call from the shared mesh (named "<source> Instance")
  /// and kept as its shared mesh from then on.
  reflect::Ref<Mesh> mesh() const;
  void set_mesh(const reflect::Ref<Mesh>& mesh) { sharedMesh = mesh; }

 private:
  mutable reflect::Ref<Mesh> own_;
};

/// Draws its object's MeshFilter for each camera that sees its layer, while enabled on an active
/// object.
class MeshRenderer : public Renderer, public DrawSource {
 public:
  void OnEnable() override { DrawSource::add(this); }
  void OnDisable() override { DrawSource::remove(this); }
  void collect(const Camera* camera, DrawList& out) override;

  /// The mesh's box in world space; empty without a mesh.
  Bounds bounds() const;

 protected:
  void on_destroyed() override;

 private:
  const Mesh* drawn_mesh() const;
};

}  // namespace engine
