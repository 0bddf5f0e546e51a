/*
 * Converts between UTF-8 and UTF-16, maps offsets between the two, and offers trimming, splitting,
 * comparing and replacing on UTF-8 text. The UTF-8 readers share decode(), so they agree on how
 * broken input is divided: each rejected byte counts as one U+FFFD. The UTF-8 writers go through
 * append_utf8(), which never emits a surrogate or a value above U+10FFFF. The trimming functions
 * return views into their argument, so that text must outlive the result.
 */
#include "base/text.h"

#include <unicode/uchar.h>

#include "base/failure.h"

namespace base {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; an invalid byte gives U+FFFD and advances by one.
char32_t decode(std::string_view text, std::size_t& i) {
  // `i` must be below the size on entry. The cast keeps bytes from 0x80 up from turning negative
  // where char is signed.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length;
  char32_t code;
  char32_t minimum;
  // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF; like stray
  // continuation bytes, they fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // Only the lead byte is consumed, so the rest is judged anew: a text cut to E2 82 gives two
  // replacements.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // `minimum` rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must
  // reach. Encoded surrogates are refused as well.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return code;
}

std::size_t units_of(char32_t code) { return code >= 0x10000 ? 2 : 1; }

}  // namespace

// The size of the code picks one to four bytes, with the top bits in the lead byte and six bits in
// each that follows. U+1F600 becomes F0 9F 98 80.
void append_utf8(std::string& out, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) units += units_of(decode(text, i));
  return units;
}

std::size_t utf16_to_byte_offset(std::string_view text, std::size_t units) {
  std::size_t seen = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    std::size_t next = seen + units_of(decode(text, i));
    // An offset inside a surrogate pair falls back to the start of its character. In "a" followed
    // by U+1F600, offset 2 gives byte 1, because the next count, 3, passes 2.
    if (next > units) return start;
    seen = next;
  }
  // An offset equal to the length is valid and gives the end of the text.
  if (seen < units) fail(FailureKind::IndexOutOfRange, "UTF-16 offset {} beyond length {}", units, seen);
  return text.size();
}

std::size_t byte_to_utf16_offset(std::string_view text, std::size_t offset) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = decode(text, i);
    // `i` is already past the character, so an offset within its bytes gives the units before it:
    // byte 1 of a two-byte first character gives 0. An offset beyond the text gives the full
    // length instead of failing.
    if (i > offset) return units;
    units += units_of(code);
  }
  return units;
}

std::string utf16_substr(std::string_view text, std::size_t start, std::size_t count) {
  std::u16string wide = utf8_to_utf16(text);
  if (start > wide.size()) {
    fail(FailureKind::IndexOutOfRange, "UTF-16 start {} beyond length {}", start, wide.size());
  }
  // A count past the end is clipped. If a cut splits a surrogate pair, the half left over becomes
  // U+FFFD.
  return utf16_to_utf8(std::u16string_view(wide).substr(start, count));
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: up to three bytes give one unit, and four bytes give two.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = decode(text, i);
    if (code >= 0x10000) {
      // The 20 bits left are split into two tens: U+1F600 leaves 0xF600, which gives D83D and
      // DE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // `++i` consumes the low surrogate, so that the loop does not meet it again as a lone one.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      append_utf8(out, unit);  // a lone surrogate is replaced there
    }
  }
  return out;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    // U+FFFD may also stand in the text itself, as EF BF BD. Only a replacement that was not
    // spelled out this way marks an invalid byte.
    if (decode(text, i) == kReplacement && !text.substr(start).starts_with("\xEF\xBF\xBD")) return false;
  }
  return true;
}

std::string sanitize_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  // The extra room is only a start, since one bad byte grows to the three bytes of U+FFFD.
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) append_utf8(out, decode(text, i));
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// Orders by upper-cased UTF-16 units, which differs from byte order: U+1F600 starts with D83D and
// so sorts before U+FF21. Folding upward also matters for signs between the cases: "a" counts as
// 0x41 and comes before "_" (0x5F).
int compare_ordinal_ignore_case(std::string_view a, std::string_view b) {
  const std::u16string left = utf8_to_utf16(a), right = utf8_to_utf16(b);
  const auto upper = [](char16_t unit) {
    // Surrogates are halves of a character and stay as they are, so letters beyond U+FFFF compare
    // case-sensitively.
    return unit >= 0xD800 && unit <= 0xDFFF ? unit : static_cast<char16_t>(u_toupper(unit));
  };
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    const char16_t x = upper(left[i]), y = upper(right[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is the start of the other, the shorter comes first.
  return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

namespace {
constexpr std::string_view kSpaces = " \t\r\n\f\v";
}

std::string_view trim_start(std::string_view text) {
  std::size_t first = text.find_first_not_of(kSpaces);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trim_end(std::string_view text) {
  std::size_t last = text.find_last_not_of(kSpaces);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

bool is_unicode_space(char32_t code_point) {
  // The range from tab to carriage return also covers line feed, vertical tab and form feed.
  if (code_point < 0x80) return code_point == ' ' || (code_point >= '\t' && code_point <= '\r');
  return u_isUWhiteSpace(static_cast<UChar32>(code_point));
}

std::u16string without_unicode_space(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool pair = is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1]);
    const char32_t c =
        pair ? 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
    const size_t units = pair ? 2 : 1;
    if (!is_unicode_space(c)) kept.append(text.substr(i, units));
    // The loop adds one itself, so only a pair needs the extra step.
    i += units - 1;
  }
  return kept;
}

// Works in one forward pass, as UTF-8 is decoded from the front. `end` moves behind each character
// that is not a space, so inner spaces stay: " a b " ends with begin 1 and end 4, giving "a b".
std::string_view trim_unicode(std::string_view text) {
  std::size_t begin = 0, end = 0;
  bool seen = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    if (is_unicode_space(decode(text, i))) continue;
    if (!seen) begin = at;
    seen = true;
    end = i;
  }
  return seen ? text.substr(begin, end - begin) : std::string_view();
}

std::vector<std::string> split(std::string_view text, std::string_view separator, bool skip_empty) {
  // An empty separator would be found at the same place forever.
  if (separator.empty()) fail(FailureKind::Argument, "split with an empty separator");
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t found = text.find(separator, start);
    // When nothing more is found, npos as the count takes the rest. A separator at the end thus
    // leaves an empty last part, and an empty text gives one empty part unless these are skipped.
    std::string_view part = text.substr(start, found == std::string_view::npos ? found : found - start);
    if (!skip_empty || !part.empty()) parts.emplace_back(part);
    if (found == std::string_view::npos) break;
    start = found + separator.size();
  }
  return parts;
}

// Each character of `separators` splits by itself, so "a, b" with ", " gives "a", "" and "b". With
// no separators the whole text is one part.
std::vector<std::string> split_any(std::string_view text, std::string_view separators, bool skip_empty) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t found = text.find_first_of(separators, start);
    std::string_view part = text.substr(start, found == std::string_view::npos ? found : found - start);
    if (!skip_empty || !part.empty()) parts.emplace_back(part);
    if (found == std::string_view::npos) break;
    start = found + 1;
  }
  return parts;
}

bool starts_with_ignore_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignore_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with_ignore_case(std::string_view text, std::string_view suffix) {
  // The size test must come first, or the unsigned subtraction would wrap around.
  return text.size() >= suffix.size() && equals_ignore_case(text.substr(text.size() - suffix.size()), suffix);
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) fail(FailureKind::Argument, "replace_all with an empty pattern");
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos;
       start = found + from.size()) {
    out.append(text, start, found - start);
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace base
