#pragma once
// Mirrors a graphic's place about its pivot, and under a negative world scale keeps its picture or
// glyphs the right way round.
#include <array>
#include <vector>

#include "ui/widgets/mesh_effect_registry.h"

namespace VUSK::UI {

class KAGUMirrorEffect final : public RegisteredMeshEffect {
 public:
  /// Always 10, so mirroring comes before outlining; writes are ignored.
  int32_t get_Priority() const override { return 10; }
  void set_Priority(int32_t) override {}
  void RunModifyMesh(engine::VertexHelper& vh) override;

  static void SetPositionX(engine::UIVertex& vertex, float pivotX, float width) {
    vertex.position.x += (pivotX - 0.5f) * 2 * width;
  }
  static void SetPositionY(engine::UIVertex& vertex, float pivotY, float height) {
    vertex.position.y += (pivotY - 0.5f) * 2 * height;
  }
  /// Exchanges every attribute but the position of two corners of sTempQuad.
  static void SwapVertex(int32_t lhIndex, int32_t rhIndex);

  bool CanMirrorX = false;
  bool CanMirrorY = false;

  /// Scratch shared by every mirror effect; meshes are rebuilt on the main thread, one at a time.
  static inline std::vector<engine::UIVertex> sInputVerts;
  static inline std::array<engine::UIVertex, 4> sTempQuad;
};

}  // namespace VUSK::UI
