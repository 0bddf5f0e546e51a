#pragma once
// Small scanners for the tag patterns of rich texts, over UTF-8: the markup is ASCII, so byte
// positions find it, and white space and digits are read by code point as a Perl-style "\s" and
// "\d" read them. Written out by hand because texts may be player chat: every scan is linear.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VUSK::UI::markup {

/// The code point at byte `i` and its byte length; a bad byte reads as U+FFFD of length 1.
char32_t decode_at(std::string_view text, size_t i, size_t& length);
/// "\s": tab, line feed, vertical tab, form feed, carriage return, U+0085 and the Unicode
/// separators (spaces, line and paragraph separators).
bool is_space(char32_t c);
/// The first byte past the white space that begins at `i`.
size_t skip_spaces(std::string_view text, size_t i);
/// The first byte past the decimal digits (of any script) that begin at `i`.
size_t skip_digits(std::string_view text, size_t i);
/// Whether `text` holds `word` at `i`, ASCII letters compared ignoring case.
bool at_ignore_case(std::string_view text, size_t i, std::string_view word);
/// The first position from `from` where `text` holds `word` ignoring ASCII case; npos when none.
size_t find_ignore_case(std::string_view text, std::string_view word, size_t from = 0);

}  // namespace VUSK::UI::markup
