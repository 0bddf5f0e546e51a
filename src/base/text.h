#pragma once
// Text is UTF-8 in memory; lengths and offsets that scripts see count UTF-16 units.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// Text where a script can tell nil from "".
using NullableText = std::optional<std::string>;

// Invalid UTF-8 (a stray byte, an overlong or surrogate form, a cut sequence) reads as U+FFFD, one per byte,
// in every function below; nothing here throws on bad bytes.

std::size_t utf16_length(std::string_view text);
/// Byte offset where the code point holding UTF-16 unit `units` starts; the text's size for its length.
/// Throws IndexOutOfRange beyond the length.
std::size_t utf16_to_byte_offset(std::string_view text, std::size_t units);
/// UTF-16 units before byte `offset`; an offset inside a sequence counts up to that sequence's start.
std::size_t byte_to_utf16_offset(std::string_view text, std::size_t offset);
/// Units [start, start + count), clamped to the end; a surrogate half cut off becomes U+FFFD.
/// Throws IndexOutOfRange when start is beyond the length.
std::string utf16_substr(std::string_view text, std::size_t start, std::size_t count = std::string::npos);

std::u16string utf8_to_utf16(std::string_view text);
/// A lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
bool is_valid_utf8(std::string_view text);
/// The text with each invalid byte replaced by U+FFFD.
std::string sanitize_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t code_point);

constexpr bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool is_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool equals_ignore_case(std::string_view a, std::string_view b);
/// Negative, 0 or positive as `a` sorts before, with or after `b`: UTF-16 unit by unit after each is
/// upper-cased as the invariant culture does, a prefix first. So "_" sorts after every letter.
int compare_ordinal_ignore_case(std::string_view a, std::string_view b);

/// Trims ASCII white space (space, tab, CR, LF, FF, VT).
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
/// Unicode white space (the White_Space property, as a pattern's "\\s" reads it).
bool is_unicode_space(char32_t code_point);
/// The text without any Unicode white space; a lone surrogate stays.
std::u16string without_unicode_space(std::u16string_view text);
/// Trims Unicode white space at both ends.
std::string_view trim_unicode(std::string_view text);

/// Throws Argument for an empty separator.
std::vector<std::string> split(std::string_view text, std::string_view separator, bool skip_empty = false);
std::vector<std::string> split_any(std::string_view text, std::string_view separators,
                                   bool skip_empty = false);

inline bool starts_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
inline bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
bool starts_with_ignore_case(std::string_view text, std::string_view prefix);
bool ends_with_ignore_case(std::string_view text, std::string_view suffix);

/// Throws Argument for an empty `from`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace base
