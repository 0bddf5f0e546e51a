/*
 * Finds a shader's text, splits it into settings, properties and two GLSL bodies, and writes the
 * declarations that go in front of each body. The text from read_shader_text() is what
 * parse_shader() takes, and prelude() works from the ShaderSource that comes out. The parser goes
 * line by line: words() cuts a header line up, and pick(), to_int() and parse_property() turn the
 * words into values. It keeps no state between calls.
 */
#include "engine/render/gl/shader_source.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "base/failure.h"
#include "base/file.h"
#include "engine/render/shader.h"

namespace engine::gl {

// The table is declared without its size, so code here cannot measure it and loops by
// kStockShaderCount. The extern matters at the definition too: a const at namespace scope is
// otherwise private to its own source file.
extern const std::pair<std::string_view, std::string_view> kStockShaders[];
extern const int kStockShaderCount;

namespace {

// The pieces are views into `line`, so they live no longer than the text behind it. A carriage
// return counts as a blank, which lets files with Windows line ends parse.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Trailing blanks leave i and j both at the end; without this test they would add an empty
    // word.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word has to be used up: "1.5" passes, while "1.5f" stops at the f and is refused.
// from_chars ignores the locale, so the decimal sign is a point everywhere.
bool to_float(std::string_view text, float& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Same rule for whole numbers: "12.5" stops at the point and is refused, and a value beyond
// int32_t is an error instead of wrapping.
bool to_int(std::string_view text, int32_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// The comparison is exact and case-sensitive, and `out` keeps its old value when nothing matches.
// N is deduced from the array, so a row added to a table needs no other change.
template <class T, size_t N>
bool pick(std::string_view word, const std::pair<std::string_view, T> (&table)[N], T& out) {
  for (const auto& [name, value] : table)
    if (name == word) return out = value, true;
  return false;
}

constexpr std::pair<std::string_view, Blend> kBlends[] = {{"off", Blend::Off},
                                                          {"alpha", Blend::Alpha},
                                                          {"premultiplied", Blend::Premultiplied},
                                                          {"additive", Blend::Additive},
                                                          {"multiply", Blend::Multiply}};
constexpr std::pair<std::string_view, DepthTest> kDepthTests[] = {
    {"always", DepthTest::Always}, {"lequal", DepthTest::LessEqual}, {"less", DepthTest::Less}};
constexpr std::pair<std::string_view, Cull> kCulls[] = {
    {"off", Cull::Off}, {"back", Cull::Back}, {"front", Cull::Front}};

// "property NAME KIND [DEFAULT...]"; KIND is float, int, color, vector, texture, float[N], vector[N].
bool parse_property(const std::vector<std::string_view>& w, ShaderProperty& p, std::string& error) {
  // The comma operator stores the message first; false is what the function returns.
  if (w.size() < 3) return error = "a property wants a name and a kind", false;
  p.name = std::string(w[1]);
  p.id = Shader::PropertyToID(p.name);
  std::string_view kind = w[2];
  // "float[16]" has its bracket at 5 and a length of 9, so the number is the 9 - 5 - 2 = 2
  // characters after the bracket. "float[]" leaves an empty number, which to_int() refuses.
  if (const size_t open = kind.find('['); open != std::string_view::npos) {
    if (kind.back() != ']' || !to_int(kind.substr(open + 1, kind.size() - open - 2), p.array_size) ||
        p.array_size < 1 || p.array_size > 256)
      return error = "bad array size in \"" + std::string(kind) + "\"", false;
    kind = kind.substr(0, open);
    if (kind == "float")
      p.kind = ShaderProperty::Kind::FloatArray;
    else if (kind == "vector" || kind == "color")
      p.kind = ShaderProperty::Kind::VectorArray;
    else
      return error = "no arrays of \"" + std::string(kind) + "\"", false;
    return w.size() == 3 || (error = "arrays take no default", false);
  }
  float v[4] = {0, 0, 0, 0};
  // At most four numbers fit v, and the count is tested before v is indexed. Numbers left out stay
  // 0. A texture's default is a word, so it is not read as a number.
  for (size_t i = 3; i < w.size(); ++i)
    if (kind != "texture" && (i - 3 >= 4 || !to_float(w[i], v[i - 3])))
      return error = "bad default for " + p.name, false;
  // An int property is kept as a float, and prelude() declares it as one.
  if (kind == "float" || kind == "int") {
    p.kind = ShaderProperty::Kind::Float;
  } else if (kind == "color" || kind == "vector") {
    p.kind = ShaderProperty::Kind::Vector;
    // Six words mean exactly three numbers, so "property _Tint color 1 0 0" becomes (1, 0, 0, 1).
    // A vector with three numbers keeps 0 in w.
    if (kind == "color" && w.size() == 6) v[3] = 1;
  } else if (kind == "texture") {
    p.kind = ShaderProperty::Kind::Texture;
    if (w.size() > 3) p.texture_default = std::string(w[3]);
    // Without a fourth word the member's initial "white" is what gets tested, and it passes.
    if (p.texture_default != "white" && p.texture_default != "black" && p.texture_default != "grey" &&
        p.texture_default != "bump")
      return error = "unknown texture default \"" + p.texture_default + "\"", false;
  } else {
    return error = "unknown property kind \"" + std::string(kind) + "\"", false;
  }
  p.fallback = Vector4(v[0], v[1], v[2], v[3]);
  return true;
}

// Names may contain folders, such as "ui/sprite". A leading slash is refused because appending an
// absolute path to a std::filesystem::path replaces the folder instead of extending it.
bool safe_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace

std::optional<ShaderSource> parse_shader(std::string_view name, std::string_view text, std::string& error) {
  ShaderSource out;
  out.name = std::string(name);
  // Null while the header is read. From the first marker on it points at the part that receives
  // lines, and no more settings are read.
  std::string* body = nullptr;
  int line_number = 0;
  size_t start = 0;
  // With <= the text after the last newline gets its turn even when empty; the step to end + 1
  // then passes size() and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    const auto w = words(line);
    // Tested before `body`, so that the second marker can end the first part.
    if (!w.empty() && w[0] == "---" && w.size() == 2 && (w[1] == "vertex" || w[1] == "fragment")) {
      body = w[1] == "vertex" ? &out.vertex : &out.fragment;
      // Keeps the compiler's line numbers those of the file.
      *body += "#line " + std::to_string(line_number + 1) + "\n";
      continue;
    }
    // Body lines are copied whole, so GLSL directives that begin with # survive; in the header the
    // same sign starts a comment.
    if (body) {
      body->append(line);
      body->push_back('\n');
      continue;
    }
    if (w.empty() || w[0].front() == '#') continue;
    bool ok = true;
    if (w[0] == "queue")
      ok = w.size() == 2 && to_int(w[1], out.queue);
    else if (w[0] == "blend")
      ok = w.size() == 2 && pick(w[1], kBlends, out.blend);
    else if (w[0] == "ztest")
      ok = w.size() == 2 && pick(w[1], kDepthTests, out.ztest);
    else if (w[0] == "cull")
      ok = w.size() == 2 && pick(w[1], kCulls, out.cull);
    else if (w[0] == "zwrite")
      ok = w.size() == 2 && (w[1] == "on" || w[1] == "off"), out.zwrite = w[1] == "on";
    else if (w[0] == "property") {
      ShaderProperty p;
      if (!parse_property(w, p, error)) {
        error = "line " + std::to_string(line_number) + ": " + error;
        return std::nullopt;
      }
      out.properties.push_back(std::move(p));
      continue;
    } else
      ok = false;
    if (!ok) {
      error = "line " + std::to_string(line_number) + ": cannot read \"" + std::string(line) + "\"";
      return std::nullopt;
    }
  }
  // Each marker has already written a #line into its part, so this asks whether both markers were
  // seen, not whether any GLSL follows them.
  if (out.vertex.empty() || out.fragment.empty()) {
    error = "a shader needs a \"--- vertex\" and a \"--- fragment\" part";
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> read_shader_text(std::string_view name) {
  if (!safe_name(name)) return std::nullopt;
  // Added sources win over the folder, and the folder wins over the stock table, so either can
  // replace a stock shader by using its name.
  if (auto added = Shader::added_source(name)) return added;
  if (const std::string& folder = Shader::source_folder(); !folder.empty()) {
    const std::filesystem::path path = std::filesystem::path(folder) / (std::string(name) + ".shader");
    if (base::file_exists(path)) {
      try {
        return base::read_file_text(path);
      } catch (const base::Failure&) {
        // A file that exists but cannot be read gives null; the stock shader of that name is not
        // tried.
        return std::nullopt;
      }
    }
  }
  for (int i = 0; i < kStockShaderCount; ++i)
    if (kStockShaders[i].first == name) return std::string(kStockShaders[i].second);
  return std::nullopt;
}

namespace {

// The fog's values and the two helpers a shader fogs with: the vertex part hands on the depth of
// vusk_FogDepth, the fragment part gives it to vusk_ApplyFog. vusk_FogParams holds the mode (0
// none, 1 linear, 2 exponential, 3 squared exponential), the density, the start and the end.
constexpr std::string_view kFog = R"(uniform mat4 vusk_View;
uniform vec4 vusk_FogColor;
uniform vec4 vusk_FogParams;
float vusk_FogDepth(vec3 position) { return -(vusk_View * (vusk_Model * vec4(position, 1.0))).z; }
float vusk_FogFactor(float depth) {
  float mode = vusk_FogParams.x;
  if (mode < 0.5) return 1.0;
  if (mode < 1.5) {
    float range = vusk_FogParams.w - vusk_FogParams.z;
    return range != 0.0 ? clamp((vusk_FogParams.w - depth) / range, 0.0, 1.0) : step(depth, vusk_FogParams.w);
  }
  float d = vusk_FogParams.y * max(depth, 0.0);
  return clamp(exp(mode < 2.5 ? -d : -d * d), 0.0, 1.0);
}
vec4 vusk_ApplyFog(vec4 color, float depth) {
  return vec4(mix(vusk_FogColor.rgb, color.rgb, vusk_FogFactor(depth)), color.a);
}
)";

}  // namespace

std::string prelude(const ShaderSource& source, bool vertex) {
  // #version has to open the source, and vusk_Model has to be declared before kFog, which uses it.
  // Each piece ends in a newline, since a body begins with a #line directive that needs a line to
  // itself.
  std::string out =
      "#version 300 es\n"
      "precision highp float;\nprecision highp int;\n"
      "uniform mat4 vusk_Model;\nuniform mat4 vusk_ViewProjection;\n"
      "uniform vec4 vusk_ScreenParams;\n";
  out += kFog;
  // GLSL ES 3.00 allows no layout locations on fragment inputs, so only the vertex part gets
  // these.
  if (vertex)
    out +=
        "layout(location = 0) in vec3 in_Position;\nlayout(location = 1) in vec3 in_Normal;\n"
        "layout(location = 2) in vec4 in_Tangent;\nlayout(location = 3) in vec4 in_Color;\n"
        "layout(location = 4) in vec2 in_UV0;\nlayout(location = 5) in vec2 in_UV1;\n"
        "layout(location = 6) in vec2 in_UV2;\nlayout(location = 7) in vec2 in_UV3;\n";
  for (const ShaderProperty& p : source.properties) {
    switch (p.kind) {
      case ShaderProperty::Kind::Float:
        out += "uniform float " + p.name + ";\n";
        break;
      case ShaderProperty::Kind::Vector:
        out += "uniform vec4 " + p.name + ";\n";
        break;
      case ShaderProperty::Kind::Texture:
        // A texture named _MainTex also declares _MainTex_ST and _MainTex_TexelSize, so a shader
        // must not declare either itself.
        out += "uniform sampler2D " + p.name + ";\nuniform vec4 " + p.name + "_ST;\nuniform vec4 " + p.name +
               "_TexelSize;\n";
        break;
      case ShaderProperty::Kind::FloatArray:
        out += "uniform float " + p.name + "[" + std::to_string(p.array_size) + "];\n";
        break;
      case ShaderProperty::Kind::VectorArray:
        out += "uniform vec4 " + p.name + "[" + std::to_string(p.array_size) + "];\n";
        break;
    }
  }
  return out;
}

}  // namespace engine::gl
