// Scene changes from scripts behind the loading windows: real scene bundles in a packed package,
// the client's own loading window template, the script callbacks and the bus events in order.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../ui/facade_fixture.h"
#include "base/file.h"
#include "engine/scene/scene_manager.h"
#include "fx/c_effect_mgr.h"
#include "fx/placed/c_ui_fx.h"
#include "host/app/app_client.h"
#include "host/events/event_manager.h"
#include "host/launcher/game_launcher.h"
#include "host/scene/core_scene.h"
#include "launch/loading/story_mode_loading_wnd.h"
#include "launch/loading_mgr.h"
#include "launch/loading_wnd.h"
#include "scene/style/scene_launcher.h"

namespace {

using engine::SceneManager;
using VUSK::Engine::CAppClient;
using VUSK::Engine::GameLauncher;
using VUSK::Engine::Scene::CoreScene;
using VUSK::UI::CLoadingMgr;
using VUSK::UI::CLoadingWnd;
using VUSK::UI::CStoryModeLoadingWnd;
using VUSK::UI::UIManager;

// The smallest scene that loads: one named root with a renderer. The name is pasted into the JSON
// unescaped, so it must hold no quotes or backslashes.
std::string level(const std::string& root) {
  return R"({"roots": [{"name": ")" + root + R"(", "components": [{"type": "Renderer"}]}]})";
}

/// A styled scene: its launcher recolours two model nodes; the second waits for a second material.
constexpr const char* kBattle = R"({"roots": [
  {"name": "Launcher", "components": [{"type": "SceneLauncher"}]},
  {"name": "Model", "children": [
    {"name": "Table", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [{"asset": "Assets/Res/Mat/Base.mat"}]}}]},
    {"name": "Chair", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [
      {"asset": "Assets/Res/Mat/Base.mat"}, {"asset": "Assets/Res/Mat/Base.mat"}]}}]}]}]})";
// Node paths are relative to the scene's "Model" node, and each entry names the material for one
// sub-mesh. Having exactly two nodes matters: styling one of them is half the work, which the
// progress checks in the first test count on.
constexpr const char* kColouring = R"({"type": "CSceneColoringInfo", "fields": {"m_SceneInfos": [
  {"NodePath": "Table", "Type": 1, "SubMeshInfos": [{"index": 0, "MatName": "Felt"}]},
  {"NodePath": "Chair", "Type": 1, "SubMeshInfos": [{"index": 0, "MatName": "Felt"}, {"index": 1, "MatName": "Wood"}]}]}})";

/// A story-mode window with every part the window drives.
constexpr const char* kStoryTemplate = R"({"name": "StoryLoading", "layer": "UI", "rect": {},
  "components": [{"type": "CStoryModeLoadingWnd", "fields": {
    "progressBar": {"ref": "Bar"}, "tipsLabel": {"ref": "Hint", "component": "Text"},
    "tipsTyper": {"ref": "Dots"}, "tipsIcon": {"ref": "Icon", "component": "Image"},
    "storyLoadingObj": {"ref": "Story"}, "earthBirthObj": {"ref": "Story/Earth"},
    "smokeObj": {"ref": "Story/Smoke"}, "airplaneObj": {"ref": "Story/Airplane"}, "airplaneDuration": 4}}],
  "children": [
    {"name": "Bar", "rect": {}, "components": [{"type": "Slider", "fields": {"m_Interactable": false}},
                                               {"type": "CLaunchProgressBar", "fields": {"m_Slider": {"ref": "Bar"}}}]},
    {"name": "Hint", "rect": {}, "active": false, "components": [{"type": "Text"}]},
    {"name": "Dots", "rect": {}, "active": false, "components": [{"type": "Text"}, {"type": "TextTyper"}]},
    {"name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Story", "rect": {}, "active": false, "children": [
      {"name": "Earth", "rect": {}}, {"name": "Smoke", "rect": {}}, {"name": "Airplane", "rect": {}}]}]})";

// Runs the real loader with a script trail beside it. Script callbacks and the C++ bus listeners
// both append to one Lua table, so a single string shows their order across the two languages. The
// loader, the windows and the current level live in static state, which is why the constructor and
// the destructor both reset it.
struct SceneLoading : facade_test::Facade {
  reflect::Ref<CLoadingWnd> window;
  // Kept apart from the trail because the number of values in between depends on how many frames a
  // load takes.
  std::vector<float> progress;  // every OnLoadingSceneProces value, in order
  // Only the exact ends 0 and 1 enter the trail, which keeps its text the same however many frames
  // pass between them. The delegates are members so that the destructor can remove the very ones
  // that were added.
  const reflect::Delegate<void(float)> heard_progress = reflect::Delegate<void(float)>::from([this](float v) {
    if (v == 0 || v == 1) note(v == 0 ? "progress 0" : "progress 1");
    progress.push_back(v);
  });
  const reflect::Delegate<void(std::string)> heard_start =
      reflect::Delegate<void(std::string)>::from([this](std::string name) { note("start " + name); });
  const reflect::Delegate<void()> heard_finish =
      reflect::Delegate<void()>::from([this] { note("scene finished"); });

  SceneLoading() {
    content.put("assets/Res/Levels/Battle.vello", kBattle);
    content.put("assets/Res/Mat/Base.mat", R"({"fields": {"renderQueue": 2000}})");
    content.put("assets/Res/Scenes/Models/QMB/QMB.asset", kColouring);
    content.put("assets/Res/Scenes/Models/Battle/Materials/Night/Felt.mat",
                R"({"fields": {"renderQueue": 2001}})");
    content.put("assets/Res/Scenes/Models/Battle/Materials/Night/Wood.mat",
                R"({"fields": {"renderQueue": 2002}})");
    content.put("assets/Res/Levels/Lobby.vello", level("LobbyHall"));
    content.put("assets/Res/UI/Prefab/Login.prefab", facade_test::window_template("Login"));
    content.put("assets/Res/UI/Prefab/Loading.prefab",
                base::read_file_text(VUSK_SOURCE_DIR "/content/base/assets/Res/UI/Prefab/Loading.prefab"));
    content.put("assets/Res/ui/Prefab/storymodeloading.prefab", kStoryTemplate);
    content.put("assets/Res/Fx/GlobalFxData.asset", R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": [
      {"Path": "fx/ui/prefab/juqing_jiazai_jiemian.prefab", "Type": 5},
      {"Path": "fx/ui/prefab/juqing_jiazai_yanwu.prefab", "Type": 5}]}})");
    for (const char* name : {"juqing_jiazai_jiemian", "juqing_jiazai_yanwu"})
      content.put(std::string("assets/Res/Fx/UI/Prefab/") + name + ".prefab",
                  std::string(R"({"name": ")") + name + R"(", "children": [{"name": "Core"}]})");
    CoroutineStarter::initialized = false;  // found anew in this test's world
    // Makes "Launch" the current scene. A request for that name is then one for the scene already
    // in, and the destructor takes it to mean that there is nothing to unload.
    CAppClient::CurrentLevelName = "Launch";
    // A test that stopped early may have left requests or flags in these statics; a leftover
    // request would run ahead of this test's own.
    CLoadingMgr::m_LoadingQueue.clear();
    CLoadingMgr::isLoadingScene = CLoadingMgr::isLoadingUI = false;
    start();
    // The loading windows are parented under this node, and the tests compare their parent with
    // it.
    auto load_root = engine::SceneObject::Create("ResourceLoadRoot");
    load_root->transform().SetParent(&ui->transform(), false);
    ui->ResourceLoadRoot = reflect::Ref<engine::Transform>(&load_root->transform().upgrade());
    UIManager::instance = ui;
    const auto effects = VUSK::Engine::CEffectMgr::Inst().StartUpNew();
    // Effects start up over several frames. The story window plays two of them, so the fixture
    // waits here, for 60 frames at most, instead of letting a test race the start.
    for (int i = 0; i < 60 && effects->State() == PromiseState::Pending; ++i) frame();
    EXPECT_EQ(effects->State(), PromiseState::Resolved);

    // The launcher's own placement of the window from the client's template.
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    const auto asset = resources.GetAssetSync<engine::SceneObject>("Assets/Res/UI/Prefab/Loading.prefab",
                                                                   GameLauncher::GameLauncher_OWNER);
    EXPECT_TRUE(asset);
    // If the asset is absent the window stays null, and the first test's ASSERT_TRUE stops it
    // before it uses the window.
    if (asset) window = GameLauncher::PlaceLoadingWindow(*asset)->GetComponent<CLoadingWnd>();

    EventManager::AddListener(EnumEventType::OnLoadingSceneProces, heard_progress);
    EventManager::AddListener(EnumEventType::StartLoadScene, heard_start);
    EventManager::AddListener(EnumEventType::LoadingSceneFinished, heard_finish);
    // Defines the global note() that the C++ listeners call by name, so it must run before any
    // load broadcasts an event. Each handler writes its own word and arguments. The last line
    // registers UI number 1 as "login", which the tests open later to make the UI queue finish.
    run(R"(
      trail = {}
      function note(s) trail[#trail + 1] = s end
      local slots = Host.LumoManager.notifyCallback
      slots.CMetaSceneHandler_OnDestoryVelloScene = function() note('destroy') end
      slots.CMetaSceneHandler_BeforeFinishedLoadVelloScene = function(id, name) note('before ' .. id .. ' ' .. name) end
      slots.CMetaSceneHandler_OnFinishedLoadVelloScene = function(name) note('finished ' .. name) end
      slots.CMetaSceneHandler_OnLoadingHide = function() note('hide') end
      slots.CMetaSceneHandler_OnStoryModeLoadingLoadComplete = function() note('story loaded') end
      Loading = Host.CLoadingMgr
      UI = Host.VUSK.UI.UIManager
      Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Login.prefab", "login", true, 0, 0, 0)
    )");
    fetch_callbacks();
    frame();
  }
  // The order matters: the scene is unloaded while the listeners, the script state and the world
  // still exist, then the listeners go, since they capture this fixture, and last the static
  // pointers into the world are cleared.
  ~SceneLoading() override {
    // The scene goes with its bundle, so that the next test's package brings its own.
    CLoadingMgr::m_LoadingQueue.clear();
    // An empty level name means that a test has already unloaded its scene, and "Launch" was never
    // loaded from the package, so neither needs an unload.
    if (!CAppClient::CurrentLevelName.empty() && CAppClient::CurrentLevelName != "Launch") {
      // Loading an empty name unloads the current scene and brings in nothing. The -1 values stand
      // in for an id and a scene type that do not matter here.
      CLoadingMgr::LoadLevel(-1, "", -1, false, false);
      frames_until_idle();
    }
    EventManager::RemoveListener(EnumEventType::OnLoadingSceneProces, heard_progress);
    EventManager::RemoveListener(EnumEventType::StartLoadScene, heard_start);
    EventManager::RemoveListener(EnumEventType::LoadingSceneFinished, heard_finish);
    // Releases the story window and its asset for tests that loaded them and did not clear them.
    CLoadingMgr::ClearStoryModeLoadingRes();
    // Cleared again because the wait above is bounded and may have given up with the unload still
    // queued.
    CLoadingMgr::m_LoadingQueue.clear();
    CLoadingMgr::isLoadingScene = CLoadingMgr::isLoadingUI = false;
    CLoadingWnd::Inst = nullptr;
    CoreScene::MainCoreScene = nullptr;
    UIManager::instance = nullptr;
    VUSK::Engine::CEffectMgr::Inst().m_Root = nullptr;  // it goes with the world
    CoroutineStarter::initialized = false;
  }

  // Needs the script's note() to exist, so it works only after the constructor has run its script.
  void note(const std::string& text) { lua().call("note", {reflect::Value(text)}); }
  std::string trail() { return run("return table.concat(trail, ',')").at(0).as_text(); }
  // Puts a fresh table in the global; note() looks the global up on each call and so writes to the
  // new one. The progress list is emptied along with it to keep the two records in step.
  void clear_trail() {
    run("trail = {}");
    progress.clear();
  }
  /// Frames until the loader's queue is empty, at most a bounded number; false if it never was.
  bool frames_until_idle() {
    // The bound of 300 turns a stuck load into a failed assertion instead of a hang. The extra
    // frame gives work that follows the emptying of the queue a chance to run before a test reads
    // the trail.
    for (int i = 0; i < 300 && !CLoadingMgr::m_LoadingQueue.empty(); ++i) frame();
    frame();
    return CLoadingMgr::m_LoadingQueue.empty();
  }
  bool shown() const { return window->object()->activeSelf(); }
  static bool alive(const char* scene) { return SceneManager::GetSceneByName(scene) != nullptr; }
};

TEST_F(SceneLoading, AScriptChangesSceneBehindTheWindowWithProgressAndHandlersInOrder) {
  ASSERT_TRUE(window);
  EXPECT_FALSE(shown());  // made hidden, under the facade's load root
  EXPECT_EQ(window->object()->transform().parent(), ui->ResourceLoadRoot.get());
  EXPECT_EQ(CLoadingWnd::Live(), window.get());

  // The replacement calls the fixture's handler first, so "before" still reaches the trail.
  // Starting the style inside this callback is what makes the load wait for it: the scene is in,
  // but the launcher is not ready yet. The nil check covers scenes without a launcher.
  run(R"(
    Host.GameMain.SetLoadingWndTip('Hold on')
    local before = Host.LumoManager.notifyCallback.CMetaSceneHandler_BeforeFinishedLoadVelloScene
    Host.LumoManager.notifyCallback.CMetaSceneHandler_BeforeFinishedLoadVelloScene = function(id, name)
      before(id, name)
      local launcher = Host.SceneLauncher.Inst
      if launcher then launcher:StartLoadStyle('Night') end  -- the scene dresses itself behind the window
    end
    Loading.LoadLevel(5, 'Battle', 0, false, false)
  )");
  // Checked before any frame runs: the request itself shows the window, so no bare frame appears
  // in between.
  EXPECT_TRUE(shown());
  EXPECT_TRUE(window->tipsIcon->object()->activeSelf());
  EXPECT_FALSE(window->tipsLabel->object()->activeSelf());  // only the icon shows the tip
  EXPECT_EQ(window->tipsLabel->get_text(), "Hold on");
  EXPECT_TRUE(
      run("return Loading.IsLoading() and Loading.isLoadingScene and not Loading.isLoadingUI")[0].as_bool());
  float bar_seen = 0;
  // Like frames_until_idle, but it samples the bar after each frame. Hidden frames are skipped,
  // because hiding resets the progress and the bar then says nothing about the load.
  const auto until = [&](const auto& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      frame();
      if (shown()) bar_seen = std::max(bar_seen, window->progressBar->GetProgress());
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return CLoadingMgr::m_LoadingQueue.empty(); }));
  frame();
  EXPECT_EQ(trail(),
            "start Battle,progress 0,destroy,before 5 Battle,progress 1,scene finished,finished Battle,hide");
  // 0, then the engine's 0.4 to 0.6 and the style's 0.6 to 0.8, rising, then 1.
  ASSERT_GE(progress.size(), 6u);
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // The range excludes 0.6, so at least one report has to come from the engine's own loading and
  // not from the start of the styling.
  EXPECT_GE(std::count_if(progress.begin(), progress.end(), [](float v) { return v >= 0.4f && v < 0.6f; }),
            1);
  EXPECT_GE(std::count(progress.begin(), progress.end(), 0.6f), 2);  // the scene is in, no node styled yet
  // One of the two nodes styled; nothing reported between that and the end.
  EXPECT_GE(
      std::count_if(progress.begin(), progress.end(), [](float v) { return std::abs(v - 0.7f) < 1e-6f; }), 1);
  // The style's share is 0.6 + 0.2 × styled / total, so one node of two gives 0.7. The second node
  // completes the style, and the next value heard is the final 1 rather than 0.8.
  EXPECT_EQ(
      std::count_if(progress.begin(), progress.end(), [](float v) { return v > 0.7f + 1e-6f && v < 1; }), 0);
  EXPECT_TRUE(SceneLauncher::Inst()->IsLoadReady());
  // The bus also carried 0.7 and 1, but no sampled frame with the window up had the bar above 0.6.
  // The bar's value and the event's value are therefore not interchangeable.
  EXPECT_EQ(bar_seen, 0.6f);  // the bar followed the load while it showed
  EXPECT_FALSE(shown());
  EXPECT_EQ(CLoadingMgr::mLoading->Progress(), 0.0f);  // reset by the hide
  EXPECT_FALSE(run("return Loading.IsLoading()")[0].as_bool());
  EXPECT_EQ(CAppClient::CurrentLevelName, "Battle");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Battle");
  EXPECT_TRUE(alive("Launch"));  // the launch scene is never unloaded here

  // The next scene replaces this one; an empty name then only unloads.
  clear_trail();
  // Also shows that a scene without a launcher finishes, although the "before" handler still asks
  // for one.
  run("Loading.LoadLevel(6, 'Lobby', 0, false, false)");
  ASSERT_TRUE(frames_until_idle());
  EXPECT_FALSE(alive("Battle"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
  clear_trail();
  run("Loading.LoadLevel(-1, '', -1, false, false)");
  ASSERT_TRUE(frames_until_idle());
  // No "before" call is made for an empty name, as no scene comes in. The space after "start" is
  // the separator in front of the empty name.
  EXPECT_EQ(trail(), "start ,progress 0,destroy,progress 1,scene finished,finished ,hide");
  EXPECT_EQ(progress, (std::vector<float>{0, 1}));
  EXPECT_FALSE(alive("Lobby"));
  EXPECT_TRUE(alive("Launch"));
  EXPECT_EQ(CAppClient::CurrentLevelName, "");
}

TEST_F(SceneLoading, TheCurrentSceneLoadsNothingAndWaitsForTheMainPlayer) {
  CoreScene::MainCoreScene = reflect::make<CoreScene>();
  // The handler answers no twice and yes on the third call, so the count shows both that the
  // loader keeps asking and that it stops at the first yes.
  run(R"(
    polls = 0
    Host.LumoManager.notifyCallback.CMetaSceneHandler_IsMainPlayerReady = function()
      polls = polls + 1
      return polls >= 3
    end
    Loading.LoadLevel(3, 'Launch', 0, false, false)
  )");
  EXPECT_FALSE(shown());
  EXPECT_TRUE(CLoadingMgr::m_LoadingQueue.front()->m_bNeedNotLoading);
  // The queue holds a request, yet the loader does not count as loading, since this kind needs no
  // window. Code that wants to know whether requests are pending must look at the queue.
  EXPECT_FALSE(CLoadingMgr::IsLoading());
  ASSERT_TRUE(frames_until_idle());
  // This path differs from a real load in three ways: there is no "progress 1", "finished" comes
  // before "scene finished", and no "hide" follows, as no window was shown.
  EXPECT_EQ(trail(), "start Launch,progress 0,destroy,before 3 Launch,finished Launch,scene finished");
  EXPECT_EQ(run("return polls")[0].as_int(), 3);
  EXPECT_EQ(progress, std::vector<float>{0});
  EXPECT_TRUE(alive("Launch"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Launch");
}

TEST_F(SceneLoading, ASecondRequestWaitsForTheFirstAndTakesItsSceneType) {
  // The story window has to exist first; otherwise its staying hidden later in the test would
  // prove nothing.
  run("Loading.LoadStoryModeLoadingRes()");
  frames(30);
  ASSERT_TRUE(CStoryModeLoadingWnd::Live());
  clear_trail();
  // The third argument is the scene type: 0 uses the normal window and 2 the story window. Both
  // requests are made before a frame runs, so the second is queued behind the first and its own 2
  // gives way to the first's 0.
  run("Loading.LoadLevel(1, 'Battle', 0, false, false) Loading.LoadLevel(2, 'Lobby', 2, false, false)");
  ASSERT_EQ(CLoadingMgr::m_LoadingQueue.size(), 2u);
  EXPECT_FALSE(CLoadingMgr::m_LoadingQueue.back()->m_bNeedNotLoading);
  ASSERT_TRUE(frames_until_idle());
  // The second starts after the first's finish callbacks, in the normal window as the first did.
  const std::string first =
      "start Battle,progress 0,destroy,before 1 Battle,progress 1,scene finished,finished Battle";
  const std::string second =
      "start Lobby,progress 0,destroy,before 2 Lobby,progress 1,scene finished,finished Lobby";
  // There is a single "hide", at the very end: the window stays up across both loads instead of
  // closing and opening again between them.
  EXPECT_EQ(trail(), first + "," + second + ",hide");
  EXPECT_FALSE(CStoryModeLoadingWnd::Live()->object()->activeSelf());
  EXPECT_FALSE(alive("Battle"));
  EXPECT_EQ(CAppClient::CurrentLevelName, "Lobby");
}

TEST_F(SceneLoading, TheUIWaitKeepsTheWindowUpUntilTheUIQueueHasFinished) {
  // The fourth argument asks the window to wait for the UI after the scene is in.
  run("Loading.LoadLevel(4, 'Battle', 0, true, false)");
  // An empty queue means only that the scene part is over. From here the loader reports the UI
  // phase until a widget load has run through the UI queue.
  ASSERT_TRUE(frames_until_idle());
  EXPECT_TRUE(shown());
  EXPECT_TRUE(
      run("return Loading.IsLoading() and Loading.isLoadingUI and not Loading.isLoadingScene")[0].as_bool());
  EXPECT_EQ(trail().find("hide"), std::string::npos);
  run("UI.LoadWidget(7, 1, 'login', 0, false, false)");
  for (int i = 0; i < 100 && shown(); ++i) frame();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(CLoadingMgr::IsLoading());
  // Compares the last five characters, the length of ",hide", so UI work may add nothing after the
  // hide.
  EXPECT_EQ(trail().substr(trail().size() - 5), ",hide");
}

TEST_F(SceneLoading, TheStoryWindowLoadsOnceShowsItsHintAndStaysUntilTheUIQueueFinishes) {
  // The stub returns its kind and key joined by a colon, which makes the looked-up key visible in
  // the hint text. The second load call comes while the first is still running and must join it:
  // one "story loaded" and one held asset are expected below.
  run(R"(
    function g_GetLocalizeDesignData(kind, language, key) return kind .. ':' .. key end
    Loading.LoadStoryModeLoadingRes()
    Loading.LoadStoryModeLoadingRes()
  )");
  // The coroutine reference marks a load in progress. It is set as soon as the call returns and is
  // nil again once the window is ready.
  EXPECT_TRUE(run("return Loading.mStoryLoadingCoroutine ~= nil")[0].as_bool());
  frames(30);
  EXPECT_EQ(trail(), "story loaded");
  EXPECT_EQ(held(CLoadingMgr::Identifier), 1u);
  EXPECT_TRUE(run("return Loading.mStoryLoadingCoroutine == nil")[0].as_bool());
  CStoryModeLoadingWnd* story = CStoryModeLoadingWnd::Live();
  ASSERT_TRUE(story);
  EXPECT_FALSE(story->object()->activeSelf());
  EXPECT_EQ(story->object()->transform().parent(), ui->ResourceLoadRoot.get());

  clear_trail();
  // Scene type 2 selects the story window. The UI wait is not asked for here, yet this window
  // stays for the UI queue all the same.
  run("Loading.LoadLevel(9, 'Battle', 2, false, false)");
  EXPECT_TRUE(story->object()->activeSelf());
  EXPECT_FALSE(shown());  // the normal window stays out of a story load
  EXPECT_EQ(story->tipsLabel->get_text(), "LanguageText:STORY_LOADING_HINT");
  EXPECT_TRUE(story->storyLoadingObj->activeSelf());
  EXPECT_FALSE(story->progressBar->object()->activeSelf());
  // One dot shows without a frame having passed, since the typer types its first character as it
  // starts.
  EXPECT_EQ(story->tipsTyper->get_TextComponent()->get_text(), ".");
  // The earth and the smoke play under their nodes.
  const auto earth = story->earthFxHandler, smoke = story->smokeFxHandler;
  ASSERT_TRUE(earth && smoke);
  for (const auto& node : {story->earthBirthObj, story->smokeObj}) {
    const auto fx = node->GetComponent<VUSK::UI::CUIFx>();
    ASSERT_TRUE(fx);
    // The effect's prefab arrives some frames after the effect is started, so its parent can be
    // checked only once it is there.
    for (int i = 0; i < 60 && !fx->m_FXPrefab; ++i) frame();
    ASSERT_TRUE(fx->m_FXPrefab);
    EXPECT_EQ(fx->m_FXPrefab->transform().parent_object(), node.get());
  }
  ASSERT_TRUE(frames_until_idle());
  // No "hide" yet, unlike the normal window's trail, which ends with it when the queue empties.
  EXPECT_EQ(trail(),
            "start Battle,progress 0,destroy,before 9 Battle,progress 1,scene finished,finished Battle");
  EXPECT_TRUE(story->object()->activeSelf());  // the queue emptied; the story window stays
  // The story view has switched its bar off; it is turned on here only so that a frame updates the
  // value to be read.
  story->progressBar->object()->SetActive(true);
  frame();
  // The story window averages two parts: (0.6 + 0) / 2 = 0.3.
  EXPECT_FLOAT_EQ(story->progressBar->GetProgress(),
                  0.3f);  // the scene's 0.6 and its ready launcher's 0, halved
  // Moves time a full second at once, a quarter of the template's airplaneDuration of 4, so that
  // the turn is plainly visible in the angle.
  clock.advance(1.0);
  frame();
  EXPECT_NE(story->airplaneObj->transform().local_euler().z, 0.0f);  // the airplane circles

  run("UI.LoadWidget(7, 1, 'login', 0, false, false)");
  for (int i = 0; i < 100 && story->object()->activeSelf(); ++i) frame();
  EXPECT_FALSE(story->object()->activeSelf());
  EXPECT_EQ(story->airplaneObj->transform().local_euler(), glm::vec3(0));
  // The local references outlive the window's own, which the hide clears, so the handlers can
  // still be asked whether they were destroyed.
  EXPECT_TRUE(earth->IsDestroyed() && smoke->IsDestroyed());  // the effects ended with the view
  EXPECT_FALSE(story->earthFxHandler || story->smokeFxHandler);
  EXPECT_EQ(trail().substr(trail().size() - 5), ",hide");

  // Dropping the window also gives back its asset: the count held under the loader's identifier
  // falls from 1 to 0.
  run("Loading.ClearStoryModeLoadingRes()");
  EXPECT_FALSE(CStoryModeLoadingWnd::Live());
  EXPECT_EQ(held(CLoadingMgr::Identifier), 0u);
}

}  // namespace

namespace {

TEST_F(SceneLoading, AFailingCallbackIsLoggedAndTheLoadGoesOn) {
  // This replaces the fixture's handler altogether, so "destroy" is absent from the expected trail
  // while the steps after it keep their order up to "hide".
  run(R"(
    Host.LumoManager.notifyCallback.CMetaSceneHandler_OnDestoryVelloScene = function() error('torn down twice') end
    Loading.LoadLevel(2, 'Lobby', 0, false, false)
  )");
  ASSERT_TRUE(frames_until_idle());
  EXPECT_EQ(trail(), "start Lobby,progress 0,before 2 Lobby,progress 1,scene finished,finished Lobby,hide");
  // The error must be logged exactly once: neither swallowed nor repeated by a second call of the
  // handler.
  EXPECT_EQ(logged("torn down twice"), 1u);
  EXPECT_EQ(CAppClient::CurrentLevelName, "Lobby");
}

}  // namespace
