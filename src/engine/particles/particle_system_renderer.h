#pragma once
// Draws the particle system on its object: one mesh a camera, rebuilt each frame, of camera-facing
// quads (sub-mesh 0, the first material) and trail ribbons (sub-mesh 1, the trail material), handed to
// the sorted pass under the renderer's sorting layer and order, so particles under a UI node fall
// between canvases as their order says.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem;

enum class ParticleSystemRenderMode : int32_t { Billboard = 0, Stretch = 1 };
/// Where particles show against a sprite mask. There are no sprite masks, so it is kept for the
/// scripts and templates and changes nothing drawn.
enum class SpriteMaskInteraction : int32_t { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class ParticleSystemRenderer : public Renderer, public DrawSource {
 public:
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  /// Stretched quads: length = size × lengthScale + speed × velocityScale, trailing the particle.
  float lengthScale = 2;
  float velocityScale = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  /// The second material slot, which draws the trails.
  reflect::Ref<Material> trailMaterial() const {
    return sharedMaterials.size() > 1 ? sharedMaterials[1] : reflect::Ref<Material>();
  }
  void set_trailMaterial(const reflect::Ref<Material>& material);

  void OnEnable() override { DrawSource::add(this); }
  void OnDisable() override { DrawSource::remove(this); }
  void collect(const Camera* camera, DrawList& out) override;

  /// Where quads face: the eye's axes in world space.
  struct View {
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1}, position{0};
    bool orthographic = true;
  };
  /// Fills `mesh` (world space) with what `camera` sees of `system`; false when there is nothing.
  /// The bench and tests build meshes through it without a pass.
  bool build(const ParticleSystem& system, const Camera& camera, Mesh& mesh) const;
  /// The same for a view; the default one is the overlay pass's, in screen pixels.
  bool build(const ParticleSystem& system, const View& view, Mesh& mesh) const;
  /// The mesh last built for `camera`, or null.
  const Mesh* mesh(const Camera* camera) const;

 protected:
  void on_destroyed() override;

 private:
  Mesh& mesh_for(const Camera* camera);
  void build_trails(const ParticleSystem& system, const View& view, Mesh& mesh) const;

  std::vector<std::pair<const Camera*, reflect::Ref<Mesh>>> meshes_;
};

}  // namespace engine
