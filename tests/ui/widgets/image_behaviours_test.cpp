// The small behaviours of templates: the white flash as the canvas draws it, the endless scroll's
// swaps, a region sprite without a variant, a recorded asset reference given back once, and the
// facade's component test by class name.
#include <gtest/gtest.h>

#include "../../engine_canvas/canvas_fixture.h"
#include "../facade_fixture.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "fx/clip/render_material_variant.h"
#include "resource/game_object_asset.h"
#include "support/picture.h"
#include "support/render_fixture.h"
#include "ui/widgets/image_behaviours.h"

namespace {

// Draws real frames on a 120 x 40 screen and reads the pixels back, so the tests check what the
// flash looks like as well as the material state behind it. The fixture f is declared before root
// because root's initializer already creates an object in f's world.
struct WhiteFlash : ::testing::Test {
  render_test::RenderFixture f{120, 40};
  reflect::Ref<engine::SceneObject> root = f.world.create_object("Canvas");

  WhiteFlash() {
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
  }
  /// A 40 x 40 red image at x, with its toggle, left disabled.
  reflect::Ref<ImageWhiteToggle> image(float x, float alpha, WhiteMode mode) {
    auto o = f.world.create_object("Img");
    auto& rect = o->transform().upgrade();
    rect.SetParent(&root->transform(), false);
    // Anchors and pivot in the lower left corner make the anchored position the image's own
    // corner: x = 60 covers pixels 60 to 100 across and the whole screen height.
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({0, 0});
    rect.set_pivot({0, 0});
    rect.set_size_delta({40, 40});
    rect.set_anchored_position({x, 0});
    // The Image goes on before the toggle, which binds it on creation.
    o->AddComponent<engine::Image>()->set_color({1, 0, 0, alpha});
    auto toggle = o->AddComponent<ImageWhiteToggle>();
    toggle->mode = mode;
    toggle->set_enabled(false);
    return toggle;
  }
  // Renders a new frame first, so a change made just before the call is already in the pixel. The
  // sample is the centre of the image placed at x: at(60) reads pixel (80, 20).
  engine::Color32 at(float x) {
    f.frame();
    return f.pixel(static_cast<int>(x) + 20, 20);
  }
};

// WhiteTrigger applies the toggle's current enabled state: enabled, it gives the image a clone
// with the flag at 1; disabled, it sets the flag back to 0 and takes the clone off the image.
TEST_F(WhiteFlash, SpriteModeWhitensThroughItsOwnMaterialAndKeepsTheAlpha) {
  const auto opaque = image(0, 1, WhiteMode::Sprite);
  const auto half = image(60, 0.5f, WhiteMode::Sprite);
  // Bound at creation.
  EXPECT_EQ(opaque->img, opaque->object()->GetComponent<engine::Image>());

  // Disabled: no material of its own.
  opaque->WhiteTrigger();
  EXPECT_FALSE(opaque->img->m_Material);
  EXPECT_TRUE(render_test::near(at(0), engine::Color32(255, 0, 0), 2));

  for (const auto& toggle : {opaque, half}) {
    toggle->set_enabled(true);
    toggle->WhiteTrigger();
  }
  const auto clone = opaque->img->m_Material;
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->name, "cloneMat");
  // The flag has to sit on the clone alone. The default material is shared by graphics without one
  // of their own, so setting it there would whiten them as well.
  EXPECT_EQ(clone->GetFloat("_WhiteToggle"), 1);
  EXPECT_NE(clone, engine::Graphic::defaultGraphicMaterial());
  EXPECT_EQ(engine::Graphic::defaultGraphicMaterial()->GetFloat("_WhiteToggle"), 0);
  EXPECT_TRUE(render_test::near(at(0), engine::Color32(255, 255, 255), 2));
  // White at half alpha over the black screen.
  EXPECT_TRUE(render_test::near(at(60), engine::Color32(128, 128, 128), 3));
  // A second trigger while still enabled keeps the same clone and does not make another.
  opaque->WhiteTrigger();
  EXPECT_EQ(opaque->img->m_Material, clone);

  // The local reference keeps the clone at hand after the image has dropped it, so its cleared
  // flag can still be read.
  opaque->set_enabled(false);
  opaque->WhiteTrigger();
  EXPECT_FALSE(opaque->img->m_Material);
  EXPECT_EQ(clone->GetFloat("_WhiteToggle"), 0);
  EXPECT_TRUE(render_test::near(at(0), engine::Color32(255, 0, 0), 2));
}

// No clone is made in this mode: the image keeps the authored material throughout, and the flag is
// written to that very object. It therefore has to return to 0 there, as no throwaway copy takes
// the change with it.
TEST_F(WhiteFlash, CustomModeOnlySetsTheFlagOfTheAuthoredMaterial) {
  const auto toggle = image(0, 1, WhiteMode::CustomMat);
  auto authored = reflect::make<engine::Material>(engine::Shader::Find("UI/Default"));
  authored->name = "Authored";
  toggle->img->set_material(authored);
  toggle->set_enabled(true);
  toggle->WhiteTrigger();
  EXPECT_EQ(toggle->img->m_Material, authored);
  EXPECT_EQ(authored->GetFloat("_WhiteToggle"), 1);
  EXPECT_TRUE(render_test::near(at(0), engine::Color32(255, 255, 255), 2));
  toggle->set_enabled(false);
  toggle->WhiteTrigger();
  EXPECT_EQ(toggle->img->m_Material, authored);
  EXPECT_EQ(authored->GetFloat("_WhiteToggle"), 0);
  EXPECT_TRUE(render_test::near(at(0), engine::Color32(255, 0, 0), 2));
}

struct EndlessScroll : canvastest::CanvasTest {};

TEST_F(EndlessScroll, MovesEachFrameAndSwapsTheLeadingPartEverySixthFrame) {
  auto mover = add<InfinityMove>("Mover");
  // The parts are children of the mover, 20 wide and 20 apart, so B starts right behind A.
  const auto part = [&](const char* name, float x) {
    auto o = node(name, {20, 20}, {x, 0}, mover->object());
    return reflect::Ref<engine::RectTransform>(o->transform().as_rect());
  };
  // Five steps of 2 make exactly moveMaxDis and do not swap yet; the sixth goes past it. The part
  // sent back ends that frame at -28, one step on from startPoint's -30.
  mover->part1 = part("A", 0);
  mover->part2 = part("B", -20);
  mover->moveFactor = 2;
  mover->moveMaxDis = 10;
  mover->startPoint = engine::Vector3(-30, 0, 0);
  // Each row gives the frames run so far, the x of both parts and the name at the front of
  // partLst. Swaps follow the distance travelled, not the leading part's position: it stands at 10
  // after frame 5, but at 2 after frame 11 when B leads.
  const struct {
    int frame;
    float a, b;
    const char* leading;
  } steps[] = {{1, 2, -18, "A"},  {5, 10, -10, "A"},   {6, -28, -8, "B"},
               {11, -18, 2, "B"}, {12, -16, -28, "A"}, {18, -28, -16, "B"}};
  // The count carries over from row to row, so each row runs just the frames still lacking and the
  // rows must stay in ascending order.
  int done = 0;
  for (const auto& step : steps) {
    for (; done < step.frame; ++done) frame();
    SCOPED_TRACE(step.frame);
    EXPECT_FLOAT_EQ(mover->part1->anchored_position().x, step.a);
    EXPECT_FLOAT_EQ(mover->part2->anchored_position().x, step.b);
    // Fatal on purpose, since front() on an empty list is undefined.
    ASSERT_EQ(mover->partLst.size(), 2u);
    EXPECT_EQ(mover->partLst.front()->object()->name(), step.leading);
  }
}

// Templates whose variant lists hold no entry that the tests' region picks, so both variant
// components take their path without data. The files are put in place before start(), and the UI
// shorthand is set once Lua is running.
struct Holders : facade_test::Facade {
  Holders() {
    content.put("assets/Res/UI/Holders/Pic.png", test_support::png(2, 2));
    content.put("assets/Res/UI/Holders/Variant.prefab", R"({"name": "Variant", "rect": {},
      "components": [{"type": "Image"},
                     {"type": "ImageSpriteVariant", "fields": {"_variantDataList": [
                       {"channelName": "CN", "path": "Assets/Res/UI/Holders/Pic.png"},
                       {"channelName": "", "path": "Assets/Res/UI/Holders/Pic.png"}]}}]})");
    content.put("assets/Res/UI/Holders/Own.mat", R"({"shader": "Vyk/Own"})");
    content.put("assets/Res/UI/Holders/Region.mat", R"({"shader": "Vyk/Region"})");
    content.put("assets/Res/UI/Holders/MaterialVariant.prefab", R"({"name": "MaterialVariant",
      "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": [
                       {"asset": "Assets/Res/UI/Holders/Own.mat", "kind": "Material"}]}},
                     {"type": "RenderMaterialVariant", "fields": {"_variantDataList": [
                       {"channelName": "CN", "path": "Assets/Res/UI/Holders/Region.mat"}]}}]})");
    start();
    run("UI = Host.VUSK.UI.UIManager");
  }
};

// Two loads by owner "a" count as two references, and AddAsset adds none. The first RemoveAsset
// gives one back and clears the record, which leaves the second with nothing to release: 2 - 1 =
// 1. With a single load, a double release would be harder to tell from a correct one.
TEST_F(Holders, ARecordedReferenceIsGivenBackOnce) {
  run(R"(
    holder = Host.Engine.SceneObject("Holder")
    UI.Vello_LoadTextureSync("Assets/Res/UI/Holders/Pic.png", "a")
    UI.Vello_LoadTextureSync("Assets/Res/UI/Holders/Pic.png", "a")
    record = holder:AddComponent("GameObjectAsset")
    record:AddAsset("Assets/Res/UI/Holders/Pic.png", "a")
  )");
  ASSERT_EQ(held("a"), 2u);
  run("record:RemoveAsset() record:RemoveAsset()");
  EXPECT_EQ(held("a"), 1u);
  const auto record = lua().global("record").as_object().as<GameObjectAsset>();
  EXPECT_EQ(record->_path, "");
  EXPECT_TRUE(record->_owner.empty());
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

TEST_F(Holders, ASpriteVariantWithoutOneForTheRegionLoadsAndReleasesNothing) {
  run(R"(UI.LoadAssetPrefab("Assets/Res/UI/Holders/Variant.prefab", "t", function(go) variant = go end))");
  // The prefab arrives through a callback, so frames have to run before the global is set.
  frames(10);
  const auto object = lua().global("variant").as_object().as<engine::SceneObject>();
  ASSERT_TRUE(object);
  const auto variant = object->GetComponent<ImageSpriteVariant>();
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->_image, object->GetComponent<engine::Image>());
  EXPECT_FALSE(variant->get_VariantData());
  // The two answers differ here: with nothing to load the variant counts as finished, yet no load
  // has been completed.
  EXPECT_TRUE(variant->IsFinish());
  EXPECT_FALSE(variant->IsLoadFinish());
  EXPECT_FALSE(variant->_image->sprite());
  auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
  EXPECT_FALSE(resources.FindOwner(RoviraDezeri::Engine::ResourceOwner(variant.get())));
  // Adds up the reference lists of all bundles, so a release under any owner would show in the
  // total.
  const auto references = [&resources] {
    size_t n = 0;
    for (const auto& [bundle, list] : resources.GetReferenceDict()) n += list.size();
    return n;
  };
  // Taken while the variant is still alive; the same total after its destruction shows that it
  // gave back nothing it had never taken.
  const size_t before = references();
  engine::Destroy(object);
  frames(2);
  // A Ref tests false once its component has been destroyed, even though the variable itself is
  // still in scope.
  EXPECT_FALSE(variant);
  EXPECT_EQ(references(), before);
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

// Same case for a renderer: the variant binds it and reports finished, but must neither replace
// nor clear the material that came with the template.
TEST_F(Holders, AMaterialVariantWithoutOneForTheRegionKeepsTheRenderersMaterial) {
  run(R"(UI.LoadAssetPrefab("Assets/Res/UI/Holders/MaterialVariant.prefab", "t", function(go) variant = go end))");
  frames(10);
  const auto object = lua().global("variant").as_object().as<engine::SceneObject>();
  ASSERT_TRUE(object);
  const auto variant = object->GetComponent<RenderMaterialVariant>();
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->_renderer, object->GetComponent<engine::Renderer>());
  EXPECT_TRUE(variant->IsFinish());
  EXPECT_FALSE(variant->IsLoadFinish());
  EXPECT_TRUE(variant->_renderer->sharedMaterial());  // its own, from the template
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

// DestroyImmediate makes "gone" a destroyed object that Lua still holds a variable for. That and
// nil must both answer false, not raise an error.
TEST_F(Holders, FindScrollRectCompTestsTheObjectItselfByClassName) {
  run(R"(
    list = Host.Engine.SceneObject("List")
    list:AddComponent("ScrollRect")
    icon = Host.Engine.SceneObject("Icon")
    icon.transform:SetParent(list.transform, false)
    icon:AddComponent("Image")
    gone = Host.Engine.SceneObject("Gone")
    gone:AddComponent("ScrollRect")
    Host.Engine.SceneObject.DestroyImmediate(gone)
  )");
  // Holds both Lua arguments, the object and the quoted full class name, so the lookup is tried
  // with the full name as well as the short one. This row also passes the object itself where
  // others pass its transform.
  const std::string full = "list, '" + reflect::type_of<engine::ScrollRect>().full_name() + "'";
  const struct {
    std::string call;
    bool found;
  } cases[] = {{"list.transform, 'ScrollRect'", true},
               {full, true},
               {"icon.transform, 'Graphic'", true},  // a derived kind counts
               {"icon.transform, 'ScrollRect'", false},
               {"list.transform, 'Image'", false},  // children do not count
               {"list.transform, 'NoSuchKind'", false},
               {"gone, 'ScrollRect'", false},
               {"nil, 'ScrollRect'", false}};
  for (const auto& c : cases)
    EXPECT_EQ(run("return UI.Vello_FindScrollRectComp(" + c.call + ")").at(0).as_bool(), c.found) << c.call;
}

}  // namespace
