/*
 * Finds the markup tags in a string and keeps those that take effect. One pass cuts out each
 * '<'...'>' span and parses it into a candidate; a second pairs openers with closers on a stack
 * and marks both as valid. Candidates left unmarked are dropped, so the caller sees their
 * characters as plain text. Colour values go through parse_tag_color, which is also open to other
 * callers.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <charconv>

#include "base/text.h"

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// Searched in turn without regard to case, so the order carries no meaning; aqua and cyan share a
// value, as do fuchsia and magenta.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xffa500},
    {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},  {"teal", 0x008080},
    {"white", 0xffffff},  {"yellow", 0xffff00},
}};

std::string_view unquote(std::string_view value) {
  // The length check keeps a lone quote from counting as both ends. Quotes that differ are left
  // on, and the value then fails to parse.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = base::ascii_lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<int32_t> parse_size(std::string_view value) {
  value = unquote(value);
  int32_t size = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The whole value must be one positive number: "12px" stops early at 'p', "0" is not positive,
  // and a number too big for int32_t sets error.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || size <= 0)
    return std::nullopt;
  return size;
}

struct Candidate {
  RichTag tag;
  bool valid = false;
};

// Takes the text between the angle brackets. The caller fills in begin and end, since positions in
// the full text are not known here.
std::optional<RichTag> parse_tag(std::string_view body) {
  RichTag tag;
  if (body.starts_with('/')) {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const size_t equals = body.find('=');
  // The name is not trimmed, so "b " with a trailing space is no tag.
  const std::string name = base::ascii_lower(body.substr(0, equals));
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
  const bool has_value = equals != std::string_view::npos;
  if (tag.closing) {
    // A closing tag carries no value: "/size=12" stays text.
    if (has_value) return std::nullopt;
    if (name == "b")
      tag.kind = RichTagKind::Bold;
    else if (name == "i")
      tag.kind = RichTagKind::Italic;
    else if (name == "size")
      tag.kind = RichTagKind::Size;
    else if (name == "color")
      tag.kind = RichTagKind::Color;
    else if (name == "material")
      tag.kind = RichTagKind::Material;
    else
      return std::nullopt;
    return tag;
  }
  if ((name == "b" || name == "i") && !has_value) {
    tag.kind = name == "b" ? RichTagKind::Bold : RichTagKind::Italic;
    return tag;
  }
  if (name == "size" && has_value) {
    auto size = parse_size(value);
    if (!size) return std::nullopt;
    tag.kind = RichTagKind::Size;
    tag.size = *size;
    return tag;
  }
  if (name == "color" && has_value) {
    auto color = parse_tag_color(value);
    if (!color) return std::nullopt;
    tag.kind = RichTagKind::Color;
    tag.color = *color;
    return tag;
  }
  // The number must parse but is not kept.
  if (name == "material" && has_value && parse_size(value)) {
    tag.kind = RichTagKind::Material;
    return tag;
  }
  // Tests body rather than name, because in "quad size=20" the part before '=' is "quad size". The
  // length test comes first to guard body[4], and the space keeps "quads" out.
  if (base::starts_with_ignore_case(body, "quad") && (body.size() == 4 || body[4] == ' ')) {
    tag.kind = RichTagKind::Quad;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Color32> parse_tag_color(std::string_view value) {
  value = unquote(value);
  if (value.starts_with('#')) {
    const std::string_view digits = value.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha stays 255 unless eight digits are given: "#ff8000" yields 255, 128, 0, 255.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits.size(); i += 2) {
      const int high = hex_digit(digits[i]), low = hex_digit(digits[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      parts[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return Color32(parts[0], parts[1], parts[2], parts[3]);
  }
  for (const auto& named : kNamedColors) {
    if (base::equals_ignore_case(value, named.name))
      return Color32(static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>(named.rgb >> 8),
                     static_cast<uint8_t>(named.rgb), 255);
  }
  return std::nullopt;
}

std::vector<RichTag> parse_rich_tags(std::string_view text) {
  std::vector<Candidate> candidates;
  for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    const size_t close = text.find('>', i + 1);
    // With no '>' ahead, no later '<' can be closed either.
    if (close == std::string_view::npos) break;
    const std::string_view body = text.substr(i + 1, close - i - 1);
    if (body.find('<') != std::string_view::npos) continue;  // the later '<' may open a tag
    if (auto tag = parse_tag(body)) {
      tag->begin = i;
      tag->end = close + 1;
      // A quad has no closing tag, so it is valid at once and skips the pairing.
      candidates.push_back({*tag, tag->kind == RichTagKind::Quad});
      i = close;
    }
  }
  // Pair each closing tag with the innermost open one; anything left unpaired stays text.
  std::vector<size_t> open;
  for (size_t k = 0; k < candidates.size(); ++k) {
    auto& c = candidates[k];
    if (c.tag.kind == RichTagKind::Quad) continue;
    if (!c.tag.closing) {
      open.push_back(k);
    } else if (!open.empty() && candidates[open.back()].tag.kind == c.tag.kind) {
      c.valid = candidates[open.back()].valid = true;
      open.pop_back();
    }
  }
  std::vector<RichTag> tags;
  for (const auto& c : candidates)
    if (c.valid) tags.push_back(c.tag);
  return tags;
}

}  // namespace engine
