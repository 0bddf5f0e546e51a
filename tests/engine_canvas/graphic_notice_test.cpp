/*
 * Checks that a graphic tells its dirty listeners about a change from inside the setter call, and
 * that vertex data survives the trip through the script bridge. The notice tests register
 * callbacks that count or react, then compare the counts after each setter. frame() is needed
 * where the built mesh is read, while the notices themselves arrive without it. The last test runs
 * without a canvas and drives the vertex helper from a script alone.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_group.h"
#include "script/state.h"

using engine::Image;
using reflect::Ref;

namespace canvastest {
namespace {

using GraphicNotice = CanvasTest;

TEST_F(GraphicNotice, ChangesNotifyInsideTheCallEqualValuesDoNot) {
  auto image = add<Image>("Icon");
  int vertices = 0, layouts = 0, materials = 0;
  image->RegisterDirtyVerticesCallback(engine::Graphic::DirtyCallback::from([&] { ++vertices; }));
  image->RegisterDirtyLayoutCallback(engine::Graphic::DirtyCallback::from([&] { ++layouts; }));
  image->RegisterDirtyMaterialCallback(engine::Graphic::DirtyCallback::from([&] { ++materials; }));
  image->set_color({1, 0, 0, 1});
  EXPECT_EQ(vertices, 1);  // before the setter returned
  image->set_color({1, 0, 0, 1});
  // These setters repeat the state the image already has: full fill, no material of its own and no
  // sprite. The total of 1 below is the first colour change alone.
  image->set_fillAmount(1);
  image->set_material({});
  image->set_sprite({});
  EXPECT_EQ(vertices + layouts + materials, 1);
  image->set_material(reflect::make<engine::Material>(std::string("m")));
  EXPECT_EQ(materials, 1);
  auto sprite = reflect::make<engine::Sprite>();
  image->set_sprite(sprite);  // size, mesh and texture all change
  // The material change left this count at 1, so the second notice comes from the sprite.
  EXPECT_EQ(vertices, 2);
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(materials, 2);
  // An inactive graphic marks nothing and tells no one; it rebuilds when it wakes.
  image->object()->SetActive(false);
  image->set_color({0, 0, 1, 1});
  EXPECT_EQ(vertices, 2);
  image->object()->SetActive(true);
  // The colour set while inactive is covered by the single notice sent on waking, which takes the
  // count from 2 to 3.
  EXPECT_EQ(vertices, 3);
}

TEST_F(GraphicNotice, ListenersMayChangeTheGraphicAgain) {
  auto image = add<Image>("Title");
  std::vector<float> seen;
  // A listener that clamps the alpha re-entrantly, as text fitting rewrites its text.
  image->RegisterDirtyVerticesCallback(engine::Graphic::DirtyCallback::from([&] {
    // The outer call records 0.9 and sets 0.5, which calls this listener again before the outer
    // setter returns. The inner call records 0.5, fails the strict comparison and ends the
    // recursion.
    seen.push_back(image->color().a);
    if (image->color().a > 0.5f) image->set_color({1, 1, 1, 0.5f});
  }));
  image->set_color({1, 1, 1, 0.9f});
  EXPECT_EQ(seen, (std::vector<float>{0.9f, 0.5f}));
  EXPECT_EQ(image->color().a, 0.5f);
  frame();
  // An alpha of 0.5 is 127.5 out of 255, which is stored rounded up.
  EXPECT_EQ(image->mesh()->colors[0].a, 128);
}

TEST_F(GraphicNotice, ScriptsSetWidgetsAndListenThroughTheBridge) {
  auto image = add<Image>("Icon", {100, 100});
  auto row = node("Row", {300, 40});
  row->AddComponent<engine::HorizontalLayoutGroup>();
  auto cell = node("Cell", {10, 10}, {}, row.get());
  script::ScriptState lua;
  lua.set_global("image", reflect::Value(Ref<reflect::Object>(image)));
  lua.set_global("cell", reflect::Value(Ref<reflect::Object>(cell)));
  lua.set_global("row", reflect::Value(Ref<reflect::Object>(row)));
  const auto r = lua.run(R"(
    local E = Host.Engine
    local calls = 0
    image:RegisterDirtyVerticesCallback(function()
      calls = calls + 1
      if image.fillAmount > 0.5 then image.fillAmount = 0.5 end
    end)
    image.type = E.Image.Type.Filled
    image.fillMethod = E.Image.FillMethod.Horizontal
    image.fillAmount = 7
    image.color = E.Color(1, 0, 0, 1)
    E.LayoutRebuilder.ForceRebuildLayoutImmediate(row.transform)
    local size = cell.transform.sizeDelta
    return calls, image.fillAmount, image.type, image.material.name, size.x
  )");
  // Type (and the listener's clamp inside it), method, amount (and the clamp again), colour.
  EXPECT_EQ(r[0].as_int(), 6);
  // The script's 7 does not survive: whatever the setter stores is above 0.5, so the listener cuts
  // it back before the assignment returns.
  EXPECT_EQ(r[1].as_number(), 0.5);
  EXPECT_EQ(r[2].as_int(), int(Image::Type::Filled));
  EXPECT_EQ(r[3].as_text(), "Default UI Material");
  // The cell started 10 wide; the forced rebuild stretched it to the row's 300 at once, before any
  // frame.
  EXPECT_EQ(r[4].as_number(), 300);
  frame();
  // Vertex 2 is the top right corner. The rectangle spans -50 to 50, so a half fill from the left
  // ends at 0.
  EXPECT_EQ(image->mesh()->vertices[2].x, 0);  // half of the width drawn
}

}  // namespace
}  // namespace canvastest

namespace canvastest {
namespace {

TEST(VertexHelperScript, QuadsGoInAndComeBackAsATriangleStream) {
  script::ScriptState lua;
  const auto r = lua.run(R"(
    local E = Host.Engine
    local vh = E.VertexHelper()
    local white = E.Color32(255, 255, 255, 255)
    vh:AddVert(E.Vector3(0, 0, 0), white, E.Vector2(0, 0))
    vh:AddVert(E.Vector3(0, 1, 0), white, E.Vector2(0, 1))
    vh:AddVert(E.Vector3(1, 1, 0), white, E.Vector2(1, 1))
    vh:AddVert(E.Vector3(1, 0, 0), white, E.Vector2(1, 0))
    vh:AddTriangle(0, 1, 2)
    vh:AddTriangle(2, 3, 0)
    local stream = vh:GetUIVertexStream()
    local v = vh:GetUIVertex(2)
    v.uv1 = E.Vector2(7, 8)
    vh:SetUIVertex(v, 2)
    vh:AddUIVertexTriangleStream(stream)
    local ok = pcall(function() vh:AddTriangle(0, 1, 99) end)
    return #stream, stream[5].position.x, stream[5].position.y, vh:GetUIVertex(2).uv1.y, vh.currentVertCount,
           vh.currentIndexCount, ok
  )");
  EXPECT_EQ(r[0].as_int(), 6);
  // The triangles 0, 1, 2 and 2, 3, 0 unroll in that order, and Lua counts from 1, so stream[5] is
  // corner 3 at (1, 0).
  EXPECT_EQ(r[1].as_number(), 1);  // the fifth vertex of a quad's stream is its corner 3
  EXPECT_EQ(r[2].as_number(), 0);
  EXPECT_EQ(r[3].as_number(), 8);
  // Four added vertices plus the six of the stream; the stream is appended unrolled, without
  // merging equal corners.
  EXPECT_EQ(r[4].as_int(), 10);
  // Six indices from the two triangles and six from the stream. The refused triangle with index 99
  // leaves none behind.
  EXPECT_EQ(r[5].as_int(), 12);
  EXPECT_FALSE(r[6].as_bool());
}

}  // namespace
}  // namespace canvastest
