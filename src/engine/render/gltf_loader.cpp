/*
 * Turns the bytes of a glTF file, text or binary, into a Model of textures, materials, meshes,
 * nodes, skins and roots. tinygltf parses the file first; Model::parse() then converts it part by
 * part, in an order that lets later parts refer to earlier ones by index. Numbers come out of the
 * buffers through Reader, which checks ranges, and spatial data is mirrored on the way. Broken
 * geometry or references mostly end the load through bad(), while a picture that cannot be decoded
 * just leaves an empty texture entry.
 */
#include "engine/render/model.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

using reflect::Ref;

// glTF is right-handed; the engine's space is its mirror image along x. Mirroring every position,
// direction and rotation keeps a model's front towards +z, and reversing each triangle keeps its
// facing.
glm::vec3 mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A turn about x stays as it is, while turns about y and z change direction: 90 degrees about y,
// (w 0.707, y 0.707), becomes (w 0.707, y -0.707), which is -90 degrees.
glm::quat mirror(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }
// s is its own inverse, so s * m * s is m expressed in the mirrored space. A translation of (5, 0,
// 0) becomes (-5, 0, 0), while scale factors on the diagonal keep their sign. Because s * s is the
// identity, mirror(a) * mirror(b) equals mirror(a * b), so node and bind matrices mirrored one by
// one still multiply correctly.
glm::mat4 mirror(const glm::mat4& m) {
  const glm::mat4 s = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
  return s * m * s;
}

// More numbers than this in one accessor is taken for a damaged or hostile file.
constexpr size_t kMaxNumbers = size_t(1) << 24;

// Never returns, so code after a failed check needs no else branch.
[[noreturn]] void bad(const std::string& name, const std::string& what) {
  base::fail(base::FailureKind::Parse, "model '{}': {}", name, what);
}

// Reads one number of the given component type. The bytes may sit at any address, hence memcpy
// instead of a pointer cast. A double holds every uint32_t exactly, so vertex indices can take the
// same path as positions.
double component(const unsigned char* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? p[0] / 255.0 : p[0];
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const auto v = static_cast<int8_t>(p[0]);
      // The signed range has one more negative step than positive ones: -128 / 127 is about
      // -1.008, so it is clamped to -1.
      return normalized ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, sizeof v);
      return normalized ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    default:
      return 0;
  }
}

/// Reads glTF data through its accessors with every offset checked against the buffers.
class Reader {
 public:
  // Only references are kept, so both the file and the name must outlive the reader.
  Reader(const tinygltf::Model& file, const std::string& name) : file_(file), name_(name) {}

  /// The accessor's elements, `components` numbers each (0: any, then `components` is set).
  std::vector<double> read_any(int index, int& components) const {
    if (index < 0 || static_cast<size_t>(index) >= file_.accessors.size())
      bad(name_, fmt::format("no accessor {}", index));
    const tinygltf::Accessor& a = file_.accessors[index];
    // tinygltf answers an unknown type with a negative number, which the n and size test below
    // turns into an error before either is used as a size.
    const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (n <= 0 || size <= 0) bad(name_, fmt::format("accessor {} has an unknown type", index));
    if (components != 0 && n != components)
      bad(name_, fmt::format("accessor {} has {} components where {} are expected", index, n, components));
    // Dividing the limit avoids an overflow that count * n could have. For three components the
    // largest count is 16777216 / 3 = 5592405.
    if (a.count > kMaxNumbers / n) bad(name_, fmt::format("accessor {} is too large", index));
    components = n;
    const size_t element = static_cast<size_t>(n) * size;
    // Checked before anything is allocated for it.
    const unsigned char* data =
        a.bufferView >= 0 ? view(a.bufferView, a.byteOffset, a.count, element, stride(a), index) : nullptr;
    // An accessor without a buffer view is all zeros; sparse entries may then overwrite some of
    // its elements.
    std::vector<double> out(a.count * n, 0.0);
    if (data) fill(out, data, a.count, stride(a), n, size, a.componentType, a.normalized);
    if (a.sparse.isSparse) {
      // A negative count is taken as none, since the cast would otherwise make it huge.
      const size_t count = static_cast<size_t>(std::max(a.sparse.count, 0));
      const int index_size =
          tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.sparse.indices.componentType));
      if (index_size <= 0)
        bad(name_, fmt::format("accessor {} has sparse indices of an unknown type", index));
      // Sparse indices and values are tightly packed, so the element size is also the stride.
      const unsigned char* indices = view(a.sparse.indices.bufferView, a.sparse.indices.byteOffset, count,
                                          index_size, index_size, index);
      const unsigned char* values =
          view(a.sparse.values.bufferView, a.sparse.values.byteOffset, count, element, element, index);
      for (size_t i = 0; i < count; ++i) {
        // The index counts elements, not numbers: with n = 3, index 4 replaces out[12] to out[14].
        const auto at =
            static_cast<size_t>(component(indices + i * index_size, a.sparse.indices.componentType, false));
        if (at >= a.count) bad(name_, fmt::format("accessor {}: sparse index {} out of range", index, at));
        for (int c = 0; c < n; ++c)
          out[at * n + c] = component(values + i * element + c * size, a.componentType, a.normalized);
      }
    }
    return out;
  }

  /// Exactly `components` numbers each, and `expected` elements unless it is 0.
  std::vector<double> read(int index, int components, size_t expected = 0) const {
    // read_any() takes n as the wanted number of components and refuses anything else, so n is
    // unchanged afterwards.
    int n = components;
    std::vector<double> out = read_any(index, n);
    if (expected != 0 && out.size() != expected * n)
      bad(name_,
          fmt::format("accessor {} has {} elements where {} are expected", index, out.size() / n, expected));
    return out;
  }

  /// An attribute of a primitive, or nothing when it lacks one.
  const int* attribute(const std::map<std::string, int>& attributes, const std::string& key) const {
    // The pointer leads into the map itself and is good only while the map is unchanged.
    const auto it = attributes.find(key);
    return it == attributes.end() ? nullptr : &it->second;
  }

 private:
  // ByteStride() gives the element size when the view names no stride of its own, and a negative
  // number when the stride does not suit the component type.
  size_t stride(const tinygltf::Accessor& a) const {
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= file_.bufferViews.size())
      bad(name_, "an accessor refers to no buffer view");
    const int s = a.ByteStride(file_.bufferViews[a.bufferView]);
    if (s <= 0) bad(name_, "an accessor has an invalid stride");
    return static_cast<size_t>(s);
  }

  // Returns the address of the first element once the whole range is known to lie in the view, and
  // the view in its buffer. The tests come before the pointer is formed, and callers then read
  // without further checks.
  const unsigned char* view(int index, size_t offset, size_t count, size_t element, size_t stride,
                            int accessor) const {
    if (index < 0 || static_cast<size_t>(index) >= file_.bufferViews.size())
      bad(name_, fmt::format("accessor {} refers to no buffer view", accessor));
    const tinygltf::BufferView& v = file_.bufferViews[index];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= file_.buffers.size())
      bad(name_, fmt::format("buffer view {} refers to no buffer", index));
    const auto& data = file_.buffers[v.buffer].data;
    // The offset is compared first, so the subtraction cannot wrap below zero.
    const bool fits_buffer = v.byteOffset <= data.size() && v.byteLength <= data.size() - v.byteOffset;
    if (count > 1 && stride > v.byteLength)
      bad(name_, fmt::format("accessor {} reads past its buffer", accessor));
    // The last element needs its own size, not a full stride: three elements of 12 bytes with
    // stride 16 at offset 4 need 4 + 2 * 16 + 12 = 48 bytes. An empty accessor needs none, but its
    // offset must still lie inside the view.
    const size_t need = count == 0 ? 0 : offset + (count - 1) * stride + element;
    if (!fits_buffer || need > v.byteLength || offset > v.byteLength)
      bad(name_, fmt::format("accessor {} reads past its buffer", accessor));
    return data.data() + v.byteOffset + offset;
  }

  // Steps by `stride` between elements and by `size` between components, so interleaved attributes
  // come out tightly packed.
  static void fill(std::vector<double>& out, const unsigned char* data, size_t count, size_t stride, int n,
                   int size, int type, bool normalized) {
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < n; ++c) out[i * n + c] = component(data + i * stride + c * size, type, normalized);
  }

  const tinygltf::Model& file_;
  const std::string& name_;
};

// Expects indices that were already checked against the vertex count. Mode below zero means the
// file named none, which counts as a plain triangle list. A list whose length is not a multiple of
// three loses the rest: seven indices give two triangles.
std::vector<uint32_t> triangles(const std::vector<double>& indices, int mode) {
  std::vector<uint32_t> out;
  const auto at = [&](size_t i) { return static_cast<uint32_t>(indices[i]); };
  const size_t n = indices.size();
  // Each triangle is reversed on the way in (see mirror()).
  const auto add = [&](uint32_t a, uint32_t b, uint32_t c) { out.insert(out.end(), {a, c, b}); };
  if (mode == TINYGLTF_MODE_TRIANGLES || mode < 0) {
    for (size_t i = 0; i + 2 < n; i += 3) add(at(i), at(i + 1), at(i + 2));
  } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
    // Every second triangle of a strip winds the other way, so its first two corners are swapped
    // before add() reverses it. Indices 0 1 2 3 give 0 2 1 and then 2 3 1.
    for (size_t i = 0; i + 2 < n; ++i)
      i % 2 ? add(at(i + 1), at(i), at(i + 2)) : add(at(i), at(i + 1), at(i + 2));
  } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
    // All triangles of a fan share the first index: 0 1 2 3 gives 0 2 1 and then 0 3 2.
    for (size_t i = 1; i + 1 < n; ++i) add(at(0), at(i), at(i + 1));
  }  // points and lines are not drawn by mesh renderers
  return out;
}

// Clamps and then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The caller must have
// made sure that n is 3 or 4; with 3 the alpha is 255.
Color32 colour_of(const std::vector<double>& v, size_t i, int n) {
  const auto byte = [](double x) { return static_cast<uint8_t>(std::clamp(x, 0.0, 1.0) * 255.0 + 0.5); };
  return Color32(byte(v[i * n]), byte(v[i * n + 1]), byte(v[i * n + 2]), n == 4 ? byte(v[i * n + 3]) : 255);
}

std::vector<std::string> target_names(const tinygltf::Mesh& mesh) {
  std::vector<std::string> names;
  if (!mesh.extras.IsObject() || !mesh.extras.Has("targetNames")) return names;
  const tinygltf::Value& list = mesh.extras.Get("targetNames");
  if (!list.IsArray()) return names;
  // An entry that is not a string still takes its place as an empty name, so that names stay in
  // line with the targets. make_mesh() replaces empty names with numbered ones.
  for (size_t i = 0; i < list.ArrayLen(); ++i)
    names.push_back(
        list.Get(static_cast<int>(i)).IsString() ? list.Get(static_cast<int>(i)).Get<std::string>() : "");
  return names;
}

/// One glTF mesh into one Mesh: each primitive a sub-mesh, vertices one after another.
Ref<Mesh> make_mesh(const tinygltf::Mesh& source, const Reader& reader, const std::string& name) {
  auto mesh = reflect::make<Mesh>();
  mesh->name = source.name;
  // Vertex streams cover the whole mesh, so one is written when any primitive has it. Primitives
  // without it then add fallback values; otherwise the array would be shorter than the vertices
  // and later entries would belong to the wrong ones.
  const auto any = [&](const char* key) {
    return std::any_of(source.primitives.begin(), source.primitives.end(),
                       [&](const tinygltf::Primitive& p) { return p.attributes.count(key) != 0; });
  };
  const bool normals = any("NORMAL"), tangents = any("TANGENT"), colours = any("COLOR_0");
  const bool uv[2] = {any("TEXCOORD_0"), any("TEXCOORD_1")};
  const bool skinned = any("JOINTS_0") && any("WEIGHTS_0");
  const std::vector<std::string> names = target_names(source);

  for (const tinygltf::Primitive& primitive : source.primitives) {
    const int* position = reader.attribute(primitive.attributes, "POSITION");
    if (!position) bad(name, fmt::format("a primitive of mesh '{}' has no positions", source.name));
    const std::vector<double> p = reader.read(*position, 3);
    // `base` is the number of vertices from earlier primitives and must be taken before this one
    // adds its own. The file's indices start from 0 in each primitive.
    const size_t base = mesh->vertices.size(), n = p.size() / 3;
    for (size_t i = 0; i < n; ++i)
      mesh->vertices.push_back(mirror(glm::vec3(p[i * 3], p[i * 3 + 1], p[i * 3 + 2])));

    // Calls either `put` or `fallback` once per vertex, so each stream grows by exactly n. Passing
    // 0 components accepts any number, and `put` receives the actual one in c.
    const auto stream = [&](const char* key, int components, auto&& put, auto&& fallback) {
      const int* index = reader.attribute(primitive.attributes, key);
      if (!index) {
        for (size_t i = 0; i < n; ++i) fallback();
        return;
      }
      int c = components;
      const std::vector<double> v = reader.read_any(*index, c);
      if (v.size() != n * c)
        bad(name, fmt::format("attribute {} of mesh '{}' has the wrong count", key, source.name));
      for (size_t i = 0; i < n; ++i) put(v, i, c);
    };
    if (normals)
      stream(
          "NORMAL", 3,
          [&](auto& v, size_t i, int) {
            mesh->normals.push_back(mirror(glm::vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
          },
          [&] { mesh->normals.emplace_back(0, 0, 1); });
    if (tangents)
      stream(
          "TANGENT", 4,
          [&](auto& v, size_t i, int) {
            // A cross product changes sign under a mirror, so w is negated along with x;
            // cross(normal, tangent) * w then stays the mirror image of the source's bitangent.
            mesh->tangents.emplace_back(-v[i * 4], v[i * 4 + 1], v[i * 4 + 2], -v[i * 4 + 3]);
          },
          [&] { mesh->tangents.emplace_back(1, 0, 0, 1); });
    if (colours)
      stream(
          "COLOR_0", 0,
          [&](auto& v, size_t i, int c) {
            if (c != 3 && c != 4) bad(name, "colours need three or four components");
            mesh->colors.push_back(colour_of(v, i, c));
          },
          [&] { mesh->colors.push_back(Color32(255, 255, 255, 255)); });
    // The first two sets of texture coordinates are read. A v of 0.25 in the file becomes 0.75.
    for (int channel = 0; channel < 2; ++channel)
      if (uv[channel])
        stream(
            channel == 0 ? "TEXCOORD_0" : "TEXCOORD_1", 2,
            [&](auto& v, size_t i, int) {
              // glTF counts v from the top of a picture, the engine from the bottom.
              mesh->uv[channel].emplace_back(v[i * 2], 1.0 - v[i * 2 + 1]);
            },
            [&] { mesh->uv[channel].emplace_back(0, 0); });
    if (skinned) {
      const int* joints = reader.attribute(primitive.attributes, "JOINTS_0");
      const int* weights = reader.attribute(primitive.attributes, "WEIGHTS_0");
      std::vector<double> j, w;
      // Joints and weights are useful only as a pair; a primitive that lacks either leaves both
      // lists empty, and its vertices get default bone weights.
      if (joints && weights) j = reader.read(*joints, 4, n), w = reader.read(*weights, 4, n);
      for (size_t i = 0; i < n; ++i) {
        BoneWeight bone;
        for (int k = 0; k < 4 && !j.empty(); ++k) {
          // Joint numbers point into the skin's joint list, not into the nodes. The cap keeps a
          // huge value from a damaged file within what int32_t can hold, as converting a larger
          // double would be undefined.
          bone.index[k] = static_cast<int32_t>(std::min(j[i * 4 + k], 65535.0));
          bone.weight[k] = static_cast<float>(w[i * 4 + k]);
        }
        mesh->boneWeights.push_back(bone);
      }
    }

    std::vector<double> indices;
    // Without indices the vertices are used in order, as if the file had listed 0 to n - 1.
    if (primitive.indices >= 0) {
      indices = reader.read(primitive.indices, 1);
    } else {
      indices.resize(n);
      for (size_t i = 0; i < n; ++i) indices[i] = static_cast<double>(i);
    }
    // Tested against this primitive's own vertices and before `base` is added; later an index that
    // is too large could quietly land in another primitive.
    for (double i : indices)
      if (i >= static_cast<double>(n))
        bad(name, fmt::format("mesh '{}' has an index past its vertices", source.name));
    std::vector<uint32_t> list = triangles(indices, primitive.mode);
    // With 24 earlier vertices, index 2 becomes 26.
    for (uint32_t& i : list) i += static_cast<uint32_t>(base);
    // Added even when the list is empty, as for lines, so that sub-mesh i keeps matching entry i
    // of the materials that Model::parse() collects.
    mesh->submeshes.push_back(std::move(list));

    for (size_t t = 0; t < primitive.targets.size(); ++t) {
      // A shape that first appears in a later primitive gets zero deltas for the `base` vertices
      // before it. With 24 earlier vertices its first real delta lands at 24.
      if (mesh->blendShapes.size() <= t) {
        BlendShape shape;
        shape.name = t < names.size() && !names[t].empty() ? names[t] : fmt::format("shape{}", t);
        shape.delta_positions.resize(base);
        shape.delta_normals.resize(base);
        mesh->blendShapes.push_back(std::move(shape));
      }
      // Taken after the push_back above, which may move the shapes and would leave an older
      // reference dangling.
      BlendShape& shape = mesh->blendShapes[t];
      for (const auto& [key, out] :
           {std::pair{"POSITION", &shape.delta_positions}, std::pair{"NORMAL", &shape.delta_normals}}) {
        const int* index = reader.attribute(primitive.targets[t], key);
        if (!index) continue;
        // Deltas are directions, so they are mirrored like positions. A target without normals
        // adds nothing here, and the resize below fills in zeros.
        const std::vector<double> d = reader.read(*index, 3, n);
        for (size_t i = 0; i < n; ++i)
          out->push_back(mirror(glm::vec3(d[i * 3], d[i * 3 + 1], d[i * 3 + 2])));
      }
    }
    // Runs after each primitive, so that the next one's deltas start at its own `base`.
    for (BlendShape& shape : mesh->blendShapes) {  // a primitive without the shape does not move
      shape.delta_positions.resize(mesh->vertices.size());
      shape.delta_normals.resize(mesh->vertices.size());
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

// Stores the picture's bytes as they are, because tinygltf is built here without its image
// decoder; make_texture() decodes them later. Saying true at this point keeps one odd picture from
// failing the whole load.
bool keep_encoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                  const unsigned char* bytes, int size, void*) {
  image->image.assign(bytes, bytes + size);
  image->as_is = true;
  return true;
}

// Everything a model needs is inside its file: a reference to another file is never read. Every
// name is said to exist so that the refusal below is what the load reports.
bool any_file(const std::string&, void*) { return true; }
std::string same_path(const std::string& path, void*) { return path; }
bool read_no_file(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "refers to the file '" + path + "'; buffers must be inside the model\n";
  return false;
}
bool write_no_file(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

// Returns an empty Ref when decoding fails. The caller stores it all the same, so a position in
// Model::textures still equals the image's index in the file. An unnamed image 0 of "crate" is
// called "crate_0".
Ref<Texture2D> make_texture(const tinygltf::Model& file, size_t index, const std::string& name) {
  const tinygltf::Image& image = file.images[index];
  auto texture = Texture2D::decode(base::ByteView(image.image.data(), image.image.size()));
  if (!texture) return {};
  texture->name = image.name.empty() ? fmt::format("{}_{}", name, index) : image.name;
  return texture;
}

// The engine's texture has a single wrap mode, so the horizontal one is used for both directions.
// Without a valid sampler the texture keeps the settings it has, and only a nearest magnification
// filter changes the filter mode.
void apply_sampler(const tinygltf::Model& file, const tinygltf::Texture& source, Texture& texture) {
  if (source.sampler < 0 || static_cast<size_t>(source.sampler) >= file.samplers.size()) return;
  const tinygltf::Sampler& s = file.samplers[source.sampler];
  texture.wrapMode = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE     ? TextureWrapMode::Clamp
                     : s.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? TextureWrapMode::Mirror
                                                                        : TextureWrapMode::Repeat;
  if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) texture.filterMode = FilterMode::Point;
}

Ref<Material> make_material(const tinygltf::Model& file, const tinygltf::Material& source,
                            const std::vector<Ref<Texture2D>>& textures) {
  auto material = reflect::make<Material>(source.name.empty() ? std::string("Material") : source.name);
  const auto& f = source.pbrMetallicRoughness.baseColorFactor;
  if (f.size() == 4)
    material->put_color(Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                              static_cast<float>(f[3])));
  const int t = source.pbrMetallicRoughness.baseColorTexture.index;
  if (t >= 0 && static_cast<size_t>(t) < file.textures.size()) {
    // Two steps: the material names a texture, and the texture names an image. `textures` is
    // indexed by image and may hold empty entries, hence the last test.
    const int image = file.textures[t].source;
    if (image >= 0 && static_cast<size_t>(image) < textures.size() && textures[image]) {
      apply_sampler(file, file.textures[t], *textures[image]);
      material->put_mainTexture(textures[image]);
    }
  }
  if (source.alphaMode == "BLEND") material->renderQueue = 3000;
  if (source.alphaMode == "MASK") {
    material->renderQueue = 2450;
    material->SetFloat("_Cutoff", static_cast<float>(source.alphaCutoff));
  }
  return material;
}

// A node gives its placement either as a matrix or as separate translation, rotation and scale;
// parts that are absent leave the Node's initial values.
Model::Node make_node(const tinygltf::Node& source, size_t index) {
  Model::Node node;
  node.name = source.name.empty() ? fmt::format("Node{}", index) : source.name;
  if (source.matrix.size() == 16) {
    glm::mat4 m;
    // Both glTF and glm store matrices by columns: number 12 goes to m[3][0], the x of the
    // translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(source.matrix[i]);
    glm::vec3 skew;
    glm::vec4 perspective;
    // The matrix is mirrored as a whole before it is split, so the parts must not be mirrored
    // again. Skew and perspective are dropped, as a Node has no place for them.
    glm::decompose(mirror(m), node.scale, node.rotation, node.position, skew, perspective);
  } else {
    const auto& t = source.translation;
    const auto& r = source.rotation;
    const auto& s = source.scale;
    if (t.size() == 3) node.position = mirror(glm::vec3(t[0], t[1], t[2]));
    // The file lists x, y, z, w but glm's constructor takes w first. Normalizing removes rounding
    // errors in the stored values.
    if (r.size() == 4)
      node.rotation = glm::normalize(mirror(glm::quat(static_cast<float>(r[3]), static_cast<float>(r[0]),
                                                      static_cast<float>(r[1]), static_cast<float>(r[2]))));
    // Scale needs no mirroring, because a scale along the axes is the same in both spaces.
    if (s.size() == 3) node.scale = glm::vec3(s[0], s[1], s[2]);
  }
  node.mesh = source.mesh;
  node.skin = source.skin;
  // Weights are stored as percentages: 0.5 in the file becomes 50. Mesh weights in Model::parse()
  // are converted the same way.
  for (double w : source.weights) node.weights.push_back(static_cast<float>(w * 100));
  node.children = source.children;
  return node;
}

}  // namespace

Ref<Model> Model::parse(base::ByteView bytes, const std::string& name) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&keep_encoded, nullptr);
  loader.SetFsCallbacks({&any_file, &same_path, &read_no_file, &write_no_file, nullptr});
  tinygltf::Model file;
  std::string err, warn;
  // Binary files begin with these four bytes; anything else is tried as JSON text.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // tinygltf takes the length as unsigned int, so a larger input is cut at the limit instead of
  // wrapping to a small number.
  const auto size = static_cast<unsigned int>(std::min<size_t>(bytes.size(), UINT32_MAX));
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&file, &err, &warn, data, size, "")
             : loader.LoadASCIIFromString(&file, &err, &warn, reinterpret_cast<const char*>(data), size, "");
  if (!ok) bad(name, err.empty() ? std::string("not a glTF 2.0 file") : err);

  auto model = reflect::make<Model>();
  model->name = name;
  const Reader reader(file, name);
  // Textures come before the materials that hold them, and the file's materials before any
  // fallback, so that indices from the file stay valid.
  for (size_t i = 0; i < file.images.size(); ++i) model->textures.push_back(make_texture(file, i, name));
  for (const tinygltf::Material& m : file.materials)
    model->materials.push_back(make_material(file, m, model->textures));
  int32_t fallback = -1;  // a primitive without a material draws with a plain one
  for (const tinygltf::Mesh& m : file.meshes) {
    model->meshes.push_back(make_mesh(m, reader, name));
    MeshSlots slots;
    for (const tinygltf::Primitive& p : m.primitives) {
      int32_t material = p.material;
      if (material < 0 || static_cast<size_t>(material) >= file.materials.size()) {
        // Made once, at first need, and shared by later primitives. It goes behind the file's
        // materials: with three of them it becomes index 3.
        if (fallback < 0) {
          fallback = static_cast<int32_t>(model->materials.size());
          model->materials.push_back(reflect::make<Material>("Default-Material"));
        }
        material = fallback;
      }
      slots.materials.push_back(material);
    }
    for (double w : m.weights) slots.weights.push_back(static_cast<float>(w * 100));
    model->slots.push_back(std::move(slots));
  }

  const auto node_count = static_cast<int32_t>(file.nodes.size());
  for (size_t i = 0; i < file.nodes.size(); ++i) {
    Node node = make_node(file.nodes[i], i);
    // Only the upper end is tested; a negative number means that the node has no mesh, or below,
    // no skin.
    if (node.mesh >= static_cast<int32_t>(model->meshes.size()))
      bad(name, fmt::format("node {} has no mesh {}", i, node.mesh));
    if (node.skin >= static_cast<int32_t>(file.skins.size()))
      bad(name, fmt::format("node {} has no skin {}", i, node.skin));
    // Compared with the file's node count, since a child may come later in the list than its
    // parent. The search for roots below indexes by these numbers without another test.
    for (int32_t c : node.children)
      if (c < 0 || c >= node_count) bad(name, fmt::format("node {} has no child {}", i, c));
    model->nodes.push_back(std::move(node));
  }
  for (const tinygltf::Skin& s : file.skins) {
    Skin skin{s.joints, s.skeleton};
    for (int32_t j : skin.joints)
      if (j < 0 || j >= node_count) bad(name, fmt::format("a skin has no joint node {}", j));
    // The skeleton root is optional, so a bad one is dropped, whereas a bad joint ends the load.
    if (skin.skeleton >= node_count) skin.skeleton = -1;
    model->skins.push_back(std::move(skin));
  }
  // Bind poses belong to the mesh: every skin on a mesh's nodes is the same in exported files.
  for (size_t i = 0; i < model->nodes.size(); ++i) {
    // Runs after the loops above, which have checked the upper ends of the mesh and skin numbers
    // used here.
    const Node& node = model->nodes[i];
    if (node.mesh < 0 || node.skin < 0) continue;
    Mesh& mesh = *model->meshes[node.mesh];
    const tinygltf::Skin& s = file.skins[node.skin];
    // Without matrices in the file every joint gets the identity, one per joint in the skin's
    // order.
    mesh.bindposes.assign(s.joints.size(), glm::mat4(1));
    if (s.inverseBindMatrices >= 0) {
      const std::vector<double> m = reader.read(s.inverseBindMatrices, 16, s.joints.size());
      for (size_t j = 0; j < s.joints.size(); ++j) {
        glm::mat4 bind;
        for (int k = 0; k < 16; ++k) bind[k / 4][k % 4] = static_cast<float>(m[j * 16 + k]);
        // The vertices were mirrored, so the bind pose has to be mirrored too, or skinned parts
        // would land on the wrong side.
        mesh.bindposes[j] = mirror(bind);
      }
    }
  }

  // A file that names no default scene shows its first one.
  const int scene = file.defaultScene >= 0 ? file.defaultScene : 0;
  if (static_cast<size_t>(scene) < file.scenes.size()) {
    model->roots = file.scenes[scene].nodes;
  } else {  // no scene: every node nobody holds as a child
    // With nodes 0, 1 and 2 where 0 holds 1, the roots are 0 and 2.
    std::vector<bool> held(file.nodes.size());
    for (const Node& node : model->nodes)
      for (int32_t c : node.children) held[c] = true;
    for (int32_t i = 0; i < node_count; ++i)
      if (!held[i]) model->roots.push_back(i);
  }
  // A scene's node list has not been checked so far; numbers outside the nodes are removed here
  // instead of failing the load.
  std::erase_if(model->roots, [&](int32_t r) { return r < 0 || r >= node_count; });
  return model;
}

}  // namespace engine
