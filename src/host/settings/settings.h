#pragma once
// The process's settings: one JSON file (the --settings option) holding every endpoint, salt, key and
// device fact. Nothing of the kind is built into the code.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Settings {
 public:
  Settings();
  ~Settings();

  /// The process-wide store; empty until loaded.
  static Settings& current();

  /// Replaces everything held. A missing file or bad JSON throws (IO, Parse); a top level that is not
  /// an object throws Argument.
  void load_file(const std::filesystem::path& path);
  void load_text(std::string_view json);

  /// Keys are paths of member names joined by "." ("geoip.token_salt"). A missing key, or one holding
  /// another kind of value, throws NotFound naming the key and the file.
  bool has(std::string_view key) const;
  std::string get_string(std::string_view key) const;
  std::vector<std::string> get_string_list(std::string_view key) const;
  int64_t get_int(std::string_view key) const;
  double get_number(std::string_view key) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
