// The resource manager's scene operations over a package the real packer builds: loads with their
// bundle references and progress, unloads, refusals, the safe quit, and the same from scripts.
#include <gtest/gtest.h>

#include "../../engine_core/support.h"
#include "../../scene/probe.h"
#include "engine/app/application.h"
#include "engine/assets/asset_bundle.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/folders.h"
#include "host/events/event_manager.h"
#include "launch/loading/uni_loading_wnd.h"
#include "package_builder.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"
#include "script/state.h"
#include "support/frame_driver.h"
#include "support/held_resources.h"
#include "support/package.h"

namespace {

using engine::SceneManager;
using reflect::Ref;
using RoviraDezeri::Engine::LoadingProgress;
using RoviraDezeri::Engine::ResourceManager;
using scenetest::Probe;

// Bundle names are lower case although the content is put under assets/Res/Levels. The same
// strings serve as keys of the reference dictionary, as names for FindLoaded and, behind the
// package folder, as file paths.
constexpr const char* kLevels = "assets/res/levels.assetbundle";
constexpr const char* kMaterials = "assets/res/mat.assetbundle";

// Member order is part of the set-up: members are built from top to bottom and destroyed in
// reverse. The clock, time and application exist before the scopes that make them current, and the
// world exists before the host object created in it.
struct SceneOperations : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::Application application;
  engine::Current<engine::Application>::Scope use_application{application};
  core_test::LogCapture log;
  engine::World world;
  test_support::HeldResources leftovers;  // given back before the world goes
  test_support::PackagedContent content;
  ResourceManager& manager = ResourceManager::Instance();
  Ref<engine::Component> host = world.create_object("Host")->AddComponent<engine::Component>();
  Ref<LoadingProgress> progress = reflect::make<LoadingProgress>();
  std::vector<std::pair<float, float>> told;  // (broadcast value, progress at that moment)
  test_support::BackgroundJobs jobs;          // run after each frame

  // The content is put here but not installed, so a test can add files first or build a package of
  // its own. Battle refers to Gold.mat by asset path, and as that material is packed in another
  // bundle, the levels bundle depends on the mat bundle.
  SceneOperations() {
    content.put("assets/Res/Mat/Gold.mat", R"({"fields": {"renderQueue": 3000}})");
    content.put("assets/Res/Levels/Battle.vello", R"({"roots": [
      {"name": "Main", "components": [{"type": "Probe", "fields": {"target": {"ref": "Table"}}}]},
      {"name": "Table", "components": [{"type": "Renderer",
        "fields": {"sharedMaterials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}]}]})");
    // The delegate is declared further down, yet it is already built here, since all member
    // initialisers run before the constructor body. The destructor removes the listener with the
    // same object.
    EventManager::AddListener(EnumEventType::OnLoadingSceneProces, heard);
  }
  ~SceneOperations() override {
    EventManager::RemoveListener(EnumEventType::OnLoadingSceneProces, heard);
    // A scene that a single load replaced, or that a quit left, keeps its bundle reference under
    // the scene owner, which only an unload gives back and the owner-wide release does not see. The
    // bundle cache lives for the process: left there, the next test's load finds the bundle
    // "loaded" after its file was closed, and its scene never appears.
    auto& bundles = ResourceManagerAssetBundle::Instance();
    // The count is read once, before the first release, and one call is made per reference found.
    // After a test that unloaded its scene the count is 0 and nothing is released again.
    for (size_t held = holders(kLevels).size(); held > 0; --held)
      bundles.DestroyAssetBundle("assets/res/levels/battle.vello", kSceneOwner, true);
  }
  const RoviraDezeri::Engine::ResourceOwner kSceneOwner{"VelloScene"};
  // Reading the progress object inside the event checks the order of the two writes: a broadcast
  // sent before the update would record an unequal pair. The delegate captures this, so it must
  // not stay registered beyond the fixture.
  const reflect::Delegate<void(float)> heard =
      reflect::Delegate<void(float)>::from([this](float v) { told.emplace_back(v, progress->Progress()); });

  // Background jobs run after the world's step, so a coroutine sees what they finished in the next
  // frame at the earliest.
  void frame() {
    world.frame(0.1);
    jobs.run();
  }
  /// Frames until `done` holds, at most a bounded number.
  template <class F>
  bool frames_until(const F& done) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // limit of 30 steps turns a load that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 30 && !done(); ++i) frame();
    return done();
  }
  bool logged(std::string_view part) {
    // Searches the entries of the whole test, whatever their type, so a match says that the
    // message appeared but not when or how often.
    for (const auto& e : log.entries())
      if (e.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> holders(const std::string& bundle) {
    std::vector<std::string> out;
    // The result has one entry per reference, so an owner holding a bundle twice would be listed
    // twice. A bundle missing from the dictionary gives an empty list, just like one without
    // references.
    const auto dict = manager.GetReferenceDict();
    if (const auto it = dict.find(bundle); it != dict.end())
      for (const auto& reference : it->second) out.push_back(reference.owner.text());
    return out;
  }
};

TEST_F(SceneOperations, LoadTakesTheBundleReportsProgressAndActivatesThenUnloadGivesItBack) {
  content.install();
  const auto loading = host->StartCoroutine(manager.LoadScene("Battle", progress));
  ASSERT_TRUE(frames_until([&] { return loading->done(); }));
  // Each value went to the progress object and the bus together, 0.4 to 0.6, ending exactly at 0.6.
  ASSERT_FALSE(told.empty());
  for (const auto& [value, seen] : told) {
    EXPECT_GE(value, 0.4f);
    EXPECT_LE(value, 0.6f);
    EXPECT_EQ(value, seen);
  }
  EXPECT_EQ(told.front().first, 0.4f);  // the load has just begun
  EXPECT_EQ(told.back().first, 0.6f);
  EXPECT_EQ(progress->Progress(), 0.6f);
  engine::Scene* battle = SceneManager::GetSceneByName("Battle");
  ASSERT_NE(battle, nullptr);
  // Nothing in the test activates the scene: LoadScene did so before its coroutine ended.
  EXPECT_EQ(SceneManager::GetActiveScene(), battle);
  // Roots keep the order of the file, Main at 0 and Table at 1. The probe's target is written as a
  // name and must resolve to the very object in this loaded scene.
  EXPECT_EQ(battle->GetRootGameObjects()[0]->GetComponent<Probe>()->target.get(),
            battle->GetRootGameObjects()[1].get());
  // The scene bundle and its dependency are held for the scene.
  EXPECT_EQ(holders(kLevels), std::vector<std::string>{"VelloScene"});
  EXPECT_EQ(holders(kMaterials), std::vector<std::string>{"VelloScene"});

  const auto unloading = host->StartCoroutine(manager.UnLoadScene("Battle"));
  ASSERT_TRUE(frames_until([&] { return unloading->done(); }));
  EXPECT_EQ(SceneManager::GetSceneByName("Battle"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Launch");
  EXPECT_TRUE(holders(kLevels).empty());
  EXPECT_FALSE(engine::AssetBundle::FindLoaded(kLevels));
  // The test never asked for the material bundle; it came in as a dependency. It must be closed
  // along with the scene's bundle, not just lose its reference.
  EXPECT_FALSE(engine::AssetBundle::FindLoaded(kMaterials));
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

TEST_F(SceneOperations, ASceneWithoutItsBundleEndsTheLoadWithAnError) {
  content.install();
  const auto loading = host->StartCoroutine(manager.LoadScene("Nowhere", progress));
  ASSERT_TRUE(frames_until([&] { return loading->done(); }));
  EXPECT_TRUE(
      logged("Failed to load AssetBundle, assetBundleName: assets/res/levels/nowhere.vello.assetbundle"));
  EXPECT_TRUE(logged("LoadScene failed, the bundle of scene Nowhere did not load"));
  // Progress starts once the bundle is there, so a missing bundle produces no event, not even the
  // opening 0.4.
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // Activating a scene that is not loaded is reported in the log and does not throw.
  manager.SetActiveScene("Nowhere");
  EXPECT_TRUE(logged("SetActiveScene failed !!! Nowhere"));
}

TEST_F(SceneOperations, SafeQuitLoadsTheEmptySceneCleansThePersistentObjectsAndQuitsTwoFramesLater) {
  content.put("assets/Res/Levels/EmptyScene.vello", R"({"roots": [{"name": "Nothing"}]})");
  content.install();
  for (const char* name : {"Main", "Vexo", "Keeper"})
    engine::DontDestroyOnLoad(world.create_object(name).get());
  world.create_object("WeightedLoading")->AddComponent<VUSK::UI::UniLoadingWnd>();  // persistent itself
  const auto loading = host->StartCoroutine(manager.LoadScene("Battle", progress));
  ASSERT_TRUE(frames_until([&] { return loading->done(); }));

  manager.SafeQuitApplication();
  // The removal of Main starts the count: the application still runs after zero and after one
  // further frame, and is quitting after the second.
  ASSERT_TRUE(frames_until([&] { return !engine::SceneObject::Find("Main"); }));
  EXPECT_FALSE(engine::SceneObject::Find("Vexo"));
  EXPECT_FALSE(engine::SceneObject::Find("WeightedLoading"));
  EXPECT_TRUE(engine::SceneObject::Find("Keeper"));  // only the named ones go
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "EmptyScene");
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the single load replaced Battle and Launch
  EXPECT_FALSE(application.is_quitting());
  frame();
  EXPECT_FALSE(application.is_quitting());
  frame();
  EXPECT_TRUE(application.is_quitting());
  EXPECT_EQ(application.exit_code(), 0);
}

TEST_F(SceneOperations, SafeQuitStillQuitsWhenTheEmptySceneIsMissing) {
  content.install();
  world.create_object("Main");
  manager.SafeQuitApplication();
  // A failed load must not hold up the quit. As no single load took place, Launch is still the
  // active scene afterwards.
  ASSERT_TRUE(frames_until([&] { return application.is_quitting(); }));
  EXPECT_TRUE(logged("the bundle of scene EmptyScene did not load, quitting without it"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Launch");
}

TEST_F(SceneOperations, OutsideBundleModeScenesLoadFromTheOpenBundlesWithoutReferences) {
  const auto package = engine::Folders::current().persistent() + "/plain-package";
  // content.install() is not called, which leaves the manager outside bundle mode. The package is
  // built from the same source files, and the test opens both bundles itself, the dependency
  // before the bundle that needs it.
  pack::build_package({content.source}, package, std::nullopt);
  ASSERT_TRUE(engine::AssetBundle::LoadFromFile(package + "/assetbundles/" + kMaterials));
  ASSERT_TRUE(engine::AssetBundle::LoadFromFile(package + "/assetbundles/" + kLevels));
  const auto loading = host->StartCoroutine(manager.LoadScene("Battle", progress));
  ASSERT_TRUE(frames_until([&] { return loading->done(); }));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Battle");
  EXPECT_EQ(told.back().first, 0.6f);
  const auto unloading = host->StartCoroutine(manager.UnLoadScene("Battle"));
  ASSERT_TRUE(frames_until([&] { return unloading->done(); }));
  EXPECT_EQ(SceneManager::GetSceneByName("Battle"), nullptr);
  EXPECT_TRUE(engine::AssetBundle::FindLoaded(kLevels));  // not the manager's to release
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

TEST_F(SceneOperations, ScriptsStartTheStepsAndCanReplaceSetActiveScene) {
  content.install();
  script::ScriptState state;
  state.set_global("host", reflect::Value(host));
  // SetActiveScene must be absent from the names that bridge.members lists, although the hotfix
  // further down can still replace it by name.
  state.run(R"(
    RM = Host.ResourceManager
    local members = {}
    for _, name in ipairs(bridge.members(RM)) do members[name] = true end
    exported = members.LoadScene and members.UnLoadScene and members.SafeQuitApplication and not members.SetActiveScene
    progress = Host.LoadingProgress()
    loading = host:StartCoroutine(RM.Instance:LoadScene("Battle", progress))
  )");
  ASSERT_TRUE(frames_until([&] { return state.run("return loading.done")[0].as_bool(); }));
  auto r = state.run("return exported, progress.Progress, Host.Engine.SceneManager.GetActiveScene().name");
  EXPECT_TRUE(r[0].as_bool());
  // Script numbers are doubles: 0.6f widens to about 0.60000002, which is not the double 0.6. The
  // cast back to float restores the exact value.
  EXPECT_EQ(static_cast<float>(r[1].as_number()), 0.6f);
  EXPECT_EQ(r[2].as_text(), "Battle");

  // A replaced SetActiveScene is what the native load calls too.
  state.run(R"(
    asked = {}
    bridge.hotfix(RM, "SetActiveScene", function(self, name) asked[#asked + 1] = name end)
    unloading = host:StartCoroutine(RM.Instance:UnLoadScene("Battle"))
  )");
  ASSERT_TRUE(frames_until([&] { return state.run("return unloading.done")[0].as_bool(); }));
  state.run(R"(loading = host:StartCoroutine(RM.Instance:LoadScene("Battle", progress)))");
  ASSERT_TRUE(frames_until([&] { return state.run("return loading.done")[0].as_bool(); }));
  r = state.run("return table.concat(asked, ','), Host.Engine.SceneManager.GetActiveScene().name");
  // One name in the list means one call, made by the load; the unload ran with the replacement in
  // place and added none. The replacement activates nothing, so Launch stays active although
  // Battle has loaded.
  EXPECT_EQ(r[0].as_text(), "Battle");
  EXPECT_EQ(r[1].as_text(), "Launch");
  // The replacing function belongs to this test's script state, while the manager lives on, so it
  // is taken out before the state is destroyed.
  state.run(R"(bridge.hotfix(RM, "SetActiveScene", nil))");
}

}  // namespace
