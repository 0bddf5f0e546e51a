#pragma once
// Colours written as scripts and templates write them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a
// colour name.
#include <optional>
#include <string_view>

#include "engine/scene/maths.h"

/// None for a text that is neither.
std::optional<engine::Color> ParseHtmlColor(std::string_view text);
