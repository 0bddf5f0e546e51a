// Meshes as the pass draws them: stencil masks, blend shapes and bones applied, faces culled by
// their winding, and meshes whose indexes point outside their vertices.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::DrawItem;
using engine::StencilState;
using render_test::near;

// All four quads go through one stencil buffer in push order. The mask raises it to 1 over the
// left half, the picture tests for 1, and the closing quad lowers the same half back to 0. Moving
// any of them changes what the later ones are tested against.
TEST(Meshes, AMaskLimitsWhatDrawsInsideItAndItsEndClosesIt) {
  render_test::RenderFixture f;
  // The mask covers the left half; the picture the whole screen; the closing item ends the mask.
  auto mesh = render_test::quads({{0, 0, 32, 64}, {0, 0, 64, 64}, {0, 0, 32, 64}, {0, 32, 64, 32}});
  auto white = render_test::material(Color(1, 1, 1)), red = render_test::material(Color(1, 0, 0)),
       blue = render_test::material(Color(0, 0, 1));
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    // A call without a camera pushes nothing, so the items are drawn for the camera alone.
    if (!camera) return;
    DrawItem mask = render_test::quad_item(*mesh, 0, white.get());
    mask.stencil = {StencilState::Op::Increment, 1, false};
    DrawItem inside = render_test::quad_item(*mesh, 1, red.get());
    inside.stencil = {StencilState::Op::Test, 1, true};
    DrawItem close = render_test::quad_item(*mesh, 2, white.get());
    // The closing quad is white and lies over (10, 10), which must still read red, so the false
    // here has to keep its colour out of the picture.
    close.stencil = {StencilState::Op::Decrement, 1, false};
    DrawItem after = render_test::quad_item(*mesh, 3, blue.get());
    for (DrawItem* d : {&mask, &inside, &close, &after}) out.push(*d);
  });
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 10), Color32(255, 0, 0)));  // inside the mask
  EXPECT_TRUE(near(f.pixel(50, 10), Color32(0, 0, 0)));    // outside it: nothing, not even the mask
  EXPECT_TRUE(near(f.pixel(50, 50), Color32(0, 0, 255)));  // after it ends, unmasked
  EXPECT_TRUE(near(f.pixel(10, 50), Color32(0, 0, 255)));
}

// Vertices 0 to 3 run lower left, upper left, upper right, lower right, and each case is checked
// at three points on the diagonal.
TEST(Meshes, BlendShapesAndBonesMoveVerticesAndWindingDecidesCulledFaces) {
  render_test::RenderFixture f;
  auto mesh = render_test::quads({{0, 0, 16, 16}});
  engine::BlendShape grow{"grow", std::vector<glm::vec3>(4), {}};
  grow.delta_positions[2] = {48, 48, 0};  // the upper right corner to (64, 64) at full weight
  grow.delta_positions[1] = {0, 48, 0};
  grow.delta_positions[3] = {48, 0, 0};
  mesh->blendShapes.push_back(grow);
  // Every vertex hangs wholly on bone 0, so one matrix carries the whole quad. The cases with no
  // bones expect it to stay where it is.
  mesh->boneWeights.assign(4, engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}});
  mesh->MarkChanged();
  auto lit = render_test::material(Color(1, 1, 1), "Unlit/Texture");  // culls back faces
  // The lambda holds these three by reference and builds its item from them, so the loop alters
  // the picture by assigning to them before each frame.
  std::vector<float> weights{0};
  std::vector<glm::mat4> bones;
  bool mirrored = false;
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera) return;
    DrawItem d = render_test::quad_item(*mesh, 0, lit.get());
    d.blend_weights = weights;
    d.bones = bones;
    // The mirror maps x to 16 - x: 0 goes to 16 and 16 to 0. The quad covers the same pixels as
    // before with its winding reversed, so a black (4, 4) can come only from culling.
    if (mirrored) d.model = glm::translate(glm::scale(glm::mat4(1), {-1, 1, 1}), {-16, 0, 0});
    out.push(d);
  });
  // The far corner sits at 16 + 48 * weight / 100: 16 at weight 0, 40 at 50, which covers (32, 32)
  // but not (60, 60), and 64 at 100. The bone shifts the quad to 24..40, off the first point and
  // onto the second.
  const struct {
    float weight;
    std::vector<glm::mat4> bones;
    bool mirrored;
    bool at_corner, at_centre, at_far;
  } cases[] = {
      {0, {}, false, true, false, false},
      {100, {}, false, true, true, true},
      {50, {}, false, true, true, false},
      {0, {glm::translate(glm::mat4(1), {24, 24, 0})}, false, false, true, false},
      {0, {}, true, false, false, false},  // mirrored: its faces turn away and are culled
  };
  for (const auto& c : cases) {
    weights = {c.weight};
    bones = c.bones;
    mirrored = c.mirrored;
    f.frame();
    const Color32 kWhite(255, 255, 255), kBlack(0, 0, 0);
    EXPECT_TRUE(near(f.pixel(4, 4), c.at_corner ? kWhite : kBlack)) << &c - cases;
    EXPECT_TRUE(near(f.pixel(32, 32), c.at_centre ? kWhite : kBlack)) << &c - cases;
    EXPECT_TRUE(near(f.pixel(60, 60), c.at_far ? kWhite : kBlack)) << &c - cases;
  }
  EXPECT_EQ(f.stats().mesh_uploads, 0u);
}

TEST(Meshes, IndexesPastTheVerticesDrawNothingAndOtherSubMeshesStillDraw) {
  render_test::RenderFixture f;
  auto mesh = render_test::quads({{0, 0, 64, 64}});
  // The quad has four vertices, so index 99 points at nothing.
  mesh->submeshes.push_back({0, 1, 99});
  mesh->MarkChanged();
  auto red = render_test::material(Color(1, 0, 0));
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera) return;
    DrawItem whole = render_test::quad_item(*mesh, 0, red.get());
    // A count of zero stands for the whole sub-mesh; the two copies made next inherit it.
    whole.index_count = 0;
    DrawItem broken = whole;
    broken.submesh = 1;
    DrawItem missing = whole;
    missing.submesh = 7;
    DrawItem past = whole;
    past.first_index = 3, past.index_count = 100;  // clipped to the sub-mesh
    // The two items that can't be drawn come first, so dropping them must not stop those behind.
    for (DrawItem* d : {&broken, &missing, &whole, &past}) out.push(*d);
  });
  f.frame();
  EXPECT_TRUE(near(f.pixel(32, 32), Color32(255, 0, 0)));
  // The two calls are the whole quad and the clipped range, which keeps indexes 3 to 5, its second
  // triangle. The broken and missing sub-meshes never reach a draw call.
  EXPECT_EQ(f.stats().draw_calls, 2u);
}

}  // namespace
