#pragma once
// The shader file format: a header of settings and property declarations, then a vertex and a
// fragment part in GLSL ES 3.00. Parsing needs no GL, so a broken file is found without a device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material_properties.h"

namespace engine::gl {

enum class Blend : uint8_t { Off, Alpha, Premultiplied, Additive, Multiply };
enum class DepthTest : uint8_t { Always, LessEqual, Less };
enum class Cull : uint8_t { Off, Back, Front };

struct ShaderProperty {
  enum class Kind : uint8_t { Float, Vector, Texture, FloatArray, VectorArray };
  std::string name;
  int32_t id = 0;
  Kind kind = Kind::Float;
  int32_t array_size = 0;
  /// Used when neither the material, the item nor the globals set it.
  Vector4 fallback;
  /// For textures: "white", "black", "grey" or "bump".
  std::string texture_default = "white";
};

struct ShaderSource {
  std::string name;
  int32_t queue = 2000;
  Blend blend = Blend::Off;
  bool zwrite = true;
  DepthTest ztest = DepthTest::LessEqual;
  Cull cull = Cull::Off;
  std::vector<ShaderProperty> properties;
  std::string vertex, fragment;  ///< GLSL bodies, without the prelude the back end adds
};

/// Null with `error` set when the text is not a shader file.
std::optional<ShaderSource> parse_shader(std::string_view name, std::string_view text, std::string& error);

/// The text of the shader called `name`: the file `<name>.shader` in Shader::source_folder(), else
/// the built-in one. Names that would leave the folder are refused.
std::optional<std::string> read_shader_text(std::string_view name);

/// The declarations the back end puts before each part: version, precision, the vertex inputs,
/// the matrices, and one uniform per declared property.
std::string prelude(const ShaderSource& source, bool vertex);

}  // namespace engine::gl
