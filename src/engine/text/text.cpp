/*
 * Draws a string as a mesh of glyph quads. Setters store a value and mark the text dirty; when the
 * mesh is rebuilt, OnPopulateMesh has the generator lay out the string in pixels and scales the
 * result back to canvas units. A second generator serves the preferred sizes, so measuring leaves
 * the drawn vertices alone. Enabled texts are also listed under their font, so that a rebuilt
 * atlas makes them generate again.
 */
#include "engine/text/text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {
namespace {

/// The enabled texts of each font, told when its atlas is rebuilt.
std::unordered_map<const Font*, std::vector<Text*>>& texts_by_font() {
  static std::unordered_map<const Font*, std::vector<Text*>> texts;
  return texts;
}

void on_atlas_rebuilt(reflect::Ref<Font> font) {
  auto it = texts_by_font().find(font.get());
  if (it == texts_by_font().end()) return;
  // Works on a copy, and looks the live list up again before each call, because a callback can
  // disable or destroy other texts and even erase the map entry.
  const std::vector<Text*> texts = it->second;  // a text may leave the list while told
  for (Text* text : texts) {
    auto& now = texts_by_font()[font.get()];
    if (std::find(now.begin(), now.end(), text) != now.end()) text->FontTextureChanged();
  }
}

}  // namespace

Text::Text()
    : generator_(reflect::make<TextGenerator>()), layout_generator_(reflect::make<TextGenerator>()) {}

// The map holds raw pointers, so a text must leave it before it dies. After on_destroyed this does
// nothing.
Text::~Text() { track(false); }

// While tracked_ is true, this text is listed under its present m_Font. Without a font it stays
// untracked, and set_font tries again later.
void Text::track(bool on) {
  if (on == tracked_ || (on && !m_Font)) return;
  // The static makes the first tracked text register the one listener that serves all fonts.
  static const bool listening = [] {
    Font::add_textureRebuilt(Font::RebuiltListener(&on_atlas_rebuilt));
    return true;
  }();
  (void)listening;
  auto& texts = texts_by_font()[m_Font.get()];
  if (on) {
    texts.push_back(this);
  } else {
    std::erase(texts, this);
    // Empty lists are erased, so no key is left behind for a font that may be gone.
    if (texts.empty()) texts_by_font().erase(m_Font.get());
  }
  tracked_ = on;
}

void Text::set_text(const std::optional<std::string>& text) {
  // No text counts as the empty string. The temporary lives as long as this reference.
  const std::string& value = text ? *text : std::string();
  if (value == m_Text) return;
  m_Text = value;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::set_font(const reflect::Ref<Font>& font) {
  if (font == m_Font) return;
  // Must come before the assignment: track finds the list through m_Font, and with the new font it
  // would leave this text under the old one.
  track(false);
  m_Font = font;
  if (IsActive()) track(true);
  SetAllDirty();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  s.generationExtents = extents;
  s.font = m_Font;
  s.fontSize = m_FontSize;
  s.resizeTextMinSize = m_MinSize;
  s.resizeTextMaxSize = m_MaxSize;
  s.textAnchor = m_Alignment;
  s.alignByGeometry = m_AlignByGeometry;
  s.scaleFactor = pixelsPerUnit();
  s.color = m_Color;
  s.pivot = Vector2(rectTransform().pivot());
  s.richText = m_RichText;
  s.lineSpacing = m_LineSpacing;
  s.fontStyle = m_FontStyle;
  s.resizeTextForBestFit = m_BestFit;
  s.updateBounds = false;
  s.horizontalOverflow = m_HorizontalOverflow;
  s.verticalOverflow = m_VerticalOverflow;
  return s;
}

reflect::Ref<Texture> Text::mainTexture() const {
  if (m_Font && m_Font->texture()) return m_Font->texture();
  if (m_Material && m_Material->get_mainTexture()) return m_Material->get_mainTexture();
  return Graphic::mainTexture();
}

float Text::preferredWidth() const {
  const float ppu = pixelsPerUnit();
  // Asks with zero extents and turns pixels into units: 300 pixels at a scale factor of 2 are 150
  // units.
  return layout_generator_->GetPreferredWidth(m_Text, GetGenerationSettings({0, 0})) / ppu;
}

float Text::preferredHeight() const {
  const float ppu = pixelsPerUnit();
  // Measured at the rect's current width, so the width has to be settled before the height is
  // asked for.
  return layout_generator_->GetPreferredHeight(m_Text,
                                               GetGenerationSettings({GetPixelAdjustedRect().width, 0})) /
         ppu;
}

void Text::FontTextureChanged() {
  // A rebuild reported while this text is populating is ignored, as the generator is then in the
  // middle of its work.
  if (populating_ || destroyed()) return;
  generator_->Invalidate();
  if (!IsActive()) return;
  // During a canvas rebuild the geometry is remade at once; at other times the text is only marked
  // dirty.
  if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout()) {
    UpdateGeometry();
  } else {
    SetAllDirty();
  }
}

bool Text::PopulateForMesh(const std::string& text) {
  if (!m_Font) return false;
  populating_ = true;
  const glm::vec4 rect = rectTransform().rect();
  // The last two components of the rect are passed as the extents, that is, its width and height.
  generator_->PopulateWithErrors(text, GetGenerationSettings({rect.z, rect.w}),
                                 reflect::Ref<reflect::Object>(gameObject()));
  populating_ = false;
  return true;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  // Cleared before the font check, so a text without a font ends up with an empty mesh.
  vh.Clear();
  if (!PopulateForMesh(m_Text)) return;
  const auto& verts = generator_->verts();
  const float units_per_pixel = 1 / pixelsPerUnit();
  UIVertex quad[4];
  // Four vertices make a glyph quad. Writing i + 3 < size drops an incomplete last group and is
  // also right for none: 10 vertices give two quads.
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (size_t k = 0; k < 4; ++k) {
      quad[k] = verts[i + k];
      quad[k].position *= units_per_pixel;
    }
    vh.AddUIVertexQuad(quad);
  }
}

void Text::OnEnable() {
  MaskableGraphic::OnEnable();
  // A disabled text is not listed and misses atlas rebuilds, so whatever it generated before may
  // point at old glyph positions.
  generator_->Invalidate();
  track(true);
}

void Text::OnDisable() {
  track(false);
  MaskableGraphic::OnDisable();
}

void Text::on_destroyed() {
  // Needs m_Font as the key, so it runs before the font is released.
  track(false);
  m_Font = {};
  MaskableGraphic::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::Text, engine::MaskableGraphic) {
  // Fields name the members directly, without the setters' dirty marking or font tracking; the
  // properties below go through the setters.
  type.field("m_Text", &Self::m_Text);
  type.field("m_Font", &Self::m_Font);
  type.field("m_FontSize", &Self::m_FontSize);
  type.field("m_FontStyle", &Self::m_FontStyle);
  type.field("m_LineSpacing", &Self::m_LineSpacing);
  type.field("m_RichText", &Self::m_RichText);
  type.field("m_Alignment", &Self::m_Alignment);
  type.field("m_AlignByGeometry", &Self::m_AlignByGeometry);
  type.field("m_HorizontalOverflow", &Self::m_HorizontalOverflow);
  type.field("m_VerticalOverflow", &Self::m_VerticalOverflow);
  type.field("m_BestFit", &Self::m_BestFit);
  type.field("m_MinSize", &Self::m_MinSize);
  type.field("m_MaxSize", &Self::m_MaxSize);
  type.property("text", &Self::get_text, &Self::set_text);
  type.property("font", &Self::font, &Self::set_font);
  type.property("fontSize", &Self::fontSize, &Self::set_fontSize);
  type.property("fontStyle", &Self::fontStyle, &Self::set_fontStyle);
  type.property("lineSpacing", &Self::lineSpacing, &Self::set_lineSpacing);
  type.property("supportRichText", &Self::supportRichText, &Self::set_supportRichText);
  type.property("alignment", &Self::alignment, &Self::set_alignment);
  type.property("alignByGeometry", &Self::alignByGeometry, &Self::set_alignByGeometry);
  type.property("horizontalOverflow", &Self::horizontalOverflow, &Self::set_horizontalOverflow);
  type.property("verticalOverflow", &Self::verticalOverflow, &Self::set_verticalOverflow);
  type.property("resizeTextForBestFit", &Self::resizeTextForBestFit, &Self::set_resizeTextForBestFit);
  type.property("resizeTextMinSize", &Self::resizeTextMinSize, &Self::set_resizeTextMinSize);
  type.property("resizeTextMaxSize", &Self::resizeTextMaxSize, &Self::set_resizeTextMaxSize);
  // From here on the properties have a getter only and are read-only.
  type.property("pixelsPerUnit", &Self::pixelsPerUnit);
  type.property("cachedTextGenerator", &Self::cachedTextGenerator);
  type.property("cachedTextGeneratorForLayout", &Self::cachedTextGeneratorForLayout);
  type.property("preferredWidth", &Self::preferredWidth);
  type.property("preferredHeight", &Self::preferredHeight);
  type.property("minWidth", &Self::minWidth);
  type.property("minHeight", &Self::minHeight);
  type.property("flexibleWidth", &Self::flexibleWidth);
  type.property("flexibleHeight", &Self::flexibleHeight);
  type.method("GetGenerationSettings", &Self::GetGenerationSettings);
  type.method("FontTextureChanged", &Self::FontTextureChanged);
}
