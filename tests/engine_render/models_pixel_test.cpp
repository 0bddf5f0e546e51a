// 3D renderers on real headless frames: a blend shape's weight, and a glTF model's facing.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/model.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "models_gltf_writer.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using render_test::near;

const Color32 kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255);

TEST(ModelPixels, ABlendShapeWidensAQuadByItsWeight) {
  render_test::RenderFixture f;  // 64 x 64, one unit a pixel
  auto quad = render_test::quads({{0, 0, 16, 64}});
  // The right edge moves 32 units right at full weight.
  quad->blendShapes.push_back({"Wide", {{0, 0, 0}, {0, 0, 0}, {32, 0, 0}, {32, 0, 0}}, {}});
  auto card = f.world.create_object("Card");
  card->set_layer(5);
  f.camera->cullingMask = 1 << 5;
  auto skin = card->AddComponent<engine::SkinnedMeshRenderer>();
  skin->sharedMesh = quad;
  skin->sharedMaterials = {render_test::material(Color(1, 0, 0), "Unlit/Texture")};
  for (float weight : {0.f, 25.f, 50.f, 100.f}) {
    skin->SetBlendShapeWeight(0, weight);
    f.frame();
    const float edge = 16 + 32 * weight / 100;
    for (int x : {12, 20, 28, 44})
      EXPECT_TRUE(near(f.pixel(x, 32), x < edge ? kRed : kBlack))
          << "weight " << weight << " x " << x << ": " << int(f.pixel(x, 32).r);
  }
}

TEST(ModelPixels, AModelFacesTheWayItDidInTheFile) {
  // A square facing glTF's +z, as a tool shows it from the front: red, with a green right half.
  models_test::GltfWriter w;
  const int p =
      w.accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0},
                 5126, "VEC3", 3);
  const int left = w.accessor(std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, 5123, "SCALAR", 1);
  const int right = w.accessor(std::vector<uint16_t>{4, 5, 6, 4, 6, 7}, 5123, "SCALAR", 1);
  w.json["meshes"] = {{{"primitives",
                        {{{"attributes", {{"POSITION", p}}}, {"indices", left}, {"material", 0}},
                         {{"attributes", {{"POSITION", p}}}, {"indices", right}, {"material", 1}}}}}};
  w.json["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
                         {{"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}}}}};
  w.json["nodes"] = {{{"mesh", 0}}};
  const base::Bytes glb = w.glb();
  const auto model = engine::Model::parse(base::ByteView(glb), "sign");

  render_test::RenderFixture f;
  const auto sign = engine::Instantiate(*model->root());
  for (const auto& m : model->materials) m->SetFloat("_Lighting", 0);
  // Turned to face the camera, which looks along +z: the file's right is then on screen's right.
  sign->transform().set_rotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0)));
  sign->transform().set_local_scale({16, 16, 16});
  sign->transform().set_position({16, 16, 0});
  f.frame();
  EXPECT_TRUE(near(f.pixel(24, 24), kRed)) << int(f.pixel(24, 24).r) << " " << int(f.pixel(24, 24).g);
  EXPECT_TRUE(near(f.pixel(40, 24), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(near(f.pixel(8, 24), kBlack));
  // From behind, the culled back faces show nothing.
  sign->transform().set_rotation(glm::quat(1, 0, 0, 0));
  f.frame();
  EXPECT_TRUE(near(f.pixel(8, 24), kBlack) && near(f.pixel(24, 24), kBlack) && near(f.pixel(40, 24), kBlack));
}

}  // namespace
