#pragma once
// Mesh effects that run in priority order rather than component order: the head of a graphic's list
// runs all of them on one mesh, the others stand aside when the graphic asks them.
#include <unordered_map>
#include <vector>

#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/vertex_helper.h"
#include "host/pools/singleton.h"

namespace VUSK::UI {

struct IMeshEffectController {
  virtual ~IMeshEffectController() = default;
  virtual int32_t get_Priority() const = 0;
  virtual void set_Priority(int32_t value) = 0;
  /// The effect's own mesh work; only the registry calls it.
  virtual void RunModifyMesh(engine::VertexHelper& vh) = 0;
};

class MeshEffectRegistry {
 public:
  static MeshEffectRegistry& Inst() { return Singleton<MeshEffectRegistry>::Instance(); }

  /// Adds the controller once and keeps the list in descending priority.
  void RegisterModifyMesh(const engine::Graphic* graphic, IMeshEffectController* controller);
  void UnRegisterModifyMesh(const engine::Graphic* graphic, IMeshEffectController* controller);
  /// When the controller heads the graphic's list, runs every controller of it in order on vh.
  void RunModifyMesh(const engine::Graphic* graphic, IMeshEffectController* controller,
                     engine::VertexHelper& vh);
  void Clear() { mMeshEffectsDic.clear(); }
  /// Takes a controller that is going away out of every list.
  void UnRegisterEverywhere(IMeshEffectController* controller);

  /// Graphics by identity. A list that empties leaves the map, so a later graphic at the same address
  /// starts afresh and closed windows leave nothing behind.
  std::unordered_map<const engine::Graphic*, std::vector<IMeshEffectController*>> mMeshEffectsDic;
};

/// The protocol of a participating effect: register while enabled, and on the graphic's request
/// hand the mesh to the registry.
class RegisteredMeshEffect : public engine::BaseMeshEffect, public IMeshEffectController {
 public:
  void OnEnable() override {
    engine::BaseMeshEffect::OnEnable();
    MeshEffectRegistry::Inst().RegisterModifyMesh(live_graphic(), this);
  }
  void OnDisable() override {
    engine::BaseMeshEffect::OnDisable();
    // The graphic may already be on its way out; its list must not keep this effect.
    MeshEffectRegistry::Inst().UnRegisterModifyMesh(graphic(), this);
  }
  void OnDestroy() override { MeshEffectRegistry::Inst().UnRegisterEverywhere(this); }
  void ModifyMesh(engine::VertexHelper& vh) override {
    MeshEffectRegistry::Inst().RunModifyMesh(live_graphic(), this, vh);
  }

 protected:
  engine::Graphic* live_graphic() const {
    engine::Graphic* g = graphic();
    return g && !g->destroyed() ? g : nullptr;
  }
};

}  // namespace VUSK::UI
