#pragma once
// The launch texts: the built-in block of every language's status lines, prompts and labels, read
// into a table language code -> (key -> text) before any content can be read.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace VUSK::Engine {

using LaunchTextTable = std::map<std::string, std::map<std::string, std::string>>;

/// One JSON object of language objects, trailing commas and all.
extern const std::string_view kLaunchTextBlock;

/// The block as a table. Bad JSON, or a member or text of another kind, throws (Parse, Argument).
std::shared_ptr<const LaunchTextTable> ParseLaunchTexts(std::string_view block);

/// The text of `key` in `language`, with "EN" standing in for a language the table lacks. A key
/// missing from a language the table has gives "", not the English text; so does no table.
std::string LookUpLaunchText(const LaunchTextTable* table, const std::string& language,
                             const std::string& key);

}  // namespace VUSK::Engine
