#include "host/settings/settings.h"

#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "device/facts.h"

namespace {

/// A JSON value's kind in the words the settings' own messages use.
const char* kind_of(const base::Json& value) {
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "a flag";
  if (value.is_number()) return "a number";
  if (value.is_array()) return "a list";
  return value.is_object() ? "a section" : "null";
}

}  // namespace

struct Settings::State {
  base::Json root = base::Json::object();
  std::string source = "(no settings file)";

  const base::Json* find(std::string_view key) const {
    const base::Json* at = &root;
    for (const auto& part : base::split(key, ".")) {
      if (!at->is_object()) return nullptr;
      auto it = at->find(part);
      if (it == at->end()) return nullptr;
      at = &*it;
    }
    return at;
  }

  [[noreturn]] void missing(std::string_view key, std::string_view kind) const {
    base::fail(base::FailureKind::NotFound, "setting '{}' ({}) is missing from {}", key, kind, source);
  }

  template <class Test>
  const base::Json& need(std::string_view key, std::string_view kind, Test test) const {
    const base::Json* value = find(key);
    if (!value) missing(key, kind);
    if (!test(*value))  // counts as missing, but says what the file holds instead
      base::fail(base::FailureKind::NotFound, "setting '{}' ({}) of {} is {}", key, kind, source,
                 kind_of(*value));
    return *value;
  }
};

Settings::Settings() : state_(std::make_unique<State>()) {}
Settings::~Settings() = default;

Settings& Settings::current() {
  static Settings instance;
  return instance;
}

void Settings::load_file(const std::filesystem::path& path) {
  load_text(base::read_file_text(path));
  state_->source = path.string();
}

void Settings::load_text(std::string_view json) {
  base::Json root = base::parse_json(json, true);
  if (!root.is_object()) base::fail(base::FailureKind::Argument, "settings must be a JSON object");
  state_->root = std::move(root);
  state_->source = "the settings";
  // The device layer cannot see the settings; it gets its own section.
  device::Facts::current().load(state_->root.value("device", base::Json::object()));
}

bool Settings::has(std::string_view key) const { return state_->find(key) != nullptr; }

std::string Settings::get_string(std::string_view key) const {
  return state_->need(key, "text", [](const base::Json& v) { return v.is_string(); }).get<std::string>();
}

std::vector<std::string> Settings::get_string_list(std::string_view key) const {
  const auto& list = state_->need(key, "list of texts", [](const base::Json& v) {
    if (!v.is_array()) return false;
    for (const auto& item : v) {
      if (!item.is_string()) return false;
    }
    return true;
  });
  return list.get<std::vector<std::string>>();
}

int64_t Settings::get_int(std::string_view key) const {
  return state_->need(key, "integer", [](const base::Json& v) { return v.is_number_integer(); })
      .get<int64_t>();
}

double Settings::get_number(std::string_view key) const {
  return state_->need(key, "number", [](const base::Json& v) { return v.is_number(); }).get<double>();
}
