/*
 * Packs arrays of numbers into one growing buffer and records in JSON where each lies and how to
 * read it. Callers put the returned indices into the meshes, skins and nodes they write into the
 * JSON themselves. Writing a file works on copies and adds the buffer entry there, so one model
 * can be written in both forms, or changed and written again.
 */
#pragma once
// glTF files written by tests, as text with a data: URI or as .glb bytes.
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json.h"

namespace models_test {

/// A glTF file built in memory: one binary buffer and the JSON describing it.
struct GltfWriter {
  base::Json json = {{"asset", {{"version", "2.0"}}}};
  base::Bytes bin;

  // The component type has to describe T and the component count has to suit the type name, as
  // neither is checked. Nine floats at three components give a count of 3.
  template <class T>
  int accessor(const std::vector<T>& values, int component_type, const std::string& type, int components,
               bool normalized = false) {
    while (bin.size() % 4) bin.push_back(0);
    // Taken after the padding, so each array starts on a multiple of four: six bytes of indices
    // are followed by two zeros.
    const size_t offset = bin.size(), length = values.size() * sizeof(T);
    bin.resize(offset + length);
    std::memcpy(bin.data() + offset, values.data(), length);
    json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}});
    base::Json a = {{"bufferView", json["bufferViews"].size() - 1},
                    {"componentType", component_type},
                    {"count", values.size() / components},
                    {"type", type}};
    if (normalized) a["normalized"] = true;
    json["accessors"].push_back(a);
    return static_cast<int>(json["accessors"].size() - 1);
  }
  int vec3(const std::vector<float>& v) { return accessor(v, 5126, "VEC3", 3); }

  std::string gltf() const {
    base::Json file = json;
    file["buffers"] = {
        {{"byteLength", bin.size()},
         {"uri", "data:application/octet-stream;base64," + base::base64_encode(base::ByteView(bin))}}};
    return file.dump();
  }
  base::Bytes glb() const {
    base::Json file = json;
    // This is the length before padding; the binary chunk may run up to three bytes longer.
    file["buffers"] = {{{"byteLength", bin.size()}}};
    // Both chunks are padded before any length is written, since the header counts the padded
    // sizes. Spaces keep the JSON valid.
    std::string text = file.dump();
    while (text.size() % 4) text.push_back(' ');
    base::Bytes data = bin;
    while (data.size() % 4) data.push_back(0);
    base::Bytes out;
    // Writes the low byte first whatever the host's order: 2 becomes 2, 0, 0, 0.
    const auto word = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    word(2);
    // 12 bytes of file header, then 8 of chunk header ahead of each chunk's data.
    word(static_cast<uint32_t>(12 + 8 + text.size() + 8 + data.size()));
    word(static_cast<uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    word(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
};

/// A unit square in the xy plane, normals along +z, as a glTF file.
inline std::string unit_quad_gltf() {
  GltfWriter w;
  const int p = w.vec3({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0});
  const int n = w.vec3({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
  const int i = w.accessor(std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, 5123, "SCALAR", 1);
  w.json["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", p}, {"NORMAL", n}}}, {"indices", i}}}}}};
  w.json["nodes"] = {{{"mesh", 0}}};
  return w.gltf();
}

}  // namespace models_test
