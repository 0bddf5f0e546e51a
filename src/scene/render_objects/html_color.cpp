/*
 * Turns a colour text from a script or template into a float colour, or into nothing when the text
 * is malformed. A leading '#' selects the hex path, where each digit or digit pair fills one
 * integer channel; other texts are looked up in a fixed name table, ignoring ASCII case. Channels
 * are scaled from 0..255 to 0..1 at the very end.
 */
#include "scene/render_objects/html_color.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/text.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  engine::Color color;
};

const std::array<Named, 16> kNames = {{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
}};

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    const std::string lower = base::ascii_lower(text);
    for (const auto& named : kNames)
      if (lower == named.name) return named.color;
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 255, so the forms without alpha digits come out opaque.
  std::array<int, 4> channel{0, 0, 0, 255};
  const bool short_form = n <= 4;
  for (size_t i = 0; i < (short_form ? n : n / 2); ++i) {
    if (short_form) {
      const int d = hex_digit(digits[i]);
      if (d < 0) return std::nullopt;
      // Times 17 doubles the digit, as in CSS: 'f' gives 255 and '8' gives 136, the same as "88".
      channel[i] = d * 17;
    } else {
      const int hi = hex_digit(digits[2 * i]), lo = hex_digit(digits[2 * i + 1]);
      // One bad digit rejects the whole text; no partly read colour is returned.
      if (hi < 0 || lo < 0) return std::nullopt;
      channel[i] = hi * 16 + lo;
    }
  }
  return engine::Color(channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f);
}
