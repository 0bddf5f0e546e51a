#pragma once
// Images: a sprite (or the material's texture) drawn simple, sliced, tiled or filled.
#include <cstdint>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_element.h"

namespace engine {

/// Corners go bottom-left, top-left, top-right, bottom-right in every quad. Without a sprite the
/// image draws its material's "_MainTex" (white when there is none) over uv (0, 0)..(1, 1).
class Image : public MaskableGraphic, public ILayoutElement {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };
  /// Origins by method: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial 90 from a
  /// corner (BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3); radial 180 from an edge (Bottom 0,
  /// Left 1, Top 2, Right 3); radial 360 from an edge (Bottom 0, Right 1, Top 2, Left 3).

  reflect::Ref<Sprite> m_Sprite;
  reflect::Ref<Sprite> m_OverrideSprite;
  Type m_Type = Type::Simple;
  bool m_PreserveAspect = false;
  bool m_FillCenter = true;
  FillMethod m_FillMethod = FillMethod::Radial360;
  float m_FillAmount = 1;
  bool m_FillClockwise = true;
  int32_t m_FillOrigin = 0;
  float m_PixelsPerUnitMultiplier = 1;

  reflect::Ref<Sprite> sprite() const { return m_Sprite; }
  void set_sprite(const reflect::Ref<Sprite>& sprite);
  reflect::Ref<Sprite> overrideSprite() const { return activeSprite(); }
  void set_overrideSprite(const reflect::Ref<Sprite>& sprite);
  /// The override sprite when set, else the sprite.
  reflect::Ref<Sprite> activeSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }
  Type type() const { return m_Type; }
  void set_type(Type type) { set(m_Type, type); }
  bool preserveAspect() const { return m_PreserveAspect; }
  void set_preserveAspect(bool on) { set(m_PreserveAspect, on); }
  bool fillCenter() const { return m_FillCenter; }
  void set_fillCenter(bool on) { set(m_FillCenter, on); }
  FillMethod fillMethod() const { return m_FillMethod; }
  void set_fillMethod(FillMethod method);
  float fillAmount() const { return m_FillAmount; }
  /// Clamped to 0..1.
  void set_fillAmount(float amount);
  bool fillClockwise() const { return m_FillClockwise; }
  void set_fillClockwise(bool on) { set(m_FillClockwise, on); }
  int32_t fillOrigin() const { return m_FillOrigin; }
  void set_fillOrigin(int32_t origin) { set(m_FillOrigin, origin); }
  float pixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
  void set_pixelsPerUnitMultiplier(float v) { set(m_PixelsPerUnitMultiplier, std::max(v, 0.01f)); }
  /// Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
  float pixelsPerUnit() const;
  bool hasBorder() const;

  reflect::Ref<Texture> mainTexture() const override;
  void SetNativeSize() override;

  void refresh_sources() override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int32_t layoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  template <class T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
  }
  /// The drawn rectangle (x, y, xMax, yMax), shrunk to the sprite's aspect when asked.
  glm::vec4 drawing_dimensions(bool should_preserve_aspect) const;
  /// uv rectangle of the sprite (u0, v0, u1, v1) and of its inner part within the borders.
  glm::vec4 outer_uv() const;
  glm::vec4 inner_uv() const;
  glm::vec4 border_units() const;
  void simple(VertexHelper& vh) const;
  void sliced(VertexHelper& vh) const;
  void tiled(VertexHelper& vh) const;
  void filled(VertexHelper& vh) const;
  const Texture* populated_texture_ = nullptr;
};

/// A texture (any, render textures too) over a uv rectangle.
class RawImage : public MaskableGraphic {
 public:
  reflect::Ref<Texture> m_Texture;
  Rect m_UVRect{0, 0, 1, 1};

  reflect::Ref<Texture> texture() const { return m_Texture; }
  void set_texture(const reflect::Ref<Texture>& texture);
  Rect uvRect() const { return m_UVRect; }
  void set_uvRect(Rect rect);
  /// The texture, else the material's "_MainTex", else white.
  reflect::Ref<Texture> mainTexture() const override;
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace engine
