// Widgets found from Lua in a window the loader created: the typed getters, the child finders, the
// parent searches, and what a failed lookup logs and posts.
#include <nlohmann/json.hpp>

#include <ranges>

#include "base/json.h"
#include "base/text.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/text/text.h"
#include "facade_fixture.h"
#include "host/config/global_switch_manager.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "support/sdk_plugins.h"
#include "ui/facade/ui_helper.h"
#include "ui/widgets/outline_opt.h"

namespace facade_test {
namespace {

using VUSK::UI::UIHelper;

/// Every typed getter with the component class it finds.
const std::vector<std::pair<std::string, std::string>> kGetters = {
    {"Vello_GetKAGUCanvas", "Canvas"},
    {"Vello_GetKAGUCanvasGroup", "CanvasGroup"},
    {"Vello_GetKAGUText", "Text"},
    {"Vello_GetKAGUImage", "Image"},
    {"Vello_GetKAGURawImage", "RawImage"},
    {"Vello_GetKAGUMask", "Mask"},
    {"Vello_GetKAGUButton", "Button"},
    {"Vello_GetKAGUToggle", "Toggle"},
    {"Vello_GetKAGUToggleGroup", "ToggleGroup"},
    {"Vello_GetKAGUSlider", "Slider"},
    {"Vello_GetKAGUScrollbar", "Scrollbar"},
    {"Vello_GetKAGUDropdown", "Dropdown"},
    {"Vello_GetKAGUInputField", "InputField"},
    {"Vello_GetKAGUScrollRect", "ScrollRect"},
    {"Vello_GetKAGUTabButton", "TabButton"},
    {"Vello_GetKAGUTabButtonGroup", "TabButtonGroup"},
    {"Vello_GetKAGUScrollRectCenter", "ScrollRectCenter"},
    {"Vello_GetLoopScrollRect", "LoopScrollRect"},
    {"Vello_GetKAGUVerticalLayoutGroup", "VerticalLayoutGroup"},
    {"Vello_GetKAGURectTransform", "RectTransform"},
    {"Vello_GetKAGUOutline", "Outline"},
    {"Vello_GetKAGUShadow", "Shadow"},
    {"Vello_GetOutlineOpt", "OutlineOpt"},
    {"Vello_GetKAGUContentSizeFitter", "ContentSizeFitter"},
    {"Vello_GetKAGULayoutElement", "LayoutElement"},
    {"Vello_GetKAGUHorizontalLayoutGroup", "HorizontalLayoutGroup"},
    {"Vello_GetKAGUCamera", "Camera"},
    {"Vello_GetKAGUGridLayoutGroup", "GridLayoutGroup"},
    {"Vello_GetKAGUButtonEx", "ButtonEx"},
    {"Vello_GetKAGUScaleButtonOpt", "ScaleButtonOpt"},
    {"Vello_GetKAGUProgressBar", "KAGUProgressBar"},
    {"Vello_GetKAGUSlicedProgressBar", "KAGUSlicedProgressBar"},
    {"Vello_GetKAGUAdpterSlicedProgressBar", "KAGUAdpterSlicedProgressBar"},
    {"Vello_GetOutlineOptShadow", "OutlineOptShadow"},
    {"Vello_GetThickOutlineOpt", "ThickOutlineOpt"},
    {"Vello_GetKAGUTextTyper", "TextTyper"},
    {"Vello_GetKAGUSimpleTextTyper", "SimpleTextTyper"},
    {"Vello_GetKAGUParticleMask", "ParticleMask"},
    {"Vello_GetRectClipSync", "RectClipSync"},
    {"Vello_GetCoinFlyEffectMgr", "CoinFlyEffectMgr"},
    {"Vello_GetKAGUSpriteAnimation", "KAGUSpriteAnimation"},
    {"Vello_GetKAGUMaterialAnimation", "KAGUMaterialAnimation"},
    {"Vello_GetAccelerationRotate", "AccelerationRotate"},
    {"Vello_GetKAGUBezierMove", "CustomBezierMove"},
    {"Vello_GetKAGUBalloonState", "BalloonState"},
    {"Vello_GetKAGURawImageInChildren", "RawImage"},
    {"Vello_GetKAGUTextInChildren", "Text"},
    {"Vello_GetKAGUListView", "KAGUListView"},
    {"Vello_GetItemAnimatorControllerBase", "ItemAnimatorControllerBase"},
    {"Vello_GetKAGUItemAnimatorControllerVertical", "ItemAnimatorControllerVertical"},
    {"Vello_GetKAGULoopListView", "KAGULoopListView"},
    {"Vello_GetScrollID", "ScrollID"},
    {"Vello_GetKAGUListItemAnimatorController", "KAGUListItemAnimatorController"},
    {"Vello_GetKAGUContentSizeFitterImmediate", "KAGUContentSizeFitterImmediate"},
    {"Vello_GetKAGUSpriteRenderer", "SpriteRenderer"},
    {"Vello_GetKAGUPullToRefreshBehaviour", "KAGUPullToRefreshBehaviour"},
    {"Vello_GetKAGUCircularScrollView", "KAGUCircularScrollView"},
    {"Vello_GetKAGUMutableBetterListView", "MutableBetterListView"},
    {"Vello_GetCellItem", "CellItem"},
};

/// Shop: Panel (image, shadow) holding Title (text), Icon and an inactive List with a Row (raw image);
/// Empty; and Kinds, one child per class of the getters, named after it, holding only that class.
std::string shop_template() {
  // The children come from the getter table, so a new row there gets its own child under Kinds
  // without a change here.
  nlohmann::json kinds = nlohmann::json::array();
  for (const auto& [getter, kind] : kGetters) {
    // The two InChildren getters look for RawImage and Text, which already have children from
    // their plain getters. Adding them again would give two children of one name, and a path could
    // then no longer tell them apart.
    if (getter.ends_with("InChildren")) continue;
    nlohmann::json child = {{"name", kind}, {"rect", nlohmann::json::object()}};
    // The rect entry already gives the child its RectTransform. For the others the brace levels
    // matter to nlohmann::json: three make an array with one object in it, two would make just the
    // object.
    if (kind != "RectTransform") child["components"] = {{{"type", kind}}};
    kinds.push_back(child);
  }
  // Some details carry the tests. Panel's two anchors coincide, so its size is exactly its
  // sizeDelta of 300 by 120, whatever the parent measures. Empty has no components, so a path can
  // exist while the lookup fails. List is inactive, to show that paths and child searches still
  // reach Row. Shadows holds two components of one class, to be switched by number.
  const nlohmann::json shop = {
      {"name", "Shop"},
      {"layer", "UI"},
      {"rect", nlohmann::json::object()},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"name", "Panel"},
         {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {300, 120}}}},
         {"components", {{{"type", "Image"}}, {{"type", "Shadow"}}}},
         {"children",
          {{{"name", "Title"}, {"rect", nlohmann::json::object()}, {"components", {{{"type", "Text"}}}}},
           {{"name", "Icon"}, {"rect", nlohmann::json::object()}},
           {{"name", "List"},
            {"active", false},
            {"rect", nlohmann::json::object()},
            {"children",
             {{{"name", "Row"},
               {"rect", nlohmann::json::object()},
               {"components", {{{"type", "RawImage"}}}}}}}}}}},
        {{"name", "Empty"}},
        {{"name", "Shadows"},
         {"rect", nlohmann::json::object()},
         {"components",
          {{{"type", "Text"}}, {{"type", "OutlineOptShadow"}}, {{"type", "OutlineOptShadow"}}}}},
        {{"name", "Kinds"}, {"rect", nlohmann::json::object()}, {"children", kinds}}}}};
  return shop.dump();
}

// Loads the Shop window through the real loader and offers it twice: as the member wnd for native
// code and as the Lua global wnd, set by the load callback, for scripts. Each test builds its own
// window, so a test may destroy or change parts of it.
struct Lookup : Facade {
  // As a member it is constructed before the constructor body, so the plugins are in place when
  // start() runs.
  test_support::SdkPlugins sdk;
  reflect::Ref<engine::SceneObject> wnd;

  Lookup() {
    // The prefab has to be in the content before the load further down asks for it.
    content.put("assets/Res/UI/Prefab/Shop.prefab", shop_template());
    start();
    run(R"(
      UI = Host.VUSK.UI.UIManager
      function LoadWidgetOkCallback(go) wnd = go end
      Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Shop.prefab", "shop", true, 0, 0, 0)
    )");
    // Comes after the chunk that defines LoadWidgetOkCallback, so the function exists when the
    // callbacks are fetched, and before the load that reports to it.
    fetch_callbacks();
    run(R"(UI.LoadWidget(1, 1, "shop", 0, false, false))");
    // The load needs some frames to finish. The limit of 50 keeps a load that never completes from
    // hanging the test; the at() on the next line then fails instead of handing on a null window.
    for (int i = 0; i < 50 && !ui->m_dicLoaded.count(1); ++i) frame();
    wnd = ui->m_dicLoaded.at(1);
    // The list is static and outlives a test, so whatever was posted earlier has to go before the
    // tests count its entries.
    HubSdkManager::CacheQMTRList.clear();
    // Taken last, so that errors from the start and the load do not count in errors().
    baseline = log.count(engine::LogType::Error);
  }
  size_t baseline = 0;
  /// Errors logged since the window was handed over.
  size_t errors() { return log.count(engine::LogType::Error) - baseline; }
  // Walks from the newest entry back to the latest error and gives an empty string when there is
  // none. The prefix is 11 characters of date and 9 of time, 20 in all; the min keeps substr from
  // throwing on a shorter entry.
  std::string last_error() {
    // Past the time prefix "yyyy-MM-dd HH:mm:ss ".
    for (const auto& entries = log.entries(); const auto& e : std::ranges::reverse_view(entries))
      if (e.type == engine::LogType::Error) return e.text.substr(std::min<size_t>(20, e.text.size()));
    return {};
  }
  // The result of Find is used unchecked, so this is only for paths that exist in the template at
  // that moment, not for the failing lookups under test.
  engine::SceneObject& child(std::string_view path) { return *wnd->transform().Find(path)->object(); }
  reflect::Ref<engine::SceneObject> ref(std::string_view path) {
    return reflect::Ref<engine::SceneObject>(&child(path));
  }
  // Converts to a plain Object reference first, the general form in which the native functions
  // below receive what a script would pass.
  static reflect::Value value(const reflect::Ref<engine::SceneObject>& object) {
    return reflect::Value(reflect::Ref<reflect::Object>(object));
  }
};

// Walks the whole getter table. For the InChildren getters the path names the child that holds the
// component itself, so this also shows that their search includes the object it starts from.
TEST_F(Lookup, EveryTypedGetterFindsItsOwnKindAtAPath) {
  for (const auto& [getter, kind] : kGetters) {
    SCOPED_TRACE(getter);
    const auto found = run("return UI." + getter + "(wnd, 'Kinds/" + kind + "', true)").at(0);
    // A fatal check, because the next line reads the value as an object; the first getter that
    // finds nothing ends the test.
    ASSERT_EQ(found.kind(), reflect::Value::Kind::Object);
    // Compares identity with the component found by class name, so finding another instance would
    // not pass.
    EXPECT_EQ(found.as_object().get(), child("Kinds/" + kind).GetComponentByName(kind).get());
  }
  // Next to a kind it does not hold, a getter finds nothing; an outline is a shadow, not the reverse.
  EXPECT_TRUE(run("return UI.Vello_GetKAGUOutline(wnd, 'Kinds/Shadow', false)").at(0).is_nil());
  // The flag is false here and in the miss above, so the error count below stays at zero.
  EXPECT_FALSE(run("return UI.Vello_GetKAGUShadow(wnd, 'Kinds/Outline', false)").at(0).is_nil());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Lookup, PathsNameChildrenBelowTheObjectInactiveOnesIncluded) {
  struct Case {
    std::string call;
    std::string holder;  // the object whose component comes back; "" for none
  };
  // A nil path means the object itself, and a component passed as the start stands for the object
  // it sits on. The child searches go depth first: from the window, Title is met before the Text
  // objects under Shadows and Kinds, and from Panel the search goes through the inactive List to
  // Row.
  const Case cases[] = {
      {"Vello_GetKAGUImage(wnd, 'Panel', true)", "Panel"},
      {"Vello_GetKAGUText(wnd, 'Panel/Title', true)", "Title"},
      {"Vello_GetKAGUCanvas(wnd, '', true)", "Shop(Clone)"},
      {"Vello_GetKAGUCanvas(wnd, nil, true)", "Shop(Clone)"},
      {"Vello_GetKAGUImage(wnd.transform:Find('Empty').gameObject, '', true)", ""},  // never logs
      {"Vello_GetKAGURawImage(wnd, 'Panel/List/Row', true)", "Row"},
      {"Vello_GetKAGUText(UI.Vello_GetKAGUImage(wnd, 'Panel', true), 'Title', true)", "Title"},
      {"Vello_GetKAGURawImageInChildren(wnd, 'Panel', true)", "Row"},
      {"Vello_GetKAGUTextInChildren(wnd, nil, true)", "Title"},
      {"Vello_GetKAGUTextInChildren(wnd, 'Panel/Title', true)", "Title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // The script passes nil through instead of indexing it, so a lookup that finds nothing is
    // compared as an empty holder and does not raise an error.
    const auto found = run("local c = UI." + c.call + " return c and c.gameObject.name");
    EXPECT_EQ(found.at(0).is_nil() ? "" : found.at(0).as_text(), c.holder);
  }
  EXPECT_EQ(errors(), 0u);
}

// Covers the failures that are logged but not posted. The plain getters on a missing object also
// post, and have the next test to themselves.
TEST_F(Lookup, AFailedLookupLogsItsOwnTextOnlyWhenAskedAndRaisesNothing) {
  struct Case {
    std::string operation, args;
    std::string line;  // the error logged; "" for none
  };
  // For the getters the last argument decides whether a miss is logged, but a missing start object
  // is logged even when it is false. The InChildren getters use one text for both a path that
  // leads nowhere and a component that is not there. Vello_FindKAGUGameObject has no flag and logs
  // each failure here; a table counts as no object for it. Vello_GetParentGameObject wants an
  // object and refuses a component.
  const Case cases[] = {
      {"Vello_GetKAGUImage", "wnd, 'Empty', true",
       "!!! _Vello_GetKAGUElement go: Shop(Clone) (SceneObject), path: Empty, type: Engine.Image not found, "
       "trace: stack traceback:"},
      {"Vello_GetKAGUImage", "wnd, 'Empty', false", ""},
      {"Vello_GetKAGUText", "wnd, 'A/B', true",
       "go.name: Shop(Clone) sub transform in _Vello_GetKAGUElement is null, please check your kagu in path: "
       "A/B, trace: stack traceback:"},
      {"Vello_GetKAGUText", "wnd, 'A/B', false", ""},
      {"Vello_GetKAGUTextInChildren", "wnd, 'A/B', true",
       "Shop(Clone) sub transform in _Vello_GetKAGUElementInChildren is null, please check, Text"},
      {"Vello_GetKAGURawImageInChildren", "wnd, 'Panel/Title', true",
       "Shop(Clone) sub transform in _Vello_GetKAGUElementInChildren is null, please check, RawImage"},
      {"Vello_GetKAGUTextInChildren", "wnd, 'A/B', false", ""},
      {"Vello_GetKAGUTextInChildren", "nil, 'A', false",
       "GameObject in _Vello_GetKAGUElementInChildren<Text> is null, please check! trace: stack traceback:"},
      {"Vello_FindKAGUGameObject", "wnd, 'Panel/Nope'",
       "Shop(Clone) no this sub transform, path: Panel/Nope, trace: stack traceback:"},
      {"Vello_FindKAGUGameObject", "nil, nil",
       "gameobject in Vello_FindKAGUGameObject is null, path: , trace: stack traceback:"},
      {"Vello_FindKAGUGameObject", "{}, 'Panel'",
       "gameobject in Vello_FindKAGUGameObject is null, path: Panel"},
      {"Vello_GetParentGameObject", "UI.Vello_GetKAGUImage(wnd, 'Panel', true)",
       "Vello_GetParentGameObject obj is null or cant as a gameObject, trace: stack traceback:"},
      {"Vello_GetParentGameObject", "nil", "Vello_GetParentGameObject obj is null or cant as a gameObject"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation + "(" + c.args + ")");
    const size_t before = errors();
    // The function and its arguments go to pcall separately, so the first result tells whether an
    // error was raised and the second is what the call returned.
    const auto result = run("return pcall(UI." + c.operation + ", " + c.args + ")");
    EXPECT_TRUE(result.at(0).as_bool());
    EXPECT_TRUE(result.at(1).is_nil());
    // Counts the difference for this case alone; a failure that logged two lines would not pass.
    EXPECT_EQ(errors() - before, c.line.empty() ? 0u : 1u);
    if (!c.line.empty()) {
      // Only the start is compared, because the stack trace that follows depends on the calling
      // script.
      EXPECT_TRUE(last_error().starts_with(c.line)) << last_error();
    }
  }
  // Only a lookup on a missing object is posted.
  EXPECT_TRUE(HubSdkManager::CacheQMTRList.empty());
}

// The parentheses around the recursive call in the script matter: without them it would be a tail
// call, which in Lua reuses the caller's frame, and the 40 levels would not show up in the trace.
TEST_F(Lookup, ALookupOnAMissingObjectIsReportedWithTheStackAndPostedCut) {
  // A deep script stack makes a text longer than the posted part.
  run(R"(
    local function deep(n, go) if n == 0 then return UI.Vello_GetKAGUImage(go, "Btn", false) end
      return (deep(n - 1, go)) end
    found = deep(40, nil)
  )");
  EXPECT_TRUE(run("return found").at(0).is_nil());
  const std::string line = last_error();
  EXPECT_TRUE(
      line.starts_with("GameObject in _Vello_GetKAGUElement<Image> is null, please check!,path: Btn, "
                       "trace: stack traceback:"))
      << line;
  // Posted although the flag is false. The check is fatal because back() on an empty list is
  // undefined.
  ASSERT_EQ(HubSdkManager::CacheQMTRList.size(), 1u);
  const base::Json record = base::parse_json(HubSdkManager::CacheQMTRList.back());
  EXPECT_EQ(record["eventName"], "client_app_failed_get_element_go_null");
  const std::string posted = record["trace"];
  // Guards the next check: a text of 800 units or fewer would be posted whole, and the comparison
  // would pass without any cut.
  ASSERT_GT(base::utf16_length(line), 800u);
  // The limit counts UTF-16 units, not bytes, so the expected part is cut with the same helper
  // measure.
  EXPECT_EQ(posted, base::utf16_substr(line, 0, 800));

  // A destroyed object and an argument of another kind count as missing, whatever the flag says.
  const auto panel = ref("Panel");
  // The global is set before the object is destroyed, so the script ends up holding a reference to
  // an object that is gone.
  lua().set_global("gone", value(panel));
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(panel));
  run(R"(UI.Vello_GetKAGUText(gone, "Title", true) UI.Vello_GetKAGUCanvas(42, "", false))");
  // One record from the deep call and one from each of the two calls above, whether their flag was
  // true or false.
  EXPECT_EQ(HubSdkManager::CacheQMTRList.size(), 3u);
  EXPECT_TRUE(
      last_error().starts_with("GameObject in _Vello_GetKAGUElement<Canvas> is null, please check!,path: , "
                               "trace: "));
}

TEST_F(Lookup, ALookupFailingInAStepAfterAWaitCarriesThatStepsStack) {
  // The step runs on after a frame, resumed by the frame loop rather than by a script.
  run(R"(
    local function find_the_buy_button(go)
      return UI.Vello_GetKAGUImage(go, "Btn", false)
    end
    UI.instance:StartCoroutine(bridge.step(function()
      coroutine.yield()
      found = find_the_buy_button(nil)
    end))
  )");
  // The step has only run up to its yield, so the failing lookup has not happened yet; the frame()
  // below resumes it.
  EXPECT_EQ(errors(), 0u);
  frame();
  // One error from a single frame shows that the step ran on exactly once.
  ASSERT_EQ(errors(), 1u);
  const std::string line = last_error();
  EXPECT_TRUE(
      line.starts_with("GameObject in _Vello_GetKAGUElement<Image> is null, please check!,path: Btn, "
                       "trace: stack traceback:"))
      << line;
  // The step's own frames: the helper at its call, called from the step's function.
  EXPECT_NE(line.find("\"]:3: in "), std::string::npos) << line;
  EXPECT_NE(line.find("'find_the_buy_button'"), std::string::npos) << line;
  EXPECT_NE(line.find("\"]:7: in function <"), std::string::npos) << line;
  ASSERT_EQ(HubSdkManager::CacheQMTRList.size(), 1u);
  const base::Json record = base::parse_json(HubSdkManager::CacheQMTRList.back());
  // This stack is short, so the posted trace is the whole logged text and not a cut one.
  EXPECT_EQ(record["trace"], line);
}

TEST_F(Lookup, ChildFindersGiveTheObjectAtAPathAndTheTryFormStaysSilent) {
  // List is inactive, and the finder still goes through it to Row.
  EXPECT_EQ(run("return UI.Vello_FindKAGUGameObject(wnd, 'Panel/List/Row').name").at(0).as_text(), "Row");
  EXPECT_EQ(run("return UI.Vello_FindKAGUGameObject(UI.Vello_GetKAGUImage(wnd, 'Panel', true), 'Title').name")
                .at(0)
                .as_text(),
            "Title");
  EXPECT_EQ(run("return UI.Vello_FindKAGUGameObject(wnd, '') == wnd").at(0).as_bool(), true);

  // The try form returns two values, the object and whether it was found. Comparing whole lists
  // also checks that there are exactly two.
  EXPECT_EQ(run("local go, ok = UI.Vello_TryFindKAGUGameObject(wnd, 'Panel/Icon') return go.name, ok"),
            (reflect::ValueList{reflect::Value("Icon"), reflect::Value(true)}));
  const auto empty = ref("Empty");
  // As above, the global is set first so that the script keeps a reference to the destroyed
  // object.
  lua().set_global("gone", value(empty));
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(empty));
  // The three ways to fail: a destroyed start object, a path that leads nowhere, and no object at
  // all. Each gives nil and false.
  for (const std::string args : {"gone, 'X'", "wnd, 'Nope'", "nil, nil"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(run("return UI.Vello_TryFindKAGUGameObject(" + args + ")"),
              (reflect::ValueList{reflect::Value(), reflect::Value(false)}));
  }
  // The plain finder logs such failures even without being asked, so a count of zero is what sets
  // the try form apart.
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Lookup, ParentsAndFullPaths) {
  EXPECT_EQ(run("return UI.Vello_GetParentGameObject(UI.Vello_FindKAGUGameObject(wnd, 'Panel/Title')).name")
                .at(0)
                .as_text(),
            "Panel");
  EXPECT_EQ(run("return UI.Vello_GetParentGameObject(UI.instance.gameObject).name").at(0).as_text(), "Main");
  // An object without a parent gives nil and, by the count at the end, logs nothing, unlike an
  // argument that is no object.
  EXPECT_TRUE(run("return UI.Vello_GetParentGameObject(UI.instance.gameObject.transform.parent.gameObject)")
                  .at(0)
                  .is_nil());  // a root
  // The path starts at the scene's root and ends with a slash. It also shows where the loader puts
  // the window: under CommonUIRoot.
  EXPECT_EQ(
      run("return UI.GetGameObjectFullPath(UI.Vello_FindKAGUGameObject(wnd, 'Panel/Title'))").at(0).as_text(),
      "Main/UIManager/Camera/UIRoot/CommonUIRoot/Shop(Clone)/Panel/Title/");
  EXPECT_EQ(run("return UI.GetGameObjectFullPath(UI.instance.gameObject)").at(0).as_text(),
            "Main/UIManager/");
  EXPECT_EQ(run("return UI.GetGameObjectFullPath(nil)").at(0).as_text(), "");

  // The canvas search counts the object itself.
  wnd->SetActive(true);
  EXPECT_EQ(run("return UI.Vello_GetKAGUCanvasInParent(wnd) == UI.Vello_GetKAGUCanvas(wnd, '', true)")
                .at(0)
                .as_bool(),
            true);
  // Title and Panel have no canvas, so the search climbs two levels to the window.
  EXPECT_EQ(run("return UI.Vello_GetKAGUCanvasInParent(UI.Vello_FindKAGUGameObject(wnd, 'Panel/Title')).name")
                .at(0)
                .as_text(),
            "Shop(Clone)");
  // Without an object this search stays silent, as the count below shows.
  EXPECT_TRUE(run("return UI.Vello_GetKAGUCanvasInParent(nil)").at(0).is_nil());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Lookup, RectSizesAndShadowSwitchesGoThroughTheCore) {
  // The anchors coincide, so the size is the sizeDelta itself; z is filled with 0.
  EXPECT_EQ(run("local v = UI.Vello_GetKAGURectTransformSize(wnd, 'Panel', true) return v.x, v.y, v.z"),
            (reflect::ValueList{reflect::Value(300.0), reflect::Value(120.0), reflect::Value(0.0)}));
  // A miss gives a zero vector, not nil, so scripts can read x and y without a check.
  EXPECT_EQ(run("local v = UI.Vello_GetKAGURectTransformSize(wnd, 'Nope', false) return v.x, v.y, v.z"),
            (reflect::ValueList{reflect::Value(0.0), reflect::Value(0.0), reflect::Value(0.0)}));

  auto shadow = child("Panel").GetComponent<engine::Shadow>();
  // The third argument is the new state, the fourth whether a miss is logged.
  run("UI.Vello_SetShadowEnable(wnd, 'Panel', false, true)");
  EXPECT_FALSE(shadow->enabled());
  // Both calls ask for true while Panel's shadow is off, so a call that reached it by mistake
  // would show. Title has no shadow and the flag is false, so that call is silent; the missing
  // object is logged all the same.
  run("UI.Vello_SetShadowEnable(wnd, 'Panel/Title', true, false) UI.Vello_SetShadowEnable(nil, 'Panel', "
      "true, false)");
  EXPECT_FALSE(shadow->enabled());
  EXPECT_EQ(errors(), 1u);  // the missing object only

  // Text shadows are switched one by one, counted from 0 in component order.
  const auto shadows = child("Shadows").GetComponents<OutlineOptShadow>();
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(shadows.size(), 2u);
  run("UI.Vello_SetOutlineOptShadowEnable(wnd, 'Shadows', 1, false)");
  EXPECT_TRUE(shadows[0]->enabled());
  EXPECT_FALSE(shadows[1]->enabled());
  // With two shadows the valid numbers are 0 and 1, so 2 and -1 fall outside on either side. All
  // four calls ask for false, so the first shadow still being on shows that none took effect. The
  // error count also stays at 1: this function does not log a missing object, although
  // Vello_SetShadowEnable does.
  run("UI.Vello_SetOutlineOptShadowEnable(wnd, 'Shadows', 2, false) "
      "UI.Vello_SetOutlineOptShadowEnable(wnd, 'Shadows', -1, false) "
      "UI.Vello_SetOutlineOptShadowEnable(wnd, 'Nope', 0, false) "
      "UI.Vello_SetOutlineOptShadowEnable(nil, 'Shadows', 0, false)");
  EXPECT_TRUE(shadows[0]->enabled());
  EXPECT_EQ(errors(), 1u);

  // UIHelper switches any component and ignores what is not one.
  lua().set_global("shadow", reflect::Value(reflect::Ref<reflect::Object>(shadow)));
  // The window is an object, not a component, so the last call must leave it alone; its transform
  // is checked as a sample.
  run("Host.VUSK.UI.UIHelper.SetUICompoentEnable(shadow, true) "
      "Host.VUSK.UI.UIHelper.SetUICompoentEnable(nil, false)"
      " Host.VUSK.UI.UIHelper.SetUICompoentEnable(wnd, false)");
  EXPECT_TRUE(shadow->enabled());
  EXPECT_TRUE(wnd->transform().enabled());
}

TEST_F(Lookup, EachGetterIsReplaceableOnItsOwnForScriptsAndNativeCallers) {
  lua().set_global(
      "panelImage",
      reflect::Value(reflect::Ref<reflect::Object>(child("Panel").GetComponent<engine::Image>())));
  // The replacement ignores its arguments, so any call that reaches it returns Panel's image, even
  // for a path that does not exist.
  run(R"(bridge.hotfix(UI, "Vello_GetKAGUImage", function(go, path, log) return panelImage end))");
  const reflect::Value object{reflect::Ref<reflect::Object>(wnd)};
  // A native call with a path that leads nowhere still gets the image, so it went through the
  // replacement as a script's call would.
  EXPECT_EQ(UIManager::Vello_GetKAGUImage(object, "Nope", true),
            child("Panel").GetComponent<engine::Image>());
  // Another kind is not affected: Panel has no Text, and the lookup says so.
  EXPECT_TRUE(UIManager::GetTyped<engine::Text>(object, "Panel", false).none());
  // Passing nil takes the replacement away, and the same path finds nothing again.
  run(R"(bridge.hotfix(UI, "Vello_GetKAGUImage", nil))");
  EXPECT_TRUE(UIManager::Vello_GetKAGUImage(object, "Nope", false).none());
}

/// A recycled list row, as the list windows' row templates report themselves.
class Row final : public engine::Component {
 public:
  // Set by the test and not unique: two rows below share the number 2.
  int32_t index = 0;
  int32_t GetIndex() const { return index; }
  // The search for rows gives back this object, not the row component.
  reflect::Ref<engine::SceneObject> GetGo() const { return gameObject(); }
};

// Exercises the native templates directly, without Lua. The parts run in order on one window, and
// the row search depends on the active state that the parent search leaves behind.
TEST_F(Lookup, NativeCoresSearchParentsAddComponentsAndFindRows) {
  const reflect::Value title = value(ref("Panel/Title"));
  const reflect::Value none;

  // The object's own component never counts; the quick search passes over inactive ancestors, the
  // plain walk does not.
  const auto canvas = wnd->GetComponent<engine::Canvas>();
  // Title gets a canvas of its own, so a search that counted the starting object would stop there
  // and not reach the window's.
  child("Panel/Title").AddComponent<engine::Canvas>();
  // The switch is static and outlives the test, so its value is kept here and put back after the
  // loop.
  const bool quick = GlobalSwitchManager::PARENT_FIND_OPT;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    GlobalSwitchManager::PARENT_FIND_OPT = on;
    // Needed on each pass, because the one before ends with the window inactive.
    wnd->SetActive(true);
    EXPECT_EQ(UIManager::GetComponentFromParent<engine::Canvas>(title), canvas);
    wnd->SetActive(false);
    // With the window inactive, the quick search skips it and finds the canvas on the parent of
    // CommonUIRoot; the plain walk still returns the window's own.
    EXPECT_EQ(UIManager::GetComponentFromParent<engine::Canvas>(title),
              on ? ui->CommonUIRoot->parent()->object()->GetComponent<engine::Canvas>() : canvas);
  }
  GlobalSwitchManager::PARENT_FIND_OPT = quick;
  EXPECT_TRUE(
      UIManager::GetComponentFromParent<engine::Canvas>(value(ui->gameObject())).none());  // none above
  EXPECT_TRUE(UIManager::GetComponentFromParent<engine::Canvas>(none).none());
  EXPECT_EQ(last_error(), "GetComponentFromParent error!!! go is nil");

  // Adding always adds.
  auto first = UIManager::_Vello_AddKAGUElement<engine::Image>(title);
  auto second = UIManager::_Vello_AddKAGUElement<engine::Image>(title);
  // Both calls succeed on one object and return different components, so an existing one is not
  // reused.
  EXPECT_TRUE(first && second && first != second);
  EXPECT_TRUE(UIManager::_Vello_AddKAGUElement<engine::Image>(none).none());
  EXPECT_TRUE(
      last_error().starts_with("GameObject in _Vello_AddKAGUElement<Image> is null, please check! trace: "));

  // Rows are found by index among the active ones, in hierarchy order.
  auto& list = child("Kinds");
  // The loop above left the window inactive, and rows count only while active, so list and window
  // are both switched on first.
  list.SetActive(true);
  wnd->SetActive(true);
  // The first three children get rows 0, 1 and 2. Then row 1 is switched off and the fourth child
  // becomes a second row 2, which sets up the inactive and the duplicate case.
  for (int i = 0; i < 3; ++i) list.transform().GetChild(i).object()->AddComponent<Row>()->index = i;
  list.transform().GetChild(1).object()->SetActive(false);
  list.transform().GetChild(3).object()->AddComponent<Row>()->index = 2;
  const reflect::Value rows = value(ref("Kinds"));
  // Two active rows carry the number 2, and the third child comes before the fourth, so it is the
  // one returned. Number 1 exists only on the inactive row and 5 on none, so both find nothing.
  EXPECT_EQ(UIManager::FindLoopScrollRectTemplate<Row>(rows, 2).get(), list.transform().GetChild(2).object());
  EXPECT_TRUE(UIManager::FindLoopScrollRectTemplate<Row>(rows, 1).none());
  EXPECT_TRUE(UIManager::FindLoopScrollRectTemplate<Row>(rows, 5).none());

  // The helper neither logs nor finds the root itself.
  const size_t before = errors();
  const reflect::Ref<engine::Transform> panel(&child("Panel").transform());
  EXPECT_EQ(UIHelper::GetChildUIComponent<engine::Text>(panel, "Title"),
            child("Panel/Title").GetComponent<engine::Text>());
  // Panel does have an Image, but here an empty path does not mean the object itself, as it does
  // for the typed getters.
  EXPECT_TRUE(UIHelper::GetChildUIComponent<engine::Image>(panel, "").none());
  EXPECT_TRUE(UIHelper::GetChildUIComponent<engine::Image>(panel, "Nope").none());
  // A null transform is accepted and finds nothing.
  EXPECT_TRUE(UIHelper::GetChildUIComponent<engine::Image>({}, "Title").none());
  EXPECT_EQ(errors(), before);
}

}  // namespace
}  // namespace facade_test
