// The pass on real headless frames: sorting of layers and orders, cameras and their targets, the
// after-render notification, culling masks, and batching as counted by the back end.
#include <gtest/gtest.h>

#include "engine/render/render_texture.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"
#include "script/state.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::DrawItem;
using engine::Rect;
using render_test::near;

const Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

TEST(DrawOrder, KeysCompareByLayerOrderQueueDistanceThenSequence) {
  // The arguments follow the order in which the key's fields are compared, so each case reads from
  // most to least significant.
  auto item = [](int layer, int order, int queue, float distance, uint32_t sequence) {
    DrawItem d;
    d.key = {layer, order, queue, distance, sequence};
    return d;
  };
  const struct {
    DrawItem first, second;
    const char* why;
  } cases[] = {
      {item(0, 9, 3000, 0, 9), item(1, -9, 2000, 0, 0), "a lower layer first, whatever the order"},
      {item(1, -70000, 3000, 0, 5), item(1, 70000, 3000, 0, 0), "order uses all 32 bits"},
      {item(1, 0, 2000, 0, 5), item(1, 0, 3000, 0, 0), "queue within an order"},
      {item(1, 0, 3000, 9, 5), item(1, 0, 3000, 2, 0), "transparent: far to near"},
      {item(1, 0, 2000, 2, 5), item(1, 0, 2000, 9, 0), "opaque: near to far"},
      {item(1, 0, 3000, 2, 1), item(1, 0, 3000, 2, 2), "sequence last"},
  };
  // Asking both ways round proves a strict order, not just a lucky true. In all cases but the last
  // the winner has the higher sequence, so a comparison that fell through to the sequence would
  // fail.
  for (const auto& c : cases) {
    EXPECT_TRUE(engine::draws_before(c.first, c.second)) << c.why;
    EXPECT_FALSE(engine::draws_before(c.second, c.first)) << c.why;
  }
}

TEST(DrawOrder, TwoItemsInOnePlaceShowTheHigherLayerThenTheHigherOrder) {
  engine::SortingLayer::Define({"BG", "Default", "MainUI", "Dialog", "Message", "Top", "TopEffect"});
  // The names are looked up after Define has set the layers. The ids are turned into layer values
  // further down, because the sort key holds a layer's value and not its id.
  const int dialog = engine::SortingLayer::NameToID("Dialog"), bg = engine::SortingLayer::NameToID("BG");
  render_test::RenderFixture f;
  // Both quads cover the same square, so the pixel at (32, 32) shows whichever was drawn last.
  auto mesh = render_test::quads({{0, 0, 64, 64}, {0, 0, 64, 64}});
  auto red = render_test::material(Color(1, 0, 0)), green = render_test::material(Color(0, 1, 0));
  struct Setup {
    int red_layer, red_order, green_layer, green_order;
    Color32 seen;
  } setups[] = {
      {dialog, 0, bg, 100, kRed},
      {bg, 100, dialog, 0, kGreen},
      {dialog, 20001, dialog, 20000, kRed},
      {dialog, -5, dialog, 7, kGreen},
  };
  // The source below captures this pointer by reference and reads it when a frame is drawn. Moving
  // it to another setup changes the next frame without registering a new source.
  Setup* now = &setups[0];
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera) return;
    // Red is pushed first and green second; only the keys decide.
    DrawItem a = render_test::quad_item(*mesh, 0, red.get());
    a.key.layer_value = engine::SortingLayer::GetLayerValueFromID(now->red_layer);
    a.key.order = now->red_order;
    DrawItem b = render_test::quad_item(*mesh, 1, green.get());
    b.key.layer_value = engine::SortingLayer::GetLayerValueFromID(now->green_layer);
    b.key.order = now->green_order;
    b.key.sequence = 0;
    out.push(a);
    out.push(b);
  });
  // In the first setup red wins with order 0 against 100, because Dialog lies above BG and the
  // layer is compared before the order. The last two share a layer, so the higher order shows.
  for (auto& s : setups) {
    now = &s;
    f.frame();
    EXPECT_TRUE(near(f.pixel(32, 32), s.seen)) << &s - setups;
  }
}

TEST(Cameras, ARenderTextureDrawnByOneCameraShowsInAnotherAndBothAreAnnounced) {
  render_test::RenderFixture f;
  auto target = reflect::make<engine::RenderTexture>(16, 16, 24);
  // Depth -1 puts this camera ahead of the fixture's own, so the texture is filled before the
  // screen samples it. The announced order, texture then screen, checks the same thing.
  auto offscreen = f.add_camera(Color(0, 0, 1, 1), -1, target);
  // The two masks share no bit, so neither camera sees what is meant for the other. This also
  // keeps the off-screen camera from drawing the picture that samples its own target.
  offscreen->cullingMask = 1 << 5;
  f.camera->cullingMask = 1 << 0;
  // The first quad fills the left 8 of the target's 16 columns and the second fills the screen.
  // Screen column 10 of 64 therefore samples the texture near column 2.5, which is red, and column
  // 50 near 12.5, which is blue.
  auto mesh = render_test::quads({{0, 0, 8, 16}, {0, 0, 64, 64}});
  auto red = render_test::material(Color(1, 0, 0));
  auto shows = render_test::material(Color(1, 1, 1));
  shows->put_mainTexture(target);
  render_test::ItemSource source([&](const engine::Camera*, engine::DrawList& out) {
    DrawItem left = render_test::quad_item(*mesh, 0, red.get());
    left.layer = 5;  // seen by the off-screen camera only
    out.push(left);
    DrawItem picture = render_test::quad_item(*mesh, 1, shows.get());
    out.push(picture);
  });
  std::vector<std::string> announced;
  // The handler is kept in a variable because the same one has to be passed to both AddPostRender
  // and RemovePostRender.
  auto handler = engine::Camera::PostRender::from([&](reflect::Ref<engine::Camera> camera) {
    announced.push_back(camera->targetTexture ? "texture" : "screen");
  });
  engine::Camera::AddPostRender(handler);
  f.frame();
  engine::Camera::RemovePostRender(handler);
  // The texture's left half is red over its blue clear; the screen shows it stretched.
  EXPECT_TRUE(near(f.pixel(10, 32), kRed));
  EXPECT_TRUE(near(f.pixel(50, 32), kBlue));
  EXPECT_EQ(announced, (std::vector<std::string>{"texture", "screen"}));
  // A further frame after the removal must leave the list at two entries.
  f.frame();
  EXPECT_EQ(announced.size(), 2u);
}

TEST(Cameras, ScriptHandlersOfTheAfterRenderNoticeMayRemoveThemselvesWhileCalled) {
  render_test::RenderFixture f;
  script::ScriptState state;
  // The form "local function once" lets the body refer to itself, which it needs to remove itself.
  // The other handler is global because a later chunk removes it by name, and a local would not be
  // visible there.
  state.run(R"(
    calls = {}
    local function once(camera)
      calls[#calls + 1] = "once " .. camera.depth
      Host.Engine.Camera.RemovePostRender(once)
    end
    function always(camera) calls[#calls + 1] = "always " .. camera.depth end
    Host.Engine.Camera.AddPostRender(once)
    Host.Engine.Camera.AddPostRender(always)
  )");
  f.frame();
  f.camera->Render();  // drawn now, outside the frame, and announced too
  const auto calls =
      state.run("Host.Engine.Camera.RemovePostRender(always); return table.concat(calls, ', ')");
  // The frame calls both handlers, so removing one in the middle of the call does not skip the
  // next. The extra Render reaches just the one that is left.
  EXPECT_EQ(calls[0].as_text(), "once 0.0, always 0.0, always 0.0");
}

TEST(Batching, RunsOfOneMaterialOverTouchingRangesOfOneMeshAreOneDrawCall) {
  render_test::RenderFixture f;
  std::vector<Rect> rects;
  // Forty quads in 8 columns and 5 rows, each 6 wide on a step of 8, which leaves gaps of 2. Quad
  // 9, for example, starts at (8, 8).
  for (int i = 0; i < 40; ++i) rects.push_back(Rect(float(i % 8) * 8, float(i / 8) * 8, 6, 6));
  auto mesh = render_test::quads(rects);
  auto a = render_test::material(Color(1, 0, 0)), b = render_test::material(Color(0, 1, 0));
  engine::MaterialProperties tinted;
  tinted.set(engine::Shader::PropertyToID("_Color"), Color(0, 0, 1));
  // A copy has equal content at another address, so the case that uses both bags gives one draw
  // call only if overrides are compared by value.
  engine::MaterialProperties tinted_again = tinted;
  const struct {
    const char* name;
    // Each case changes the same base item by its index. A new draw call starts where neighbours
    // differ or their index ranges do not follow on. In reverse, item 0 starts at index 234 and
    // item 1 at 228, so no range begins where the last one ended, and 40 calls remain.
    std::function<void(DrawItem&, int)> vary;
    uint32_t draw_calls;
  } cases[] = {
      {"one material", [](DrawItem&, int) {}, 1},
      {"two materials alternating", [&](DrawItem& d, int i) { d.material = i % 2 ? b.get() : a.get(); }, 40},
      {"two materials in halves", [&](DrawItem& d, int i) { d.material = i < 20 ? a.get() : b.get(); }, 2},
      {"equal overrides in two bags",
       [&](DrawItem& d, int i) { d.overrides = i < 20 ? &tinted : &tinted_again; }, 1},
      {"ranges in reverse", [](DrawItem& d, int i) { d.first_index = uint32_t(39 - i) * 6; }, 40},
      {"a stencil change",
       [](DrawItem& d, int i) {
         // One change of stencil state, at item 10, splits the run into two calls.
         d.stencil.op = i < 10 ? engine::StencilState::Op::None : engine::StencilState::Op::Test;
       },
       2},
  };
  const auto* now = &cases[0];
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera) return;
    for (int i = 0; i < 40; ++i) {
      DrawItem d = render_test::quad_item(*mesh, i, a.get());
      now->vary(d, i);
      out.push(d);
    }
  });
  for (const auto& c : cases) {
    now = &c;
    f.frame();
    EXPECT_EQ(f.stats().draw_calls, c.draw_calls) << c.name;
    // Items are counted before merging, so the number stays at 40 however few calls they become.
    EXPECT_EQ(f.stats().items, 40u) << c.name;
  }
  // Goes back to the case with the blue overrides, since the loop ended on another one and the
  // pixels below depend on it.
  now = &cases[3];
  f.frame();
  EXPECT_TRUE(near(f.pixel(2, 2), kBlue));   // the items' own colour wins over the material's
  EXPECT_TRUE(near(f.pixel(7, 7), kBlack));  // between quads
  EXPECT_EQ(f.stats().mesh_uploads, 0u);     // an unchanged mesh is not sent again
}

}  // namespace
