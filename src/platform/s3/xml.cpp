#include "platform/s3/xml.h"

#include <cstdlib>

#include "base/text.h"

namespace s3::xml {

namespace {

/// Where the next opening tag of `name` ends (past '>'), from `from`; npos when none.
size_t open_tag(std::string_view document, std::string_view name, size_t from, bool& empty) {
  const std::string start = "<" + std::string(name);
  for (size_t at = document.find(start, from); at != std::string_view::npos;
       at = document.find(start, at + 1)) {
    const size_t after = at + start.size();
    if (after >= document.size()) return std::string_view::npos;
    const char next = document[after];
    if (next != '>' && next != ' ' && next != '/' && next != '\t' && next != '\n' && next != '\r') continue;
    const size_t close = document.find('>', after);
    if (close == std::string_view::npos) return close;
    empty = document[close - 1] == '/';
    return close + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> elements(std::string_view document, std::string_view name) {
  std::vector<std::string> found;
  const std::string end = "</" + std::string(name) + ">";
  size_t from = 0;
  for (;;) {
    bool empty = false;
    const size_t body = open_tag(document, name, from, empty);
    if (body == std::string_view::npos) break;
    if (empty) {
      found.emplace_back();
      from = body;
      continue;
    }
    const size_t stop = document.find(end, body);
    if (stop == std::string_view::npos) break;
    found.emplace_back(document.substr(body, stop - body));
    from = stop + end.size();
  }
  return found;
}

std::optional<std::string> first(std::string_view document, std::string_view name) {
  auto found = elements(document, name);
  if (found.empty()) return std::nullopt;
  return unescape(found.front());
}

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string unescape(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out.push_back(text[i]);
      continue;
    }
    const std::string_view entity = text.substr(i + 1, semicolon - i - 1);
    bool known = false;
    for (const auto& [name, c] : kNamed) {
      if (entity == name) out.push_back(c), known = true;
    }
    if (!known && entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string digits(entity.substr(hex ? 2 : 1));
      char* stop = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      if (!digits.empty() && *stop == '\0' && code > 0 && code <= 0x10FFFF) {
        base::append_utf8(out, static_cast<char32_t>(code));
        known = true;
      }
    }
    if (!known) {
      out.push_back(text[i]);
      continue;
    }
    i = semicolon;
  }
  return out;
}

}  // namespace s3::xml
