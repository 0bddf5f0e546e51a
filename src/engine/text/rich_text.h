#pragma once
// The rich-text tags of texts: <b>, <i>, <size=N>, <color=V>, and <material=N> and <quad ...>, which
// are taken as tags and drawn as nothing. A tag that is malformed, not closed, or closed out of
// nesting order is text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/maths.h"

namespace engine {

enum class RichTagKind : uint8_t { Bold, Italic, Size, Color, Material, Quad };

struct RichTag {
  size_t begin = 0, end = 0;  ///< bytes of the tag, '<' to '>' inclusive: [begin, end)
  RichTagKind kind = RichTagKind::Bold;
  bool closing = false;
  int32_t size = 0;  ///< of an opening size tag
  Color32 color;     ///< of an opening colour tag
};

/// The tags that take effect, in text order.
std::vector<RichTag> parse_rich_tags(std::string_view text);

/// "#rrggbb", "#rrggbbaa" or one of the 22 colour names, in quotes or not; none for anything else.
std::optional<Color32> parse_tag_color(std::string_view value);

}  // namespace engine
