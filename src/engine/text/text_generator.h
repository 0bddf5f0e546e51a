#pragma once
// Text layout without drawing: a string and its settings give glyph quads in generator pixels
// (units times the scale factor, origin at the box's pivot, y up), per-character advances and
// lines. The canvas's text draws from it; code that only measures uses it alone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/text_anchor.h"
#include "engine/canvas/ui_vertex.h"
#include "engine/scene/maths.h"
#include "engine/text/font.h"
#include "reflect/object.h"

namespace engine {

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  using IsReflectedValue = void;
  reflect::Ref<Font> font;
  Color color{1, 1, 1, 1};
  int32_t fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  float scaleFactor = 1;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  bool resizeTextForBestFit = false;
  int32_t resizeTextMinSize = 10;
  int32_t resizeTextMaxSize = 40;
  /// With it, rectExtents is the text's own bounds; without, the box.
  bool updateBounds = false;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  /// The box, in units.
  Vector2 generationExtents;
  Vector2 pivot{0.5f, 0.5f};
  bool generateOutOfBounds = false;
  friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

/// One entry per UTF-16 unit of the string; tags and the second half of a pair have no width.
struct UICharInfo {
  using IsReflectedValue = void;
  Vector2 cursorPos;
  float charWidth = 0;
  friend bool operator==(const UICharInfo&, const UICharInfo&) = default;
};

struct UILineInfo {
  using IsReflectedValue = void;
  int32_t startCharIdx = 0;  ///< UTF-16 index of the line's first character
  int32_t height = 0;
  float topY = 0;
  float leading = 0;
  friend bool operator==(const UILineInfo&, const UILineInfo&) = default;
};

/// Whether a character outside a tag gets a quad: white space, line breaks, controls and the
/// invisible format characters get none.
bool draws_glyph(char32_t c);

class TextGenerator : public reflect::Object {
 public:
  TextGenerator() = default;
  explicit TextGenerator(int32_t initial_capacity);

  /// False when there is no font, or the text needs more than 65000 vertices. Laying out the same
  /// string with equal settings again does nothing unless the font's atlas was rebuilt.
  bool Populate(const std::string& text, const TextGenerationSettings& settings);
  /// The same, logging why it failed against `context`.
  bool PopulateWithErrors(const std::string& text, const TextGenerationSettings& settings,
                          const reflect::Ref<reflect::Object>& context = {});
  /// The width of the text unwrapped, in generator pixels.
  float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
  /// The height of the text wrapped in the settings' width, in generator pixels.
  float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);
  /// Forgets the last layout, so that the next Populate lays out again.
  void Invalidate();

  /// Four per drawn character, corners top-left, top-right, bottom-right, bottom-left; none for white
  /// space, tags and cut-off text.
  const std::vector<UIVertex>& verts() const { return verts_; }
  const std::vector<UICharInfo>& characters() const { return characters_; }
  const std::vector<UILineInfo>& lines() const { return lines_; }
  int32_t vertexCount() const { return static_cast<int32_t>(verts_.size()); }
  int32_t characterCount() const { return static_cast<int32_t>(characters_.size()); }
  int32_t lineCount() const { return static_cast<int32_t>(lines_.size()); }
  /// UTF-16 units shown: white space counts, tags and cut-off text do not.
  int32_t characterCountVisible() const { return visible_; }
  /// The size best fit chose; the settings' size without best fit, or when the box bounds neither
  /// width nor height (both overflows).
  int32_t fontSizeUsedForBestFit() const { return best_fit_size_; }
  Rect rectExtents() const { return extents_; }

  std::vector<UIVertex> GetVerticesArray() const { return verts_; }
  std::vector<UICharInfo> GetCharactersArray() const { return characters_; }
  std::vector<UILineInfo> GetLinesArray() const { return lines_; }

 private:
  bool populate(const std::string& text, const TextGenerationSettings& settings, std::string* error);

  std::vector<UIVertex> verts_;
  std::vector<UICharInfo> characters_;
  std::vector<UILineInfo> lines_;
  int32_t visible_ = 0;
  int32_t best_fit_size_ = 0;
  Rect extents_;

  bool cached_ = false;
  std::string last_text_;
  TextGenerationSettings last_settings_;
  uint64_t last_generation_ = 0;
};

}  // namespace engine
