/*
 * Edits a graphic's mesh to add shadows, outlines or extra texture coordinates. Setters ignore
 * equal values and otherwise dirty the graphic's vertices. Shadow and Outline pull the triangle
 * stream into a shared list, grow it, then clear the helper and load the list back, while
 * PositionAsUV1 rewrites vertices in place.
 */
#include "engine/canvas/mesh_effect.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() const {
  return object() ? object()->GetComponent<Graphic>().get() : nullptr;
}

void BaseMeshEffect::dirty() const {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::set_effectColor(Color c) {
  if (c == m_EffectColor) return;
  m_EffectColor = c;
  dirty();
}

void Shadow::set_effectDistance(Vector2 d) {
  // Clamping comes before the comparison, so asking for 700 while 600 is stored dirties nothing.
  d = {std::clamp(d.x, -600.f, 600.f), std::clamp(d.y, -600.f, 600.f)};
  if (d == m_EffectDistance) return;
  m_EffectDistance = d;
  dirty();
}

void Shadow::set_useGraphicAlpha(bool on) {
  if (on == m_UseGraphicAlpha) return;
  m_UseGraphicAlpha = on;
  dirty();
}

std::vector<UIVertex>& Shadow::scratch() {
  // One list serves every Shadow and Outline, so its contents hold only within a single ModifyMesh
  // call.
  static std::vector<UIVertex> list;
  return list;
}

void Shadow::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x,
                                  float y) const {
  const size_t needed = verts.size() + static_cast<size_t>(std::max(0, end - start));
  if (verts.capacity() < needed) verts.reserve(needed);
  for (int i = start; i < end; ++i) {
    // Taken by value because push_back may move the storage.
    UIVertex v = verts[i];
    verts.push_back(v);
    v.position.x += x;
    v.position.y += y;
    Color32 c = color;
    // An effect alpha of 128 on a vertex alpha of 128 gives 128 * 128 / 255 = 64.
    if (m_UseGraphicAlpha) c.a = static_cast<uint8_t>(c.a * verts[i].color.a / 255);
    v.color = c;
    verts[i] = v;
  }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  auto& verts = scratch();
  vh.GetUIVertexStream(verts);
  ApplyShadow(verts, Color32(m_EffectColor), 0, static_cast<int>(verts.size()), m_EffectDistance.x,
              m_EffectDistance.y);
  vh.Clear();
  vh.AddUIVertexTriangleStream(verts);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  auto& verts = scratch();
  vh.GetUIVertexStream(verts);
  // Room for all five copies up front spares the four passes a reallocation each.
  if (verts.capacity() < verts.size() * 5) verts.reserve(verts.size() * 5);
  const Color32 color(m_EffectColor);
  const float dx = m_EffectDistance.x, dy = m_EffectDistance.y;
  // Each shadow copies what the previous one left at the end: the originals move last.
  int start = 0, end = static_cast<int>(verts.size());
  // With 6 vertices the passes cover [0, 6), [6, 12), [12, 18) and [18, 24), leaving 30 vertices
  // with the untouched originals at 24 to 29.
  for (const glm::vec2 d : {glm::vec2(dx, dy), glm::vec2(dx, -dy), glm::vec2(-dx, dy), glm::vec2(-dx, -dy)}) {
    ApplyShadowZeroAlloc(verts, color, start, static_cast<int>(verts.size()), d.x, d.y);
    start = end;
    end = static_cast<int>(verts.size());
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(verts);
}

void PositionAsUV1::ModifyMesh(VertexHelper& vh) {
  UIVertex v;
  for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(v, i);
    v.uv1 = glm::vec2(v.position);
    vh.SetUIVertex(v, i);
  }
}

}  // namespace engine
