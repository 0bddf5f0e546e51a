// glTF 2.0 models: the streams, skins and shapes read from .gltf and .glb bytes, the tree built from
// them, and models as bundle assets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/assets/asset_bundle.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "models_gltf_writer.h"
#include "models_support.h"
#include "support/picture.h"

namespace {

using engine::Model;
using models_test::GltfWriter;
using models_test::Ref;

/// One mesh "Card" of two triangles: the first with normals, uvs, colours and indices and material
/// "Red"; the second bare. Both are skinned (to joints Root and Root/Tip) and have the shape "Bend".
GltfWriter card_model() {
  // Each accessor call returns the next index, so the positions are accessor 0, which the
  // damaged-file test relies on when it edits that entry.
  GltfWriter w;
  const int p0 = w.vec3({0, 0, 0, 1, 0, 0, 0, 1, 0});
  const int n0 = w.vec3({0, 0, 1, 0, 0, 1, 0, 0, 1});
  const int uv0 = w.accessor(std::vector<float>{0, 0, 1, 0, 0, 1}, 5126, "VEC2", 2);
  const int t0 = w.accessor(std::vector<float>{1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 5126, "VEC4", 4);
  const int c0 =
      w.accessor(std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}, 5121, "VEC4", 4, true);
  const int i0 = w.accessor(std::vector<uint16_t>{0, 1, 2}, 5123, "SCALAR", 1);
  // These number places in the skin's joint list, not nodes: 0 is Root and 1, used by the second
  // triangle, is Tip.
  const int j0 = w.accessor(std::vector<uint8_t>(12, 0), 5121, "VEC4", 4);
  // Each vertex gives its full weight to its first joint. Both primitives share this accessor, as
  // they have three vertices each.
  const int wt = w.accessor(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 5126, "VEC4", 4);
  // The first triangle's shape moves along z, which the mirror leaves alone, and the second's
  // along x, which it negates. Together they show whether deltas are converted like positions.
  const int d0 = w.vec3({0, 0, 2, 0, 0, 2, 0, 0, 2});
  const int p1 = w.vec3({0, 0, 1, 1, 0, 1, 0, 1, 1});
  const int j1 = w.accessor(std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 5121, "VEC4", 4);
  const int d1 = w.vec3({1, 0, 0, 1, 0, 0, 1, 0, 0});
  // Inverse bind matrices (column-major): the joints sit at (0, 1, 0) and (1, 1, 0).
  const int ibm = w.accessor(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  -1, 0, 1,
                                                1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1},
                             5126, "MAT4", 16);
  // The second primitive leaves out normals, colours, uvs, indices and material, so the reader has
  // to fill each in beside a primitive that has them. "Shade" has neither joints nor targets,
  // which later gives it a plain renderer.
  w.json["meshes"] = {
      {{"name", "Card"},
       {"weights", {0.25}},
       {"extras", {{"targetNames", {"Bend"}}}},
       {"primitives",
        {{{"attributes",
           {{"POSITION", p0},
            {"NORMAL", n0},
            {"TANGENT", t0},
            {"TEXCOORD_0", uv0},
            {"COLOR_0", c0},
            {"JOINTS_0", j0},
            {"WEIGHTS_0", wt}}},
          {"indices", i0},
          {"material", 0},
          {"targets", {{{"POSITION", d0}}}}},
         {{"attributes", {{"POSITION", p1}, {"JOINTS_0", j1}, {"WEIGHTS_0", wt}}},
          {"targets", {{{"POSITION", d1}}}}}}}},
      {{"name", "Shade"}, {"primitives", {{{"attributes", {{"POSITION", p0}}}, {"material", 0}}}}}};
  const std::string png = test_support::png(3, 2, 0x00ff00ff);
  // The picture goes through accessor only to gain a buffer view. It must stay directly ahead of
  // the images entry, which takes the last view as its own.
  w.accessor(std::vector<char>(png.begin(), png.end()), 5121, "SCALAR", 1);
  w.json["images"] = {
      {{"name", "Face"}, {"bufferView", w.json["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
  w.json["samplers"] = {{{"wrapS", 33071}, {"wrapT", 33071}}};
  w.json["textures"] = {{{"source", 0}, {"sampler", 0}}};
  w.json["materials"] = {
      {{"name", "Red"},
       {"alphaMode", "BLEND"},
       {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}, {"baseColorTexture", {{"index", 0}}}}}}};
  // The joints are nodes 1 and 2, in the order of the two inverse bind matrices.
  w.json["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}}};
  // Root at (0, 1, 0) with Tip a further (1, 0, 0) along puts the joints where the inverse bind
  // matrices expect them, so the skin rests at its bind pose. Card's own translation of 2 is there
  // to be ignored when the skinned mesh is drawn.
  w.json["nodes"] = {{{"name", "Card"}, {"mesh", 0}, {"skin", 0}, {"translation", {2, 0, 0}}},
                     {{"name", "Root"}, {"children", {2}}, {"translation", {0, 1, 0}}},
                     {{"name", "Tip"}, {"translation", {1, 0, 0}}},
                     {{"name", "Lamp"}, {"mesh", 1}, {"rotation", {0, 0.70710678, 0, 0.70710678}}}};
  // Tip is left out because it is reached through Root.
  w.json["scenes"] = {{{"nodes", {0, 1, 3}}}};
  w.json["scene"] = 0;
  return w;
}

base::Bytes bytes_of(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

TEST(GltfModels, ReadStreamsSkinsAndShapesFromTextAndBinaryFiles) {
  const GltfWriter w = card_model();
  // Both containers hold the same model, so one set of expectations serves for the two.
  for (const auto& [form, bytes] : {std::pair{"gltf", bytes_of(w.gltf())}, std::pair{"glb", w.glb()}}) {
    SCOPED_TRACE(form);
    const Ref<Model> model = Model::parse(base::ByteView(bytes), "card");
    ASSERT_EQ(model->meshes.size(), 2u);
    const engine::Mesh& mesh = *model->meshes[0];
    EXPECT_EQ(mesh.name, "Card");
    // The engine's space mirrors glTF's along x, and each triangle is reversed to keep its facing.
    EXPECT_EQ(mesh.vertices,
              (std::vector<glm::vec3>{{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 1}, {0, 1, 1}}));
    // The primitives are merged into one vertex list, one sub-mesh each. The bare one has no
    // indices, so its vertices count 0, 1, 2, move up by the three before them to 3, 4, 5, and are
    // then reversed to 3, 5, 4.
    EXPECT_EQ(mesh.submeshes, (std::vector<std::vector<uint32_t>>{{0, 2, 1}, {3, 5, 4}}));
    // The bare primitive gets normals too, along +z, the way its triangle faces.
    EXPECT_EQ(mesh.normals, std::vector<glm::vec3>(6, {0, 0, 1}));
    // A tangent's handedness flips with the mirror; the bare primitive gets the default.
    EXPECT_EQ(mesh.tangents[0], glm::vec4(-1, 0, 0, -1));
    EXPECT_EQ(mesh.tangents[5], glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(model->meshes[1]->blendShapes.empty() && model->meshes[1]->boneWeights.empty());
    // v counts from the bottom of a picture.
    EXPECT_EQ(mesh.uv[0], (std::vector<glm::vec2>{{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    // A uv set that no primitive supplies stays empty, whereas one supplied by only some is padded
    // with zeros to the full vertex count.
    EXPECT_TRUE(mesh.uv[1].empty());
    // Vertices of a primitive without colours are white once another primitive of the mesh has
    // them.
    const engine::Color32 white(255, 255, 255, 255);
    EXPECT_EQ(mesh.colors, (std::vector<engine::Color32>{
                               {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, white, white, white}));
    // The two primitives' targets join into one shape with a delta for each of the six vertices.
    ASSERT_EQ(mesh.blendShapes.size(), 1u);
    EXPECT_EQ(mesh.blendShapes[0].name, "Bend");
    EXPECT_EQ(mesh.GetBlendShapeIndex("Bend"), 0);
    EXPECT_EQ(mesh.blendShapes[0].delta_positions,
              (std::vector<glm::vec3>{{0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}));
    ASSERT_EQ(mesh.boneWeights.size(), 6u);
    for (size_t v = 0; v < 6; ++v) {
      EXPECT_EQ(mesh.boneWeights[v].index[0], v < 3 ? 0 : 1);
      EXPECT_EQ(mesh.boneWeights[v].weight[0], 1.f);
    }
    ASSERT_EQ(mesh.bindposes.size(), 2u);
    // Column 3 holds the translation. The mirror turns the second joint's -1 along x into 1,
    // matching a joint that now sits at (-1, 1, 0).
    EXPECT_EQ(mesh.bindposes[0][3], glm::vec4(0, -1, 0, 1));
    EXPECT_EQ(mesh.bindposes[1][3], glm::vec4(1, -1, 0, 1));
    // The box comes from the resting vertices: the shape at full weight would take vertex 4 to x =
    // -2, and that isn't counted.
    EXPECT_EQ(mesh.bounds().min(), engine::Vector3(-1, 0, 0));

    // The file has one material; the second is the default, added for the primitive that names
    // none.
    ASSERT_EQ(model->materials.size(), 2u);
    EXPECT_EQ(model->materials[0]->name, "Red");
    EXPECT_EQ(model->materials[0]->get_color(), engine::Color(1, 0, 0, 1));
    // The queue follows from the material's BLEND alpha mode.
    EXPECT_EQ(model->materials[0]->queue(), 3000);
    ASSERT_EQ(model->textures.size(), 1u);
    ASSERT_TRUE(model->textures[0]);
    EXPECT_EQ(model->textures[0]->name, "Face");
    EXPECT_EQ(model->textures[0]->width(), 3);
    EXPECT_EQ(model->textures[0]->GetPixel(0, 0), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(model->textures[0]->wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(model->materials[0]->get_mainTexture(), Ref<engine::Texture>(model->textures[0]));
    EXPECT_EQ(model->materials[1]->name, "Default-Material");
    // One entry a sub-mesh, each an index into the model's materials, so 1 is the added default.
    EXPECT_EQ(model->slots[0].materials, (std::vector<int32_t>{0, 1}));
    // Shape weights are fractions in the file and percentages in the engine: 0.25 becomes 25.
    EXPECT_EQ(model->slots[0].weights, std::vector<float>{25});

    ASSERT_EQ(model->nodes.size(), 4u);
    EXPECT_EQ(model->nodes[0].position, glm::vec3(-2, 0, 0));
    // In the file a quarter turn about y takes +z to +x; mirrored along x, that is -x.
    const glm::vec3 lamp_front = model->nodes[3].rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(lamp_front, glm::vec3(-1, 0, 0)), 0, 1e-5f)
        << "a quarter turn about y, mirrored";
    EXPECT_EQ(model->roots, (std::vector<int32_t>{0, 1, 3}));
  }
}

struct GltfTrees : models_test::Scene3D {};

TEST_F(GltfTrees, BundlesGiveTheModelAsATreeWithBonesAndAsAMesh) {
  engine::bundle_format::Contents contents{"assets/models.assetbundle", {}};
  // Names are stored in lower case, while the prefab and some lookups below write
  // "Assets/Models/Card.glb" and must still find the asset.
  contents.assets["assets/models/card.glb"] = {
      engine::bundle_format::kind_for_path("assets/models/card.glb"), {}, card_model().glb()};
  EXPECT_EQ(contents.assets.begin()->second.kind, engine::AssetKind::Model);
  const std::string prefab = R"({"name": "Table", "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Assets/Models/Card.glb", "kind": "Mesh"}}},
      {"type": "MeshRenderer"}]})";
  contents.assets["assets/models/table.prefab"] = {
      engine::AssetKind::Template, {"assets/models/card.glb"}, bytes_of(prefab)};
  // Encoding and decoding first means the bundle is opened from what its own format preserves.
  auto bundle =
      engine::AssetBundle::open(engine::bundle_format::decode(engine::bundle_format::encode(contents)));
  ASSERT_TRUE(bundle);
  // The prefab is loaded before anything asks for the model, so its mesh reference has to bring
  // the model in. The later lookups must then find that same mesh and not build a second.
  auto table = bundle->LoadAsset<engine::MeshFilter>("assets/models/table.prefab");
  ASSERT_TRUE(table);

  auto tree = bundle->LoadAsset<engine::SceneObject>("Assets/Models/Card.glb");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->name(), "card");
  EXPECT_EQ(bundle->load_asset_named("assets/models/card.glb", ""), tree) << "no class named: the tree";
  // The children are the scene's three roots; Tip is one level further down.
  EXPECT_EQ(tree->transform().childCount(), 3);
  engine::Transform* card = tree->transform().Find("Card");
  engine::Transform* root = tree->transform().Find("Root");
  engine::Transform* tip = tree->transform().Find("Root/Tip");
  ASSERT_TRUE(card && root && tip);
  auto skin = card->object()->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  // The model has two meshes, and a request by type alone gives the first, "Card".
  EXPECT_EQ(skin->sharedMesh, bundle->LoadAsset<engine::Mesh>("assets/models/card.glb"));
  EXPECT_EQ(table->sharedMesh, skin->sharedMesh) << "templates refer to a model's mesh";
  // Asking for a component type gives the very component inside the shared tree, not a new one.
  EXPECT_EQ(bundle->LoadAsset<engine::SkinnedMeshRenderer>("assets/models/card.glb"), skin);
  // Bones keep the order of the skin's joints, since the vertices' bone indexes count along it.
  ASSERT_EQ(skin->bones.size(), 2u);
  EXPECT_EQ(skin->bones[0].get(), root);
  EXPECT_EQ(skin->bones[1].get(), tip);
  EXPECT_EQ(skin->rootBone.get(), root);
  ASSERT_EQ(skin->sharedMaterials.size(), 2u);
  EXPECT_EQ(skin->sharedMaterials[0]->name, "Red");
  EXPECT_EQ(skin->GetBlendShapeWeight(0), 25.f);

  auto copy = engine::Instantiate(*tree);
  auto copied = copy->transform().Find("Card")->object()->GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(copied->bones[1].get(), copy->transform().Find("Root/Tip")) << "bones are remapped to the copy";
  EXPECT_EQ(copied->GetBlendShapeWeight(0), 25.f);
  // At the bind pose each vertex lands where the file put it (a skinned mesh's own node does not
  // move it), lifted by a quarter of its shape.
  const engine::Mesh* drawn = copied->drawn_mesh();
  // The drawn vertices are in the renderer's local space, so its transform has to be applied
  // before they compare with positions in the file.
  const engine::Transform& placed = copied->transform();
  const auto world = [&](size_t v) { return placed.TransformPoint(drawn->vertices[v]); };
  // Vertex 1 rests at (-1, 0, 0) and a quarter of its delta (0, 0, 2) adds 0.5 in z. Vertex 4
  // rests at (-1, 0, 1) and a quarter of (-1, 0, 0) takes x to -1.25. Were Card's node applied as
  // well, both would sit 2 further along -x.
  EXPECT_NEAR(glm::distance(world(1), glm::vec3(-1, 0, 0.5f)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(world(4), glm::vec3(-1.25f, 0, 1)), 0, 1e-5f);
  // A mesh with neither skin nor shapes gets a plain filter and renderer.
  engine::Transform* lamp = tree->transform().Find("Lamp");
  ASSERT_TRUE(lamp);
  auto lamp_filter = lamp->object()->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(lamp_filter && lamp->object()->GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(lamp_filter->sharedMesh->name, "Shade");
  EXPECT_FALSE(lamp->object()->GetComponent<engine::SkinnedMeshRenderer>());
  // Card's two primitives and Lamp's one. The loaded tree and the prefab are assets outside the
  // scene and add no items.
  EXPECT_EQ(collect().size(), 3u) << "one item a primitive of the copy";

  // The reference keeps the renderer readable after the unload, so its mesh can be seen to be
  // destroyed.
  bundle->Unload(true);
  EXPECT_TRUE(skin->sharedMesh.destroyed());
}

TEST(GltfModels, RefuseDamagedFilesAndOutsideReferences) {
  struct Case {
    const char* what;
    std::function<base::Bytes()> file;
    const char* message;
  };
  // Apart from the first, each case makes one change to a model that otherwise loads, so the
  // change alone can cause the failure. The message is a fragment that must appear in the error,
  // which ties the refusal to the right check.
  const Case cases[] = {
      {"not glTF", [] { return bytes_of("{\"not\": \"a model\""); }, "model 'card'"},
      {"buffer in another file",
       [] {
         GltfWriter w = card_model();
         // The writer adds "buffers" only as it writes, so this case edits the finished text
         // instead of the writer's json.
         base::Json file = base::parse_json(w.gltf());
         file["buffers"][0]["uri"] = "../../secret.bin";
         return bytes_of(file.dump());
       },
       "inside the model"},
      {"accessor past its buffer",
       [] {
         GltfWriter w = card_model();
         // 400 positions of 12 bytes need 4800 bytes, where the view holds 36.
         w.json["accessors"][0]["count"] = 400;
         return bytes_of(w.gltf());
       },
       "reads past its buffer"},
      {"index past the vertices",
       [] {
         GltfWriter w = card_model();
         // The primitive has vertices 0 to 2, and 9 is also past the six of the merged mesh.
         const int bad = w.accessor(std::vector<uint16_t>{0, 1, 9}, 5123, "SCALAR", 1);
         w.json["meshes"][0]["primitives"][0]["indices"] = bad;
         return bytes_of(w.gltf());
       },
       "index past its vertices"},
      {"joint not a node",
       [] {
         GltfWriter w = card_model();
         w.json["skins"][0]["joints"] = {1, 40};
         return bytes_of(w.gltf());
       },
       "joint node 40"},
  };
  for (const Case& c : cases) {
    const base::Bytes bytes = c.file();
    try {
      Model::parse(base::ByteView(bytes), "card");
      // Reached only when the parse returns. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const base::Failure& e) {
      EXPECT_EQ(e.kind(), base::FailureKind::Parse) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// A node is built the first time it is reached and skipped after that, which ends the cycle and
// leaves each node with one parent.
TEST(GltfModels, ADamagedTreeOfNodesIsBuiltOnceANode) {
  GltfWriter w = card_model();
  // Tip lists Root as its child (a cycle), and Lamp lists Tip (a second parent).
  w.json["nodes"][2]["children"] = {1};
  w.json["nodes"][3]["children"] = {2};
  const std::string text = w.gltf();
  // The bytes are a temporary that ends with this statement, so the tree built next can draw only
  // on what the model itself holds.
  const Ref<Model> model = Model::parse(base::ByteView(bytes_of(text)), "card");
  const Ref<engine::SceneObject> tree = model->root();
  ASSERT_TRUE(tree->transform().Find("Root/Tip"));
  // Root is already built when Tip asks for it as a child. Lamp comes after Root among the roots,
  // so by then Tip has its place and Lamp gets nothing.
  EXPECT_EQ(tree->transform().Find("Root/Tip")->childCount(), 0);
  EXPECT_EQ(tree->transform().Find("Lamp")->childCount(), 0);
}

}  // namespace
