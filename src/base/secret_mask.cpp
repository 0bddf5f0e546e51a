#include "base/secret_mask.h"

#include <array>

#include "base/text.h"

namespace base {

namespace {

// Names compared after folding case and dropping '_' and '-'.
constexpr std::array<std::string_view, 16> kSecretNames = {
    "token",       "accesstoken", "refreshtoken", "session",      "sessionid", "sessionkey",
    "ticket",      "zekrajson",   "signature",    "sign",         "receipt",   "transactionreceipt",
    "receiptdata", "password",    "pwd",          "authorization"};

std::string folded(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != '_' && c != '-') out.push_back(ascii_lower(c));
  return out;
}

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A quote at `at`, written plain or escaped (\"); its length, 0 when none.
size_t quote_at(std::string_view text, size_t at) {
  if (at < text.size() && text[at] == '"') return 1;
  if (at + 1 < text.size() && text[at] == '\\' && text[at + 1] == '"') return 2;
  return 0;
}

// Masks JSON members "name": "value" (plain or escaped quotes alike) in place.
std::string mask_json_members(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t open = quote_at(text, i);
    if (!open) continue;
    size_t name_end = i + open;
    while (name_end < text.size() && name_char(text[name_end])) ++name_end;
    const size_t close = quote_at(text, name_end);
    if (!close || open != close || name_end == i + open) continue;
    size_t at = name_end + close;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != ':') continue;
    ++at;
    while (at < text.size() && text[at] == ' ') ++at;
    const size_t value_open = quote_at(text, at);
    if (value_open != open || !is_secret_name(text.substr(i + open, name_end - i - open))) continue;
    // The value runs to the next quote of the same writing: a plain value ends at an unescaped '"',
    // an escaped one at the next \" that is not itself escaped further.
    const size_t value_start = at + value_open;
    size_t value_end = value_start;
    while (value_end < text.size()) {
      if (open == 1 && text[value_end] == '\\') {
        value_end += 2;
        continue;
      }
      if (open == 2 && text[value_end] == '\\' && value_end + 1 < text.size() &&
          text[value_end + 1] == '\\') {
        value_end += 2;
        continue;
      }
      if (quote_at(text, value_end) == open) break;
      ++value_end;
    }
    if (value_end >= text.size()) break;
    out.append(text.substr(copied, value_start - copied));
    out.append(kMasked);
    copied = value_end;
    i = value_end + open - 1;
  }
  out.append(text.substr(copied));
  return out;
}

// Masks name=value pairs of forms and queries.
std::string mask_pairs(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') continue;
    size_t name_start = i;
    while (name_start > 0 && name_char(text[name_start - 1])) --name_start;
    if (name_start == i || !is_secret_name(text.substr(name_start, i - name_start))) continue;
    size_t value_end = i + 1;
    while (value_end < text.size() && text[value_end] != '&' && text[value_end] != ' ' &&
           text[value_end] != '\n' && text[value_end] != '"')
      ++value_end;
    if (value_end == i + 1) continue;
    out.append(text.substr(copied, i + 1 - copied));
    out.append(kMasked);
    copied = value_end;
    i = value_end - 1;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

bool is_secret_name(std::string_view name) {
  const std::string key = folded(name);
  for (std::string_view secret : kSecretNames)
    if (key == secret) return true;
  return false;
}

std::string mask_secrets(std::string_view text) { return mask_pairs(mask_json_members(text)); }

}  // namespace base
