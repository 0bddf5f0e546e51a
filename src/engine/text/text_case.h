#pragma once
// Case mapping of the whole of Unicode, as the invariant culture does it ("straße" -> "STRASSE").
#include <string>
#include <string_view>

namespace engine {

std::string to_upper_invariant(std::string_view text);
std::string to_lower_invariant(std::string_view text);

}  // namespace engine
