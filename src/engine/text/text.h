#pragma once
// The canvas's text: a graphic drawn from its font's glyph atlas, laid out by a TextGenerator.
#include <cstdint>
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_element.h"
#include "engine/text/text_generator.h"

namespace engine {

class Text : public MaskableGraphic, public ILayoutElement {
 public:
  Text();
  ~Text() override;

  // Authored values; the properties below mark what a change needs rebuilt.
  std::string m_Text;
  reflect::Ref<Font> m_Font;
  int32_t m_FontSize = 14;
  FontStyle m_FontStyle = FontStyle::Normal;
  float m_LineSpacing = 1;
  bool m_RichText = true;
  TextAnchor m_Alignment = TextAnchor::UpperLeft;
  bool m_AlignByGeometry = false;
  HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
  bool m_BestFit = false;
  int32_t m_MinSize = 10;
  int32_t m_MaxSize = 40;

  const std::string& get_text() const { return m_Text; }
  /// nil reads as "". An equal text changes nothing; another marks vertices and layout dirty, and
  /// their listeners run inside the call (they may set the text again).
  virtual void set_text(const std::optional<std::string>& text);
  reflect::Ref<Font> font() const { return m_Font; }
  /// Moves the text to the other font's atlas; none draws nothing.
  void set_font(const reflect::Ref<Font>& font);
  int32_t fontSize() const { return m_FontSize; }
  void set_fontSize(int32_t size) { set(m_FontSize, size); }
  FontStyle fontStyle() const { return m_FontStyle; }
  void set_fontStyle(FontStyle style) { set(m_FontStyle, style); }
  float lineSpacing() const { return m_LineSpacing; }
  void set_lineSpacing(float spacing) { set(m_LineSpacing, spacing); }
  bool supportRichText() const { return m_RichText; }
  void set_supportRichText(bool on) { set(m_RichText, on); }
  TextAnchor alignment() const { return m_Alignment; }
  void set_alignment(TextAnchor anchor) { set(m_Alignment, anchor); }
  bool alignByGeometry() const { return m_AlignByGeometry; }
  void set_alignByGeometry(bool on) { set(m_AlignByGeometry, on); }
  HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
  void set_horizontalOverflow(HorizontalWrapMode mode) { set(m_HorizontalOverflow, mode); }
  VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
  void set_verticalOverflow(VerticalWrapMode mode) { set(m_VerticalOverflow, mode); }
  bool resizeTextForBestFit() const { return m_BestFit; }
  void set_resizeTextForBestFit(bool on) { set(m_BestFit, on); }
  int32_t resizeTextMinSize() const { return m_MinSize; }
  void set_resizeTextMinSize(int32_t size) { set(m_MinSize, size); }
  int32_t resizeTextMaxSize() const { return m_MaxSize; }
  void set_resizeTextMaxSize(int32_t size) { set(m_MaxSize, size); }

  /// Generator pixels per unit: the canvas's scale factor, 1 outside a canvas.
  float pixelsPerUnit() const;
  /// The generator that drew the mesh, and the one that measures for layout.
  reflect::Ref<TextGenerator> cachedTextGenerator() const { return generator_; }
  reflect::Ref<TextGenerator> cachedTextGeneratorForLayout() const { return layout_generator_; }
  /// The settings for a box of that size in units, as the text itself lays out.
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;

  /// The font's atlas.
  reflect::Ref<Texture> mainTexture() const override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  /// The width unwrapped, in units.
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  /// The height wrapped in the current width, in units.
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int32_t layoutPriority() const override { return 0; }

  /// Called when the font's atlas was rebuilt: the glyphs moved.
  void FontTextureChanged();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void on_destroyed() override;
  /// Lays `text` out in the cached generator for the rectangle, as the mesh is laid out, and leaves
  /// the vertices there: a subclass that shows another string than its text builds its mesh from
  /// them. A glyph request that rebuilds the font's atlas meanwhile sends this text no rebuild
  /// notice, since the vertices are read after it. False without a font.
  bool PopulateForMesh(const std::string& text);

 private:
  template <class T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
    SetLayoutDirty();
  }
  void track(bool on);

  reflect::Ref<TextGenerator> generator_;
  reflect::Ref<TextGenerator> layout_generator_;
  bool populating_ = false;  // the generator's own atlas rebuild needs no second pass
  bool tracked_ = false;
};

}  // namespace engine
