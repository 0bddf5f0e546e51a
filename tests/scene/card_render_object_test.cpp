// Cards from scripts: faces, tints, backs and numbers from the card-face texture manager, the
// latest-request rule per texture slot, bending, the special card effects and the pool.
#include "engine/input/event_data.h"
#include "render_objects_fixture.h"
#include "scene/render_objects/render_object_pool_manager.h"
#include "scene/render_objects/render_object_tag.h"

namespace {

using namespace render_objects_test;
using TextureRef = reflect::Ref<engine::Texture2D>;

// Starts the scene and leaves the script globals RO, Kind and make() for the tests. Objects are
// made in script under a global name and fetched in C++ by that name, so both sides look at the
// same card.
struct CardTest : RenderObjects {
  CardTest() {
    start();
    run(R"(
      RO = Host.CRenderObject
      Kind = Host.EnumROType
      function make(kind) return RO.CreateRenderObject(kind, nil, "", 0) end
    )");
  }
  /// The texture manager's texture of that name, as a card gets it.
  TextureRef texture(const std::string& name) {
    // The callback writes to this local by reference, so it has to run inside the call, as it does
    // for loaded textures. Do not use this after hold_requests(), which puts the callback off.
    TextureRef got;
    NewCardResourceManager::Instance().GetTextureAsync(
        name, "probe",
        NewCardResourceManager::TextureCallback::from([&](std::string, TextureRef t) { got = t; }));
    return got;
  }
  /// Puts a script stand-in in front of the texture manager: requests wait in `pending` until the
  /// test answers them, in any order, with textures made here.
  void hold_requests() {
    // Replaces GetTextureAsync through the hotfix bridge. Requests are numbered from 1 in the
    // order they were made, and asked(from) joins their names from that number on, or from the
    // first when none is given.
    run(R"(
      pending = {}
      bridge.hotfix(Host.NewCardResourceManager, "GetTextureAsync", function(self, name, guid, callback)
        pending[#pending + 1] = {name = name, guid = guid, callback = callback}
      end)
      function asked(from)
        local names = {}
        for i = from or 1, #pending do names[#names + 1] = pending[i].name end
        return table.concat(names, ",")
      end
    )");
  }
  /// Answers request `i` with a texture of its own name.
  TextureRef answer(int i) {
    // The request stays in `pending` after its answer, so the numbers of the others do not shift
    // and a test can answer in any order.
    const std::string name = run("return pending[" + std::to_string(i) + "].name")[0].as_text();
    auto made = reflect::make<engine::Texture2D>(2, 2);
    made->name = "answer:" + name;
    lua().set_global("answered", reflect::Value(made));
    // The request's own guid goes back with the texture, which is how the receiver can tell a
    // current answer from an outdated one.
    run("local p = pending[" + std::to_string(i) + "]; p.callback(p.guid, answered)");
    return made;
  }
  static std::string name_of(const reflect::Ref<engine::Texture>& t) { return t ? t->name : "none"; }
  // Slot 1 is the face, 0 the back and 2 the outline; at() throws if the card has fewer materials.
  static reflect::Ref<engine::Material> face(const reflect::Ref<CCardRenderObject>& card, size_t slot = 1) {
    return card->cardMesh->sharedMaterials.at(slot);
  }
};

TEST_F(CardTest, EachCardShowsItsOwnFaceTintAndBack) {
  // Loaded textures answer inside the call: the face is on before UpdateMat4Card returns.
  run(R"(
    a = make(Kind.eCard); b = make(Kind.eCard)
    a:UpdateMat4Card("card_face_light", "card_symbol_star", "#ff8000")
    b:UpdateMat4Card("card_face_dark", "card_symbol_ring", "green")
    a:SetCustomCardBack(1)
    a:DropCardMode()
    b:ColorFactor(0.5)
  )");
  const auto a = object<CCardRenderObject>("a"), b = object<CCardRenderObject>("b");
  ASSERT_TRUE(a && b && a->cardMesh);
  // Different material objects, not just different values: with a shared one, the second card's
  // tint would overwrite the first's.
  EXPECT_NE(face(a), face(b));
  EXPECT_EQ(face(a)->GetTexture("_BackGroundTex"), texture("card_face_light"));
  EXPECT_EQ(face(a)->GetTexture("_DecoTex1"), texture("card_symbol_star"));
  // "#ff8000" splits into ff, 80 and 00, which is 255, 128 and 0, each divided by 255.
  EXPECT_EQ(face(a)->GetColor("_DecoColor"), engine::Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(face(b)->GetTexture("_DecoTex1"), texture("card_symbol_ring"));
  // The name "green" stands for (0, 128, 0), as in HTML, and not for full green.
  EXPECT_EQ(face(b)->GetColor("_DecoColor"), engine::Color(0, 128 / 255.0f, 0, 1));
  EXPECT_FLOAT_EQ(face(b)->GetFloat("_ColorFactor"), 0.5f);
  EXPECT_EQ(face(a, 0)->GetTexture("_BackGroundTex"), texture("custom_card_back_face_1"));
  // This card never asked for a back, so the one put on the other card must not show up here.
  EXPECT_FALSE(face(b, 0)->GetTexture("_BackGroundTex"));
  EXPECT_EQ(face(a, 2)->GetColor("_OutlineColor"), engine::Color(0, 0, 0, 0.2745f));
  // Read from the class and not from a card: the path of the back last chosen is shared by all of
  // them.
  EXPECT_EQ(run("return Host.CCardRenderObject.bgPath")[0].as_text(), "custom_card_back_face_1");
  EXPECT_EQ(a->m_TmpCardInfo,
            "cardFrontBg=card_face_light, cardFrontContent=card_symbol_star, cardFrontColor=#ff8000");

  // The template's materials, which every new card copies, carry none of it.
  const auto tmpl =
      CRenderObject::CCardROResourceNew->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  // A card that wrote to these materials instead of its own copies would pass its face on to every
  // card made later.
  for (const auto& material : tmpl->sharedMaterials) {
    EXPECT_FALSE(material->GetTexture("_DecoTex1"));
    EXPECT_FALSE(material->GetTexture("_BackGroundTex"));
  }
  // No colour means white; the render queue and shader of the back are the card's own.
  run(R"(b:UpdateMat4Card("card_face_dark", "card_symbol_ring", ""); b:SetCardBackRenderQueue(7))");
  EXPECT_EQ(face(b)->GetColor("_DecoColor"), engine::Color(1, 1, 1, 1));
  // The argument is an offset from 3000, so 7 gives 3007. The other card still has -1, the value
  // of a queue nobody has set.
  EXPECT_EQ(face(b, 0)->renderQueue, 3007);
  EXPECT_EQ(face(a, 0)->renderQueue, -1);
}

// Requests are numbered as asked: 1 and 2 are the first face, 3 and 4 the second, 5 and 6 the two
// backs. Face textures come in pairs that belong together, while a back stands alone.
TEST_F(CardTest, OnlyTheLatestRequestOfEachSlotReachesTheCard) {
  hold_requests();
  run(R"(
    card = make(Kind.eCard)
    card:UpdateMat4Card("bg1", "c1", "")
    card:UpdateMat4Card("bg2", "c2", "#0000ff")
    card:SetCustomCardBack(3)
    card:SetCustomCardBack(4)
  )");
  EXPECT_EQ(run("return asked()")[0].as_text(),
            "bg1,c1,bg2,c2,custom_card_back_face_3,custom_card_back_face_4");
  const auto card = object<CCardRenderObject>("card");
  // The second face: one texture of it alone shows nothing; the first face's answers, coming
  // last, change nothing and never mix in.
  answer(4);
  // Only the second face's symbol is here. The card waits for its background, so that a
  // half-changed face is never seen.
  EXPECT_FALSE(face(card)->GetTexture("_DecoTex1"));
  // The background of the first face arrives while the second still lacks its own. It must not be
  // taken as the missing half, which would show bg1 with c2.
  answer(1);
  answer(3);
  answer(2);
  EXPECT_EQ(name_of(face(card)->GetTexture("_BackGroundTex")), "answer:bg2");
  EXPECT_EQ(name_of(face(card)->GetTexture("_DecoTex1")), "answer:c2");
  EXPECT_EQ(face(card)->GetColor("_DecoColor"), engine::Color(0, 0, 1, 1));
  // The newer back is answered first, so the older answer that follows would replace it if it were
  // not dropped.
  answer(6);
  answer(5);
  EXPECT_EQ(name_of(face(card, 0)->GetTexture("_BackGroundTex")), "answer:custom_card_back_face_4");
}

TEST_F(CardTest, APooledCardComesBackCleanAndLateAnswersOfItsLastUseAreDropped) {
  // Touches everything a use can leave behind: face, back, outline, bend, name and layer. This
  // runs before requests are held, so the textures really are on the card and there is something
  // to clear.
  run(R"(
    card = make(Kind.eCard)
    card:UpdateMat4Card("card_face_light", "card_symbol_diamond", "#ff0000")
    card:SetCustomCardBack(1)
    card:HandCardMode()
    card:SetInnerBend(60)
    card:Vello_SetName("hand_3")
    card:Vello_SetLayer(4)
  )");
  hold_requests();
  run(R"(card:UpdateMat4Card("bg_late", "content_late", "#00ff00"))");
  run("card:Destroy(); again = make(Kind.eCard)");
  const auto card = object<CCardRenderObject>("again");
  // The rest means something only if the pool handed back the very same card; a new one would be
  // clean anyway.
  ASSERT_EQ(card, object<CCardRenderObject>("card"));
  // These two answer the request made just before Destroy(). Together they complete a face, so
  // without the check on the last use they would show on the card now in play.
  answer(1);
  answer(2);  // of the last use: dropped
  const auto tmpl =
      CRenderObject::CCardROResourceNew->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  EXPECT_FALSE(face(card)->GetTexture("_DecoTex1"));
  EXPECT_FALSE(face(card)->GetTexture("_BackGroundTex"));
  // A clean card matches the template, so the values are compared with the template's materials
  // and not with fixed numbers.
  EXPECT_EQ(face(card)->GetColor("_DecoColor"), tmpl->sharedMaterials[1]->GetColor("_DecoColor"));
  EXPECT_FALSE(face(card, 0)->GetTexture("_BackGroundTex"));
  EXPECT_EQ(face(card, 2)->GetColor("_OutlineColor"), tmpl->sharedMaterials[2]->GetColor("_OutlineColor"));
  // Guards the line above: if the template's outline were this colour itself, that comparison
  // would pass even with nothing reset.
  EXPECT_NE(face(card, 2)->GetColor("_OutlineColor"), engine::Color(0, 0, 0, 0.2f));
  EXPECT_EQ(run("return again:GetBlendSharp(0), again:Vello_GetLayer(), again.gameObject.name"),
            (reflect::ValueList{0.0, 0, "CardBend(Clone)"}));
  EXPECT_TRUE(card->m_TmpCardInfo.empty());
  // Its materials are still its own.
  run("other = make(Kind.eCard)");
  // Cleaning must restore values and not put the template's materials back on the card, or two
  // cards would share one face.
  EXPECT_NE(face(card), face(object<CCardRenderObject>("other")));
}

TEST_F(CardTest, BlendShapesAreClampedAndBadIndexesIgnored) {
  run("card = make(Kind.eCard)");
  const auto card = object<CCardRenderObject>("card");
  ASSERT_EQ(card->cardMesh->sharedMesh->blendShapeCount(), 7);
  // The cases run in order on one card, so each row also lists what the earlier calls left. After
  // SetOuterBend(25), a weight of 150 for shape 2 is cut to 100 while shape 1 keeps its 25; -3
  // becomes 0; indexes -1 and 7 lie outside 0 to 6 and change nothing.
  struct Case {
    const char* call;
    std::vector<float> weights;  // shapes 0 to 6 afterwards
  } cases[] = {
      {"card:SetInnerBend(40)", {40, 0, 0, 0, 0, 0, 0}},
      {"card:SetOuterBend(25)", {0, 25, 0, 0, 0, 0, 0}},
      {"card:SetBlendSharp(2, 150)", {0, 25, 100, 0, 0, 0, 0}},
      {"card:SetBlendSharp(6, -3)", {0, 25, 100, 0, 0, 0, 0}},
      {"card:SetBlendSharp(-1, 50); card:SetBlendSharp(7, 50)", {0, 25, 100, 0, 0, 0, 0}},
      {"card:SetBlendSharp(4, 30.5)", {0, 25, 100, 0, 30.5f, 0, 0}},
      {"card:ReSetBend()", {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    run(c.call);
    for (int i = 0; i < 7; ++i)
      EXPECT_FLOAT_EQ(run("return card:GetBlendSharp(" + std::to_string(i) + ")")[0].as_number(),
                      c.weights[i]);
  }
  // Reading a shape that does not exist gives 0 and raises no error in the script.
  EXPECT_EQ(run("return card:GetBlendSharp(9), card:GetCardMeshRenderer() == card.cardMesh"),
            (reflect::ValueList{0.0, true}));
  // No main camera: no screen point.
  EXPECT_EQ(card->GetLeftCenterWorldPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(CardTest, ActionCardsShowOneOrTwoDigitsOverTheSharedBackground) {
  hold_requests();
  // The units are asked for before the tens. 42 asks for 2 and 4; 123 asks for 3 and 12, as the
  // tens are the number divided by 10 and are not split further; -3 is below 10 and goes out whole
  // as one picture. Two pictures set the second part of _NumUV to 1 and move apart by 0.2 each
  // way; one picture stays in the middle.
  struct Case {
    int number;
    const char* asked;
    engine::Vector4 uv;
    engine::Vector2 units_offset, tens_offset;
  } cases[] = {
      {7, "custom_card_empty_back_0,7", {1, 0, 0, 0}, {0, 0}, {0, 0}},
      {42, "custom_card_empty_back_0,2,4", {1, 1, 0, 0}, {-0.2f, 0}, {0.2f, 0}},
      {123, "custom_card_empty_back_0,3,12", {1, 1, 0, 0}, {-0.2f, 0}, {0.2f, 0}},
      {-3, "custom_card_empty_back_0,-3", {1, 0, 0, 0}, {0, 0}, {0, 0}},
  };
  run("action = make(Kind.eCardAction)");
  const auto action = object<CCardActionRenderObject>("action");
  ASSERT_TRUE(action && action->cardBack);
  // Taken before the first number is set, so the loop can check that the card has moved to a
  // material of its own.
  const auto template_material = action->cardBack->sharedMaterial();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Earlier rows leave their requests in the list, so this row's begin one past the present
    // count.
    const int from = static_cast<int>(run("return #pending")[0].as_int()) + 1;
    run("action:updateMat4Card(" + std::to_string(c.number) + ")");
    EXPECT_EQ(lua().call("asked", {reflect::Value(from)})[0].as_text(), c.asked);
    const int count = static_cast<int>(run("return #pending")[0].as_int());
    for (int i = from; i <= count; ++i) answer(i);
    const auto shown = action->cardBack->sharedMaterial();
    EXPECT_NE(shown, template_material);
    EXPECT_EQ(shown->GetVector("_NumUV"), c.uv);
    EXPECT_EQ(shown->GetTextureOffset("_Num1Tex"), c.units_offset);
    EXPECT_EQ(shown->GetTextureOffset("_Num2Tex"), c.tens_offset);
    EXPECT_EQ(name_of(shown->GetTexture("_BackGroundTex")), "answer:custom_card_empty_back_0");
  }

  // One action card changes the background every action card asks for next.
  run("action:SetCustomCardBack(5); other = make(Kind.eCardAction); other:updateMat4Card(8)");
  // A one-digit number makes two requests, background and then digit, so the background is the
  // last but one.
  EXPECT_EQ(run("return pending[#pending - 1].name")[0].as_text(), "custom_card_empty_back_5");

  // A tens digit still on its way from a large number does not complete it over a newer small one.
  int first = static_cast<int>(run("return #pending")[0].as_int()) + 1;
  // Counting from `first`: 0 is the background, 1 the 2 and 2 the 4 of 42; then 3 is the
  // background and 4 the digit of the number 6.
  run("action:updateMat4Card(42)");
  answer(first);      // background
  answer(first + 1);  // units
  run("action:updateMat4Card(6)");
  answer(first + 3);
  answer(first + 4);
  EXPECT_EQ(name_of(action->cardBack->sharedMaterial()->GetTexture("_Num1Tex")), "answer:6");
  // All three textures of 42 have now arrived. If they were counted without regard to the newer
  // request, the card would go back from 6 to 42.
  answer(first + 2);  // the tens of 42, last
  EXPECT_EQ(name_of(action->cardBack->sharedMaterial()->GetTexture("_Num1Tex")), "answer:6");
  EXPECT_EQ(action->cardBack->sharedMaterial()->GetVector("_NumUV"), engine::Vector4(1, 0, 0, 0));
}

// The effect is built by hand with three meshes, to be given first more cards than it can show and
// then fewer.
TEST_F(CardTest, SpecialEffectsShowTheCardsTheyAreGivenUpToTheirMeshes) {
  auto tornado = reflect::make<engine::SceneObject>("Tornado");
  auto effect = tornado->AddComponent<CVIPCardEffectRenderObject>();
  for (int i = 0; i < 3; ++i) {
    auto mesh = reflect::make<engine::SceneObject>("Card" + std::to_string(i));
    mesh->transform().SetParent(&tornado->transform(), false);
    auto skin = mesh->AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMaterials.resize(4);  // one slot more than a card has: it keeps its own
    effect->_skinnedMeshRenderers.push_back(skin);
  }
  CRenderObject::AssetTornado = tornado;
  // Four cards for three meshes: the list keeps all four, and the one without a mesh is simply not
  // drawn.
  run(R"(
    fx = make(Kind.eTornado)
    cards = {make(Kind.eCard), make(Kind.eCard), make(Kind.eCard), make(Kind.eCard)}
    fx:Initialize(cards)
  )");
  const auto fx = object<CVIPCardEffectRenderObject>("fx");
  ASSERT_TRUE(fx);
  EXPECT_EQ(fx->_cardRenderObjects.size(), 4u);
  const auto card0 = object<CCardRenderObject>("cards[1]");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(fx->_skinnedMeshRenderers[i]->gameObject()->activeSelf());
    // A card has materials for slots 0 to 2 only, so the fourth stays as empty as resize() left
    // it.
    EXPECT_FALSE(fx->_skinnedMeshRenderers[i]->sharedMaterials[3]);
  }
  // The mesh takes the card's material object itself and not a copy.
  EXPECT_EQ(fx->_skinnedMeshRenderers[0]->sharedMaterials[1], card0->cardMesh->sharedMaterials[1]);

  // The entry that is no card is logged with its script index, 2, and skipped. Two cards remain,
  // so the third mesh is switched off.
  run(R"(fx:Initialize({cards[1], "not a card", cards[2]}))");
  EXPECT_EQ(logged("!!! Fail to get CCardRenderObject: 2"), 1u);
  EXPECT_EQ(fx->_cardRenderObjects.size(), 2u);
  EXPECT_FALSE(fx->_skinnedMeshRenderers[2]->gameObject()->activeSelf());
  // These indexes count from 0, unlike script tables. The third object is still returned though it
  // is switched off; 3 and -1 are out of range and give nil.
  EXPECT_EQ(run("return fx:GetDisplayCardGameObject(2).name, fx:GetDisplayCardGameObject(3), "
                "fx:GetDisplayCardGameObject(-1)"),
            (reflect::ValueList{"Card2", reflect::Value(), reflect::Value()}));
  // Cleanup() drops the cards and returns the effect to the pool, so the next one made is the same
  // object.
  run("fx:Cleanup(); again = make(Kind.eTornado)");
  EXPECT_TRUE(fx->_cardRenderObjects.empty());
  EXPECT_EQ(object<CVIPCardEffectRenderObject>("again"), fx);
}

TEST_F(CardTest, ATaggedModelReportsPressesWithItsRootName) {
  run(R"(
    pressed = {}
    local slots = Host.LumoManager.notifyCallback
    slots.InputHandler_OnPointerDownObject = function(name) pressed[#pressed + 1] = "down:" .. name end
    slots.InputHandler_OnPointerClickObject = function(name) pressed[#pressed + 1] = "click:" .. name end
  )");
  // The tag sits two levels below the root. The script must hear "Wheel", the name at the top of
  // the chain, and not that of the object pressed.
  auto root = world().create_object("Wheel");
  auto part = world().create_object("Part"), collider = world().create_object("Collider");
  part->transform().SetParent(&root->transform(), false);
  collider->transform().SetParent(&part->transform(), false);
  auto tag = collider->AddComponent<CRenderObjectTag>();
  tag->tag = RenderObjectTag::ColourCard;
  auto data = reflect::make<engine::PointerEventData>();
  tag->OnPointerDown(*data);
  tag->OnPointerClick(*data);
  EXPECT_EQ(run("return table.concat(pressed, ',')")[0].as_text(), "down:Wheel,click:Wheel");
}

}  // namespace
