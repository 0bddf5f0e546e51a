#pragma once
// Reading hand-written asset JSON field by field, so that every error names the file and the field.
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "reflect/registry.h"

namespace engine {

/// Parses `text`; throws base::Failure of kind Parse naming `file`.
nlohmann::ordered_json parse_asset_json(std::string_view text, std::string_view file);

/// A view of one JSON object of an asset, at `path` ("layers[0].states[2]") in `file`.
class JsonFields {
 public:
  using Json = nlohmann::ordered_json;
  JsonFields(const Json& json, std::string_view file, std::string path = {})
      : json_(json), file_(file), path_(std::move(path)) {}

  /// Throws base::Failure of kind Parse: "file: path: what".
  [[noreturn]] void bad(std::string_view what) const;
  /// The view of a member, for errors about it; the member need not exist.
  JsonFields at(std::string_view name) const;

  /// A member that must be there.
  const Json& field(std::string_view name) const;
  bool has(std::string_view name) const;
  std::string text(std::string_view name) const;
  std::string text(std::string_view name, std::string_view fallback) const;
  float number(std::string_view name, float fallback) const;
  int64_t integer(std::string_view name, int64_t fallback) const;
  bool flag(std::string_view name, bool fallback) const;
  /// By member name ("Loop") or number.
  template <class E>
  E enumerated(std::string_view name, E fallback) const {
    return has(name) ? static_cast<E>(enum_value(reflect::type_of<E>(), name)) : fallback;
  }
  /// Calls `visit` for each object of the list `name`, when there is one.
  void each(std::string_view name, const std::function<void(const JsonFields&)>& visit) const;
  /// Refuses members other than `known`, so that a misspelt one does not pass unnoticed.
  void only(std::initializer_list<std::string_view> known) const;

 private:
  const Json& object() const;
  int64_t enum_value(const reflect::TypeInfo& type, std::string_view name) const;
  const Json& json_;
  std::string_view file_;
  std::string path_;
};

}  // namespace engine
