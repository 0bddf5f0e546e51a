#pragma once
// JSON that keeps member order, as hand-written templates and server bodies need.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"

namespace base {

using Json = nlohmann::ordered_json;
using TextMap = std::vector<std::pair<std::string, NullableText>>;

/// 64-bit integers keep every digit. With `allow_trailing_commas`, a comma before '}' or ']' is accepted, as
/// hand-written files have them. Bad JSON, or nesting deeper than 512, throws Parse with the byte position.
Json parse_json(std::string_view text, bool allow_trailing_commas = false);
/// Compact; invalid UTF-8 in texts is written as U+FFFD.
std::string dump_json(const Json& value);
/// An object's members in order: texts as they are, numbers and booleans as their JSON text, null as nil,
/// arrays and objects as compact JSON. Throws Argument for a value that is not an object.
TextMap json_to_text_map(const Json& object);

}  // namespace base
