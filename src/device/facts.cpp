/*
 * Looks settings up by dotted path in one JSON tree guarded by a mutex. The getters lock, walk the
 * tree with find(), check the kind of what they found and return a copy, so no caller keeps a
 * pointer into a tree that load() may replace.
 */
#include "device/facts.h"

#include <nlohmann/json.hpp>

#include "base/text.h"

namespace device {

namespace {

// "sdk.login" steps into member "sdk", then "login"; if "sdk" is missing or is not an object, the
// result is null. The pointer leads into `root`, so it is good only while the caller holds the
// lock.
const base::Json* find(const base::Json& root, std::string_view key) {
  const base::Json* at = &root;
  for (const auto& part : base::split(key, ".")) {
    if (!at->is_object()) return nullptr;
    const auto it = at->find(part);
    if (it == at->end()) return nullptr;
    at = &*it;
  }
  return at;
}

}  // namespace

Facts::Facts() : facts_(new base::Json(base::Json::object())) {}
Facts::~Facts() { delete facts_; }

Facts& Facts::current() {
  static Facts facts;
  return facts;
}

void Facts::load(const base::Json& facts) {
  std::lock_guard guard(lock_);
  *facts_ = facts.is_object() ? facts : base::Json::object();
}

// True for a member of any kind, a stored null included, so a typed getter may still give its
// fallback for a key that exists.
bool Facts::has(std::string_view key) const {
  std::lock_guard guard(lock_);
  return find(*facts_, key) != nullptr;
}

std::string Facts::text(std::string_view key, std::string_view fallback) const {
  std::lock_guard guard(lock_);
  const base::Json* found = find(*facts_, key);
  return found && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

bool Facts::flag(std::string_view key, bool fallback) const {
  std::lock_guard guard(lock_);
  const base::Json* found = find(*facts_, key);
  return found && found->is_boolean() ? found->get<bool>() : fallback;
}

// A value written as 3.0 is a floating-point number in JSON and gives the fallback here, while
// number() accepts both 3 and 3.0.
int64_t Facts::integer(std::string_view key, int64_t fallback) const {
  std::lock_guard guard(lock_);
  const base::Json* found = find(*facts_, key);
  return found && found->is_number_integer() ? found->get<int64_t>() : fallback;
}

double Facts::number(std::string_view key, double fallback) const {
  std::lock_guard guard(lock_);
  const base::Json* found = find(*facts_, key);
  return found && found->is_number() ? found->get<double>() : fallback;
}

std::vector<std::string> Facts::texts(std::string_view key) const {
  std::lock_guard guard(lock_);
  std::vector<std::string> out;
  const base::Json* found = find(*facts_, key);
  if (found && found->is_array())
    for (const auto& item : *found)
      if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

// Null can also be the stored value; has() tells the two cases apart.
base::Json Facts::value(std::string_view key) const {
  std::lock_guard guard(lock_);
  const base::Json* found = find(*facts_, key);
  return found ? *found : base::Json();
}

}  // namespace device
