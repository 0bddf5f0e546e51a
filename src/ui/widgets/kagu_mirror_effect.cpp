/*
 * Rebuilds a graphic's mesh quad by quad, shifting the corners about the pivot and exchanging
 * corner attributes on axes with negative world scale.
 */
#include "ui/widgets/kagu_mirror_effect.h"

#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void KAGUMirrorEffect::SwapVertex(int32_t lhIndex, int32_t rhIndex) {
  const auto in_quad = [](int32_t i) { return i >= 0 && i < static_cast<int32_t>(sTempQuad.size()); };
  if (!in_quad(lhIndex) || !in_quad(rhIndex)) return;
  engine::UIVertex& lh = sTempQuad[lhIndex];
  engine::UIVertex& rh = sTempQuad[rhIndex];
  // Swapping positions first and whole vertices second returns each position to its corner,
  // leaving only the other attributes exchanged.
  std::swap(lh.position, rh.position);
  std::swap(lh, rh);
}

void KAGUMirrorEffect::RunModifyMesh(engine::VertexHelper& vh) {
  engine::Graphic* g = live_graphic();
  if ((!CanMirrorX && !CanMirrorY) || !g || !isActiveAndEnabled() || vh.currentVertCount() == 0) return;
  vh.GetUIVertexStream(sInputVerts);
  vh.Clear();
  const engine::RectTransform& rect = g->rectTransform();
  const glm::vec2 pivot = rect.pivot();
  const glm::vec2 size = rect.size();
  const glm::vec3 scale = g->transform().lossy_scale();
  const bool text = dynamic_cast<const engine::Text*>(g) != nullptr;
  // Only whole quads: a stream cut short would be read past its end.
  for (size_t i = 0; i + 6 <= sInputVerts.size(); i += 6) {
    const auto& s = sInputVerts;
    // The swaps below treat 0-1 and 2-3 as horizontal pairs, so corners of non-text graphics are
    // rotated by one place to fit.
    sTempQuad = text ? std::array{s[i], s[i + 1], s[i + 2], s[i + 4]}
                     : std::array{s[i + 4], s[i], s[i + 1], s[i + 2]};
    for (engine::UIVertex& v : sTempQuad) {
      // Both shifts run if either flag is set. A centred pivot moves nothing; pivot 0 with width
      // 100 moves x by -100.
      SetPositionX(v, pivot.x, size.x);
      SetPositionY(v, pivot.y, size.y);
    }
    if (scale.x < 0 && CanMirrorX) {
      SwapVertex(0, 1);
      SwapVertex(2, 3);
    }
    if (scale.y < 0 && CanMirrorY) {
      SwapVertex(0, 3);
      SwapVertex(1, 2);
    }
    vh.AddUIVertexQuad(sTempQuad);
  }
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUMirrorEffect, engine::BaseMeshEffect) {
  type.field("CanMirrorX", &Self::CanMirrorX);
  type.field("CanMirrorY", &Self::CanMirrorY);
  type.property("Priority", &Self::get_Priority, &Self::set_Priority);
}
