#pragma once
// Just enough XML for the object store's answers: the bodies of named elements, in order, with
// entities decoded in the texts. Nothing here validates a document.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace s3::xml {

/// The raw inner text of every element `name` (nested ones inside a match are not listed apart).
std::vector<std::string> elements(std::string_view document, std::string_view name);
/// The decoded text of the first element `name`, or none.
std::optional<std::string> first(std::string_view document, std::string_view name);
/// & < > " ' as entities.
std::string escape(std::string_view text);
/// The five named entities and numeric ones; an unknown entity stays as it is.
std::string unescape(std::string_view text);

}  // namespace s3::xml
