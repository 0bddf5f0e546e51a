#pragma once
// What the settings say of this device where a desktop has no answer of its own: permissions held,
// the screen notch, the distribution channel, how the publisher's stand-in services answer. Read at
// each call, so a test can change them between two calls.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace device {

class Facts {
 public:
  Facts();
  ~Facts();

  /// The process's facts: the "device" section of the settings.
  static Facts& current();

  /// Replaces every fact; anything but an object clears them.
  void load(const base::Json& facts);

  /// Keys are paths of member names joined by "." ("sdk.login"). A missing key, or one holding another
  /// kind of value, gives the fallback.
  bool has(std::string_view key) const;
  std::string text(std::string_view key, std::string_view fallback = {}) const;
  bool flag(std::string_view key, bool fallback = false) const;
  int64_t integer(std::string_view key, int64_t fallback = 0) const;
  double number(std::string_view key, double fallback = 0) const;
  /// A list of texts; other members of the list are skipped.
  std::vector<std::string> texts(std::string_view key) const;
  /// A copy of the value under the key; null when missing.
  base::Json value(std::string_view key) const;

 private:
  mutable std::mutex lock_;
  base::Json* facts_;  // owned; json_fwd keeps the full header out of every includer
};

}  // namespace device
