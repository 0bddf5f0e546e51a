#include "base/json.h"

#include <nlohmann/json.hpp>

#include "base/failure.h"

namespace base {

namespace {

constexpr int kMaxDepth = 512;

// Blanks out commas that stand before a closing bracket, outside strings. Blanking rather than removing
// keeps byte positions in error messages true to the caller's text.
std::string blank_trailing_commas(std::string_view text) {
  std::string out(text);
  bool in_string = false;
  char last = 0;  // the last significant character outside strings
  for (std::size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '"') {
      in_string = true;
    } else if (c == ',' && last != 0 && last != '[' && last != '{' && last != ',' && last != ':') {
      // Only a comma that follows a value can be a trailing one; "[,]" stays an error.
      std::size_t next = out.find_first_not_of(" \t\r\n", i + 1);
      if (next != std::string::npos && (out[next] == '}' || out[next] == ']')) {
        out[i] = ' ';
        continue;
      }
    }
    last = c;
  }
  return out;
}

}  // namespace

Json parse_json(std::string_view text, bool allow_trailing_commas) {
  std::string cleaned;
  if (allow_trailing_commas) {
    cleaned = blank_trailing_commas(text);
    text = cleaned;
  }
  bool too_deep = false;
  Json::parser_callback_t limit_depth = [&](int depth, nlohmann::json::parse_event_t event, Json&) {
    if (depth >= kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                               event == nlohmann::json::parse_event_t::array_start)) {
      too_deep = true;
    }
    return !too_deep;
  };
  Json value;
  try {
    value = Json::parse(text.begin(), text.end(), limit_depth);
  } catch (const nlohmann::json::parse_error& error) {
    fail(FailureKind::Parse, "bad JSON at byte {}: {}", error.byte, error.what());
  }
  if (too_deep) fail(FailureKind::Parse, "JSON nested deeper than {}", kMaxDepth);
  return value;
}

std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TextMap json_to_text_map(const Json& object) {
  if (!object.is_object()) fail(FailureKind::Argument, "expected a JSON object, not {}", object.type_name());
  TextMap map;
  map.reserve(object.size());
  for (const auto& [key, value] : object.items()) {
    if (value.is_null()) {
      map.emplace_back(key, std::nullopt);
    } else if (value.is_string()) {
      map.emplace_back(key, value.get<std::string>());
    } else {
      map.emplace_back(key, dump_json(value));
    }
  }
  return map;
}

}  // namespace base
