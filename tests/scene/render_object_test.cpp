// Render objects driven from scripts: the factory and its pools, model loads, clips, slots,
// attached effects, visibility and material swaps.
#include "engine/animation/animation.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "fx/ifx.h"
#include "host/core/client_object_root.h"
#include "reflect/builder.h"
#include "render_objects_fixture.h"
#include "scene/render_objects/render_object_pool_manager.h"
#include "support/picture.h"
#include "ui/widgets/key_info.h"

namespace rotest {

/// An attached effect as the effect manager hands them out: its destruction detaches it.
class TestFx : public reflect::Object, public VUSK::Engine::IFX {
 public:
  uint32_t id = 0;
  bool visible = true;
  int destroyed = 0;
  std::vector<reflect::Ref<CRenderObject>> holders;

  uint32_t GetFxId() const override { return id; }
  uint32_t GetEndFxId() const override { return 0; }
  bool get_Visible() const override { return visible; }
  void set_Visible(bool v) override { visible = v; }
  reflect::Ref<engine::SceneObject> get_gameObject() const override { return {}; }
  void SetChildActiveCmd(const std::string&, bool) override {}
  void ApplyChildActiveCmd() override {}
  void Destroy() override {
    ++destroyed;
    for (const auto& holder : holders) holder->UnRefFX(reflect::Ref<reflect::Object>(this));
  }
};

}  // namespace rotest

VUSK_CLASS(rotest::TestFx, reflect::Object) {}

namespace {

using namespace render_objects_test;
using rotest::TestFx;

// A model with two root-bone candidates, a head, a skinned body and two clips and a clip of no length.
const char* kHero = R"({"name": "Hero",
  "components": [{"type": "Animation", "fields": {"playAutomatically": false, "clips": [
    {"asset": "Assets/Res/Test/Anim/Idle.anim"}, {"asset": "Assets/Res/Test/Anim/Walk.anim"},
    {"asset": "Assets/Res/Test/Anim/Pose.anim"}]}}],
  "children": [
    {"name": "Bone01", "transform": {"position": [0, 0.5, 0]}},
    {"name": "Bip01", "transform": {"position": [0, 2, 0]}, "children": [
      {"name": "Bip01 Head", "transform": {"position": [0, 1, 0]}}]},
    {"name": "body01", "children": [{"name": "Skin", "components": [{"type": "SkinnedMeshRenderer"}]}]}
  ]})";

struct RenderObjectTest : RenderObjects {
  RenderObjectTest() {
    content.put("assets/Res/Test/Model/Hero.prefab", kHero);
    content.put(
        "assets/Res/Test/Model/Plain.prefab",
        R"({"name": "Plain", "children": [{"name": "Box", "components": [{"type": "SkinnedMeshRenderer"}]}]})");
    content.put(
        "assets/Res/Test/Anim/Idle.anim",
        R"({"legacy": true, "curves": [{"path": "Bip01", "type": "Transform", "property": "localPosition.x",
                    "keys": [[0, 0], [1, 1]]}]})");
    content.put(
        "assets/Res/Test/Anim/Walk.anim",
        R"({"legacy": true, "curves": [{"path": "Bip01", "type": "Transform", "property": "localPosition.z",
                    "keys": [[0, 0], [2, 1]]}]})");
    content.put("assets/Res/Test/Anim/Pose.anim", R"({"legacy": true, "curves": []})");
    content.put("assets/Res/Test/Mat/Gold.mat", R"({"fields": {"renderQueue": 2001}})");
    content.put("assets/Res/Test/Mat/Silver.mat", R"({"fields": {"renderQueue": 2002}})");
    content.put("assets/Res/Test/Tex/Skin.png", test_support::png(4, 4));
    start();
    run(R"(
      RO = Host.CRenderObject
      Kind = Host.EnumROType
      function make(kind, name) return RO.CreateRenderObject(kind, nil, name or "", 0) end
    )");
  }
  reflect::Ref<CRenderObject> hero_loaded() {
    run(R"(hero = make(Kind.ePlayerModel, "hero"); hero:LoadMain("Assets/Res/Test/Model/Hero.prefab", "heroes"))");
    const auto hero = object<CRenderObject>("hero");
    EXPECT_TRUE(frames_until([&] { return hero->m_MainObject.alive(); }));
    return hero;
  }
};

TEST_F(RenderObjectTest, TheFactoryMakesEachKindFromItsTemplateAndDestroyGivesItBack) {
  // The two special effects are valid only once their templates exist.
  EXPECT_EQ(run("return RO.IsROTypeValid(Kind.eTornado), RO.IsROTypeValid(Kind.eBlackHole), "
                "RO.IsROTypeValid(Kind.eCard), RO.IsROTypeValid(Kind.eCustomModel)"),
            (reflect::ValueList{false, false, true, true}));
  CRenderObject::AssetTornado = reflect::make<engine::SceneObject>("Tornado");
  CRenderObject::AssetTornado->AddComponent<CVIPCardEffectRenderObject>();
  EXPECT_EQ(run("return RO.IsROTypeValid(Kind.eTornado), RO.IsROTypeValid(Kind.eBlackHole)"),
            (reflect::ValueList{true, false}));

  // A card comes from the render-object pool with its pose reset; the same object comes back.
  run(R"(
    card = make(Kind.eCard, "ignored")
    card.Position = Host.Engine.Vector3(3, 4, 5)
    card:SetScale(2, 2, 2)
    first = card.gameObject
    card:Destroy()
    again = make(Kind.eCard)
    fresh = make(Kind.eCard)
  )");
  const auto card = object<CRenderObject>("again");
  ASSERT_TRUE(dynamic_cast<CCardRenderObject*>(card.get()));
  EXPECT_EQ(run("return again.gameObject == first, fresh.gameObject == first, first.activeSelf"),
            (reflect::ValueList{true, false, true}));
  EXPECT_EQ(card->transform().local_position(), glm::vec3(0));
  EXPECT_EQ(card->transform().local_scale(), glm::vec3(1));
  EXPECT_TRUE(RenderObjectPoolManager::Instance().IsPoolInstance(card->gameObject()));
  EXPECT_EQ(card->transform().parent(), &*RenderObjectPoolManager::Instance()._poolRootTransform);
  run("fresh:Destroy()");
  run("fresh:Destroy()");  // a second return of an idle card changes nothing
  EXPECT_EQ(run("return make(Kind.eCard).gameObject == fresh.gameObject, make(Kind.eCard).gameObject == "
                "fresh.gameObject"),
            (reflect::ValueList{true, false}));

  // An action card is a fresh copy every time, destroyed on return.
  run("action = make(Kind.eCardAction); actionObject = action.gameObject; action:Destroy()");
  ASSERT_TRUE(dynamic_cast<CCardActionRenderObject*>(object<CRenderObject>("action").get()));
  frame();
  EXPECT_FALSE(object<engine::SceneObject>("actionObject"));
  EXPECT_FALSE(run("return make(Kind.eCardAction).gameObject == actionObject")[0].as_bool());

  // A tornado is pooled like a card and carries the effect object.
  run("tornado = make(Kind.eTornado)");
  EXPECT_TRUE(dynamic_cast<CVIPCardEffectRenderObject*>(object<CRenderObject>("tornado").get()));

  // Generic kinds: named, under the client's roots unless given a parent, with a LocalTransform.
  auto roots = world().create_object("ClientRoot");
  auto temp = world().create_object("TempObj"), hall = world().create_object("HallCardRoot");
  CClientObjectRoot::Inst = roots->AddComponent<CClientObjectRoot>().get();
  CClientObjectRoot::Inst->TempObjRoot = reflect::Ref<engine::Transform>(&temp->transform());
  CClientObjectRoot::Inst->HallCardRoot = reflect::Ref<engine::Transform>(&hall->transform());
  lua().set_global("given", reflect::Value(world().create_object("Given")));
  run(R"(
    custom = make(Kind.eCustomModel, "wheel")
    hallModel = make(Kind.eGameHallMode, "hall")
    placed = RO.CreateRenderObject(Kind.eLuckWheel, given, "placed", 3)
  )");
  const auto custom = object<CRenderObject>("custom");
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->gameObject()->name(), "wheel");
  EXPECT_EQ(custom->transform().parent(), &temp->transform());
  EXPECT_EQ(object<CRenderObject>("hallModel")->transform().parent(), &hall->transform());
  EXPECT_EQ(object<CRenderObject>("placed")->transform().parent_object()->name(), "Given");
  ASSERT_TRUE(custom->m_LocalTransform);
  EXPECT_EQ(custom->m_LocalTransform->name(), "LocalTransform");
  EXPECT_EQ(custom->m_LocalTransform->transform().parent(), &custom->transform());
  EXPECT_EQ(
      run("return custom.LocalTransform == custom.gameObject.transform:Find('LocalTransform').gameObject")[0],
      reflect::Value(true));
  CClientObjectRoot::Inst = nullptr;
}

TEST_F(RenderObjectTest, OnlyTheLatestModelRequestIsAttachedAndListenersFireOnce) {
  // The plain model is loaded already, so its answer comes inside the call; the hero's comes later.
  ASSERT_TRUE(load<engine::SceneObject>("Assets/Res/Test/Model/Plain.prefab"));
  run(R"(
    fired = {}
    function note(name) return function(ro) fired[#fired + 1] = name .. ":" .. ro.MainObject.name end end
    twice = note("twice")
    ro = make(Kind.ePlayerModel, "model")
    ro:AddLoadAllFinishedListener(twice)
    ro:AddLoadAllFinishedListener(twice)
    ro:AddLoadAllFinishedListener(function(r)
      fired[#fired + 1] = "outer"
      r:AddLoadAllFinishedListener(note("inner"))  -- fires at once, once
    end)
    ro:LoadMain("Assets/Res/Test/Model/Hero.prefab", "")
    ro:LoadMain("Assets/Res/Test/Model/Plain.prefab", "models")
  )");
  EXPECT_EQ(run("return table.concat(fired, ',')")[0].as_text(),
            "twice:Plain(Clone),outer,inner:Plain(Clone)");
  frames(20);
  EXPECT_EQ(logged("CRenderObject::LoadMain skip m_Path: Assets/Res/Test/Model/Plain.prefab, path: "
                   "Assets/Res/Test/Model/Hero.prefab"),
            1u);
  const auto ro = object<CRenderObject>("ro");
  EXPECT_EQ(ro->m_MainObject->name(), "Plain(Clone)");
  EXPECT_EQ(ro->m_MainObject->transform().parent(), &ro->m_LocalTransform->transform());
  EXPECT_EQ(ro->m_Renderers.size(), 1u);
  EXPECT_EQ(ro->_owner, "models");
  // Added after the load: fires at once, and only once.
  run(R"(late = note("late"); ro:AddLoadAllFinishedListener(late))");
  frames(2);
  EXPECT_EQ(run("return table.concat(fired, ',')")[0].as_text(),
            "twice:Plain(Clone),outer,inner:Plain(Clone),late:Plain(Clone)");
  EXPECT_EQ(run("return ro.MainObject.transform.childCount")[0].as_int(), 1);
  EXPECT_EQ(ro->m_MainObject->transform().parent()->childCount(), 1);  // the hero was never attached

  // Unloading drops the model and what came with it; a new load starts over.
  run("ro:UnloadMainAndChildren()");
  EXPECT_FALSE(ro->m_MainObject);
  EXPECT_TRUE(ro->m_Renderers.empty());
  EXPECT_TRUE(ro->m_Finished);
}

TEST_F(RenderObjectTest, ClipsPlayFromTheirStartTimeAndRepeatsAreIgnoredOnRequest) {
  const auto hero = hero_loaded();
  ASSERT_TRUE(hero->m_Animation);
  const auto state = [&](const char* name) { return hero->m_Animation->get_Item(name); };
  run(R"(hero:DoAni("Idle", true, 0, 2.5, 1, false, 0))");  // lower-cased; 2.5 on a 1 s clip is 0.5
  EXPECT_EQ(run("return hero.CurrentAni, hero:GetCurAniName(), hero:GetCurAniTime()"),
            (reflect::ValueList{"idle", "idle", 1.0}));
  EXPECT_FLOAT_EQ(state("idle")->time(), 0.5f);
  EXPECT_EQ(state("idle")->wrapMode, engine::WrapMode::Loop);
  frame();
  EXPECT_NEAR(run("return hero:GetCurAniPlayedTime()")[0].as_number(), 0.516, 1e-4);

  // The same play with ignoreSame changes nothing; a speed 0.02 apart restarts.
  run(R"(hero:DoAni("idle", true, 0, 0, 1.005, true, 0))");
  EXPECT_NEAR(state("idle")->time(), 0.516f, 1e-4);
  run(R"(hero:DoAni("idle", true, 0, 0, 1.02, true, 0))");
  EXPECT_FLOAT_EQ(state("idle")->time(), 0);
  EXPECT_FLOAT_EQ(state("idle")->speed, 1.02f);

  // A list takes the first clip the model has; a negative start is the end; a clip of no length
  // starts at 0 whatever the start time.
  struct Case {
    const char* request;
    float start;
    const char* clip;
    float time;
  } cases[] = {{"Run;walk;idle", -1, "walk", 2},
               {"walk", 4.5f, "walk", 0.5f},
               {"walk", 4, "walk", 2},
               {"pose", 1e9f, "pose", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    run("hero:DoAni('" + std::string(c.request) + "', false, 0, " + std::to_string(c.start) +
        ", 1, false, 0)");
    EXPECT_EQ(run("return hero.CurrentAni")[0].as_text(), c.clip);
    EXPECT_FLOAT_EQ(state(c.clip)->time(), c.time);
    EXPECT_EQ(state(c.clip)->wrapMode, engine::WrapMode::ClampForever);
  }
  EXPECT_EQ(run(R"(return hero:IsAniExist("walk"), hero:IsAniExist("Walk"), hero:GetAniFrameTime("Walk"),
                          hero:GetAniFrameTime("nope"))"),
            (reflect::ValueList{true, false, 2.0, 0.0}));

  // Unknown names are refused with a line and change nothing; an empty one clears.
  run(R"(hero:SetCurAniName("nope"))");
  EXPECT_EQ(logged("SetCurAniName Failed. not a legal name. name:nope"), 1u);
  run(R"(hero:SetCurAniName("idle"))");
  EXPECT_EQ(run("return hero.CurrentAni")[0].as_text(), "idle");
  run(R"(hero:DoAni("missing;none", true, 0, 0, 1, false, 0); hero:StopAni())");
  EXPECT_EQ(run("return hero.CurrentAni")[0].as_text(), "idle");
  EXPECT_FALSE(state("idle")->enabled());
}

TEST_F(RenderObjectTest, SlotsResolveThroughTheFirstBonePresentElseTheObjectItself) {
  const auto hero = hero_loaded();
  // "Bip01" comes before "Bone01" in the root list; the waist list finds "Bone01".
  EXPECT_EQ(hero->m_SlotAlias.at("Center"), "Bip01");
  EXPECT_EQ(hero->m_SlotAlias.at("__waist__"), "Bone01");
  EXPECT_EQ(hero->m_SlotAlias.at("head"), "Bip01 Head");
  EXPECT_FALSE(hero->m_SlotAlias.count("weapon01"));
  run("hero.Position = Host.Engine.Vector3(10, 0, 0)");
  EXPECT_EQ(
      run(R"(return hero:GetSlotTransform("center").gameObject.name, hero:GetSlotTransform("head").gameObject.name,
                          hero:GetSlotTransform("weapon01") == hero.transform, hero:GetSlotTransform("Bone01").gameObject.name)"),
      (reflect::ValueList{"Bip01", "Bip01 Head", true, "Bone01"}));
  EXPECT_EQ(hero->GetSlotPosition("head"), engine::Vector3(10, 3, 0));
  EXPECT_EQ(hero->GetAniRootPosition(), engine::Vector3(0, 2, 0));

  // Without root candidates the slot is the object itself.
  run(R"(plain = make(Kind.ePlayerModel); plain:LoadMain("Assets/Res/Test/Model/Plain.prefab", "")
         plain.Position = Host.Engine.Vector3(1, 2, 3))");
  const auto plain = object<CRenderObject>("plain");
  ASSERT_TRUE(frames_until([&] { return plain->m_MainObject.alive(); }));
  EXPECT_FALSE(plain->m_SlotAlias.count("__root__"));
  EXPECT_EQ(plain->GetAniRootPosition(), engine::Vector3(1, 2, 3));
}

TEST_F(RenderObjectTest, HidingReachesRenderersAndEffectsAndDestroyEndsTheEffects) {
  const auto hero = hero_loaded();
  auto glow = reflect::make<TestFx>(), spark = reflect::make<TestFx>(), spark2 = reflect::make<TestFx>();
  glow->id = 7;
  spark->id = spark2->id = 9;
  for (auto* fx : {&glow, &spark, &spark2}) (*fx)->holders.push_back(hero);
  lua().set_global("glow", reflect::Value(glow));
  lua().set_global("spark", reflect::Value(spark));
  lua().set_global("spark2", reflect::Value(spark2));
  run("hero:RefFX(glow); hero:RefFX(glow); hero:RefFX(spark); hero:RefFX(spark2)");
  EXPECT_EQ(hero->m_FXTable.size(), 3u);
  EXPECT_EQ(run("return hero:IsFXExists(7), hero:IsFXExists(8)"), (reflect::ValueList{true, false}));

  const auto skin = hero->m_MainObject->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  run("hero.Visible = false");
  EXPECT_FALSE(skin->enabled());
  EXPECT_FALSE(glow->visible || spark->visible);
  run("hero.Visible = true");
  EXPECT_TRUE(skin->enabled() && glow->visible && spark->visible);

  // By id: every effect of that id, each destroyed once.
  run("hero:RemoveFXById(9)");
  EXPECT_EQ(spark->destroyed + spark2->destroyed, 2);
  EXPECT_EQ(run("return hero:IsFXExists(9)")[0], reflect::Value(false));
  run("hero:RemoveFX(spark)");  // no longer attached: nothing
  EXPECT_EQ(spark->destroyed, 1);

  // Layers reach the whole tree, the model included.
  run("hero.Layer = 5");
  EXPECT_EQ(skin->gameObject()->layer(), 5);

  // Destroy ends the effects and resets what a reuse must not see.
  run("hero.EngineObjectId = 42; hero.Visible = false; hero:Destroy()");
  EXPECT_EQ(glow->destroyed, 1);
  EXPECT_TRUE(hero->m_FXTable.empty());
  EXPECT_EQ(hero->EngineObjectId, 0u);
  EXPECT_EQ(hero->m_Layer, 0);
  EXPECT_TRUE(hero->m_visible);
  EXPECT_FALSE(hero->m_MainObject);
}

TEST_F(RenderObjectTest, AMaterialAnswerThatIsNoLongerTheLatestIsDropped) {
  const auto hero = hero_loaded();
  ASSERT_TRUE(load<engine::Material>("Assets/Res/Test/Mat/Silver.mat"));  // cached: answers at once
  run(R"(
    hero:SetMaterialTexture("Assets/Res/Test/Mat/Gold.mat")
    hero:SetMaterialTextureBySmrsName("Assets/Res/Test/Mat/Silver.mat", "body01/Skin")
  )");
  const auto skin = hero->m_MainObject->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  ASSERT_TRUE(skin->sharedMaterial());
  EXPECT_EQ(skin->sharedMaterial()->renderQueue, 2002);
  frames(20);
  EXPECT_EQ(skin->sharedMaterial()->renderQueue, 2002);  // the earlier gold answer came last
  EXPECT_EQ(hero->gameObject()->GetComponent<KeyInfo>()->m_KeyValue, "Assets/Res/Test/Mat/Silver.mat");

  // The decal form: a missing second texture applies the main one and no decal; the model shows.
  hero->m_MainObject->SetActive(false);
  run(R"(hero:SetMaterialTextureWithDecal("Assets/Res/Test/Mat/Gold.mat", "Assets/Res/Test/Tex/Skin.png", "",
                                          "#ff0000", 2, Host.Engine.Vector4(1, 1, 0, 0)))");
  ASSERT_TRUE(frames_until([&] { return hero->m_MainObject->activeSelf(); }));
  const auto made = skin->sharedMaterial();
  EXPECT_EQ(made->renderQueue, -1);  // a new material of the gold one's shader, with its values
  ASSERT_TRUE(made->GetTexture("_MainTex"));
  EXPECT_EQ(made->GetTexture("_MainTex")->width(), 4);
  EXPECT_FALSE(made->GetTexture("_DecalTex"));

  // Without a model, or without the part, nothing is asked.
  run(R"(bare = make(Kind.ePlayerModel); bare:SetMaterialTexture("Assets/Res/Test/Mat/Gold.mat")
         hero:SetMaterialTextureBySmrsName("Assets/Res/Test/Mat/Gold.mat", "nothing"))");
  EXPECT_EQ(logged("SetMaterialTexture no model"), 1u);
  EXPECT_EQ(logged("SetMaterialTextureBySmrsName no part nothing"), 1u);
}

}  // namespace
