#pragma once
// The fonts installed on the machine, found through the system's font configuration. Faces are
// opened once and shared.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_face.h"

namespace engine::system_fonts {

/// The installed face of that family and style; none when the family is not installed (or, with
/// `exact_style`, has no such cut).
std::shared_ptr<FontFace> find(std::string_view family, bool bold = false, bool italic = false,
                               bool exact_style = false);
/// A face with a glyph for the code point, preferring a sans-serif one; none when no installed
/// font has it. Asked once per code point a font of ours lacks.
std::shared_ptr<FontFace> covering(char32_t code_point);
/// The same file, opened once.
std::shared_ptr<FontFace> open(const std::string& path, int32_t index = 0);
/// Family names, sorted, without repeats.
std::vector<std::string> families();

}  // namespace engine::system_fonts
