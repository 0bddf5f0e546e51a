#pragma once
// A linked GL program with what the device needs to feed it: the render settings of its shader
// file and one entry a declared property.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/shader_source.h"
#include "engine/render/material.h"

namespace engine::gl {

struct Uniform {
  int32_t id = 0;
  ShaderProperty::Kind kind = ShaderProperty::Kind::Float;
  int32_t location = -1, scale_offset = -1, texel_size = -1;
  int32_t unit = 0;
  int32_t array_size = 0;
  Vector4 fallback;
  uint32_t default_texture = 0;
};

struct Program {
  reflect::Ref<Shader> shader;
  uint32_t id = 0;
  bool ok = false;
  Blend blend = Blend::Off;
  bool zwrite = true;
  DepthTest ztest = DepthTest::LessEqual;
  Cull cull = Cull::Off;
  int32_t model = -1, view = -1, view_projection = -1, screen_params = -1, fog_color = -1, fog_params = -1;
  std::vector<Uniform> uniforms;

  // What the uniforms hold now, so an unchanged material in a row uploads nothing.
  const Material* material = nullptr;
  const MaterialProperties* overrides = nullptr;
  uint64_t material_version = 0, overrides_version = 0, globals_version = 0;
  glm::mat4 last_model{0};
  uint64_t pass = 0;  ///< the device's pass whose view and fog the uniforms hold

  ~Program();
};

/// The four stock textures a texture property falls back to.
struct DefaultTextures {
  uint32_t white = 0, black = 0, grey = 0, bump = 0;
};

/// Compiles and links; on failure logs the shader's name and the compiler's message and returns a
/// program with ok false.
std::unique_ptr<Program> build_program(const ShaderSource& source, const DefaultTextures& defaults);

/// Installs the loader behind Shader::Find: shader files by name, parsed, their sources kept.
void install_shader_loader();
/// The parsed source of a shader the loader made; null for a shader made in code, or one whose
/// file could not be read as a shader.
const ShaderSource* source_of(const Shader* shader);

}  // namespace engine::gl
