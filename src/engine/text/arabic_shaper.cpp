/*
 * Turns text in logical order into the letter forms and order that a plain left-to-right renderer
 * needs. Shape converts to UTF-16 for ShapeUtf16, which drops vowel marks if asked, has ICU choose
 * letter forms and digits, and passes the result to visual_order; Reverse goes straight to that
 * last step. Shaping must come before reordering, since a letter's form depends on its neighbours
 * in logical order.
 */
#include "engine/text/arabic_shaper.h"

#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/utf16.h>

#include <vector>

#include "base/text.h"
#include "reflect/builder.h"

namespace engine {
namespace {

bool is_mark(UChar32 c) {
  const int8_t type = u_charType(c);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool keeps_order(UChar32 c) {
  if (c == '/' || c == '=' || c == '#') return true;
  // Digits of any script count, so a number already turned into Arabic-Indic digits keeps its
  // order too.
  if (u_isdigit(c)) return true;
  if (!u_isalpha(c)) return false;
  const UCharDirection d = u_charDirection(c);
  return d != U_RIGHT_TO_LEFT && d != U_RIGHT_TO_LEFT_ARABIC;
}

/// A character with the marks that follow it: they stay together when reversed.
struct Cluster {
  // Half-open range of UTF-16 units, so a surrogate pair stays whole.
  size_t begin, end;
  bool run;
};

// With X and Y as Arabic letters, "XY ab cd" becomes "ab cd YX": the blank between b and c joins
// the run, while the one after Y has no run on its left and is reversed with the rest.
void reverse_line(const std::u16string& text, size_t begin, size_t end, std::u16string& out) {
  std::vector<Cluster> clusters;
  for (size_t i = begin; i < end;) {
    UChar32 c;
    size_t j = i;
    U16_NEXT(text.data(), j, end, c);
    const bool run = keeps_order(c);
    while (j < end) {
      size_t k = j;
      UChar32 m;
      U16_NEXT(text.data(), k, end, m);
      if (!is_mark(m)) break;
      j = k;
    }
    clusters.push_back({i, j, run});
    i = j;
  }
  // Blanks between two run characters belong to the run.
  for (size_t i = 0; i < clusters.size(); ++i) {
    if (clusters[i].run || text[clusters[i].begin] != u' ') continue;
    size_t j = i;
    while (j < clusters.size() && text[clusters[j].begin] == u' ') ++j;
    if (i > 0 && clusters[i - 1].run && j < clusters.size() && clusters[j].run)
      for (size_t k = i; k < j; ++k) clusters[k].run = true;
    // j is the first cluster past the blanks; the loop's ++i lands on it.
    i = j - 1;
  }
  for (size_t i = clusters.size(); i > 0;) {
    size_t first = i - 1;
    if (clusters[first].run)
      while (first > 0 && clusters[first - 1].run) --first;
    for (size_t k = first; k < i; ++k)
      out.append(text, clusters[k].begin, clusters[k].end - clusters[k].begin);
    i = first;
  }
}

// Each line is reversed on its own, so the lines themselves keep their order.
std::u16string visual_order(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  size_t start = 0;
  while (true) {
    const size_t newline = text.find(u'\n', start);
    const size_t end = newline == std::u16string::npos ? text.size() : newline;
    reverse_line(text, start, end, out);
    if (newline == std::u16string::npos) break;
    out.push_back(u'\n');
    start = newline + 1;
  }
  return out;
}

}  // namespace

std::string ArabicShaper::Shape(const std::string& text, bool showVowels, bool westernDigits) {
  return base::utf16_to_utf8(ShapeUtf16(base::utf8_to_utf16(text), showVowels, westernDigits));
}

std::u16string ArabicShaper::ShapeUtf16(std::u16string source, bool showVowels, bool westernDigits) {
  if (!showVowels) {
    std::erase_if(source, [](char16_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; });
  }
  uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK;
  options |= westernDigits ? U_SHAPE_DIGITS_NOOP : (U_SHAPE_DIGITS_EN2AN | U_SHAPE_DIGIT_TYPE_AN);
  std::u16string shaped;
  if (!source.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(source.size());
    // This call only measures: without a buffer ICU reports an overflow and returns the length
    // needed. The status must then be reset, as ICU functions return at once when handed a
    // failure.
    const int32_t needed = u_shapeArabic(source.data(), length, nullptr, 0, options, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
      shaped.resize(static_cast<size_t>(needed));
      status = U_ZERO_ERROR;
      u_shapeArabic(source.data(), length, shaped.data(), needed, options, &status);
    }
    if (U_FAILURE(status)) shaped = source;  // unshaped, but still in visual order
  }
  return visual_order(shaped);
}

std::string ArabicShaper::Reverse(const std::string& text) {
  return base::utf16_to_utf8(visual_order(base::utf8_to_utf16(text)));
}

}  // namespace engine

VUSK_CLASS(engine::ArabicShaper, void) {
  // The defaults repeat those of the header, as a function pointer does not carry them.
  type.method("Shape", &Self::Shape).defaults(true, true);
  type.method("Reverse", &Self::Reverse);
}
