/*
 * Holds named ints, floats and strings in a map that is filled from a JSON file on first use and
 * written back whole by save(). Each public call that reads or changes the map takes lock_ and
 * then runs load(), which does its work once. Changes only mark the map dirty, so nothing reaches
 * the disk before save(). The script methods at the end forward to the current instance.
 */
#include "engine/storage/preferences.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/failure.h"
#include "base/file.h"
#include "engine/log/debug.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// dump() is the check: the library throws type_error on text that is not UTF-8. Refusing it at the
// setter keeps save() from failing later over a value already stored.
void require_utf8(const std::string& text, const char* what) {
  try {
    (void)Json(text).dump();
  } catch (const Json::type_error&) {
    base::fail(base::FailureKind::Argument, "Preference {} is not valid UTF-8", what);
  }
}

}  // namespace

Preferences::Preferences()
    : file_(std::filesystem::path(Folders::current().persistent()) / "preferences.json") {}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

void Preferences::load() const {
  if (loaded_) return;
  // Set before reading, so a missing or damaged file is not tried again at each call.
  loaded_ = true;
  base::remove_stale_temporaries(file_);  // what a save killed midway left
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // no file yet
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON comes back as a discarded value. Valid JSON that is not an
  // object, such as [1], counts as damaged too.
  const Json document = Json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    damaged_ = true;
    Debug::LogError("Preferences file " + file_.string() + " is damaged; starting with none");
    return;
  }
  for (const auto& [key, value] : document.items()) {
    // Numbers keep their kind: 3 loads as an int, 3.0 as a float. 3000000000 is above the int32
    // limit of 2147483647, so it ends in the warning below.
    if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
        value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
      values_[key] = static_cast<int32_t>(value.get<int64_t>());
    } else if (value.is_number_float()) {
      values_[key] = static_cast<float>(value.get<double>());
    } else if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else {
      Debug::LogWarning("Preferences file " + file_.string() + ": ignoring the value of " + key);
    }
  }
}

// The setters all end here. load() must come before the write, or the older value in the file
// would later replace the new one.
void Preferences::put(const std::string& key, Stored value) {
  require_utf8(key, "key");
  std::lock_guard guard(lock_);
  load();
  values_[key] = std::move(value);
  dirty_ = true;
}

void Preferences::set_int(const std::string& key, int32_t value) { put(key, value); }

void Preferences::set_float(const std::string& key, float value) {
  // JSON has no form for NaN or infinity: the library would write null, which load() ignores.
  if (!std::isfinite(value))
    base::fail(base::FailureKind::Argument, "Preference {} must be a finite number", key);
  put(key, value);
}

void Preferences::set_string(const std::string& key, const std::string& value) {
  require_utf8(value, "text");
  put(key, value);
}

template <class T>
T Preferences::get(const std::string& key, T fallback) const {
  std::lock_guard guard(lock_);
  load();
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // get_if gives null when the key holds another kind, so get_float on a stored int 3 returns the
  // fallback; nothing is converted.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}

int32_t Preferences::get_int(const std::string& key, int32_t fallback) const { return get(key, fallback); }
float Preferences::get_float(const std::string& key, float fallback) const { return get(key, fallback); }
std::string Preferences::get_string(const std::string& key, const std::string& fallback) const {
  return get(key, fallback);
}

bool Preferences::has_key(const std::string& key) const {
  std::lock_guard guard(lock_);
  load();
  return values_.count(key) > 0;
}

void Preferences::delete_key(const std::string& key) {
  std::lock_guard guard(lock_);
  load();
  // Deleting a key that is not there changes nothing, so it gives save() no reason to write.
  if (values_.erase(key) > 0) dirty_ = true;
}

void Preferences::delete_all() {
  std::lock_guard guard(lock_);
  load();
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Preferences::damaged() const {
  std::lock_guard guard(lock_);
  load();
  return damaged_;
}

void Preferences::save() {
  std::lock_guard guard(lock_);
  load();
  if (!dirty_ && !damaged_) return;
  Json document = Json::object();
  for (const auto& [key, value] : values_) {
    // A float widens to double exactly: 0.1f is written as 0.10000000149011612 and load() narrows
    // it back to the same float.
    std::visit([&](const auto& v) { document[key] = v; }, value);
  }
  std::error_code made;
  std::filesystem::create_directories(file_.parent_path().empty() ? "." : file_.parent_path(), made);
  if (made)
    base::fail(base::FailureKind::IO, "Cannot create the folder of {}: {}", file_.string(), made.message());
  if (damaged_) {
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::error_code error;
    std::filesystem::rename(file_, aside, error);  // keep what could still be recovered by hand
  }
  base::write_file_atomic(file_, document.dump());
  // Cleared only after the write succeeded; if it throws, the flags stay set and the next save()
  // tries again.
  dirty_ = false;
  damaged_ = false;
}

}  // namespace engine

// Scripts reach the process's preferences through statics.
VUSK_CLASS(engine::Preferences, void) {
  using P = engine::Preferences;
  using Key = const std::string&;
  // The leading + turns the lambda into a plain function pointer. current() is looked up at each
  // call, not once at registration.
  type.method(
      "SetInt", +[](Key key, int32_t value) { P::current().set_int(key, value); });
  type.method(
          "GetInt", +[](Key key, int32_t fallback) { return P::current().get_int(key, fallback); })
      .defaults(0);
  type.method(
      "SetFloat", +[](Key key, float value) { P::current().set_float(key, value); });
  type.method(
          "GetFloat", +[](Key key, float fallback) { return P::current().get_float(key, fallback); })
      .defaults(0.0f);
  type.method(
      "SetString", +[](Key key, Key value) { P::current().set_string(key, value); });
  type.method(
          "GetString", +[](Key key, Key fallback) { return P::current().get_string(key, fallback); })
      .defaults("");
  type.method(
      "HasKey", +[](Key key) { return P::current().has_key(key); });
  type.method(
      "DeleteKey", +[](Key key) { P::current().delete_key(key); });
  type.method(
      "DeleteAll", +[] { P::current().delete_all(); });
  type.method(
      "Save", +[] { P::current().save(); });
}
