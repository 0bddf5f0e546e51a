/*
 * Draws a shortened copy of the text while the text itself stays as it was set. Each
 * SetVerticesDirty recomputes outputStr by adding up glyph advances, and OnPopulateMesh then lays
 * out outputStr instead of the full string. For a centred text, Update afterwards fits the
 * rectangle to the result, which is why the width to cut to then comes from renderWidth.
 */
#include "ui/widgets/truncate_with_suffix_text.h"

#include <algorithm>

#include "base/text.h"
#include "engine/canvas/vertex_helper.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/utf16_walk.h"
#include "reflect/builder.h"

namespace {

/// The byte length of the first `count` characters of a UTF-8 text, as StripLength counts them.
size_t prefix_bytes(const std::string& text, int32_t count) {
  size_t bytes = 0;
  int32_t seen = 0;
  engine::walk_utf16(text, [&](char32_t, size_t, size_t offset, size_t length) {
    // The walk has no early exit, so later characters are merely ignored. For "aéb" and a count of
    // 2 the result is 3 bytes; a count of 0 gives 0.
    if (seen++ < count) bytes = offset + length;
  });
  return bytes;
}

}  // namespace

int32_t TruncateWithSuffixText::get_RenderWidth() const {
  // Update overwrites the width of a centred rectangle with that of the shown text; cutting to
  // that width would feed the result back into the next cut.
  if (alignment() == engine::TextAnchor::MiddleCenter) return renderWidth;
  return static_cast<int32_t>(rectTransform().size_delta().x);
}

void TruncateWithSuffixText::set_Suffix(const std::string& value) {
  suffix = value;
  SetVerticesDirty();
}

engine::TextGenerationSettings TruncateWithSuffixText::settings() const {
  return GetGenerationSettings(engine::Vector2(float(get_RenderWidth()), rectTransform().rect().w));
}

int32_t TruncateWithSuffixText::CalculateLengthOfText(const std::string& text) {
  return static_cast<int32_t>(cachedTextGeneratorForLayout()->GetPreferredWidth(text, settings()) /
                              pixelsPerUnit());
}

int32_t TruncateWithSuffixText::StripLength(const std::string& text, int32_t maxWidth) {
  const auto typeface = font();
  if (!typeface || text.empty()) return 0;
  // Requests the glyphs before their advances are read below; a character whose info is not found
  // counts as zero wide.
  typeface->RequestCharactersInTexture(text, fontSize(), fontStyle());
  int32_t fitted = 0;
  int64_t sum = 0;
  bool full = false;
  engine::walk_utf16(text, [&](char32_t code_point, size_t, size_t, size_t) {
    // Once one character has overflowed, a narrower one after it must not be counted. Advances of
    // 10, 12 and 9 with a maxWidth of 25 give 2, since 31 is too wide.
    if (full) return;
    const int32_t advance =
        typeface->GetCharacterInfo(int32_t(code_point), characterInfo, fontSize(), fontStyle())
            ? characterInfo.advance
            : 0;
    if (sum + advance > maxWidth) {
      full = true;
      return;
    }
    sum += advance;
    ++fitted;
  });
  return fitted;
}

void TruncateWithSuffixText::StripLengthWithSuffix() {
  const std::string& text = get_text();
  // Compares the unwrapped width with all lines together: two lines of 100 hold a text of 180
  // uncut.
  if (get_RenderWidth() * linesNum >= CalculateLengthOfText(text)) {
    outputStr = text;
    return;
  }
  std::string rest = text, result;
  for (int32_t line = 0; line < linesNum - 1; ++line) {
    const size_t cut = prefix_bytes(rest, StripLength(rest, get_RenderWidth()));
    result += rest.substr(0, cut) + "\n";
    rest.erase(0, cut);
  }
  // Negative when the suffix is wider than the line; StripLength then returns 0 and the last line
  // is the suffix alone.
  const int32_t room = get_RenderWidth() - CalculateLengthOfText(suffix);
  result += rest.substr(0, prefix_bytes(rest, StripLength(rest, room))) + suffix;
  outputStr = std::move(result);
}

void TruncateWithSuffixText::SetVerticesDirty() {
  // The cut reads the rectangle, so it is left out while the component has no object or rect
  // transform.
  if (object() && transform().as_rect()) StripLengthWithSuffix();
  engine::Text::SetVerticesDirty();
}

void TruncateWithSuffixText::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  const auto generator = cachedTextGenerator();
  if (!font() ||
      !generator->PopulateWithErrors(outputStr, settings(), reflect::Ref<reflect::Object>(gameObject())))
    return;
  const auto& verts = generator->verts();
  // Quads the generator produces beyond the string's own characters are dropped: 24 vertices for 5
  // characters make 6 quads, of which 5 are drawn.
  const size_t quads = std::min(verts.size() / 4, base::utf16_length(outputStr));
  const float units_per_pixel = 1 / pixelsPerUnit();
  for (size_t q = 0; q < quads; ++q) {
    for (size_t k = 0; k < 4; ++k) {
      m_TempVerts[k] = verts[q * 4 + k];
      m_TempVerts[k].position *= units_per_pixel;
    }
    vh.AddUIVertexQuad(m_TempVerts);
  }
}

void TruncateWithSuffixText::Update() {
  if (alignment() != engine::TextAnchor::MiddleCenter || outputStr == lastOutputStr) return;
  engine::RectTransform& rect = rectTransform();
  rect.set_size_delta({float(CalculateLengthOfText(outputStr)), rect.size_delta().y});
  lastOutputStr = outputStr;
}

// renderWidth and linesNum are plain fields, so a write takes effect only at the next
// SetVerticesDirty, whereas setting Suffix cuts again at once.
VUSK_CLASS(TruncateWithSuffixText, engine::Text) {
  type.field("renderWidth", &Self::renderWidth);
  type.field("linesNum", &Self::linesNum);
  type.field("outputStr", &Self::outputStr);
  type.property("Suffix", &Self::get_Suffix, &Self::set_Suffix);
  type.property("RenderWidth", &Self::get_RenderWidth);
}
