// The facade's main road from Lua, a thousand times over: register a window type, open it, find its
// widgets, load a sprite into one, tap it, tween it, close it. Afterwards the live objects, the
// asset references and the script references are back where they began.
#include "engine/canvas/graphic_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "lua.hpp"
#include "resource/atlas_cache_manager.h"
#include "support/picture.h"

namespace facade_test {
namespace {

// A fixture that plays one window's life from Lua and tallies what it leaves. The constructor puts
// a canvas prefab and a sprite into the content, adds an event system so that taps can reach the
// button, and registers the window type. round() then opens, taps, tweens and closes the window,
// naming the step that failed. counts() gives the tallies that the test compares before and after
// its thousand rounds, so the round must drop its Lua globals before they are taken.
struct MainRoad : Facade {
  // Declared before its scope, so the scope that makes it current ends first on destruction and
  // does not outlive the manager.
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};

  MainRoad() {
    engine::Input::reset();
    engine::Screen::set_size(1280, 720);
    content.put("assets/Res/UI/Prefab/Main.prefab", R"({"name": "Main", "layer": "UI", "rect": {},
      "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}}, {"type": "GraphicRaycaster"}],
      "children": [{"name": "Panel", "rect": {}, "children": [
        {"name": "Button", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 80]},
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    content.put("assets/Res/UI/Sprites/Star.png", test_support::png(8, 8));
    auto events = world->create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    start();
    // The sprite is later asked for by the bare name "Star", so the path map gets up to 50 frames
    // to leave its pending state before scripts run.
    const auto map = AtlasCacheManager::Instance().LoadSpritePathMapNew();
    for (int i = 0; i < 50 && map->State() == PromiseState::Pending; ++i) frame();
    fetch_callbacks_after(R"(
      UI = Host.VUSK.UI.UIManager
      clicks, opened, sprites = 0, nil, 0
      function LoadWidgetOkCallback(wnd, id) opened = wnd end
      Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Main.prefab", "main", true, 0, 0, 1)
    )");
  }
  ~MainRoad() override { engine::Input::reset(); }

  // The code runs first, so the globals it defines exist by the time fetch_callbacks() is called.
  void fetch_callbacks_after(const std::string& code) {
    run(code);
    fetch_callbacks();
  }
  // The condition is tested before a frame is spent, so one that already holds costs none. After
  // 100 failed tests it gives up, and the state after the last frame is not looked at.
  bool until(const std::string& condition) {
    for (int i = 0; i < 100; ++i) {
      if (run("return " + condition).at(0).as_bool()) return true;
      frame();
    }
    return false;
  }
  // The point (640, 360) is the middle of the 1280 x 720 screen, where the button's anchors of 0.5
  // put it. The two touch events get a frame apiece, so the input module handles them separately.
  void tap_centre() {
    run("Host.Engine.Input.InjectTouch(1, 0, 640, 360)");
    frame();
    run("Host.Engine.Input.InjectTouch(1, 3, 640, 360)");
    frame();
  }

  /// One round; the step that did not happen, or nothing.
  std::string round() {
    run(R"(opened = nil UI.LoadWidget(1, 1, "main", 0, false, false))");
    if (!until("opened ~= nil")) return "open";
    run(R"(
      opened:SetActive(true)
      image = UI.Vello_GetKAGUImage(opened, "Panel/Button", true)
      button = UI.Vello_GetKAGUButton(opened, "Panel/Button", true)
      UI.Vello_KAGUImageLoadSpriteNew(image, "Star", "main owner", function(ok) if ok then sprites = sprites + 1 end end)
      key = UI.Vello_RegisterKAGUButtonOnClick(button, function() clicks = clicks + 1 end)
    )");
    if (!until("image.sprite ~= nil")) return "sprite";
    // Clicks add up over the rounds, so the tap is judged by a rise of exactly one: a second click
    // from a stale handler would fail here too.
    const int64_t before = run("return clicks").at(0).as_int();
    tap_centre();
    if (run("return clicks").at(0).as_int() != before + 1) return "tap";
    run(R"(done = false
           last_tween = UI.Vello_DoTweenScale(UI.Vello_FindKAGUGameObject(opened, "Panel/Button"), 2, 0.05)
           UI.Vello_RegisterTweenCompleted(last_tween, function() done = true end))");
    if (!until("done")) return "tween " + run("return tostring(last_tween)").at(0).as_text();
    // The globals are cleared because a Lua global still naming the window or its widgets would
    // keep them from the collection in counts().
    run(R"(UI.Vello_UnRegisterLuaFun(key) UI.UnloadWidget(1, "main owner")
           opened, image, button, key = nil, nil, nil, nil)");
    frame();
    return "";
  }

  struct Counts {
    size_t objects = 0, assets = 0, scripts = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
  };
  Counts counts() {
    // Without a collection first, userdata that is already garbage could still hold references and
    // blur the tallies.
    lua().collect();
    Counts c;
    c.objects = engine::SceneObject::FindObjectsOfTypeAll(reflect::type_of<engine::Component>()).size();
    for (const auto& [bundle, references] :
         RoviraDezeri::Engine::ResourceManager::Instance().GetReferenceDict())
      c.assets += references.size();
    // Registry references the host holds on script values; freed slots hold numbers.
    lua_State* L = lua().raw();
    // A nil key starts the traversal. The loop pops the value and leaves the key for the next
    // lua_next, which pops it at the end, so the stack is left as it was.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
      // The comparison adds 1 or 0. Entries that Lua itself keeps in the registry are counted too,
      // but they weigh the same in both tallies and cancel out.
      c.scripts += lua_type(L, -1) != LUA_TNUMBER;
      lua_pop(L, 1);
    }
    return c;
  }
};

TEST_F(MainRoad, AThousandRoundsLeaveNothingBehind) {
  ASSERT_EQ(round(), "");  // the first round warms the caches the later ones share
  const Counts start = counts();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(round(), "") << "round " << i;
  const Counts end = counts();
  EXPECT_EQ(end.objects, start.objects);
  EXPECT_EQ(end.assets, start.assets);
  EXPECT_EQ(end.scripts, start.scripts);
  // One warming round and a thousand more make 1001, so no click or sprite callback was lost or
  // doubled.
  EXPECT_EQ(run("return clicks, sprites"), (reflect::ValueList{reflect::Value(1001), reflect::Value(1001)}));
  EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace facade_test
