/*
 * Holds the process-wide shader state: the table that numbers property names, the global property
 * values keyed by those numbers, and the library of shaders, added sources and the loader. Each
 * global setter and getter turns its name into an id through PropertyToID before it touches the
 * values. Find answers from the library and falls back on the loader, so set_loader has to run
 * before a shader that was not added can be found.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "base/text.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// An id is the index of its name in `names`, and `ids` is the reverse map. The two must grow
// together, which is why one lock covers both. The entry at index 0 is a placeholder that keeps 0
// from being handed out, so the first name gets id 1.
struct PropertyNames {
  std::mutex lock;
  std::map<std::string, int32_t, std::less<>> ids;
  std::vector<std::string> names{""};
};

// A function-local static is built on the first call, so static initialisers in other files can
// already ask for ids.
PropertyNames& property_names() {
  static PropertyNames names;
  return names;
}

std::string& folder() {
  static std::string path;
  return path;
}

// `shaders` is keyed by the exact name, while `sources` is keyed by the lower-cased one. The
// transparent comparison lets a string_view be looked up without building a string.
struct Library {
  std::map<std::string, reflect::Ref<Shader>, std::less<>> shaders;
  std::map<std::string, std::string, std::less<>> sources;  ///< by lower-cased name
  Shader::Loader loader = nullptr;
};

Library& shader_library() {
  static Library shaders;
  return shaders;
}

// Reading registers the name too: asking for a global that was never set gives the name an id and
// returns the fallback.
template <class T>
T global_or(std::string_view name, T fallback) {
  const T* value = Shader::globals().find<T>(Shader::PropertyToID(name));
  return value ? *value : fallback;
}

}  // namespace

bool Shader::declares(int32_t id) const {
  return std::find(properties.begin(), properties.end(), id) != properties.end();
}

int32_t Shader::PropertyToID(std::string_view name) {
  auto& table = property_names();
  std::lock_guard hold(table.lock);
  if (auto it = table.ids.find(name); it != table.ids.end()) return it->second;
  // Taken before the append, so the size is the index the new name is about to get.
  const auto id = static_cast<int32_t>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::IDToProperty(int32_t id) {
  auto& table = property_names();
  std::lock_guard hold(table.lock);
  // Ids that are zero, negative or past the end give the placeholder at index 0 rather than
  // reading outside the table.
  return id > 0 && static_cast<size_t>(id) < table.names.size() ? table.names[static_cast<size_t>(id)]
                                                                : table.names[0];
}

MaterialProperties& Shader::globals() {
  static MaterialProperties values;
  return values;
}

void Shader::SetGlobalFloat(std::string_view name, float value) { globals().set(PropertyToID(name), value); }
void Shader::SetGlobalInt(std::string_view name, int32_t value) { globals().set(PropertyToID(name), value); }
void Shader::SetGlobalColor(std::string_view name, Color value) { globals().set(PropertyToID(name), value); }
void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
  globals().set(PropertyToID(name), value);
}
// Textures are stored wrapped in a TextureSlot, and GetGlobalTexture has to ask for that same type
// to find them.
void Shader::SetGlobalTexture(std::string_view name, const reflect::Ref<Texture>& value) {
  globals().set(PropertyToID(name), TextureSlot{value});
}
void Shader::SetGlobalFloatArray(std::string_view name, const std::vector<float>& values) {
  globals().set(PropertyToID(name), values);
}
void Shader::SetGlobalVectorArray(std::string_view name, const std::vector<Vector4>& values) {
  globals().set(PropertyToID(name), values);
}
float Shader::GetGlobalFloat(std::string_view name) { return global_or(name, 0.f); }
int32_t Shader::GetGlobalInt(std::string_view name) { return global_or(name, int32_t{0}); }
Color Shader::GetGlobalColor(std::string_view name) { return global_or(name, Color(0, 0, 0, 0)); }
Vector4 Shader::GetGlobalVector(std::string_view name) { return global_or(name, Vector4()); }
reflect::Ref<Texture> Shader::GetGlobalTexture(std::string_view name) {
  return global_or(name, TextureSlot{}).texture;
}
std::vector<Vector4> Shader::GetGlobalVectorArray(std::string_view name) {
  return global_or(name, std::vector<Vector4>{});
}

// An entry whose reference tests false counts as a miss and goes to the loader again.
reflect::Ref<Shader> Shader::Find(std::string_view name) {
  auto& lib = shader_library();
  if (auto it = lib.shaders.find(name); it != lib.shaders.end() && it->second) return it->second;
  if (!lib.loader) return {};
  reflect::Ref<Shader> loaded = lib.loader(name);
  // Only a successful load is stored, so a name that fails is tried again on every call. The key
  // is the name asked for, whereas add() files a shader under its own name.
  if (loaded) lib.shaders[std::string(name)] = loaded;
  return loaded;
}

void Shader::set_loader(Loader loader) { shader_library().loader = loader; }

// A later shader of the same name replaces the earlier one for the Find calls that follow.
void Shader::add(const reflect::Ref<Shader>& shader) {
  if (shader) shader_library().shaders[shader->name] = shader;
}

// "UI/Glow" and "ui/glow" share one entry, and the later text wins. The shaders already in the
// library are not touched.
void Shader::add_source(std::string_view name, std::string text) {
  shader_library().sources[base::ascii_lower(name)] = std::move(text);
}

// Returns a copy, so the caller's text stays valid when the entry is replaced.
std::optional<std::string> Shader::added_source(std::string_view name) {
  const auto& sources = shader_library().sources;
  const auto found = sources.find(base::ascii_lower(name));
  return found == sources.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void Shader::set_source_folder(std::string path) { folder() = std::move(path); }
const std::string& Shader::source_folder() { return folder(); }

}  // namespace engine

VUSK_CLASS(engine::Shader, reflect::Object) {
  type.field("name", &Self::name);
  type.field("renderQueue", &Self::renderQueue);
  type.field("isSupported", &Self::isSupported);
  type.method("Find", &Self::Find);
  type.method("PropertyToID", &Self::PropertyToID);
  type.method("SetGlobalFloat", &Self::SetGlobalFloat);
  type.method("SetGlobalInt", &Self::SetGlobalInt);
  type.method("SetGlobalColor", &Self::SetGlobalColor);
  type.method("SetGlobalVector", &Self::SetGlobalVector);
  type.method("SetGlobalTexture", &Self::SetGlobalTexture);
  type.method("SetGlobalFloatArray", &Self::SetGlobalFloatArray);
  type.method("SetGlobalVectorArray", &Self::SetGlobalVectorArray);
  type.method("GetGlobalFloat", &Self::GetGlobalFloat);
  type.method("GetGlobalInt", &Self::GetGlobalInt);
  type.method("GetGlobalColor", &Self::GetGlobalColor);
  type.method("GetGlobalVector", &Self::GetGlobalVector);
  type.method("GetGlobalTexture", &Self::GetGlobalTexture);
  type.method("GetGlobalVectorArray", &Self::GetGlobalVectorArray);
}
