// The scratch card under injected mouse input, driven from Lua: the first press, strokes marking the
// card's cells, the move threshold, segments and their clamped count, and the states that freeze it.
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/instantiate.h"
#include "ui/facade_fixture.h"
#include "ui/widgets/scratch_card.h"

namespace facade_test {
namespace {

using VUSK::UI::EraserState;
using VUSK::UI::ScratchCardTouchState;
using VUSK::UI::UIEraserTexture;

/// A 300 x 400 card in the middle of a 1280 x 720 overlay screen, so that a local point (x, y) of
/// the touch surface is the screen point (640 + x, 360 + y) and, without a UI camera, the world
/// point too. The touch surface reaches 100 past the card on each side. The cover carries the
/// eraser and a material of its own; one mask material.
struct Scratch : Facade {
  reflect::Ref<engine::SceneObject> screen = tappable_screen();
  reflect::Ref<engine::SceneObject> card = world->create_object("Card");
  reflect::Ref<UIEraserTexture> eraser;
  reflect::Ref<ScratchCardTouchState> touch;
  reflect::Ref<engine::Material> cover =
      reflect::make<engine::Material>(engine::Shader::Find("Vyk/UI/ScratchCover"));
  reflect::Ref<engine::Material> mask =
      reflect::make<engine::Material>(engine::Shader::Find("Vyk/UI/ScratchCover"));

  Scratch() {
    auto& rect = card->transform().upgrade();
    rect.SetParent(&screen->transform(), false);
    rect.set_size_delta({300, 400});
    auto cover_object = child("Cover");
    cover_object->AddComponent<engine::Image>()->set_material(cover);
    eraser = cover_object->AddComponent<UIEraserTexture>();
    eraser->m_ScratchImg = cover_object->GetComponent<engine::Image>();
    eraser->maskMat = {mask, nullptr};
    auto surface = child("Touch", 200);
    surface->AddComponent<engine::Image>()->set_color(engine::Color(1, 1, 1, 0));
    touch = surface->AddComponent<ScratchCardTouchState>();
    touch->eraserTextureComp = eraser;
    touch->m_WndCanvas = screen->GetComponent<engine::Canvas>();
    eraser->touchState = touch;
    lua().set_global("eraser", reflect::Value(eraser));
    run(R"(
      Input = Host.Engine.Input
      changes = {}
      eraser.OnStateChanged = function(state) changes[#changes + 1] = state end
      function at(x, y) return 640 + x, 360 + y end
      function press(x, y) Input.InjectMouseButton(0, true, at(x, y)) end
      function move(x, y) Input.InjectMouseMove(at(x, y)) end
      function release(x, y) Input.InjectMouseButton(0, false, at(x, y)) end
    )");
    frame();  // the eraser starts
  }
  ~Scratch() override {
    engine::Input::reset();
    engine::Shader::SetGlobalVectorArray("_ScratchPoints", {});
  }
  /// A child filling the card, `more` wider and higher.
  reflect::Ref<engine::SceneObject> child(const std::string& name, float more = 0) {
    auto o = engine::SceneObject::Create(name);
    auto& rect = o->transform().upgrade();
    rect.SetParent(&card->transform(), false);
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_size_delta({more, more});
    return o;
  }
  /// Runs one injection and the frame that takes it.
  void input(const std::string& call) {
    run(call);
    frame();
  }
  /// A press at the first point, moves through the rest and a release at the last, a frame each.
  void stroke(const std::vector<engine::Vector2>& points) {
    const auto call = [](const char* f, engine::Vector2 p) {
      return std::string(f) + "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    };
    input(call("press", points.front()));
    for (size_t i = 1; i < points.size(); ++i) input(call("move", points[i]));
    input(call("release", points.back()));
  }
  std::vector<int> marked() const {
    std::vector<int> cells;
    for (int i = 0; i < ScratchCardTouchState::CARD_MAX_CELL_COUNT; ++i)
      if (touch->scratchMarkInfo[size_t(i)]) cells.push_back(i);
    return cells;
  }
  std::string changes() {
    return run("local t = table.concat(changes, ' ') changes = {} return t").at(0).as_text();
  }
  int64_t number(const std::string& expression) { return run("return " + expression).at(0).as_int(); }
};

TEST_F(Scratch, CellsSplitTheCardThreeByFourFromTheTopLeft) {
  const struct {
    int cell;
    engine::Rect rect;
  } cases[] = {{0, {-150, 100, 100, 100}},
               {2, {50, 100, 100, 100}},
               {4, {-50, 0, 100, 100}},
               {11, {50, -200, 100, 100}}};
  for (const auto& c : cases) EXPECT_EQ(touch->scratchRectInfo[size_t(c.cell)], c.rect) << c.cell;
}

TEST_F(Scratch, StrokesMarkTheCellsTheirPointsReachAndMovesBelowTheThresholdAreIgnored) {
  const struct {
    const char* what;
    std::vector<engine::Vector2> points;
    std::vector<int> marks;  // after this stroke, over the earlier ones
    int points_taken;        // by the eraser, in all
  } cases[] = {
      {"a press alone takes a point and marks nothing", {{-100, 150}}, {}, 1},
      {"9 units on both axes are too few", {{-110, 150}, {-101, 159}}, {}, 2},
      {"12 along x alone counts", {{-120, 150}, {-108, 150}}, {0}, 4},
      // Each point lands in the cell that holds it: left and bottom edges belong to the cell.
      {"across the top row and down", {{-60, 150}, {-50, 150}, {-50, 99}, {40, 40}}, {0, 1, 4}, 8},
      {"strokes over marked cells add none", {{-100, 150}, {0, 150}, {-100, 150}}, {0, 1, 4}, 11},
  };
  for (const auto& c : cases) {
    stroke(c.points);
    EXPECT_EQ(marked(), c.marks) << c.what;
    EXPECT_EQ(eraser->curIndex, c.points_taken) << c.what;
    EXPECT_EQ(changes(), "4") << c.what;                  // each press on the card
    EXPECT_EQ(number("eraser.EraseState"), 0) << c.what;  // a release makes it ready again
  }
  EXPECT_EQ(number("eraser:GetCurrMarkCount()"), 3);
  EXPECT_EQ(number("eraser:GetMaxMarkCount()"), 12);
  // The release kept the segments: it does not reset.
  EXPECT_EQ(eraser->m_ScratchPoints.size(), 6u);
  EXPECT_EQ(engine::Shader::GetGlobalVectorArray("_ScratchPoints")[0], engine::Vector4(540, 510, 530, 510));
  EXPECT_EQ(cover->GetFloat("_ScratchPointNum"), 6);
  EXPECT_EQ(mask->GetFloat("_ScratchPointNum"), 6);

  run("eraser:DumpMarkInfo()");
  EXPECT_EQ(logged("******* Dump ScratchMarkInfo Begin *********"), 1u);
  EXPECT_EQ(logged("Index: 4, Mark: True"), 1u);
  EXPECT_EQ(logged("Index: 3, Mark: False"), 1u);
  EXPECT_EQ(logged("******* Dump ScratchMarkInfo End *********\n"), 1u);
}

TEST_F(Scratch, APressWhileHeldIsBeingErasedAndTheFramePollFollowsThePointer) {
  input("press(-100, 150)");
  EXPECT_EQ(number("eraser.EraseState"), 1);
  EXPECT_TRUE(run("return eraser.Moving").at(0).as_bool());
  input("move(-70, 150)");
  input("move(-70, 120)");
  EXPECT_EQ(eraser->curIndex, 3);
  EXPECT_EQ(marked(), std::vector<int>{0});
  input("release(-70, 120)");
  EXPECT_FALSE(run("return eraser.Moving").at(0).as_bool());
  input("move(100, 0)");  // no longer held
  EXPECT_EQ(eraser->curIndex, 3);
}

TEST_F(Scratch, APressOffTheCardChangesNothingUntilTheFingerMovesOntoIt) {
  stroke({{-200, 0}, {-220, 10}});
  EXPECT_EQ(changes(), "");
  EXPECT_EQ(number("eraser.EraseState"), 0);
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(eraser->curIndex, 0);

  // Moving onto the card scratches, without the callback and without being in eErasing.
  input("press(-200, 0)");
  input("move(-100, -10)");
  EXPECT_EQ(changes(), "");
  EXPECT_EQ(number("eraser.EraseState"), 0);
  EXPECT_EQ(marked(), std::vector<int>{6});
  EXPECT_EQ(eraser->curIndex, 1);
}

TEST_F(Scratch, TheShaderArrayHoldsTwentySegmentsAndLaterPointsAppendWithTheCountClamped) {
  std::vector<engine::Vector2> points;
  for (int i = 0; i < 45; ++i) points.emplace_back(-140 + 6 * i, i % 2 ? -180 : -168);
  stroke(points);
  const auto shader = engine::Shader::GetGlobalVectorArray("_ScratchPoints");
  ASSERT_EQ(shader.size(), 20u);
  EXPECT_EQ(shader[19], engine::Vector4(640 - 140 + 6 * 38, 360 - 168, 640 - 140 + 6 * 39, 360 - 180));
  EXPECT_EQ(eraser->curIndex, 40);
  // Every further point is another half-filled entry, not in the shader's array.
  ASSERT_EQ(eraser->m_ScratchPoints.size(), 25u);
  EXPECT_EQ(eraser->m_ScratchPoints[24], engine::Vector4(640 - 140 + 6 * 44, 360 - 168, 0, 0));
  EXPECT_EQ(cover->GetFloat("_ScratchPointNum"), 21);
  EXPECT_EQ(engine::Shader::GetGlobalVectorArray("_ScratchPoints"), shader);
}

TEST_F(Scratch, PointsCloserThanTheSpacingToTheLastPointAreDropped) {
  eraser->sampleFreq = 15;
  const struct {
    engine::Vector2 at;
    int taken;  // points in all after this one
  } cases[] = {
      {{100, 100}, 1}, {{130, 100}, 2},
      {{120, 100}, 2},  // 10 from the last point, though 20 from the segment's start
      {{145, 100}, 3},  // exactly the spacing
      {{150, 108}, 3},
  };
  for (const auto& c : cases) {
    run("eraser:GenerateMaskGo(Host.Engine.Vector2(" + std::to_string(c.at.x) + ", " +
        std::to_string(c.at.y) + "))");
    EXPECT_EQ(eraser->curIndex, c.taken) << c.at.x;
  }
}

TEST_F(Scratch, EraseAllAndLockFreezeTheCardAndAStartResetsItButKeepsTheMarks) {
  stroke({{-100, 150}, {0, 150}});
  changes();
  run("eraser:EraseAll()");
  EXPECT_EQ(number("eraser.EraseState"), 2);
  EXPECT_EQ(number("eraser:GetCurrMarkCount()"), 0);
  EXPECT_EQ(cover->GetFloat("_ScratchPointNum"), 0);
  stroke({{-100, 150}, {0, 150}});
  EXPECT_EQ(changes(), "");
  EXPECT_EQ(number("eraser.EraseState"), 2);
  EXPECT_EQ(eraser->curIndex, 2);

  run("eraser:SetState(Host.VUSK.UI.EraserState.eStart)");
  EXPECT_EQ(eraser->curIndex, 0);
  EXPECT_TRUE(eraser->m_ScratchPoints.empty());
  EXPECT_EQ(engine::Shader::GetGlobalVectorArray("_ScratchPoints"), std::vector<engine::Vector4>(20));
  stroke({{-100, 150}, {-60, 150}, {0, 150}});
  EXPECT_EQ(marked(), (std::vector<int>{0, 1}));
  run("eraser:Reset()");
  EXPECT_EQ(marked(), (std::vector<int>{0, 1}));

  run("eraser:SetState(Host.VUSK.UI.EraserState.eLock)");
  stroke({{-100, 0}, {0, 0}});
  EXPECT_EQ(number("eraser.EraseState"), 3);
  EXPECT_EQ(marked(), (std::vector<int>{0, 1}));

  run("eraser.ScratchGridCount = 7");
  EXPECT_EQ(number("eraser.ScratchGridCount"), 7);
}

TEST_F(Scratch, TheFacadeFindsTheEraserAndDestroyingItDropsTheCallbackAndTheMarks) {
  lua().set_global("card", reflect::Value(card));
  EXPECT_TRUE(run("return Host.VUSK.UI.UIManager.Vello_GetKAGUEraserTexture(card, 'Cover', true) == eraser")
                  .at(0)
                  .as_bool());
  stroke({{-100, 150}, {0, 150}});
  ASSERT_FALSE(marked().empty());
  engine::DestroyImmediate(eraser->gameObject());
  EXPECT_TRUE(marked().empty());
  EXPECT_FALSE(eraser->OnStateChanged);
  stroke({{-100, 150}, {0, 150}});  // the surface without its eraser ignores the card
  EXPECT_TRUE(marked().empty());
}

}  // namespace
}  // namespace facade_test
