#pragma once
// Arabic rich text for display: the shaper joins the letters and puts the runs into visual order,
// which leaves every tag mirrored (">b<", ">/b<") and may put a closing tag before its opening
// one. The parser swaps such pairs back and turns their brackets round again.
#include <cstdint>
#include <string>

namespace VUSK::UI {

class KAGURichTextParser {
 public:
  /// The most repetitions spent on one tag kind: deeper nestings keep their innermost tags mirrored.
  static constexpr int32_t kMaxRegexCount = 5;

  /// Quotes dropped from paired hexadecimal colour tags, shaped, then the tags repaired.
  static std::string ConvertToArabicRichString(const std::string& originalString);
  /// Shaping alone: vowel marks shown, Western digits kept, tags left as the shaper leaves them.
  static std::string ConvertToArabicSimpleString(const std::string& originalString);
  /// Repairs the mirrored bold, italic, size and colour tags of a shaped text in place.
  static std::string& ParseRichText(std::string& builder);
};

}  // namespace VUSK::UI
