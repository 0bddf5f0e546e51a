/*
 * Tints a mesh in two passes over its vertices: the first finds the bounds, the second colours
 * each vertex by its place within them. The helper across turns a coordinate into a blend weight,
 * and times joins colours channel by channel.
 */
#include "ui/widgets/gradient_color.h"

#include <algorithm>
#include <limits>

#include "engine/scene/colors.h"
#include "reflect/builder.h"

namespace {

/// Where `at` lies across [low, high], plus the offset, limited to 0..1; a flat mesh sits at the start.
float across(float at, float low, float high, float offset) {
  // With bounds 10 to 30, a vertex at 15 measures 0.25; an offset of 0.5 makes it 0.75, and one of
  // 0.9 is cut to 1. The test also avoids dividing by zero.
  const float measure = high > low ? (at - low) / (high - low) : 0;
  return std::clamp(measure + offset, 0.f, 1.f);
}

engine::Color times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void GradientColor::ModifyMesh(engine::VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  // The bounds start inside out, so the first vertex replaces both.
  glm::vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  engine::UIVertex vertex;
  for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(vertex, i);
    low = glm::min(low, glm::vec2(vertex.position));
    high = glm::max(high, glm::vec2(vertex.position));
  }
  // A separate pass, because a weight is right only once the whole mesh has been measured.
  for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(vertex, i);
    const float up = across(vertex.position.y, low.y, high.y, m_OffsetVertical);
    const float right = across(vertex.position.x, low.x, high.x, m_OffsetHorizontal);
    const engine::Color tint = times(engine::color_lerp(m_BottomColor, m_TopColor, up),
                                     engine::color_lerp(m_LeftColor, m_RightColor, right));
    vertex.color = engine::Color32(times(vertex.color.color(), tint));
    vh.SetUIVertex(vertex, i);
  }
}

VUSK_CLASS(GradientColor, engine::BaseMeshEffect) {
  type.constructor<>();
  type.field("m_TopColor", &Self::m_TopColor);
  type.field("m_BottomColor", &Self::m_BottomColor);
  type.field("m_LeftColor", &Self::m_LeftColor);
  type.field("m_RightColor", &Self::m_RightColor);
  type.field("m_OffsetVertical", &Self::m_OffsetVertical);
  type.field("m_OffsetHorizontal", &Self::m_OffsetHorizontal);
  // The properties go through the setters, which call dirty() when a value really changes; the
  // fields above name the members directly.
  type.property("topColor", &Self::get_topColor, &Self::set_topColor);
  type.property("bottomColor", &Self::get_bottomColor, &Self::set_bottomColor);
  type.property("leftColor", &Self::get_leftColor, &Self::set_leftColor);
  type.property("rightColor", &Self::get_rightColor, &Self::set_rightColor);
  type.property("offsetVertical", &Self::get_offsetVertical, &Self::set_offsetVertical);
  type.property("offsetHorizontal", &Self::get_offsetHorizontal, &Self::set_offsetHorizontal);
}
