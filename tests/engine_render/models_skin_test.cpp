// Skinned meshes deformed on the CPU: bones that turn, blend shapes by weight, and a pose that did not
// change costing no rebuild.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "models_support.h"
#include "script/state.h"

namespace {

using engine::SkinnedMeshRenderer;
using models_test::Ref;

/// A body at (5, 0, 0) with two bones, B0 at its origin and B1 one unit along x. Vertex 0 sits at
/// (1, 0, 0) on B0, vertex 1 at (2, 0, 0) on B1; one shape lifts both by 2 along z.
struct Skins : models_test::Scene3D {
  Ref<engine::SceneObject> body = world.create_object("Body");
  Ref<engine::SceneObject> b0 = world.create_object("B0");
  Ref<engine::SceneObject> b1 = world.create_object("B1");
  Ref<SkinnedMeshRenderer> skin = body->AddComponent<SkinnedMeshRenderer>();
  Ref<engine::Mesh> mesh = reflect::make<engine::Mesh>();

  Skins() {
    // The order of this setup matters. The body is moved before the bones are parented with false,
    // so they take their place relative to it, and B1 ends up at world (6, 0, 0).
    body->transform().set_position({5, 0, 0});
    b0->transform().SetParent(&body->transform(), false);
    b1->transform().SetParent(&body->transform(), false);
    b1->transform().set_local_position({1, 0, 0});
    mesh->vertices = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    mesh->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->submeshes = {{0, 1, 2}};
    engine::BoneWeight on0, on1;
    // The first influence carries the full weight. The other three slots also name bone 0, but
    // their weight of 0 means they add nothing.
    on0.index = {0, 0, 0, 0}, on0.weight = {1, 0, 0, 0};
    on1.index = {1, 0, 0, 0}, on1.weight = {1, 0, 0, 0};
    mesh->boneWeights = {on0, on1, on0};
    for (auto* bone : {&b0->transform(), &b1->transform()}) {
      // A bind pose takes a point from body space to bone space, so it must be captured after the
      // bones are placed. For B1, vertex 1 goes from (2, 0, 0) to world (7, 0, 0) and then to (1,
      // 0, 0) in the bone. Filling bindposes and bones in one loop keeps their indices paired.
      mesh->bindposes.push_back(bone->world_to_local() * body->transform().local_to_world());
      skin->bones.emplace_back(bone);
    }
    // There is one offset per vertex, in the same order as mesh->vertices.
    mesh->blendShapes.push_back({"Lift", {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}, {}});
    mesh->RecalculateBounds();
    skin->sharedMesh = mesh;
    skin->sharedMaterials = {reflect::make<engine::Material>("Card")};
  }
  // Asks for the drawn mesh again on each call, so a test sees the pose as it stands now.
  // Positions are in the body's space, which is why moving the body does not alter the expected
  // values.
  glm::vec3 vertex(size_t i) { return skin->drawn_mesh()->vertices.at(i); }
};

void expect_near(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.f, 1e-5f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(Skins, ABoneTurnMovesTheVerticesItCarries) {
  expect_near(vertex(0), {1, 0, 0}, "bind pose");
  expect_near(vertex(1), {2, 0, 0}, "bind pose");

  // Vertex 1 is (1, 0, 0) in B1's space. The quarter turn makes that (0, 1, 0), and B1's own
  // offset of (1, 0, 0) brings it to (1, 1, 0).
  b1->transform().set_local_rotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1)));
  expect_near(vertex(0), {1, 0, 0}, "on the still bone");
  expect_near(vertex(1), {1, 1, 0}, "a quarter turn about B1");
  EXPECT_NE(skin->drawn_mesh(), mesh.get()) << "the shared mesh is not written";
  EXPECT_EQ(mesh->vertices[1], glm::vec3(2, 0, 0));

  const auto items = collect();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].mesh, skin->drawn_mesh());
  // Column 3 of the model matrix is its translation, here the body's position. The bones are
  // already worked into the vertices, so the matrix has nothing but the body to apply.
  EXPECT_EQ(glm::vec3(items[0].model[3]), glm::vec3(5, 0, 0));
  EXPECT_TRUE(items[0].bones.empty()) << "the pass draws a plain mesh";
  // The box follows the pose: vertex 1 now reaches y = 1.
  EXPECT_FLOAT_EQ(skin->localBounds().max().y, 1.f);
  // All three vertices now have x = 1, so the local centre is 1 and the body adds 5. The bind
  // pose, with x from 1 to 2, would have given 6.5.
  EXPECT_FLOAT_EQ(skin->bounds().center.x, 6.f);
}

TEST_F(Skins, AnUnchangedPoseRebuildsNothing) {
  // The version stands in for a rebuild count: it stays equal while the deformed vertices are
  // reused and grows once they are computed again.
  const uint64_t first = skin->drawn_mesh()->version();
  collect();
  EXPECT_EQ(skin->drawn_mesh()->version(), first);
  // Moving the whole body moves its bones along: the pose relative to it is the same.
  body->transform().set_position({-3, 2, 1});
  collect();
  EXPECT_EQ(skin->drawn_mesh()->version(), first);
  b0->transform().set_local_position({0, 1, 0});
  collect();
  EXPECT_GT(skin->drawn_mesh()->version(), first);
  expect_near(vertex(0), {1, 1, 0}, "B0 raised");
  // A bone rebound to another transform takes that one's pose.
  skin->bones[0] = Ref<engine::Transform>(&b1->transform());
  // Slot 0 keeps the bind pose captured from B0, which leaves vertex 2 at (1, 1, 0). B1's current
  // pose then adds (1, 0, 0).
  expect_near(vertex(2), {2, 1, 0}, "vertex 2 carried by B1 instead");
}

TEST_F(Skins, BlendShapesMoveVerticesByTheirWeight) {
  const struct {
    float weight;
    float z;
  } cases[] = {{0, 0}, {50, 1}, {100, 2}, {150, 3}, {25, 0.5f}};
  // Weights are percentages of the shape's offset of 2, so 50 gives 1. They are not clamped, as
  // 150 gives 3. Ending on 25 after 150 shows that each result starts from the shared mesh and
  // does not build on the previous one.
  for (const auto& c : cases) {
    skin->SetBlendShapeWeight(0, c.weight);
    EXPECT_EQ(skin->GetBlendShapeWeight(0), c.weight);
    for (size_t v = 0; v < 3; ++v) EXPECT_FLOAT_EQ(vertex(v).z, c.z) << "weight " << c.weight;
  }
  // The mesh has one shape, so 1 is the first index past the end. Indices out of range throw on
  // both the setter and the getter.
  EXPECT_THROW(skin->SetBlendShapeWeight(1, 10), base::Failure);
  EXPECT_THROW(skin->GetBlendShapeWeight(-1), base::Failure);
}

TEST_F(Skins, ScriptsBendThroughWeightsAndRebindBones) {
  script::ScriptState state;
  state.set_global("skin", reflect::Value(Ref<engine::Component>(skin)));
  state.set_global("tip", reflect::Value(Ref<engine::Component>(Ref<engine::Transform>(&b0->transform()))));
  // Script tables count from 1, so bones[2] is bones[1] in C++. The list is read, changed and
  // assigned back as a whole, and pcall turns the thrown failure into a false and a message.
  auto r = state.run(R"(
    skin:SetBlendShapeWeight(0, 50)
    local bones = skin.bones
    bones[2] = tip
    skin.bones = bones
    local ok, err = pcall(function() skin:SetBlendShapeWeight(3, 1) end)
    local mesh = skin.sharedMesh
    return skin:GetBlendShapeWeight(0), #skin.bones, ok, tostring(err), mesh.blendShapeCount,
           mesh:GetBlendShapeName(0)
  )");
  EXPECT_EQ(r[0].as_number(), 50);
  EXPECT_EQ(r[1].as_int(), 2);
  EXPECT_FALSE(r[2].as_bool());
  EXPECT_NE(r[3].as_text().find("blend shape 3"), std::string::npos) << r[3].as_text();
  EXPECT_EQ(r[4].as_int(), 1);
  EXPECT_EQ(r[5].as_text(), "Lift");
  EXPECT_EQ(skin->bones[1].get(), &b0->transform());
  // The half-weight shape takes vertex 1 to (2, 0, 1), B1's bind pose in that slot takes off 1
  // along x, and B0 sits at the body's origin, so (1, 0, 1) remains.
  expect_near(vertex(1), {1, 0, 1}, "rebound to B0 and lifted half-way");
}

}  // namespace
