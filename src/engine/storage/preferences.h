#pragma once
// Stored preferences: small named values kept across runs in one JSON file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "engine/current.h"

namespace engine {

/// Values live in memory and reach the file on save(); the loop saves once more at shutdown.
/// The file is replaced whole, so a crash at any moment leaves the previous save or this one.
/// A damaged file is logged and read as empty; it stays as it is until the next save, which
/// first moves it aside to "<file>.damaged". Thread-safe.
class Preferences {
 public:
  /// "preferences.json" in the persistent folder of Folders::current(), read on first use.
  Preferences();
  explicit Preferences(std::filesystem::path file);
  static Preferences& current() { return Current<Preferences>::get(); }

  void set_int(const std::string& key, int32_t value);
  /// Finite values only: anything else fails with base::Failure (Argument).
  void set_float(const std::string& key, float value);
  /// The text must be UTF-8 (base::Failure, Argument, otherwise), as keys must be.
  void set_string(const std::string& key, const std::string& value);
  /// A missing key, or one holding another kind of value, gives the fallback.
  int32_t get_int(const std::string& key, int32_t fallback = 0) const;
  float get_float(const std::string& key, float fallback = 0) const;
  std::string get_string(const std::string& key, const std::string& fallback = {}) const;
  bool has_key(const std::string& key) const;
  void delete_key(const std::string& key);
  void delete_all();
  /// Writes the file when something changed (or it was damaged); throws base::Failure (IO).
  void save();

  const std::filesystem::path& file() const { return file_; }
  /// True when the file read at start was damaged and has not been replaced yet.
  bool damaged() const;

 private:
  using Stored = std::variant<int32_t, float, std::string>;
  void load() const;  // with lock_ held
  void put(const std::string& key, Stored value);
  template <class T>
  T get(const std::string& key, T fallback) const;

  mutable std::mutex lock_;
  std::filesystem::path file_;
  mutable std::map<std::string, Stored> values_;
  mutable bool loaded_ = false;
  mutable bool damaged_ = false;
  bool dirty_ = false;
};

}  // namespace engine
