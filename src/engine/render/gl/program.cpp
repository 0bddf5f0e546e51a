/*
 * Loads shaders by name and turns their parsed sources into linked GL programs. The loader,
 * installed during static initialisation, parses a file, keeps shader and source in one
 * process-wide map and, if a device is live, asks it for the program at once. source_of looks
 * sources up in that map; build_program compiles one, links it and records the uniform locations
 * and texture units that drawing needs.
 */
#include "engine/render/gl/program.h"

#include <GLES3/gl3.h>

#include <fmt/format.h>

#include <map>

#include "engine/log/log.h"
#include "engine/render/gl/device.h"

namespace engine::gl {

namespace {

std::string info_log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero, and is 0 when there is no log; at least one
  // byte is kept, and trailing zeros and newlines are trimmed below.
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Returns 0 on failure, with error set to the stage and the compiler's message; on success error
// is left alone and the caller owns the shader.
GLuint compile(GLenum stage, const std::string& text, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + info_log(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The reference keeps the shader alive, so the pointer used as map key stays valid and its address
// is not reused. source is empty when parsing failed.
struct Loaded {
  reflect::Ref<Shader> shader;
  std::optional<ShaderSource> source;
};

// A function-local static is built on first use, so the map is ready even for a lookup made during
// static initialisation.
std::map<const Shader*, Loaded>& loaded() {
  static std::map<const Shader*, Loaded> shaders;
  return shaders;
}

// Returns null only when there is no text for the name. Text that does not parse still yields a
// shader, marked unsupported and stored without a source.
reflect::Ref<Shader> load(std::string_view name) {
  auto text = read_shader_text(name);
  if (!text) return {};
  auto shader = reflect::make<Shader>(std::string(name));
  std::string error;
  auto source = parse_shader(name, *text, error);
  if (!source) {
    Log::write(LogType::Error, fmt::format("shader \"{}\" cannot be read: {}", name, error));
    shader->isSupported = false;
  } else {
    shader->renderQueue = source->queue;
    for (const ShaderProperty& p : source->properties) shader->properties.push_back(p.id);
  }
  // Stored before the device is asked for the program, so source_of can already find the source.
  loaded()[shader.get()] = Loaded{shader, std::move(source)};
  // Built at once when a device is there, so isSupported tells the truth from the start.
  if (Device* device = Device::current()) device->program(shader.get());
  return shader;
}

}  // namespace

Program::~Program() {
  if (id && Device::current()) glDeleteProgram(id);
}

// The result is never null: on failure id is 0 and ok is false, but the blend, depth and cull
// settings are filled in. On success the new program is left in use.
std::unique_ptr<Program> build_program(const ShaderSource& source, const DefaultTextures& defaults) {
  auto program = std::make_unique<Program>();
  program->blend = source.blend;
  program->zwrite = source.zwrite;
  program->ztest = source.ztest;
  program->cull = source.cull;
  std::string error;
  const GLuint vertex = compile(GL_VERTEX_SHADER, prelude(source, true) + source.vertex, error);
  // Skipped when the vertex stage failed, so error keeps that stage's message.
  const GLuint fragment =
      vertex ? compile(GL_FRAGMENT_SHADER, prelude(source, false) + source.fragment, error) : 0;
  if (vertex && fragment) {
    program->id = glCreateProgram();
    glAttachShader(program->id, vertex);
    glAttachShader(program->id, fragment);
    glLinkProgram(program->id);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
      error = "link: " + info_log(program->id, true);
      glDeleteProgram(program->id);
      program->id = 0;
    }
  }
  // A shader attached to a program is only marked here and goes away with the program, so this
  // suits both success and failure.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!program->id) {
    Log::write(LogType::Error, fmt::format("shader \"{}\" does not compile: {}", source.name, error));
    return program;
  }
  program->ok = true;
  const GLuint id = program->id;
  // glUniform1i writes to the program in use, so this must come before the texture units are set.
  glUseProgram(id);
  program->model = glGetUniformLocation(id, "vusk_Model");
  program->view = glGetUniformLocation(id, "vusk_View");
  program->view_projection = glGetUniformLocation(id, "vusk_ViewProjection");
  program->screen_params = glGetUniformLocation(id, "vusk_ScreenParams");
  program->fog_color = glGetUniformLocation(id, "vusk_FogColor");
  program->fog_params = glGetUniformLocation(id, "vusk_FogParams");
  int32_t unit = 0;
  for (const ShaderProperty& p : source.properties) {
    Uniform u;
    u.id = p.id;
    u.kind = p.kind;
    u.array_size = p.array_size;
    u.fallback = p.fallback;
    u.location = glGetUniformLocation(id, p.name.c_str());
    if (p.kind == ShaderProperty::Kind::Texture) {
      u.scale_offset = glGetUniformLocation(id, (p.name + "_ST").c_str());
      u.texel_size = glGetUniformLocation(id, (p.name + "_TexelSize").c_str());
      // A texture stays listed if the shader uses any of the three uniforms, even just its size.
      // GL ignores the write below when the location is -1.
      if (u.location < 0 && u.scale_offset < 0 && u.texel_size < 0) continue;
      // Only textures that are kept take a unit: of three declared with the second unused, the
      // others get units 0 and 1.
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
      // Any other name, or none, falls back to white.
      u.default_texture = p.texture_default == "black"  ? defaults.black
                          : p.texture_default == "grey" ? defaults.grey
                          : p.texture_default == "bump" ? defaults.bump
                                                        : defaults.white;
    } else if (u.location < 0) {
      continue;  // declared but unused: the compiler dropped it
    }
    program->uniforms.push_back(u);
  }
  return program;
}

void install_shader_loader() { Shader::set_loader(&load); }

// Shaders are found by name from the start, display or not: code that only builds draw items
// (and its tests) sees the queue and properties of its stock shaders.
[[maybe_unused]] const bool kLoaderInstalled = (install_shader_loader(), true);

const ShaderSource* source_of(const Shader* shader) {
  auto it = loaded().find(shader);
  return it == loaded().end() || !it->second.source ? nullptr : &*it->second.source;
}

}  // namespace engine::gl
