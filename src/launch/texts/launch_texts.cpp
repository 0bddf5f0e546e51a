/*
 * Turns a JSON block of languages and their texts into a shared read-only table, and looks single
 * texts up in it. The first entry of the wrong kind throws before a table is returned, so a lookup
 * does not meet a half-filled one.
 */
#include "launch/texts/launch_texts.h"

#include <nlohmann/json.hpp>
#include "base/failure.h"

#include "base/json.h"

namespace VUSK::Engine {

std::shared_ptr<const LaunchTextTable> ParseLaunchTexts(std::string_view block) {
  const base::Json root = base::parse_json(block, /*allow_trailing_commas=*/true);
  if (!root.is_object()) throw base::Failure(base::FailureKind::Argument, "launch texts: not an object");
  auto table = std::make_shared<LaunchTextTable>();
  for (const auto& [language, texts] : root.items()) {
    if (!texts.is_object())
      throw base::Failure(base::FailureKind::Argument, "launch texts: " + language + " is not an object");
    // Creates the language's entry even when its object is empty. Such a language counts as
    // present, so LookUpLaunchText answers "" for it and does not turn to EN.
    auto& entries = (*table)[language];
    for (const auto& [key, text] : texts.items()) {
      if (!text.is_string())
        throw base::Failure(base::FailureKind::Argument,
                            "launch texts: " + language + "." + key + " is not a text");
      entries[key] = text.get<std::string>();
    }
  }
  return table;
}

std::string LookUpLaunchText(const LaunchTextTable* table, const std::string& language,
                             const std::string& key) {
  if (!table) return {};
  auto texts = table->find(language);
  if (texts == table->end()) texts = table->find("EN");
  if (texts == table->end()) return {};
  const auto found = texts->second.find(key);
  return found == texts->second.end() ? std::string() : found->second;
}

}  // namespace VUSK::Engine
