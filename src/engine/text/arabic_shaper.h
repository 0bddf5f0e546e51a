#pragma once
// Arabic for a renderer that neither shapes nor reorders: letters become their contextual
// presentation forms and each line is put into visual order. Runs of Latin letters, digits, "/",
// "=" and "#" (with the blanks between them) keep their inner order while the order of everything
// else is reversed, brackets unmirrored: "<b>" comes out as ">b<". Rich-text tags therefore come out
// mirrored for the caller to repair.
#include <string>
#include <string_view>

namespace engine {

class ArabicShaper {
 public:
  /// `showVowels` keeps the vowel marks; `westernDigits` leaves 0-9 as they are rather than
  /// writing Arabic-Indic digits.
  static std::string Shape(const std::string& text, bool showVowels = true, bool westernDigits = true);
  /// The same over UTF-16, for callers that work in it.
  static std::u16string ShapeUtf16(std::u16string text, bool showVowels = true, bool westernDigits = true);
  /// Visual order alone, without shaping.
  static std::string Reverse(const std::string& text);
};

}  // namespace engine
