// The road of a card play, as a script walks it: a fanned hand dealt on the table template, then one
// card flying to the pile by card tweens, bending as it goes. Drawn for real; set VUSK_CARD_SHOTS to a
// folder to keep the frames.
#include <cstdlib>

#include "base/file.h"
#include "engine/render/gl/device.h"
#include "engine/tween/tween_manager.h"
#include "fx/cards/card_effect_manager.h"
#include "fx/cards/card_res_manager.h"
#include "render_objects_fixture.h"
#include "scene/card_table.h"

namespace {

using namespace render_objects_test;
using VUSK::Engine::CardEffectManager;

const std::string kTablePrefab = "Assets/Res/Character/NPC/VYKCard/Prefab/CardTablePrefab.prefab";

// Adds a perspective camera, the table prefab and a tween manager of its own to the base fixture.
// The dictionaries and the prefab pointer are static and outlive a test, so they are cleared here
// or in the destructor to keep one test's cards out of the next.
struct CardRoad : RenderObjects {
  static constexpr int kWidth = 640, kHeight = 360;
  engine::TweenManager tweens;
  // Makes the manager above the current one for as long as the fixture lives. It must stay
  // declared after `tweens`: members are destroyed in reverse order, so the scope ends before the
  // manager it points to.
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};

  CardRoad() : RenderObjects(true, kWidth, kHeight) {
    CardTable::localPosBuffDic.clear();
    CardTable::localRoaBuffDic.clear();
    CardTable::publicRoaBuffDic.clear();
    auto& camera = *screen->camera;
    camera.orthographic = false;
    camera.fieldOfView = 45;
    camera.farClipPlane = 100;
    camera.backgroundColor = engine::Color(0.08f, 0.08f, 0.1f, 1);
    camera.transform().set_position(glm::vec3(0, 5.2f, -5.6f));
    camera.transform().LookAt(glm::vec3(0, 0, -0.6f));
    start();
    VUSK::Engine::CardResManager::CardTablePrefabNew = load<engine::SceneObject>(kTablePrefab);
  }
  ~CardRoad() override {
    // Runs before the members and the base are destroyed, so no tween is left to act on a card
    // that is gone.
    tweens.KillAll();
    CardEffectManager::tweenDic.clear();
    CardEffectManager::seqDic.clear();
    VUSK::Engine::CardResManager::CardTablePrefabNew = nullptr;
  }
  // Projects a point of the world to the screen and reads the pixel there, cutting the fraction
  // off; the point has to be in view.
  engine::Color32 at(glm::vec3 world) {
    const auto p = screen->camera->WorldToScreenPoint(engine::Vector3(world));
    return screen->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void save(const char* name) {
    if (const char* shots = std::getenv("VUSK_CARD_SHOTS"))
      screen->save_png(std::filesystem::path(shots) / name);
  }
  glm::vec3 position(const std::string& card) { return object<CRenderObject>(card)->transform().position(); }
};

TEST_F(CardRoad, AScriptDealsAFannedHandAndACardFliesToThePileBendingAsItGoes) {
  // Card indexes run from 0 to 6 while the script tables start at 1, hence i % 4 + 1: the fifth
  // card, i = 4, takes the first symbol again. The step of 0.004 in height keeps overlapping cards
  // from lying in one plane.
  run(R"(
    local RO, Kind, V3 = Host.CRenderObject, Host.EnumROType, Host.Engine.Vector3
    M = Host.CardEffectManager
    t = Host.CardResManager.Inst:CreateCardTable()
    local symbols = {"card_symbol_star", "card_symbol_ring", "card_symbol_bars", "card_symbol_diamond"}
    local colours = {"#2f5fb0", "#c83228", "#f0a030", "#3a9a50"}
    hand = {}
    for i = 0, 6 do
      local c = RO.CreateRenderObject(Kind.eCard, nil, "", 0)
      c:UpdateMat4Card("card_face_light", symbols[i % 4 + 1], colours[i % 4 + 1])
      c.transform:SetParent(t.myCardAre, false)
      c.transform.localScale = V3(0.47, 0.47, 0.47)
      local p = t:getPosByCardIdx(i, 7)
      c.transform.localPosition = V3(p.x, 0.004 * i, p.z)   -- each card just over the last
      c.transform.localEulerAngles = t:getLocalRotationByIdx(i, 7)
      hand[#hand + 1] = c
    end
  )");
  frames(2);
  save("card_road_hand.png");
  // Fanned: left to right, the middle card highest up the table, a card face over the felt.
  EXPECT_LT(position("hand[1]").x, position("hand[4]").x);
  EXPECT_LT(position("hand[4]").x, position("hand[7]").x);
  // hand[4] is index 3, the middle of seven.
  EXPECT_GT(position("hand[4]").z, position("hand[1]").z);
  // The last card lies on top of the others, so nothing covers its middle.
  const engine::Color32 face = at(position("hand[7]"));
  // The three channels must average over 120. The camera's background is at most 0.1, about 26 of
  // 255, so an undrawn card cannot pass.
  EXPECT_GT(face.r + face.g + face.b, 3 * 120);

  // Reparenting with `true` keeps the card where it is in the world, so it sets out from the hand
  // while the path's points are already local to the pile. The bend is two tweens: 0 to 100 from
  // the start, then 100 to 0 inserted at 0.4, so the card lies flat again when the 0.8 s of move
  // and turn are over.
  run(R"(
    local V3 = Host.Engine.Vector3
    card = hand[4]
    card.transform:SetParent(t.pileCardAre, true)
    done = false
    seq = M.Vello_CreateSequence2(function() done = true end)
    M.Vello_Insert2Sequence(seq, 0, M.Vello_DoTweenLocalMovePath(card, {V3(0.3, 1.4, -0.6), V3(0, 0.16, 0)}, 0.8, nil, false))
    M.Vello_Insert2Sequence(seq, 0, M.Vello_DoTweenLocalRotate2(card, V3(0, 0, 0), 0.8, nil, false))
    M.Vello_Insert2Sequence(seq, 0, M.Vello_DoTweenLocalBlendSharp(card, 0, 0, 100, 0.4, nil, 4, 1, false))
    M.Vello_Insert2Sequence(seq, 0.4, M.Vello_DoTweenLocalBlendSharp(card, 0, 100, 0, 0.4, nil, 4, 1, false))
    M.Vello_PlaySequence(seq)
  )");
  const auto mesh = object<CCardRenderObject>("card")->GetCardMeshRenderer();
  frames(25);  // 0.4 s: high over the table, fully bent
  save("card_road_flight.png");
  EXPECT_GT(mesh->GetBlendShapeWeight(0), 95);
  EXPECT_GT(position("card").y, 0.8f);
  EXPECT_FALSE(run("return done").at(0).as_bool());
  // With 25 frames to 0.4 s, 26 more end just past the 0.8 s, leaving a frame for the completion
  // callback.
  frames(26);
  save("card_road_pile.png");
  EXPECT_TRUE(run("return done").at(0).as_bool());
  // The path's last point is added to the pile's world position as it is, which is right only
  // while the pile area is upright and unscaled.
  EXPECT_NEAR(glm::distance(position("card"),
                            object<CardTable>("t")->pileCardAre->position() + glm::vec3(0, 0.16f, 0)),
              0, 1e-3);
  EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 0, 1e-3);
  // Nothing has been killed yet, so empty dictionaries show that tweens and sequence remove their
  // own entries when they finish.
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());
  EXPECT_TRUE(CardEffectManager::seqDic.empty());
  // The script found its card again by path, as a render object.
  EXPECT_TRUE(run("return M.Vello_GetRenderObject(t, 'PileCardAre/' .. card.gameObject.name) == card")
                  .at(0)
                  .as_bool());
}

}  // namespace
