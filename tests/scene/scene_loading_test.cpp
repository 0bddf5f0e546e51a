// Scenes loaded from open bundles by name and unloaded, over an injected background and frame clock.
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "probe.h"
#include "script/state.h"
#include "support/frame_driver.h"

namespace {

using engine::AssetBundle;
using engine::AsyncOperation;
using engine::LoadSceneMode;
using engine::SceneManager;
using reflect::Ref;
using scenetest::Probe;
using scenetest::record;

// References are paths from a root. Main points at nodes declared after it, one of them inactive,
// so they can only resolve once every node exists. "buddy" names a node, yet the test expects that
// node's Probe. The material path is in mixed case while the bundle stores it in lower case.
const char* kBattle = R"({"roots": [
  {"name": "Main", "components": [{"type": "Probe", "fields": {
    "target": {"ref": "Table/Center"}, "buddy": {"ref": "Table"}, "label": "main"}}]},
  {"name": "Table", "components": [{"type": "Probe"},
                                   {"type": "Renderer", "fields": {"sharedMaterials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}],
   "children": [{"name": "Center", "active": false}]}
]})";

// Packs path and text pairs into an in-memory bundle; the kind of each asset is worked out from
// its path, so the extension matters.
base::Bytes bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& assets) {
  engine::bundle_format::Contents contents{name, {}};
  for (const auto& [path, text] : assets)
    contents.assets[path] = {
        engine::bundle_format::kind_for_path(path), {}, base::Bytes(text.begin(), text.end())};
  return engine::bundle_format::encode(contents);
}

// Members are built top to bottom and destroyed in reverse: the time is made current before the
// world exists and stays so until the world is gone.
struct SceneLoads : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  std::vector<engine::LogEntry> errors;
  // Read before the constructor body installs its own handler, so the destructor can put the old
  // one back.
  engine::Log::Handler previous = engine::Log::handler();
  engine::World world;
  test_support::BackgroundJobs jobs;  // run by hand

  SceneLoads() {
    engine::Log::set_handler([this](const engine::LogEntry& e) {
      if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) errors.push_back(e);
    });
    AssetBundle::LoadFromMemory(bundle(
        "assets/res/mat.assetbundle", {{"assets/res/mat/gold.mat", R"({"fields": {"renderQueue": 3000}})"}}));
    // One scene per outcome: a full one, JSON cut off in the middle, valid JSON naming an unknown
    // component, and a small one for the single load.
    AssetBundle::LoadFromMemory(
        bundle("assets/res/levels.assetbundle",
               {{"assets/res/levels/battle.vello", kBattle},
                {"assets/res/levels/broken.vello", R"({"roots": [{"name": )"},
                {"assets/res/levels/stranger.vello", R"({"roots": [{"components": [{"type": "Nope"}]}]})"},
                {"assets/res/levels/empty.vello",
                 R"({"roots": [{"name": "Lonely", "components": [{"type": "Probe"}]}]})"}}));
    // The record is not a member of the fixture, so each test empties it first.
    record().lines.clear();
  }
  ~SceneLoads() override {
    // The installed handler captures this fixture, so it must not stay in place after the fixture
    // dies.
    engine::Log::set_handler(previous);
    // Open bundles are listed statically, not held by the fixture; left open, they would still be
    // found by name in the next test.
    for (auto& b : AssetBundle::GetAllLoadedAssetBundles()) b->Unload(true);
  }
  void frame() { world.frame(0.1); }
  void run_jobs() { jobs.run(); }
  bool logged(std::string_view part) const {
    for (const auto& e : errors)
      if (e.text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SceneLoads, AdditiveLoadParsesInTheBackgroundThenBuildsAndWakesTheRootsInAnUpdate) {
  const Ref<AsyncOperation> load = SceneManager::LoadSceneAsync("Battle", LoadSceneMode::Additive);
  bool told = false;
  load->completed.add(
      reflect::Delegate<void(Ref<AsyncOperation>)>::from([&](Ref<AsyncOperation>) { told = true; }));
  // A frame alone cannot finish the load while the background job has not run.
  frame();
  EXPECT_FALSE(load->isDone());  // the text is not read yet
  EXPECT_EQ(load->progress(), 0.f);
  run_jobs();
  // The job brings progress to 0.9; the remainder waits for the frame that builds the scene.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetSceneByName("Battle"), nullptr);  // built on the main thread only
  frame();
  ASSERT_TRUE(load->isDone());
  EXPECT_TRUE(told);
  engine::Scene* battle = SceneManager::GetSceneByName("Battle");
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Launch");  // an additive load leaves the active scene
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  ASSERT_EQ(battle->rootCount(), 2);
  const auto& roots = battle->GetRootGameObjects();
  EXPECT_EQ(roots[0]->name(), "Main");  // no "(Clone)": the roots are the scene's own
  // Each root gets Awake and then OnEnable before the next root starts, in file order. Start is
  // absent here because it comes a frame later.
  EXPECT_EQ(record().joined(), "Main.Awake Main.OnEnable Table.Awake Table.OnEnable");
  // References cross roots and reach inactive nodes; the asset came from the other bundle.
  auto main = roots[0]->GetComponent<Probe>();
  EXPECT_EQ(main->target.get(), roots[1]->transform().Find("Center")->object());
  EXPECT_EQ(main->buddy.get(), roots[1]->GetComponent<Probe>().get());
  EXPECT_EQ(main->label, "main");
  ASSERT_EQ(roots[1]->GetComponent<engine::Renderer>()->sharedMaterials.size(), 1u);
  EXPECT_EQ(roots[1]->GetComponent<engine::Renderer>()->sharedMaterials[0]->renderQueue, 3000);
  // Emptied so that the front line below belongs to the second frame.
  record().lines.clear();
  frame();
  EXPECT_EQ(record().lines.front(), "Main.Start");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoads, SingleLoadReplacesEveryOtherSceneButKeepsPersistentObjects) {
  auto stays = world.create_object("Stays");
  stays->AddComponent<Probe>();
  engine::DontDestroyOnLoad(stays.get());
  world.create_object("Goes")->AddComponent<Probe>();
  const Ref<engine::Scene> extra = world.create_scene("Extra");
  world.create_object("AlsoGoes", extra.get())->AddComponent<Probe>();
  record().lines.clear();
  // The request matches empty.vello, but the scene takes the caller's spelling as its name, as
  // checked below.
  const auto load = SceneManager::LoadSceneAsync("EMPTY");  // Single by default; the name ignores case
  run_jobs();
  frame();
  ASSERT_TRUE(load->isDone());
  // The old scenes go before the new one wakes.
  std::string ends;
  // Start and Update lines are left out, so only the order of teardown and wake-up is compared.
  for (const auto& line : record().lines)
    if (line.find("Update") == std::string::npos && line.find("Start") == std::string::npos)
      ends += line + " ";
  EXPECT_EQ(
      ends,
      "Goes.OnDisable Goes.OnDestroy AlsoGoes.OnDisable AlsoGoes.OnDestroy Lonely.Awake Lonely.OnEnable ");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "EMPTY");
  // Only the new scene counts, although the persistent object is still alive.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // The Ref held by the test lets the scene be questioned after its unload.
  EXPECT_FALSE(extra->isLoaded());
  EXPECT_FALSE(SceneManager::SetActiveScene(extra.get()));  // an unloaded scene is refused
  EXPECT_FALSE(stays->destroyed());
  EXPECT_TRUE(engine::SceneObject::Find("Lonely"));
  EXPECT_TRUE(engine::SceneObject::Find("Stays"));
}

TEST_F(SceneLoads, ALoadThatCannotHappenCompletesLaterWithoutASceneAndLogsWhy) {
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"Nowhere", "no open asset bundle holds it"},
      {"Broken", "assets/res/levels/broken.vello"},
      {"Stranger", "no component class 'Nope'"},
  };
  for (const auto& c : cases) {
    // Otherwise a message from the previous case could satisfy this one.
    errors.clear();
    const auto load = SceneManager::LoadSceneAsync(c.name, LoadSceneMode::Additive);
    EXPECT_FALSE(load->isDone()) << c.name;  // never inside the call
    run_jobs();
    frame();
    EXPECT_TRUE(load->isDone()) << c.name;
    EXPECT_EQ(SceneManager::GetSceneByName(c.name), nullptr);
    // The search is case-sensitive, so for "Broken" the log must hold both the name as requested
    // and the lower-case asset path.
    EXPECT_TRUE(logged(c.name) && logged(c.reason))
        << c.name << ": " << (errors.empty() ? "" : errors[0].text);
  }
  // Only the starting scene is left: the failed builds add none to the count.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneLoads, UnloadTakesTheSceneAwayInTheNextUpdateAndRefusesWhatItCannot) {
  auto load = SceneManager::LoadSceneAsync("Battle", LoadSceneMode::Additive);
  run_jobs();
  frame();
  record().lines.clear();
  const auto unload = SceneManager::UnloadSceneAsync("Battle");
  EXPECT_FALSE(unload->isDone());
  EXPECT_NE(SceneManager::GetSceneByName("Battle"), nullptr);
  frame();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Battle"), nullptr);
  EXPECT_NE(record().joined().find("Main.OnDestroy"), std::string::npos);
  EXPECT_TRUE(errors.empty());
  // Battle is already gone and Launch is the only scene left, so both requests are refused, yet
  // both operations still complete.
  const auto unknown = SceneManager::UnloadSceneAsync("Battle");
  const auto last = SceneManager::UnloadSceneAsync("Launch");
  frame();
  EXPECT_TRUE(unknown->isDone() && last->isDone());
  EXPECT_TRUE(logged("no loaded scene has that name"));
  EXPECT_TRUE(logged("the last loaded scene"));
  EXPECT_NE(SceneManager::GetSceneByName("Launch"), nullptr);
}

TEST_F(SceneLoads, ScriptsLoadByNameAndMode) {
  script::ScriptState state;
  // "load" is deliberately not local: as a global it survives into the second chunk, while SM has
  // to be declared again.
  state.run(R"(
    local SM = Host.Engine.SceneManager
    load = SM.LoadSceneAsync("Battle", Host.Engine.LoadSceneMode.Additive)
  )");
  run_jobs();
  frame();
  // The fourth value depends on the third: SetActiveScene has to run before the active scene's
  // name is read, giving "Battle" rather than "Launch".
  auto r = state.run(R"(
    local SM = Host.Engine.SceneManager
    local battle = SM.GetSceneByName("Battle")
    return load.isDone, battle.rootCount, SM.SetActiveScene(battle), SM.GetActiveScene().name
  )");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_EQ(r[1].as_int(), 2);
  EXPECT_TRUE(r[2].as_bool());
  EXPECT_EQ(r[3].as_text(), "Battle");
}

}  // namespace
