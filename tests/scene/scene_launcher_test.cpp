// The scene launcher over a packed scene and its colouring asset: the style's materials in the listed
// slots, one load per material, the progress the loading screen shows, missing or failed assets that
// still end ready, a second style, and the same driven from Lua.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../engine_core/support.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "fx/c_effect_mgr.h"
#include "fx/placed/c_ui_fx.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "probe.h"
#include "resource/resource_manager.h"
#include "scene/style/scene_launcher.h"
#include "support/frame_driver.h"
#include "support/package.h"

namespace {

using reflect::Ref;
using RoviraDezeri::Engine::LoadingProgress;
using RoviraDezeri::Engine::ResourceManager;
using VUSK::Engine::Common::LumoManager;

// Model and Animation folders with their styled nodes; the launcher sits beside them.
const char* kHall = R"({"roots": [
  {"name": "Launcher", "components": [{"type": "SceneLauncher"}]},
  {"name": "Model", "components": [{"type": "Probe"}], "children": [
    {"name": "Table", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [
      {"asset": "Assets/Res/Mat/Base0.mat"}, {"asset": "Assets/Res/Mat/Base1.mat"},
      {"asset": "Assets/Res/Mat/Base2.mat"}]}}]},
    {"name": "Props", "children": [
      {"name": "Chair", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [
        {"asset": "Assets/Res/Mat/Base0.mat"}, {"asset": "Assets/Res/Mat/Base1.mat"},
        {"asset": "Assets/Res/Mat/Base2.mat"}]}}]}]},
    {"name": "Bare", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [
      {"asset": "Assets/Res/Mat/Base0.mat"}]}}]}]},
  {"name": "Animation", "components": [{"type": "Probe"}], "children": [
    {"name": "Hero", "children": [
      {"name": "Body", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [
        {"asset": "Assets/Res/Mat/Base0.mat"}]}}]},
      {"name": "Aura", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [
        {"asset": "Assets/Res/Mat/Base0.mat"}]}}], "children": [{"name": "Old"}]}]}]},
  {"name": "FX", "children": [{"name": "Banner.001", "children": [{"name": "Old"}]}]}
]})";

// Eight entries: two model nodes that want "Felt" at once, one that wants nothing, an animation node,
// two effect nodes (one among the animations), and two of kinds the launcher does not know.
const char* kColouring = R"({"type": "CSceneColoringInfo", "fields": {"m_SceneInfos": [
  {"NodePath": "Table", "Type": 1, "SubMeshInfos": [{"index": 1, "MatName": "Felt"}]},
  {"NodePath": "Props/Chair", "Type": 1, "SubMeshInfos": [
    {"index": 0, "MatName": "Felt"}, {"index": 1, "MatName": "Wood"}, {"index": 2, "MatName": "Felt"}]},
  {"NodePath": "Bare", "Type": 1, "SubMeshInfos": []},
  {"NodePath": "Hero/Body", "Type": 3, "SubMeshInfos": [{"index": 0, "MatName": "Skin"}]},
  {"NodePath": "Hero/Body", "Type": 7, "SubMeshInfos": [{"index": 0, "MatName": "Nope"}]},
  {"NodePath": "Hero/Nowhere", "Type": 9},
  {"NodePath": "Hero/Aura", "Type": 4, "SubMeshInfos": [{"index": 0, "MatName": "Skin"}]},
  {"NodePath": "Banner.001", "Type": 2}
]}})";

const char* kEffectTable = R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": [
  {"Path": "fx/ui/prefab/aura_a.prefab", "Type": 5}, {"Path": "fx/ui/prefab/banner_a.prefab", "Type": 5}]}})";

std::string material(int queue) { return R"({"fields": {"renderQueue": )" + std::to_string(queue) + "}}"; }

struct Launcher : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  engine::World world;
  test_support::PackagedContent content;
  Ref<engine::Component> host = world.create_object("Host")->AddComponent<engine::Component>();
  const D::LOG_LEVEL level = D::get_curLevel();  // the tests read the launcher's info lines
  test_support::FrameDriver driver{world, &clock};

  Launcher() {
    D::SetLogLevel(D::INFO);
    world.create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
    for (int i = 0; i < 3; ++i) content.put("assets/Res/Mat/Base" + std::to_string(i) + ".mat", material(i));
    content.put("assets/Res/Levels/Hall.vello", kHall);
    content.put("assets/Res/Scenes/Models/QMB/QMB.asset", kColouring);
    // The materials go by the active scene's name, the colouring asset by the launcher's.
    content.put("assets/Res/Scenes/Models/Hall/Materials/A/Felt.mat", material(3101));
    content.put("assets/Res/Scenes/Models/Hall/Materials/A/Wood.mat", material(3102));
    content.put("assets/Res/Scenes/Models/Hall/Materials/A/Skin.mat", material(3103));
    content.put("assets/Res/Scenes/Models/Hall/Materials/B/Wood.mat", material(3202));
    content.put("assets/Res/Scenes/Models/Hall/Materials/B/Skin.mat", material(3203));
    content.put("assets/Res/Scenes/Models/Hall/Materials/C/Skin.mat", material(3303));
    content.put("assets/Res/Fx/GlobalFxData.asset", kEffectTable);
    for (const char* name : {"Aura_A", "Banner_A"})
      content.put(std::string("assets/Res/Fx/UI/Prefab/") + name + ".prefab",
                  std::string(R"({"name": ")") + name + R"(", "children": [{"name": "Core"}]})");
    scenetest::record().lines.clear();
  }
  ~Launcher() override {
    if (auto launcher = SceneLauncher::Inst()) engine::DestroyImmediate(launcher->gameObject());
    VUSK::Engine::CEffectMgr::Inst().m_Root = nullptr;  // it went with the world
    auto& resources = ResourceManager::Instance();
    for (const auto& [bundle, references] : resources.GetReferenceDict())
      for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
    D::SetLogLevel(level);
  }

  void frame() { driver.frame(); }
  template <class F>
  bool frames_until(F done) {
    return driver.frames_until(done, 60);
  }
  /// Packs, loads the scene "Hall" and returns its launcher.
  Ref<SceneLauncher> open_hall() {
    content.install();
    const auto effects = VUSK::Engine::CEffectMgr::Inst().StartUpNew();
    EXPECT_TRUE(frames_until([&] { return effects->State() == PromiseState::Resolved; }));
    const auto loading =
        host->StartCoroutine(ResourceManager::Instance().LoadScene("Hall", reflect::make<LoadingProgress>()));
    EXPECT_TRUE(frames_until([&] { return loading->done(); }));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Hall");
    return SceneLauncher::Inst();
  }
  Ref<engine::Renderer> renderer(const std::string& path) {
    return engine::SceneObject::Find(path)->GetComponent<engine::Renderer>();
  }
  /// The render queues of a node's slots: which material each slot holds.
  std::vector<int> queues(const std::string& path) {
    std::vector<int> out;
    for (const auto& m : renderer(path)->sharedMaterials) out.push_back(m ? m->renderQueue : -1);
    return out;
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
  size_t held(const std::string& path) {
    const auto* owner = ResourceManager::Instance().FindOwner("SceneLauncher");
    size_t n = 0;
    if (owner)
      for (const auto& [p, caller] : owner->list) n += p == path;
    return n;
  }
};

TEST_F(Launcher, PutsTheStylesMaterialsIntoTheListedSlotsLoadingEachOnceAndCountingProgress) {
  const auto launcher = open_hall();
  ASSERT_TRUE(launcher);
  EXPECT_TRUE(launcher->IsLoadReady());  // a new launcher is ready, with nothing done
  EXPECT_EQ(launcher->LoadingProgress(), 0.0f);
  EXPECT_EQ(launcher->get_SceneName(), "QMB");

  launcher->StartLoadStyle("A");
  EXPECT_FALSE(launcher->IsLoadReady());
  std::vector<float> progress;  // while loading
  ASSERT_TRUE(frames_until([&] {
    if (!launcher->IsLoadReady()) progress.push_back(launcher->LoadingProgress());
    return launcher->IsLoadReady();
  }));
  // Before the asset 0, then finished material nodes out of all eight entries (the skipped ones
  // included), and 1 only once the last node is in.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_NE(std::find(progress.begin(), progress.end(), 1.0f / 8.0f), progress.end());
  for (float p : progress) EXPECT_LE(p, 3.0f / 8.0f);
  EXPECT_EQ(launcher->LoadingProgress(), 1.0f);

  // Listed slots take the style; the others keep what the scene gave them.
  EXPECT_EQ(queues("Model/Table"), (std::vector<int>{0, 3101, 2}));
  EXPECT_EQ(queues("Model/Props/Chair"), (std::vector<int>{3101, 3102, 3101}));
  EXPECT_EQ(queues("Model/Bare"), (std::vector<int>{0}));
  EXPECT_EQ(queues("Animation/Hero/Body"), (std::vector<int>{3103}));
  EXPECT_EQ(renderer("Model/Table")->sharedMaterials[1].get(),
            renderer("Model/Props/Chair")->sharedMaterials[0].get());
  // Two nodes asked for Felt at once: one load, and every other use came from the cache.
  const std::string felt = "assets/res/scenes/models/hall/materials/a/felt.mat";
  EXPECT_EQ(held(felt), 1u);
  EXPECT_EQ(logged("Get mat(Felt) succ load"), 1u);
  EXPECT_EQ(logged("Get mat(Felt) succ from cache"), 2u);
  EXPECT_EQ(logged("Get mat(Wood) succ load"), 1u);
  EXPECT_EQ(logged("Nope"), 0u);  // an unknown kind is skipped
  // Effect nodes, also the one among the animations, lose their children for the style's effect and
  // take no materials.
  EXPECT_EQ(queues("Animation/Hero/Aura"), (std::vector<int>{0}));
  for (const char* node : {"Animation/Hero/Aura", "FX/Banner.001"}) {
    SCOPED_TRACE(node);
    const auto target = engine::SceneObject::Find(node);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->transform().Find("Old"));
    const auto fx = target->GetComponent<VUSK::UI::CUIFx>();
    ASSERT_TRUE(fx);
    ASSERT_TRUE(frames_until([&] { return static_cast<bool>(fx->m_FXPrefab); }));
    EXPECT_EQ(fx->m_FXPrefab->transform().parent_object(), target.get());
  }
  EXPECT_EQ(engine::SceneObject::Find("Animation/Hero/Aura")->GetComponent<VUSK::UI::CUIFx>()->m_LastFxPath,
            "fx/ui/prefab/aura_a.prefab");
  // Each folder node went off and on again once the style was in.
  const std::string toggles = scenetest::record().joined();
  EXPECT_NE(toggles.find("Model.OnDisable Model.OnEnable Animation.OnDisable Animation.OnEnable"),
            std::string::npos)
      << toggles;
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);

  // Destroyed, it lets go of everything it asked for and is no longer the launcher.
  engine::Destroy(launcher->gameObject());
  frame();
  EXPECT_FALSE(SceneLauncher::Inst());
  EXPECT_EQ(held(felt), 0u);
}

TEST_F(Launcher, ASecondStyleGetsItsOwnMaterialsAndAMissingOneStillEndsReady) {
  const auto launcher = open_hall();
  ASSERT_TRUE(launcher);
  launcher->StartLoadStyle("A");
  ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
  EXPECT_EQ(queues("Animation/Hero/Body"), (std::vector<int>{3103}));

  // Style B has no Felt: its two nodes keep what they had, the others take B's, and the load ends.
  launcher->StartLoadStyle("B");
  ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
  EXPECT_EQ(launcher->LoadingProgress(), 1.0f);
  EXPECT_EQ(queues("Animation/Hero/Body"), (std::vector<int>{3203}));
  EXPECT_EQ(queues("Model/Table"), (std::vector<int>{0, 3101, 2}));
  EXPECT_GE(logged("C# AsyncLoadMaterial: Failed reason 0"), 1u);

  // A style with no materials at all, started over one still loading: only the last one counts.
  launcher->StartLoadStyle("C");
  EXPECT_FALSE(launcher->IsLoadReady());
  launcher->StartLoadStyle("Z");
  ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
  EXPECT_EQ(launcher->style, "Z");
  EXPECT_EQ(queues("Animation/Hero/Body"), (std::vector<int>{3203}));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(launcher->IsLoadReady());
}

TEST_F(Launcher, AMissingOrUnloadableColouringAssetIsReadyAtOnceAndMissingNodesDoNotHoldTheLoad) {
  content.put("assets/Res/Scenes/Models/Empty/Empty.asset", R"({"type": "CSceneColoringInfo"})");
  content.put("assets/Res/Scenes/Models/Broken/Broken.asset", R"({"type": "CSceneColoringInfo", "fields": {
    "m_SceneInfos": [{"NodePath": "Ghost", "Type": 1, "SubMeshInfos": [{"index": 0, "MatName": "Felt"}]},
                     {"NodePath": "Table", "Type": 1, "SubMeshInfos": [{"index": 5, "MatName": "Felt"}]}]}})");
  const auto launcher = open_hall();
  ASSERT_TRUE(launcher);
  struct Case {
    const char* scene;
    bool error;
  };
  for (const Case& c : {Case{"Empty", false}, Case{"Nowhere", true}}) {
    SCOPED_TRACE(c.scene);
    launcher->set_SceneName(c.scene);
    launcher->StartLoadStyle("A");
    ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
    EXPECT_EQ(launcher->LoadingProgress(), 1.0f);
    EXPECT_EQ(logged("no scene config assets"), c.error ? 1u : 0u);
  }
  // With the asset already loaded, an empty one is ready inside the call.
  launcher->set_SceneName("Empty");
  launcher->StartLoadStyle("A");
  EXPECT_TRUE(launcher->IsLoadReady());
  EXPECT_EQ(launcher->LoadingProgress(), 1.0f);

  // A node that is not there and a slot the renderer lacks are skipped with a warning; the load ends.
  launcher->set_SceneName("Broken");
  launcher->StartLoadStyle("A");
  ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
  EXPECT_EQ(launcher->LoadingProgress(), 1.0f);
  EXPECT_EQ(queues("Model/Table"), (std::vector<int>{0, 1, 2}));
  EXPECT_GE(logged("SceneLauncher: no renderer at Ghost"), 1u);
  EXPECT_EQ(logged("SceneLauncher: Table has no material slot 5"), 1u);

  // A request that fails outright counts as no asset.
  ResourceManager::Instance().Initialize(false);
  launcher->set_SceneName("QMB");
  launcher->StartLoadStyle("A");
  ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
  EXPECT_EQ(logged("no scene config assets"), 2u);
  EXPECT_EQ(logged("None Editor can't load Asset"), 1u);
  ResourceManager::Instance().Initialize(true);
}

TEST_F(Launcher, ScriptsStartAStyleAndReadTheSceneName) {
  const auto launcher = open_hall();
  ASSERT_TRUE(launcher);
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
  LumoManager::DoLuaScript(R"(
    launcher = Host.SceneLauncher.Inst
    before = launcher.SceneName
    launcher.SceneName = "QMB"
    launcher:StartLoadStyle("A")
  )");
  EXPECT_EQ(LumoManager::DoLuaScript("return before").at(0).as_text(), "QMB");
  EXPECT_EQ(launcher->style, "A");
  EXPECT_EQ(LumoManager::DoLuaScript("return launcher:IsLoadReady()").at(0).as_bool(), false);
  ASSERT_TRUE(frames_until([&] { return launcher->IsLoadReady(); }));
  EXPECT_TRUE(LumoManager::DoLuaScript("return launcher:LoadingProgress() == 1").at(0).as_bool());
  EXPECT_EQ(queues("Animation/Hero/Body"), (std::vector<int>{3103}));
  LumoManager::DisposeLuaEnv();
}

TEST(SceneColoringInfo, LooksUpTheFirstEntryOfAPathAndEditsInPlace) {
  CSceneColoringInfo info;
  info.m_SceneInfos = {{"A", EnumSceneResType::Model, {{0, "first"}}},
                       {"B", EnumSceneResType::FX, {}},
                       {"A", EnumSceneResType::Animation, {{0, "second"}}}};
  info.m_SceneMatInfos = {{"m.mat", "one.png"}, {"m.mat", "two.png"}};
  info.InitDict();
  ASSERT_EQ(info.m_SceneDict.size(), 2u);
  EXPECT_EQ(info.m_SceneInfos[info.m_SceneDict.at("A")].SubMeshInfos[0].MatName, "first");
  EXPECT_EQ(info.m_SceneMatInfos[info.m_SceneMatDict.at("m.mat")].TexPath, "one.png");

  // A new path is added once even when edited twice before the look-up is rebuilt.
  info.AddOrUpdateSubMeshInfo("C", {{1, "x"}}, EnumSceneResType::Model);
  info.AddOrUpdateSubMeshInfo("C", {{2, "y"}}, EnumSceneResType::Animation);
  info.AddOrUpdateSubMeshInfo("B", {{0, "z"}}, EnumSceneResType::FXWithAnimation);
  info.AddOrUpdateMatInfo("n.mat", "n.png");
  info.AddOrUpdateMatInfo("m.mat", "three.png");
  info.InitDict();
  ASSERT_EQ(info.m_SceneInfos.size(), 4u);
  const auto& c = info.m_SceneInfos[info.m_SceneDict.at("C")];
  EXPECT_EQ(c.Type, EnumSceneResType::Animation);
  EXPECT_EQ(c.SubMeshInfos, (std::vector<CSerializeSubMeshInfo>{{2, "y"}}));
  EXPECT_EQ(info.m_SceneInfos[1].Type, EnumSceneResType::FXWithAnimation);
  EXPECT_EQ(info.m_SceneMatInfos.size(), 3u);
  EXPECT_EQ(info.m_SceneMatInfos[0].TexPath, "three.png");
}

}  // namespace
