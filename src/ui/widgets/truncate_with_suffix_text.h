#pragma once
// A text cut to a width and a number of lines, the cut ending with a suffix.
#include <array>
#include <string>

#include "engine/text/text.h"

class TruncateWithSuffixText final : public engine::Text {
 public:
  /// The width to cut to while the text is centred; otherwise the rectangle's width counts.
  int32_t get_RenderWidth() const;
  const std::string& get_Suffix() const { return suffix; }
  void set_Suffix(const std::string& value);

  /// Cuts before the mesh is marked for rebuilding.
  void SetVerticesDirty() override;
  /// A centred text's rectangle takes the width of what it shows.
  void Update() override;

  /// The unwrapped width of a text in units, truncated.
  int32_t CalculateLengthOfText(const std::string& text);
  /// How many characters from the first fit in maxWidth by their glyph advances.
  int32_t StripLength(const std::string& text, int32_t maxWidth);
  /// outputStr: the text itself when it fits the lines, else linesNum - 1 full lines and a last one
  /// that ends with the suffix.
  void StripLengthWithSuffix();

  int32_t renderWidth = 0;
  int32_t linesNum = 1;
  std::string outputStr;
  std::string lastOutputStr;
  std::array<engine::UIVertex, 4> m_TempVerts;
  engine::CharacterInfo characterInfo;
  std::string suffix = "...";

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  engine::TextGenerationSettings settings() const;
};
