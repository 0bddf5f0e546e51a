/*
 * Asks a GraphicRaycaster which graphics lie under a screen point and checks the names and their
 * order, topmost first. Objects hang from the fixture's canvas, whose centre is screen point (640,
 * 360), and hits() turns one query into a list of names. The first test keeps adding to a single
 * scene, so its later expectations depend on the groups and flags set before them. The second
 * makes the query from a script, on a graphic turned to face away.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/render/sorting_layer.h"
#include "script/state.h"

using engine::Image;
using reflect::Ref;

namespace canvastest {
namespace {

// Draws nothing but takes hits, with a hollow where it lets touches through.
struct Blocker : engine::MaskableGraphic {
  bool hollow = false;
  void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
  // The hollow test comes first and refuses points left of x 640; the remaining points go to the
  // base class, so its own checks still apply to them.
  bool Raycast(engine::Vector2 point, const engine::Camera* camera) override {
    if (hollow && point.x < 640) return false;
    return MaskableGraphic::Raycast(point, camera);
  }
};

class GraphicRaycast : public CanvasTest {
 protected:
  GraphicRaycast() { raycaster = root->AddComponent<engine::GraphicRaycaster>(); }

  // Names are listed in the order the raycaster reports them, which lets a test compare stacking
  // as well as membership.
  std::vector<std::string> hits(glm::vec2 at) {
    std::vector<engine::RaycastResult> found;
    raycaster->raycast_at(engine::Vector2(at), found);
    std::vector<std::string> names;
    for (const auto& r : found) names.push_back(r.gameObject->name());
    return names;
  }

  Ref<engine::GraphicRaycaster> raycaster;
};

TEST_F(GraphicRaycast, HitsComeTopFirstAndHonourTargetsGroupsAndMasks) {
  engine::SortingLayer::Define({"BG", "Default", "MainUI", "Dialog", "Message", "Top", "TopEffect"});
  canvas->set_sortingLayerName("Top");
  canvas->set_sortingOrder(30000);
  add<Image>("Back", {400, 400});
  auto panel = add<Image>("Panel", {200, 200});
  auto button = add<Image>("Button", {50, 50}, {}, panel->object());
  auto label = add<Image>("Label", {50, 50}, {}, button->object());
  // Label covers the same area as Button but is no raycast target, so it is missing from the hits
  // below.
  label->set_raycastTarget(false);
  auto overlay = add<Blocker>("Overlay", {100, 100});
  frame();
  EXPECT_EQ(hits({640, 360}), (std::vector<std::string>{"Overlay", "Button", "Panel", "Back"}));
  // This point is 100 to the right of the centre, exactly on Panel's edge, so an edge counts as a
  // hit. Overlay reaches only 50 and Button 25.
  EXPECT_EQ(hits({740, 360}), (std::vector<std::string>{"Panel", "Back"}));
  EXPECT_TRUE(hits({100, 100}).empty());

  std::vector<engine::RaycastResult> found;
  raycaster->raycast_at({640, 360}, found);
  EXPECT_EQ(found[0].sortingLayer, engine::SortingLayer::NameToID("Top"));
  EXPECT_EQ(found[0].sortingOrder, 30000);
  // Canvas layer and order are the same for these hits, so depth is what tells them apart: a
  // higher depth lies nearer the top.
  EXPECT_GT(found[0].depth, found[1].depth);
  EXPECT_EQ(found[1].module.get(), raycaster.get());
  EXPECT_EQ(found[1].worldPosition, engine::Vector3(640, 360, 0));

  // The overlay's own test can let touches through on one side.
  overlay->hollow = true;
  // Both points lie within Button (615..665) and Overlay (590..690), so only the hollow side
  // decides which one comes first.
  EXPECT_EQ(hits({620, 360}).front(), "Button");
  EXPECT_EQ(hits({660, 360}).front(), "Overlay");

  auto group = panel->object()->AddComponent<engine::CanvasGroup>();
  // Blocking is switched off for Panel and its subtree, so Button drops out too. No frame runs in
  // between: the next query has to see the change at once.
  group->set_blocksRaycasts(false);
  EXPECT_EQ(hits({620, 360}), (std::vector<std::string>{"Back"}));
  // A group that ignores its parents takes no notice of the one above.
  button->object()->AddComponent<engine::CanvasGroup>()->set_ignoreParentGroups(true);
  EXPECT_EQ(hits({620, 360}), (std::vector<std::string>{"Button", "Back"}));
  // Restores blocking, so that the group plays no part in the mask checks below.
  group->set_blocksRaycasts(true);

  // Masks refuse hits outside themselves for their subtree.
  auto view = node("View", {40, 40}, {300, 0});
  // View has no graphic of its own, so it clips Row without being listed. Row spans y 260..460 but
  // View only 340..380, which is why (940, 420) hits nothing.
  view->AddComponent<engine::RectMask2D>();
  add<Image>("Row", {40, 200}, {}, view.get());
  auto stencil = add<Image>("Round", {40, 40}, {-300, 0});
  // Here the masking object is itself an image, so it is reported as well, beneath its child
  // Photo.
  stencil->object()->AddComponent<engine::Mask>();
  add<Image>("Photo", {40, 200}, {}, stencil->object());
  frame();
  EXPECT_EQ(hits({940, 360}), (std::vector<std::string>{"Row"}));
  EXPECT_TRUE(hits({940, 420}).empty());
  EXPECT_EQ(hits({340, 360}), (std::vector<std::string>{"Photo", "Round"}));
  EXPECT_TRUE(hits({340, 420}).empty());
}

TEST_F(GraphicRaycast, ScriptsRaycastAndGraphicsTurnedAroundStillTakeTouches) {
  auto card = add<Image>("Card", {100, 100});
  // Half a turn about y leaves the card over the same screen area but facing away. It is still hit
  // by default and drops out once reversed graphics are ignored.
  card->transform().set_local_euler({0, 180, 0});
  frame();
  script::ScriptState lua;
  lua.set_global("raycaster", reflect::Value(Ref<reflect::Object>(raycaster)));
  const auto r = lua.run(R"(
    local hits = raycaster:RaycastAll(Host.Engine.Vector2(650, 360))
    return #hits, hits[1].gameObject.name, hits[1].isValid
  )");
  EXPECT_EQ(r[0].as_int(), 1);
  EXPECT_EQ(r[1].as_text(), "Card");
  EXPECT_TRUE(r[2].as_bool());
  raycaster->m_IgnoreReversedGraphics = true;
  EXPECT_TRUE(hits({650, 360}).empty());
}

}  // namespace
}  // namespace canvastest
