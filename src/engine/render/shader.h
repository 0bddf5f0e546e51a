#pragma once
// Shaders by name, the numbering of property names, and the global property values every shader
// can read. The programs themselves are the drawing back end's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material_properties.h"
#include "reflect/object.h"

namespace engine {

class Shader : public reflect::Object {
 public:
  Shader() = default;
  explicit Shader(std::string name) : name(std::move(name)) {}

  std::string name;
  /// The queue its materials draw in unless they set their own.
  int32_t renderQueue = 2000;
  /// Property names the program declares, as ids; HasProperty on a material asks this list.
  std::vector<int32_t> properties;
  /// False when the program failed to build: its materials draw in the error colour.
  bool isSupported = true;

  bool declares(int32_t id) const;

  /// The shader of that name from the client's shader folder, or none. Loads it on first use.
  static reflect::Ref<Shader> Find(std::string_view name);
  /// One id per name for the life of the process; ids are never 0.
  static int32_t PropertyToID(std::string_view name);
  /// The name of an id; "" for one never given out.
  static const std::string& IDToProperty(int32_t id);

  /// Values every material sees for properties it does not set itself.
  static MaterialProperties& globals();
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalInt(std::string_view name, int32_t value);
  static void SetGlobalColor(std::string_view name, Color value);
  static void SetGlobalVector(std::string_view name, Vector4 value);
  static void SetGlobalTexture(std::string_view name, const reflect::Ref<Texture>& value);
  static void SetGlobalFloatArray(std::string_view name, const std::vector<float>& values);
  static void SetGlobalVectorArray(std::string_view name, const std::vector<Vector4>& values);
  static float GetGlobalFloat(std::string_view name);
  static int32_t GetGlobalInt(std::string_view name);
  static Color GetGlobalColor(std::string_view name);
  static Vector4 GetGlobalVector(std::string_view name);
  static reflect::Ref<Texture> GetGlobalTexture(std::string_view name);
  static std::vector<Vector4> GetGlobalVectorArray(std::string_view name);

  /// Where Find() reads shader sources; set by the client at start.
  static void set_source_folder(std::string folder);
  static const std::string& source_folder();
  /// How Find() makes a shader it has not seen: the drawing back end reads the source. Until one is
  /// installed, Find() knows only shaders added with add().
  using Loader = reflect::Ref<Shader> (*)(std::string_view name);
  static void set_loader(Loader loader);
  /// Makes a shader findable by its name.
  static void add(const reflect::Ref<Shader>& shader);

  /// A shader source that content brought (the client's shader bundle). Find() reads these before
  /// the source folder and the built-in copies, so that patched content can replace a shader; names
  /// compare ignoring case, as asset paths do. A shader already found keeps what it was built from.
  static void add_source(std::string_view name, std::string text);
  /// The text given to add_source for the name, or none.
  static std::optional<std::string> added_source(std::string_view name);
};

}  // namespace engine
