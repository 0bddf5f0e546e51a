/*
 * Checks the geometry an image builds for each of its drawing types, and what mesh effects then
 * make of it. A test sets up an image, calls frame() so that the canvas rebuilds it, and reads the
 * finished mesh back through built(). Corners run bottom left, top left, top right, bottom right,
 * and the area and containment checks depend on that order. Positions are local to a centred
 * rectangle, so a width of 100 spans -50 to 50.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mesh_effect.h"

using engine::Image;
using engine::UIVertex;
using reflect::Ref;

namespace canvastest {
namespace {

// The rect is x, y, width and height in texture pixels, and the border is left, bottom, right and
// top. A rect of {64, 32, 64, 64} on a 256 by 128 texture therefore gives u from 64/256 = 0.25 to
// 128/256 = 0.5, and v from 32/128 = 0.25 to 96/128 = 0.75.
Ref<engine::Sprite> sprite_of(int tw, int th, engine::Vector4 rect, engine::Vector4 border = {}) {
  auto s = reflect::make<engine::Sprite>();
  s->texture = reflect::make<engine::Texture2D>(tw, th);
  s->rect = rect;
  s->border = border;
  return s;
}

// Call frame() after changing the graphic and before this, since it reads the mesh of the last
// rebuild.
std::vector<UIVertex> built(const engine::Graphic& g) {
  // The mesh as the canvas draws it, back in vertex form.
  std::vector<UIVertex> out;
  const engine::Mesh& m = *g.mesh();
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    UIVertex v;
    v.position = m.vertices[i];
    v.uv0 = m.uv[0][i];
    v.color = m.colors[i];
    out.push_back(v);
  }
  return out;
}

void expect_vertex(const UIVertex& v, glm::vec2 position, glm::vec2 uv) {
  EXPECT_NEAR(v.position.x, position.x, 1e-4f);
  EXPECT_NEAR(v.position.y, position.y, 1e-4f);
  EXPECT_NEAR(v.uv0.x, uv.x, 1e-5f);
  EXPECT_NEAR(v.uv0.y, uv.y, 1e-5f);
}

// Area covered by the quads (BL, TL, TR, BR each) of a mesh.
float area(const std::vector<UIVertex>& v) {
  float total = 0;
  // Steps over whole quads; fewer than four vertices at the end are ignored. Overlapping quads
  // would count twice, so a matching total also speaks against overlap.
  for (size_t q = 0; q + 3 < v.size(); q += 4) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 p = v[q + i].position, n = v[q + (i + 1) % 4].position;
      // Shoelace sum: the cross products of successive corners add up to twice the signed area.
      a += p.x * n.y - n.x * p.y;
    }
    // The corners run clockwise, which makes the sum negative, hence the absolute value.
    total += std::abs(a) / 2;
  }
  return total;
}

using ImageMesh = CanvasTest;

TEST_F(ImageMesh, SimpleQuadGoesBottomLeftTopLeftTopRightBottomRightOverTheSpriteRect) {
  auto image = add<Image>("Icon", {100, 60});
  image->set_sprite(sprite_of(256, 128, {64, 32, 64, 64}));
  frame();
  const auto v = built(*image);
  ASSERT_EQ(v.size(), 4u);
  expect_vertex(v[0], {-50, -30}, {0.25f, 0.25f});
  expect_vertex(v[1], {-50, 30}, {0.25f, 0.75f});
  expect_vertex(v[2], {50, 30}, {0.5f, 0.75f});
  expect_vertex(v[3], {50, -30}, {0.5f, 0.25f});
  EXPECT_EQ(image->mesh()->submeshes[0], (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(ImageMesh, SlicedKeepsBordersAndStretchesTheMiddle) {
  auto image = add<Image>("Frame", {200, 100});
  image->set_sprite(sprite_of(64, 64, {0, 0, 64, 64}, {8, 16, 8, 16}));
  image->set_type(Image::Type::Sliced);
  frame();
  auto v = built(*image);
  ASSERT_EQ(v.size(), 36u);  // nine quads, column by column
  expect_vertex(v[0], {-100, -50}, {0, 0});
  // Vertex 2 is the inner corner of the bottom left quad: the border of 8 by 16 added to (-100,
  // -50). Its uv is 8/64 and 16/64.
  expect_vertex(v[2], {-92, -34}, {0.125f, 0.25f});
  expect_vertex(v[16], {-92, -34}, {0.125f, 0.25f});  // the centre: fifth quad
  expect_vertex(v[18], {92, 34}, {0.875f, 0.75f});
  expect_vertex(v[34], {100, 50}, {1, 1});

  image->set_fillCenter(false);
  frame();
  v = built(*image);
  ASSERT_EQ(v.size(), 32u);
  expect_vertex(v[16], {-92, 34}, {0.125f, 0.75f});  // the centre is gone: next is the top middle

  // Narrower than both side borders: they share the width.
  image->rectTransform().set_size_delta({10, 100});
  frame();
  v = built(*image);
  // The side borders need 8 + 8 = 16 but have 10, so each shrinks to 8 * 10/16 = 5 and they meet
  // at -5 + 5 = 0. The height still has room, so the bottom border stays 16, and the uv does not
  // change.
  expect_vertex(v[2], {0, -34}, {0.125f, 0.25f});
}

TEST_F(ImageMesh, FilledCoversItsShareOfTheRectangle) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    glm::vec2 inside;  // a point of the filled part, in the rectangle's local space
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.3f, {-40, 0}},
      {Image::FillMethod::Horizontal, 1, 0.3f, {40, 0}},
      {Image::FillMethod::Vertical, 0, 0.6f, {0, -40}},
      {Image::FillMethod::Vertical, 1, 0.25f, {0, 40}},
      {Image::FillMethod::Radial90, 0, 0.5f, {-40, -40}},
      {Image::FillMethod::Radial180, 0, 0.5f, {-40, -40}},
      {Image::FillMethod::Radial360, 0, 0.125f, {-10, -40}},
      {Image::FillMethod::Radial360, 0, 0.25f, {-25, -25}},
      {Image::FillMethod::Radial360, 0, 0.75f, {20, 20}},
      {Image::FillMethod::Radial360, 2, 1.f, {0, 0}},
  };
  // One image serves all the cases, so each case must set method, origin and amount, or it would
  // inherit them from the case before.
  auto image = add<Image>("Bar", {100, 100});
  image->set_sprite(sprite_of(32, 32, {0, 0, 32, 32}));
  image->set_type(Image::Type::Filled);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin << " amount "
                                    << c.amount);
    image->set_fillMethod(c.method);
    image->set_fillOrigin(c.origin);
    image->set_fillAmount(c.amount);
    frame();
    const auto v = built(*image);
    // The area alone would pass a fill that starts from the wrong side; the point test below pins
    // down where the filled part lies.
    EXPECT_NEAR(area(v), 10000 * c.amount, 1);
    // The point lies in one of the quads (each convex, corners in order).
    bool found = false;
    for (size_t q = 0; q + 3 < v.size() && !found; q += 4) {
      bool in = true;
      for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = v[q + i].position, b = v[q + (i + 1) % 4].position;
        // For clockwise corners an inner point lies to the right of each edge, so its cross
        // product is negative. The small tolerance admits points on an edge and quads with two
        // equal corners, where the product is zero.
        const float cross = (b.x - a.x) * (c.inside.y - a.y) - (b.y - a.y) * (c.inside.x - a.x);
        in = in && cross <= 1e-3f;
      }
      found = in;
    }
    EXPECT_TRUE(found);
  }
  image->set_fillAmount(3);
  // Amounts outside 0 to 1 are clamped by the setter, so this holds before any frame.
  EXPECT_EQ(image->fillAmount(), 1);
  image->set_fillAmount(-1);
  EXPECT_EQ(image->fillAmount(), 0);
  frame();
  // A zero fill gives no vertices at all, not quads of no area.
  EXPECT_TRUE(built(*image).empty());
}

TEST_F(ImageMesh, WithoutASpriteTheWholeTextureOfTheMaterialShows) {
  auto image = add<Image>("Picture", {40, 40});
  auto material = reflect::make<engine::Material>(std::string("view"));
  auto texture = reflect::make<engine::Texture2D>(8, 8);
  // With no sprite set, the image's main texture comes from its material, and the uv covers it
  // from 0 to 1.
  material->put_mainTexture(texture);
  image->set_material(material);
  frame();
  const auto v = built(*image);
  ASSERT_EQ(v.size(), 4u);
  expect_vertex(v[0], {-20, -20}, {0, 0});
  expect_vertex(v[2], {20, 20}, {1, 1});
  EXPECT_EQ(image->mainTexture(), texture);
  EXPECT_EQ(image->material(), material);
  image->set_material({});
  EXPECT_EQ(image->material(), engine::Graphic::defaultGraphicMaterial());  // the shared one, not a copy
}

TEST_F(ImageMesh, TiledRepeatsTheSpriteAndCutsTheLastTile) {
  auto image = add<Image>("Floor", {100, 40});
  image->set_sprite(sprite_of(32, 32, {0, 0, 32, 32}));
  image->set_type(Image::Type::Tiled);
  frame();
  const auto v = built(*image);
  ASSERT_EQ(v.size(), 4u * 4 * 2);  // 4 columns (32, 32, 32, 4) by 2 rows (32, 8)
  // The first tile starts at (-50, -20) and is a full 32 wide and high.
  expect_vertex(v[2], {-18, -20 + 32}, {1, 1});
  // Vertex 14 is the top right of the fourth quad, so tiles go row by row from the bottom. That
  // tile is 4 wide and its u stops at 4/32, which cuts the sprite instead of squeezing it.
  expect_vertex(v[14], {50, 12}, {4.f / 32, 1});
  EXPECT_NEAR(area(v), 4000, 1e-2f);
}

TEST_F(ImageMesh, NativeSizeAndPreferredSizeFollowTheSpriteAndCanvasPixelsPerUnit) {
  auto image = add<Image>("Icon", {10, 10});
  image->set_sprite(sprite_of(64, 64, {0, 0, 48, 24}, {4, 4, 6, 6}));
  image->sprite()->pixelsPerUnit = 200;
  image->SetNativeSize();
  // At 200 pixels per unit the sprite counts at half its pixel size here: 48 by 24 becomes 24 by
  // 12.
  EXPECT_EQ(image->rectTransform().size_delta(), glm::vec2(24, 12));
  EXPECT_FLOAT_EQ(image->preferredWidth(), 24);
  image->set_type(Image::Type::Sliced);
  // A sliced image can shrink to its side borders: (4 + 6) / 2 = 5.
  EXPECT_FLOAT_EQ(image->preferredWidth(), 5);  // the borders
}

// Records the order in which the effects of one object are asked.
std::vector<std::string>& asked() {
  // The list is shared by all recorders and outlives the test, so clear it before each frame whose
  // order is checked.
  static std::vector<std::string> list;
  return list;
}
struct Recorder : engine::BaseMeshEffect {
  std::string label;
  void ModifyMesh(engine::VertexHelper& vh) override {
    // Leaves the mesh alone and notes how many vertices the effects before it have produced.
    asked().push_back(label + (enabled() ? "" : "(off)") + ":" + std::to_string(vh.currentVertCount()));
  }
};

TEST_F(ImageMesh, EffectsRunInComponentOrderEnabledOrNotShadowCopiesComeFirst) {
  auto o = node("Label", {20, 10});
  auto image = o->AddComponent<Image>();
  auto first = o->AddComponent<Recorder>();
  first->label = "first";
  auto shadow = o->AddComponent<engine::Shadow>();
  shadow->set_effectDistance({3, -2});
  shadow->set_effectColor({1, 0, 0, 0.5f});
  auto second = o->AddComponent<Recorder>();
  second->label = "second";
  second->set_enabled(false);
  asked().clear();
  frame();
  // The first recorder sees the plain quad. The shadow unrolls it into six triangle vertices and
  // adds a copy, so the second sees 12.
  EXPECT_EQ(asked(), (std::vector<std::string>{"first:4", "second(off):12"}));
  auto v = built(*image);
  ASSERT_EQ(v.size(), 12u);  // the triangle stream doubled
  // The first six vertices are the shadow, moved by the effect distance; the originals follow and
  // so draw over it.
  EXPECT_EQ(v[0].position, glm::vec3(-10 + 3, -5 - 2, 0));
  EXPECT_EQ(v[0].color, engine::Color32(255, 0, 0, 128));
  EXPECT_EQ(v[6].position, glm::vec3(-10, -5, 0));
  EXPECT_EQ(v[6].color, engine::Color32(255, 255, 255, 255));

  // A disabled stock shadow adds nothing, but the graphic still asks every effect.
  shadow->set_enabled(false);
  asked().clear();
  frame();
  EXPECT_EQ(asked(), (std::vector<std::string>{"first:4", "second(off):4"}));
  // With the shadow off the quad is not unrolled either, so the count is 4, not 6.
  EXPECT_EQ(built(*image).size(), 4u);
}

TEST_F(ImageMesh, OutlineIsFourShadowsAroundTheOriginals) {
  auto o = node("Label", {20, 10});
  auto image = o->AddComponent<Image>();
  image->set_color({1, 1, 1, 0.5f});
  auto outline = o->AddComponent<engine::Outline>();
  outline->set_effectDistance({2, 1});
  outline->set_effectColor({0, 0, 1, 1});
  frame();
  const auto v = built(*image);
  // Five copies, four shifted and one original, of six stream vertices each.
  ASSERT_EQ(v.size(), 30u);
  const glm::vec2 offsets[] = {{2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {0, 0}};
  for (int copy = 0; copy < 5; ++copy) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(glm::vec2(v[copy * 6].position), glm::vec2(-10, -5) + offsets[copy]);
    // The outline takes the graphic's alpha: 255 * 128 / 255.
    EXPECT_EQ(v[copy * 6].color,
              copy < 4 ? engine::Color32(0, 0, 255, 128) : engine::Color32(255, 255, 255, 128));
  }
  EXPECT_TRUE(dynamic_cast<engine::Shadow*>(outline.get()));
}

TEST_F(ImageMesh, PositionGoesToUv1WhenTheCanvasPassesThatChannel) {
  auto o = node("Tex", {20, 10});
  auto image = o->AddComponent<Image>();
  o->AddComponent<engine::PositionAsUV1>();
  frame();
  EXPECT_TRUE(image->mesh()->uv[1].empty());  // channel off: not handed on
  // Channels are a bit mask. The test does not touch the image itself, so changing the mask must
  // be enough to have the mesh rebuilt on the next frame.
  canvas->set_additionalShaderChannels(1 | 2 | 4);
  frame();
  ASSERT_EQ(image->mesh()->uv[1].size(), 4u);
  // Vertex 2 is the top right corner of the 20 by 10 rectangle.
  EXPECT_EQ(image->mesh()->uv[1][2], glm::vec2(10, 5));
  EXPECT_EQ(image->mesh()->uv[3].size(), 4u);
}

}  // namespace
}  // namespace canvastest
