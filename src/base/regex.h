#pragma once
// Regular expressions over UTF-8 text, with "$1" group references in replacements.
#include <string>
#include <string_view>

namespace base {

/// Replaces every match of `pattern` in `text`. A bad pattern or replacement throws Argument.
std::string regex_replace_all(std::string_view text, std::string_view pattern, std::string_view replacement);
/// True when the whole text matches `pattern`.
bool regex_matches(std::string_view text, std::string_view pattern);
/// A decimal digit of any script (Unicode category Nd).
bool is_decimal_digit(char32_t code_point);

}  // namespace base
