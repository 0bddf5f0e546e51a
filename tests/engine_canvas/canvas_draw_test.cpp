/*
 * Builds small UI trees under the fixture's canvas, runs frames and compares the draw items that
 * collect() returns, without rendering a pixel. The tests cover sort keys, shared mesh ranges,
 * clip values, stencil operations, material overrides, camera placement, scaling, group alpha and
 * rebuild counts. Most follow one path: add nodes, call frame() so that layout and meshes are
 * built, then collect() and inspect the items. Where a test collects again without a frame(), the
 * change must show through collect() alone. Rebuild counts are compared as differences from a
 * stored value.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/render/sorting_layer.h"

using engine::Image;
using engine::StencilState;
using reflect::Ref;

namespace canvastest {
namespace {

using CanvasDraw = CanvasTest;

// Dereferences the overrides without a check, so it suits only items that carry per-item
// properties.
const engine::MaterialProperties& props(const engine::DrawItem& item) { return *item.overrides; }
// Gives -1 for a property the item lacks. A later expectation of 0 therefore proves that the value
// was really written, not merely left out.
float prop_float(const engine::DrawItem& item, const char* name) {
  const float* v = props(item).find<float>(engine::Shader::PropertyToID(name));
  return v ? *v : -1;
}

TEST_F(CanvasDraw, ItemsFollowHierarchyOrderUnderOneSortKeyPerCanvas) {
  engine::SortingLayer::Define({"BG", "Default", "MainUI", "Dialog", "Message", "Top", "TopEffect"});
  // Both values differ from a fresh canvas's, so the key checks below can't pass on defaults.
  canvas->set_sortingLayerName("Dialog");
  canvas->set_sortingOrder(20001);
  auto back = add<Image>("Back", {200, 200});
  auto front = add<Image>("Front");
  add<Image>("Child", {10, 10}, {}, back->object());  // below Back: drawn after it, before Front
  // Inactive, so it must add no item: four images are made but three items are expected.
  auto hidden = add<Image>("Hidden");
  hidden->object()->SetActive(false);
  frame();
  const auto list = collect();
  ASSERT_EQ(list.items().size(), 3u);
  std::vector<std::string> names;
  for (size_t i = 0; i < list.items().size(); ++i) {
    const auto& item = list.items()[i];
    EXPECT_EQ(item.key.layer_value,
              engine::SortingLayer::GetLayerValueFromID(engine::SortingLayer::NameToID("Dialog")));
    EXPECT_EQ(item.key.order, 20001);
    // The sequence must rise strictly, since layer and order are equal for all three items and
    // can't separate them.
    if (i > 0) {
      EXPECT_GT(item.key.sequence, list.items()[i - 1].key.sequence);
    }
  }
  // Ranges of one mesh in canvas space, so that neighbours can be drawn together.
  const engine::Mesh& mesh = *list.items()[0].mesh;
  // A plain image is one quad of six indices, so the ranges start at 0, 6 and 12 for Back, Child
  // and Front.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.items()[i].mesh, &mesh);
    EXPECT_EQ(list.items()[i].first_index, 6 * i);
    EXPECT_EQ(list.items()[i].index_count, 6u);
  }
  // The first corner of a centred 200x200 rect is (-100, -100). Index 12 opens the third range,
  // where the 100x100 Front starts at (-50, -50).
  EXPECT_EQ(mesh.vertices[mesh.submeshes[0][0]], glm::vec3(-100, -100, 0));  // Back
  EXPECT_EQ(mesh.vertices[mesh.submeshes[0][12]], glm::vec3(-50, -50, 0));   // Front
  // Overlay items are in screen pixels: the canvas centre is the screen's.
  EXPECT_EQ(glm::vec3(list.items()[2].model[3]), glm::vec3(640, 360, 0));
  // An unchanged frame keeps the mesh; a move rewrites it.
  const uint64_t version = mesh.version();
  frame();
  collect();
  EXPECT_EQ(mesh.version(), version);
  front->rectTransform().set_anchored_position({10, 0});
  // No frame() runs after the move: collect() itself must rewrite the vertices. Front's left edge
  // goes from -50 to -50 + 10 = -40, still at index 12 of the same mesh object.
  EXPECT_EQ(collect().items()[0].mesh->vertices[mesh.submeshes[0][12]], glm::vec3(-40, -50, 0));
  EXPECT_GT(mesh.version(), version);
  EXPECT_TRUE(collect(nullptr).items().size() == 3u);

  // A camera never sees an overlay canvas; a disabled canvas draws nothing, its objects stay live.
  auto eye = world.create_object("Eye")->AddComponent<engine::Camera>();
  // An empty result here comes from the camera argument: the same canvas gave three items to the
  // null camera just before.
  EXPECT_TRUE(collect(eye.get()).items().empty());
  canvas->set_enabled(false);
  EXPECT_TRUE(collect().items().empty());
  EXPECT_TRUE(front->isActiveAndEnabled());
}

// Gives a nested canvas its own order, then takes the override away. The same two images must
// first carry orders 0 and 7, then 0 and 0.
TEST_F(CanvasDraw, NestedCanvasWithOverrideSortingDrawsUnderItsOwnKey) {
  auto panel = node("Popup");
  auto nested = panel->AddComponent<engine::Canvas>();
  nested->set_overrideSorting(true);
  nested->set_sortingOrder(7);
  add<Image>("InPopup", {10, 10}, {}, panel.get());
  add<Image>("Outside");
  frame();
  auto list = collect();
  ASSERT_EQ(list.items().size(), 2u);
  std::vector<int> orders;
  for (const auto& item : list.items()) orders.push_back(item.key.order);
  // Sorted because collect() returns items source by source, which need not be the order of their
  // keys.
  std::sort(orders.begin(), orders.end());
  EXPECT_EQ(orders, (std::vector<int>{0, 7}));

  nested->set_overrideSorting(false);  // now it sorts with its root
  list = collect();
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_EQ(list.items()[0].key.order, 0);
  EXPECT_EQ(list.items()[1].key.order, 0);
  // The 7 set above no longer shows: without the override the getter answers with the root's
  // order.
  EXPECT_EQ(nested->sortingOrder(), 0);
  nested->set_enabled(false);  // hides its subtree
  // The item that remains is Outside, which isn't below the nested canvas.
  EXPECT_EQ(collect().items().size(), 1u);
}

// The 200x100 view spans -100..100 by -50..50. Padding is taken in the order left, bottom, right,
// top, so the clip rectangle becomes (-90, -30, 70, 10).
TEST_F(CanvasDraw, RectMaskClipsThroughPerItemValuesAndSkipsWhatLiesOutside) {
  auto view = node("View", {200, 100});
  auto mask = view->AddComponent<engine::RectMask2D>();
  mask->set_padding({10, 20, 30, 40});
  add<Image>("Inside", {20, 20}, {}, view.get());
  // Spans x from 490 to 510, wholly right of the clip edge at 70, so it yields no item. Free has
  // the same size and place but isn't a child of the view, and is drawn.
  add<Image>("Far", {20, 20}, {500, 0}, view.get());
  add<Image>("Free", {20, 20}, {500, 0});
  frame();
  const auto list = collect();
  ASSERT_EQ(list.items().size(), 2u);
  const auto& inside = list.items()[0];
  EXPECT_EQ(prop_float(inside, "_UseClipRect"), 1);
  const auto* clip = props(inside).find<engine::Vector4>(engine::Shader::PropertyToID("_ClipRect"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(*clip, engine::Vector4(-100 + 10, -50 + 20, 100 - 30, 50 - 40));  // in canvas space
  const engine::Mesh& mesh = *list.items()[1].mesh;
  // Free's left edge is 500 - 10 = 490. This tells it apart from Inside, whose corner would be
  // (-10, -10).
  EXPECT_EQ(mesh.vertices[mesh.submeshes[0][list.items()[1].first_index]], glm::vec3(490, -10, 0));  // Free
  EXPECT_EQ(prop_float(list.items()[1], "_UseClipRect"), 0);
}

// Two nested masks give six items for four images, as each mask's graphic is drawn once to mark
// the stencil and once more, after its children, to unmark it.
TEST_F(CanvasDraw, MaskWritesTheStencilTestsItsChildrenAndTakesItsMarkBack) {
  auto outer = add<Image>("Outer", {300, 300});
  auto mask = outer->object()->AddComponent<engine::Mask>();
  mask->set_showMaskGraphic(false);
  auto inner = add<Image>("Inner", {200, 200}, {}, outer->object());
  inner->object()->AddComponent<engine::Mask>();
  add<Image>("Deep", {10, 10}, {}, inner->object());
  auto free = add<Image>("Escapes", {10, 10}, {}, outer->object());
  // Opts out of masking although its parent is a mask, so it is expected with no stencil operation
  // and reference 0.
  free->set_maskable(false);
  frame();
  const auto list = collect();
  using Op = StencilState::Op;
  // In order: Outer marks 1 without colour, Inner marks 2 and shows itself, Deep tests against 2,
  // Inner unmarks 2, Escapes draws untested, Outer unmarks 1. Inner's unmark must come before its
  // sibling Escapes, and neither unmark writes colour.
  const std::vector<std::tuple<Op, int, bool>> expected = {
      {Op::Increment, 1, false}, {Op::Increment, 2, true}, {Op::Test, 2, true},
      {Op::Decrement, 2, false}, {Op::None, 0, true},      {Op::Decrement, 1, false}};
  // An ASSERT, because the loop below indexes the list by the size of the expected table.
  ASSERT_EQ(list.items().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& s = list.items()[i].stencil;
    EXPECT_EQ(s.op, std::get<0>(expected[i]));
    EXPECT_EQ(s.ref, std::get<1>(expected[i]));
    EXPECT_EQ(s.color_write, std::get<2>(expected[i]));
  }
  // The pop redraws the mask's graphic.
  EXPECT_EQ(list.items()[0].first_index, list.items().back().first_index);
  EXPECT_EQ(list.items()[0].index_count, list.items().back().index_count);
}

TEST_F(CanvasDraw, ImageTexturesAndMaterialsReachTheItem) {
  auto with_sprite = add<Image>("Icon");
  auto sprite = reflect::make<engine::Sprite>();
  sprite->texture = reflect::make<engine::Texture2D>(4, 4);
  sprite->rect = {0, 0, 4, 4};
  with_sprite->set_sprite(sprite);
  // Has no sprite, so its texture slot must hold the shared white texture instead of being empty.
  auto plain = add<Image>("Plain");
  frame();
  const auto list = collect();
  ASSERT_EQ(list.items().size(), 2u);
  const int32_t main_tex = engine::Shader::PropertyToID("_MainTex");
  EXPECT_EQ(props(list.items()[0]).find<engine::TextureSlot>(main_tex)->texture.get(), sprite->texture.get());
  EXPECT_EQ(props(list.items()[1]).find<engine::TextureSlot>(main_tex)->texture.get(),
            engine::Graphic::whiteTexture().get());
  EXPECT_EQ(list.items()[1].material, engine::Graphic::defaultGraphicMaterial().get());

  // A destroyed texture draws as white instead of failing.
  sprite->texture->destroy();
  // No frame() runs between the destruction and this collect(), so the fallback must not depend on
  // a new rebuild.
  const auto after = collect();
  EXPECT_EQ(props(after.items()[0]).find<engine::TextureSlot>(main_tex)->texture.get(),
            engine::Graphic::whiteTexture().get());
}

// The camera sits at z = -10 and the canvas 5 units in front of it, at z = -5. A half height of
// 3.6 makes the view 7.2 units tall, so 720 canvas units need a scale of 7.2 / 720 = 0.01.
TEST_F(CanvasDraw, CameraCanvasStandsAtPlaneDistanceAndAnswersOnlyItsCamera) {
  auto eye_object = world.create_object("UICamera");
  auto eye = eye_object->AddComponent<engine::Camera>();
  eye->orthographic = true;
  eye->orthographicSize = 3.6f;
  eye_object->transform().set_position({0, 0, -10});
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(eye);
  canvas->set_planeDistance(5);
  root->set_layer(5);
  add<Image>("Card");
  frame();
  // The null camera stands for the overlay pass, which must get nothing from a canvas bound to a
  // camera.
  EXPECT_TRUE(collect(nullptr).items().empty());
  const auto list = collect(eye.get());
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_FLOAT_EQ(list.items()[0].key.distance, 5);
  EXPECT_EQ(list.items()[0].layer, 5);  // the camera's culling mask picks the canvas by its layer
  // 720 canvas units span the 7.2 world units of the view.
  EXPECT_NEAR(root->transform().local_scale().x, 0.01f, 1e-6f);
  EXPECT_NEAR(root->transform().position().z, -5, 1e-5f);
  // Projects the canvas origin back through the camera: it must land on the middle of the 1280x720
  // screen.
  const engine::Vector3 centre = eye->WorldToScreenPoint(engine::Vector3(root->transform().position()));
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  auto other = world.create_object("Other")->AddComponent<engine::Camera>();
  EXPECT_TRUE(collect(other.get()).items().empty());
}

// Steps through the scaler's modes, with a frame() after each change of settings so that the new
// factor reaches the canvas. The parent's offset and scale of 2 must not show in the root canvas's
// world position or scale.
TEST_F(CanvasDraw, ScalerFitsTheReferenceResolution) {
  auto holder = world.create_object("UIManager");  // a root canvas below a moved, scaled object
  holder->transform().set_position({5, 6, 7});
  holder->transform().set_local_scale({2, 2, 2});
  root->transform().SetParent(&holder->transform(), false);
  auto scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->m_UiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  frame();
  EXPECT_NEAR(root->transform().position().x, 640, 1e-3f);
  // 1280 / 1920 and 720 / 1080 are both 2/3, so this first factor is the same whichever axis is
  // matched. Dividing the screen by it gives the 1920x1080 canvas size checked below.
  EXPECT_NEAR(root->transform().lossy_scale().x, 1280.f / 1920, 1e-6f);
  EXPECT_NEAR(canvas->scaleFactor(), 1280.f / 1920, 1e-6f);
  EXPECT_NEAR(root->transform().upgrade().size().x, 1920, 1e-3f);
  EXPECT_NEAR(root->transform().upgrade().size().y, 1080, 1e-3f);
  // Now the axes disagree: width would give 1280 / 2120, about 0.604, and height 720 / 1080, about
  // 0.667. A match of 1 must pick the height.
  scaler->set_referenceResolution({2120, 1080});
  scaler->m_MatchWidthOrHeight = 1;
  frame();
  EXPECT_NEAR(canvas->scaleFactor(), 720.f / 1080, 1e-6f);
  // The screen size is static state. The fixture's constructor sets 1280x720 again for each test
  // built on it.
  engine::Screen::set_size(1000, 1000);
  scaler->m_MatchWidthOrHeight = 0.5f;
  // The ratios are 1000 / 500 = 2 and 1000 / 2000 = 0.5. Their logarithms average to 0, a factor
  // of 1, whereas a plain average would give 1.25.
  scaler->set_referenceResolution({500, 2000});  // x2 and x0.5 cancel out in log space
  frame();
  EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5f);
  scaler->m_UiScaleMode = engine::ScaleMode::ConstantPixelSize;
  scaler->m_ScaleFactor = 2;
  frame();
  EXPECT_EQ(canvas->scaleFactor(), 2);
}

TEST_F(CanvasDraw, GroupAlphaReachesVertexColoursWithoutRepopulating) {
  auto panel = node("Panel");
  auto group = panel->AddComponent<engine::CanvasGroup>();
  auto image = add<Image>("Icon", {10, 10}, {}, panel.get());
  image->set_color({1, 1, 1, 0.5f});
  auto inner = node("Inner", {10, 10}, {}, panel.get());
  auto inner_group = inner->AddComponent<engine::CanvasGroup>();
  auto deep = add<Image>("Deep", {10, 10}, {}, inner.get());
  frame();
  // Taken after the first frame, so the initial build isn't counted against the alpha changes.
  const uint64_t populated = image->rebuild_count();
  group->set_alpha(0.5f);
  inner_group->set_alpha(0.5f);
  frame();
  // The image's own alpha of 0.5 is stored as 128 and its group halves it. Deep starts at 255 and
  // lies under both groups, so it gets 255 * 0.5 * 0.5 = 63.75, rounded to 64.
  EXPECT_EQ(image->mesh()->colors[0].a, 64);  // 128 * 0.5
  EXPECT_EQ(deep->mesh()->colors[0].a, 64);   // 255 * 0.25
  EXPECT_EQ(image->rebuild_count(), populated);
  inner_group->set_ignoreParentGroups(true);
  frame();
  // With the outer group ignored only the inner 0.5 is left: 127.5 rounds to 128.
  EXPECT_EQ(deep->mesh()->colors[0].a, 128);
}

TEST_F(CanvasDraw, AnUnchangedFrameRebuildsNothingAChangeRebuildsOnlyItsGraphic) {
  std::vector<Ref<Image>> images;
  for (int i = 0; i < 20; ++i)
    images.push_back(add<Image>("I" + std::to_string(i), {10, 10}, {float(i * 12), 0}));
  frame();
  // The counter is static and keeps growing across tests, hence the stored start value and the
  // differences below.
  const uint64_t before = engine::CanvasUpdateRegistry::graphics_rebuilt();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(engine::CanvasUpdateRegistry::graphics_rebuilt(), before);
  images[4]->set_color({1, 0, 0, 1});
  images[4]->set_color({0, 1, 0, 1});                         // twice in a frame: one rebuild
  images[4]->rectTransform().set_anchored_position({0, 50});  // moving needs no new mesh
  frame();
  EXPECT_EQ(engine::CanvasUpdateRegistry::graphics_rebuilt(), before + 1);
  EXPECT_EQ(images[4]->mesh()->colors[0], engine::Color32(0, 255, 0, 255));
  images[7]->rectTransform().set_size_delta({30, 30});  // resizing does
  frame();
  // One more than before: the new size changes the vertices, unlike the move above.
  EXPECT_EQ(engine::CanvasUpdateRegistry::graphics_rebuilt(), before + 2);
  images[9]->set_color({0, 0, 1, 1});
  engine::Canvas::ForceUpdateCanvases();  // now, without waiting for the frame
  EXPECT_EQ(images[9]->mesh()->colors[0], engine::Color32(0, 0, 255, 255));
  frame();
  // The forced update already did this rebuild, so the frame after it must not count the graphic a
  // second time.
  EXPECT_EQ(engine::CanvasUpdateRegistry::graphics_rebuilt(), before + 3);
}

}  // namespace
}  // namespace canvastest
