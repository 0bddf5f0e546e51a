#pragma once
// Gradient colours over the vertices of a text or image: a vertical blend from the bottom colour to
// the top colour times a horizontal blend from the left colour to the right, each multiplied into
// the vertex's own colour. Positions are measured across the mesh's bounds, 0 at the bottom (left)
// edge and 1 at the top (right); an offset is added to that measure before it is limited to 0..1,
// so a positive vertical offset gives more of the top colour. White everywhere changes nothing.
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/vertex_helper.h"
#include "engine/scene/maths.h"

class GradientColor : public engine::BaseMeshEffect {
 public:
  engine::Color get_topColor() const { return m_TopColor; }
  void set_topColor(engine::Color c) { assign(m_TopColor, c); }
  engine::Color get_bottomColor() const { return m_BottomColor; }
  void set_bottomColor(engine::Color c) { assign(m_BottomColor, c); }
  engine::Color get_leftColor() const { return m_LeftColor; }
  void set_leftColor(engine::Color c) { assign(m_LeftColor, c); }
  engine::Color get_rightColor() const { return m_RightColor; }
  void set_rightColor(engine::Color c) { assign(m_RightColor, c); }
  float get_offsetVertical() const { return m_OffsetVertical; }
  void set_offsetVertical(float offset) { assign(m_OffsetVertical, offset); }
  float get_offsetHorizontal() const { return m_OffsetHorizontal; }
  void set_offsetHorizontal(float offset) { assign(m_OffsetHorizontal, offset); }

  void ModifyMesh(engine::VertexHelper& vh) override;

  engine::Color m_TopColor{1, 1, 1, 1}, m_BottomColor{1, 1, 1, 1};
  engine::Color m_LeftColor{1, 1, 1, 1}, m_RightColor{1, 1, 1, 1};
  float m_OffsetVertical = 0, m_OffsetHorizontal = 0;

 private:
  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = value;
    dirty();
  }
};
