/*
 * Turns asset JSON into typed values and raises Parse failures that carry the file and the path of
 * the field. A view borrows its JSON node and file name, so both must outlive it, while the path
 * is its own string that grows as at() and each() step inwards. The typed getters go through has()
 * and field(), which first insist that the node is an object. Callers read what they know and then
 * call only() to refuse the rest.
 */
#include "engine/animation/json_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/failure.h"
#include "base/json.h"

namespace engine {

nlohmann::ordered_json parse_asset_json(std::string_view text, std::string_view file) {
  try {
    return base::parse_json(text);
  } catch (const std::exception& e) {
    base::fail(base::FailureKind::Parse, "{}: {}", file, e.what());
  }
}

void JsonFields::bad(std::string_view what) const {
  if (path_.empty()) base::fail(base::FailureKind::Parse, "{}: {}", file_, what);
  base::fail(base::FailureKind::Parse, "{}: {}: {}", file_, path_, what);
}

JsonFields JsonFields::at(std::string_view name) const {
  // A missing member is viewed as this shared null. It is static because the returned view keeps a
  // reference to it.
  static const Json none;
  // The contains() test is needed because operator[] on const JSON must not be given an absent
  // key.
  const Json& j = json_.is_object() && json_.contains(name) ? json_[std::string(name)] : none;
  return JsonFields(j, file_, path_.empty() ? std::string(name) : path_ + "." + std::string(name));
}

const JsonFields::Json& JsonFields::object() const {
  if (!json_.is_object()) bad("an object is expected, not " + json_.dump());
  return json_;
}

bool JsonFields::has(std::string_view name) const {
  const Json& j = object();
  const auto it = j.find(name);
  // A null counts as absent, so "speed": null takes the fallback, and a required field set to null
  // is reported as missing.
  return it != j.end() && !it->is_null();
}

const JsonFields::Json& JsonFields::field(std::string_view name) const {
  if (!has(name)) at(name).bad("missing");
  return object()[std::string(name)];
}

std::string JsonFields::text(std::string_view name) const {
  const Json& j = field(name);
  if (!j.is_string()) at(name).bad("a string is expected, not " + j.dump());
  return j.get<std::string>();
}

std::string JsonFields::text(std::string_view name, std::string_view fallback) const {
  return has(name) ? text(name) : std::string(fallback);
}

float JsonFields::number(std::string_view name, float fallback) const {
  if (!has(name)) return fallback;
  const Json& j = field(name);
  if (!j.is_number()) at(name).bad("a number is expected, not " + j.dump());
  return j.get<float>();
}

int64_t JsonFields::integer(std::string_view name, int64_t fallback) const {
  if (!has(name)) return fallback;
  const Json& j = field(name);
  // Numbers held as floating point are refused even when whole: 3 passes, 3.0 does not.
  if (!j.is_number_integer()) at(name).bad("a whole number is expected, not " + j.dump());
  return j.get<int64_t>();
}

bool JsonFields::flag(std::string_view name, bool fallback) const {
  if (!has(name)) return fallback;
  const Json& j = field(name);
  if (!j.is_boolean()) at(name).bad("true or false is expected, not " + j.dump());
  return j.get<bool>();
}

// Accepts a member's exact name or its number. A number that matches no member is refused too, so
// the cast in enumerated() only sees declared values.
int64_t JsonFields::enum_value(const reflect::TypeInfo& type, std::string_view name) const {
  const Json& j = field(name);
  for (const auto& v : type.enum_values()) {
    if ((j.is_string() && j.get<std::string>() == v.name) ||
        (j.is_number_integer() && j.get<int64_t>() == v.value))
      return v.value;
  }
  std::string names;
  for (const auto& v : type.enum_values()) names += (names.empty() ? "" : ", ") + v.name;
  at(name).bad(fmt::format("{} is not one of {}", j.dump(), names));
}

void JsonFields::each(std::string_view name, const std::function<void(const JsonFields&)>& visit) const {
  if (!has(name)) return;
  const Json& list = field(name);
  if (!list.is_array()) at(name).bad("a list is expected");
  // The item's index is added to this: "states" inside "layers[0]" gives "layers[0].states[2]" for
  // the third item.
  const std::string base = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  for (size_t i = 0; i < list.size(); ++i) {
    const JsonFields item(list[i], file_, fmt::format("{}[{}]", base, i));
    // Called for its check alone: an item that isn't an object fails here, before `visit` sees it.
    item.object();
    visit(item);
  }
}

void JsonFields::only(std::initializer_list<std::string_view> known) const {
  // Goes over the keys themselves, so an unknown key is refused even when its value is null.
  for (const auto& [key, value] : object().items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) at(key).bad("not a known field");
  }
}

}  // namespace engine
