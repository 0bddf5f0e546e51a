#pragma once
// Case mapping of the whole of Unicode, as the invariant culture does it ("straße" -> "STRASSE").
#include <string>
#include <string_view>

namespace engine {

std::string to_upper_invariant(std::string_view text);
std::string to_lower_invariant(std::string_view text);

// One character at a time, by its Unicode properties.
bool is_letter(char32_t c);
bool is_lower(char32_t c);
bool is_upper(char32_t c);
char32_t to_upper_char(char32_t c);
char32_t to_lower_char(char32_t c);

}  // namespace engine
