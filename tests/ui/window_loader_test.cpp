// Windows and components opened and closed from Lua: what the scripts are handed, where it lives,
// what the resource manager holds for it, and the loads in flight.
#include "engine/assets/text_asset.h"
#include "engine/canvas/mask.h"
#include "facade_fixture.h"

namespace facade_test {
namespace {

// Opens and closes windows and components through Lua calls and compares three views of the
// result: the callbacks the scripts receive, the manager's own tables, and the number of assets
// held per owner. The fixture puts templates into the content, starts the manager, then registers
// callbacks that pack their arguments into a Lua table. Loads finish over frames, so tests run
// frames before they look, or act before the first frame to catch a load in flight. Events are
// kept at file level because the listener is a plain function, and are cleared for each test.
std::vector<std::string> events;
// Notes whether window 7, the id the window tests use, was already in the manager's table when the
// event fired. The instance is checked first because the manager may be gone.
void on_queue_finish() {
  const bool stored = UIManager::instance && UIManager::instance->m_dicLoaded.count(7) > 0;
  events.push_back(stored ? "queue finished after store" : "queue finished");
}

// Kinds 1 and 2 have templates, kind 3 points to a path with no content and kind 4 has an empty
// path, so one table covers success, failure and nothing to load. The last number given for a kind
// is its sorting band.
struct Windows : Facade {
  Windows() {
    events.clear();
    // The template's canvas starts at order 5, so the band added on top can be told from an order
    // that simply replaced it.
    content.put("assets/Res/UI/Prefab/Login.prefab", window_template("Login", 5));
    content.put("assets/Res/UI/Prefab/Shop.prefab", window_template("Shop"));
    // The anchor starts at the corner so that the move to the centre after loading is visible.
    content.put("assets/Res/UI/Prefab/Item.prefab", R"({"name": "Item", "rect": {"anchorMin": [0, 0]}})");
    content.put("assets/Res/UI/Tex/a.bytes", "a");
    start();
    EventManager::AddListener<>(EnumEventType::UILoadingQueueFinish,
                                reflect::Delegate<void()>(&on_queue_finish));
    // table.pack keeps the argument count in n, so a nil among the arguments would not shorten the
    // record.
    run(R"(
      calls = {}
      local function record(...) calls[#calls + 1] = table.pack(...) end
      function LoadWidgetOkCallback(...) record("ok", ...) end
      function LoadWidgetFailCallback(...) record("fail", ...) end
      function LoadCompOkCallback(...) record("comp ok", ...) end
      function LoadCompFailCallback(...) record("comp fail", ...) end
      UI = Host.VUSK.UI.UIManager
      Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Login.prefab", "login", true, 0, 0, 2)
      Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Shop.prefab", "shop", false, 0, 0, 0)
      Host.UIDefine.GenerateUIData(3, "Assets/Res/UI/Prefab/Missing.prefab", "gone", true, 0, 0, 0)
      Host.UIDefine.GenerateUIData(4, "", "nothing", true, 0, 0, 0)
    )");
    // Called once the script has defined the callback functions.
    fetch_callbacks();
  }
  // The listener is registered with static functions, so it has to be removed here or it would
  // still be registered when the next test adds its own.
  ~Windows() override { EventManager::RemoveAllListener(EnumEventType::UILoadingQueueFinish); }
  int calls() { return static_cast<int>(run("return #calls").at(0).as_int()); }
  // Turns the i-th record, counted from 1, into one line: objects by their name, other values
  // through tostring, for example "fail 8 3 false gone 5".
  std::string call(int i) {
    return run("local c = calls[" + std::to_string(i) +
               "] local t = {} for k = 1, c.n do t[k] = type(c[k]) == 'userdata' and c[k].name or "
               "tostring(c[k]) end "
               "return table.concat(t, ' ')")
        .at(0)
        .as_text();
  }
};

TEST_F(Windows, AWindowIsCreatedUnderTheRootStretchedInItsBandHiddenAndHandedToTheScript) {
  run(R"(UI.LoadWidget(7, 1, "login", 3, false, false))");
  // Waits for the first callback instead of a fixed number of frames, with 50 as the limit.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 50 && calls() == 0; ++i) frame();
    return calls() == 1;
  }());
  EXPECT_EQ(call(1), "ok Login(Clone) 7 1 true login 3");
  EXPECT_EQ(events, std::vector<std::string>{"queue finished"});  // before the window is stored

  auto wnd = ui->m_dicLoaded.at(7);
  EXPECT_EQ(wnd->transform().parent(), ui->CommonUIRoot.get());
  EXPECT_FALSE(wnd->activeSelf());
  auto& rect = dynamic_cast<engine::RectTransform&>(wnd->transform());
  // Anchors at the two corners with zero offsets make the window cover its parent at any size.
  EXPECT_EQ(rect.anchor_min(), glm::vec2(0, 0));
  EXPECT_EQ(rect.anchor_max(), glm::vec2(1, 1));
  EXPECT_EQ(rect.offset_min(), glm::vec2(0, 0));
  EXPECT_EQ(rect.offset_max(), glm::vec2(0, 0));
  EXPECT_EQ(wnd->GetComponent<engine::Canvas>()->sortingOrder(), 5 + 2 * UIManager::ORDER_IN_LAYER_GAP);
  EXPECT_EQ(held(UIManager::UI_MANAGER_OWNER_NAME), 1u);

  // Opening it again asks for nothing, hides it again and reports it again; the band is added once.
  wnd->SetActive(true);
  run(R"(UI.LoadWidget(7, 1, "login again", 4, false, false))");
  EXPECT_EQ(calls(), 2);
  EXPECT_EQ(call(2), "ok Login(Clone) 7 1 true login again 4");
  EXPECT_FALSE(wnd->activeSelf());
  EXPECT_EQ(wnd->GetComponent<engine::Canvas>()->sortingOrder(), 5 + 2 * UIManager::ORDER_IN_LAYER_GAP);
  EXPECT_EQ(held(UIManager::UI_MANAGER_OWNER_NAME), 1u);
  // Lua keeps one value of a call that is not last in the list, so the static form gives the first
  // true and the instance form gives both its result and the window.
  EXPECT_EQ(run("return UI.IsLoaded(7), UI.instance:IsLoaded(7)"),
            (reflect::ValueList{reflect::Value(true), reflect::Value(true),
                                reflect::Value(reflect::Ref<reflect::Object>(wnd))}));
  EXPECT_TRUE(
      run("local _, w = UI.instance:IsLoaded(7) return w:GetComponent('Canvas') ~= nil").at(0).as_bool());
}

TEST_F(Windows, ClosingDestroysTheWindowAndReleasesItsTemplateAndItsOwnersAssets) {
  run(R"(UI.LoadWidget(7, 2, "shop", 0, false, false))");
  frames(10);
  ASSERT_EQ(calls(), 1);
  auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
  // An asset held by another owner, so that the close can be seen to release two things: the
  // manager's hold on the template and whatever the named owner holds.
  resources.GetAsset<engine::TextAsset>("Assets/Res/UI/Tex/a.bytes", "shop owner");
  frames(5);
  ASSERT_EQ(held("shop owner"), 1u);
  auto wnd = ui->m_dicLoaded.at(7);

  run(R"(UI.UnloadWidget(7, "shop owner"))");
  // The window is destroyed in the course of a frame, not inside the close, so the check has to
  // come after one.
  frame();
  EXPECT_TRUE(wnd.destroyed());
  EXPECT_EQ(held(UIManager::UI_MANAGER_OWNER_NAME), 0u);
  EXPECT_EQ(held("shop owner"), 0u);
  EXPECT_EQ(ui->m_dicWndInfo.count(7), 0u);
  EXPECT_FALSE(run("return UI.IsLoaded(7)").at(0).as_bool());

  // Closing what is not open does nothing; a second close of the same id neither.
  run(R"(UI.UnloadWidget(7, "shop owner") UI.UnloadWidget(99, "x"))");
  EXPECT_EQ(logged("Unable to locate"), 0u);
}

TEST_F(Windows, AWindowDestroyedByOtherMeansLeavesItsRequestAndReleasesNothing) {
  run(R"(UI.LoadWidget(7, 2, "shop", 0, false, false))");
  frames(10);
  // Destroyed behind the manager's back, the window still has its entry in the table. The close
  // then removes that entry alone, unlike a close of a living window, after which the request and
  // the hold are gone too.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(ui->m_dicLoaded.at(7)));
  run(R"(UI.UnloadWidget(7, "shop owner"))");
  EXPECT_EQ(ui->m_dicLoaded.count(7), 0u);
  EXPECT_EQ(ui->m_dicWndInfo.count(7), 1u);
  EXPECT_EQ(held(UIManager::UI_MANAGER_OWNER_NAME), 1u);
}

TEST_F(Windows, HideOnCloseDisablesCanvasesAndMasksInsteadOfDeactivating) {
  run(R"(UI.LoadWidget(7, 2, "shop", 0, true, true))");
  frames(10);
  ASSERT_EQ(calls(), 1);
  auto wnd = ui->m_dicLoaded.at(7);
  // With the last two arguments true the window stays active and is hidden by its canvas alone.
  EXPECT_TRUE(wnd->activeSelf());
  EXPECT_FALSE(wnd->GetComponent<engine::Canvas>()->enabled());

  // The same switches on an inactive subtree reach every canvas and mask in it.
  auto panel = reflect::Ref<engine::SceneObject>(wnd->transform().Find("Panel")->gameObject());
  auto mask = panel->AddComponent<engine::RectMask2D>();
  // Deactivated before the switch, so the mask can be reached only by a search that includes
  // inactive objects.
  panel->SetActive(false);
  const reflect::Value object{reflect::Ref<reflect::Object>(wnd)};
  UIManager::Vello_SetRectMask2DEnable(object, false);
  EXPECT_FALSE(mask->enabled());
  UIManager::Vello_SetCanvasEnable(object, true);
  EXPECT_TRUE(wnd->GetComponent<engine::Canvas>()->enabled());
}

TEST_F(Windows, AFailedTemplateLogsAndReportsAndAnEmptyPathAsksForNothing) {
  run(R"(UI.LoadWidget(8, 3, "gone", 5, false, false) UI.LoadWidget(9, 4, "nothing", 6, false, false))");
  frames(10);
  // Two requests but one report: the missing template calls the failure callback, while the empty
  // path calls neither callback.
  ASSERT_EQ(calls(), 1);
  EXPECT_EQ(call(1), "fail 8 3 false gone 5");
  EXPECT_EQ(logged("Load UIModule Error:Assets/Res/UI/Prefab/Missing.prefab"), 1u);
  EXPECT_EQ(ui->m_dicLoaded.size(), 0u);
  // The queue event is not raised when nothing could be loaded.
  EXPECT_TRUE(events.empty());
}

TEST_F(Windows, LoadsInFlightAreAskedOnceAndACloseCancelsThemSilently) {
  // The second request for the same id joins the first, so there is one hold, which is counted
  // already while the load is running.
  run(R"(UI.LoadWidget(7, 1, "login", 3, false, false) UI.LoadWidget(7, 1, "login", 3, false, false))");
  EXPECT_TRUE(run("return UI.instance:IsLoading()").at(0).as_bool());
  EXPECT_EQ(held(UIManager::UI_MANAGER_OWNER_NAME), 1u);
  // Closed before any frame has run, so the load cannot have finished. Ten frames later neither
  // callback has been called, the hold is gone, the root has no child and nothing was logged.
  run(R"(UI.UnloadWidget(7, "login owner"))");
  frames(10);
  EXPECT_EQ(calls(), 0);
  EXPECT_EQ(held(UIManager::UI_MANAGER_OWNER_NAME), 0u);
  EXPECT_EQ(ui->CommonUIRoot->childCount(), 0);
  EXPECT_FALSE(run("return UI.instance:IsLoading()").at(0).as_bool());
  EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), 0u);
}

TEST_F(Windows, AComponentFollowsItsLatestParentAndReleasesItsTemplateOncePerLoad) {
  auto a = engine::SceneObject::Create("A");
  auto b = engine::SceneObject::Create("B");
  a->transform().upgrade();
  b->transform().upgrade();
  lua().set_global("a", reflect::Value(reflect::Ref<reflect::Object>(a)));
  lua().set_global("b", reflect::Value(reflect::Ref<reflect::Object>(b)));
  run(R"(UI.LoadComponent(5, 50, a, "Assets/Res/UI/Prefab/Item.prefab", "wnd owner"))");
  frames(10);
  ASSERT_EQ(calls(), 1);
  EXPECT_EQ(call(1), "comp ok Item(Clone) 5 50");
  auto item = ui->m_CompLoaded.at(5);
  EXPECT_EQ(item->transform().parent(), &a->transform());
  EXPECT_EQ(dynamic_cast<engine::RectTransform&>(item->transform()).anchor_min(), glm::vec2(0.5f, 0.5f));

  // The id is already loaded, so the call answers at once, moves the existing object under the new
  // parent and takes no further hold.
  run(R"(UI.LoadComponent(5, 50, b, "Assets/Res/UI/Prefab/Item.prefab", "wnd owner"))");
  EXPECT_EQ(calls(), 2);
  EXPECT_EQ(item->transform().parent(), &b->transform());
  EXPECT_EQ(held("wnd owner"), 1u);

  // A sibling holds the same template for the same owner: a repeated unload must leave it.
  run(R"(UI.LoadComponent(6, 50, a, "Assets/Res/UI/Prefab/Item.prefab", "wnd owner"))");
  frames(10);
  EXPECT_EQ(held("wnd owner"), 2u);
  // Two loads gave two holds. The first unload gives back one, and the second finds nothing under
  // id 5, so the hold of component 6 remains.
  run(R"(UI.UnLoadComponent(5, "item owner", "wnd owner") UI.UnLoadComponent(5, "item owner", "wnd owner"))");
  frame();
  EXPECT_TRUE(item.destroyed());
  EXPECT_EQ(held("wnd owner"), 1u);
  run(R"(UI.UnLoadComponent(77, "item owner", "wnd owner"))");
  EXPECT_EQ(logged("!!! Not find info: 77"), 1u);
}

TEST_F(Windows, AComponentWhoseParentWentWhileItLoadedIsDroppedAndReportedFailed) {
  auto a = engine::SceneObject::Create("A");
  lua().set_global("a", reflect::Value(reflect::Ref<reflect::Object>(a)));
  run(R"(UI.LoadComponent(5, 50, a, "Assets/Res/UI/Prefab/Item.prefab", "wnd owner"))");
  // The parent goes after the request and before the first frame, so the load finishes with
  // nowhere to put its object.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(a));
  frames(10);
  ASSERT_EQ(calls(), 1);
  EXPECT_EQ(call(1), "comp fail 5 50");
  EXPECT_EQ(ui->m_CompLoaded.count(5), 0u);
  // Looking it up by name makes sure that no copy was left in the scene without a parent.
  EXPECT_EQ(engine::SceneObject::Find("Item(Clone)"), nullptr);
}

TEST_F(Windows, SmallOperationsWithAndWithoutAManager) {
  EXPECT_TRUE(run("return UI.Visible").at(0).as_bool());
  EXPECT_TRUE(run("return Host.UIDefine.GetUIData(1) ~= nil").at(0).as_bool());
  // The smallest integer is not accepted as an id: the lookup that follows finds nothing stored
  // under it.
  run(R"(Host.UIDefine.GenerateUIData(math.mininteger, "x", "", true, 0, 0, 0))");
  EXPECT_TRUE(run("return Host.UIDefine.GetUIData(math.mininteger) == nil").at(0).as_bool());
  EXPECT_EQ(run("return Host.UIDefine.GetHWndPath(2)").at(0).as_text(), "Assets/Res/UI/Prefab/Shop.prefab");

  auto camera = world->create_object("Camera")->AddComponent<engine::Camera>();
  // Starting from an empty mask makes each change show as a single bit.
  camera->cullingMask = 0;
  ui->MainCamera = camera;
  // The layer number wraps at 32, so 33 sets bit 1, with the value 2. The query and the later
  // removal use layer 1 and hit the same bit.
  run("UI.ShowUICameraLayer(33, true)");
  EXPECT_EQ(camera->cullingMask, 2);
  EXPECT_TRUE(run("return UI.IsCameraShowLayer_s(1)").at(0).as_bool());
  run("UI.ShowUICameraLayer(1, false)");
  EXPECT_EQ(camera->cullingMask, 0);

  run(R"(UI.Visible = false)");
  EXPECT_FALSE(ui->gameObject()->activeSelf());
  // From here on there is no manager, and the static calls have to answer for themselves: false
  // for visibility and for a loaded window.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(ui->gameObject()));
  EXPECT_EQ(run("return UI.Visible, UI.IsLoaded(1)"),
            (reflect::ValueList{reflect::Value(false), reflect::Value(false)}));
  run(R"(UI.LoadWidget(7, 1, "login", 3, false, false))");  // no manager: nothing, and no error
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace facade_test
