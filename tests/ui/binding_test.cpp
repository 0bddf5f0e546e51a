// Widget events bound to script callbacks from Lua, driven by taps injected through the event
// system: the keys handed out, unbinding, the click-recording flag, and tween callbacks.
#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/kagu_dragable_control.h"
#include "ui/widgets/loop_scroll_rect_bottom_refresh.h"
#include "ui/widgets/scroll_drag_widgets.h"
#include "ui/widgets/scroll_rect_center.h"
#include "ui/widgets/tab_button.h"

namespace facade_test {
namespace {

using VUSK::UI::VelloActionDataBase;

// Fixture for the tests below. It puts four widgets on a canvas and hands each to Lua under a
// global name. Taps and drags go in as injected touches, a frame apart, and callbacks leave words
// through note(). A test then compares taken() with the words it expects, so both the order of
// callbacks and their absence are checked.
struct Binding : Facade {
  engine::TweenManager tweens;
  // Declared after the manager it makes current, so on destruction the scope ends before the
  // manager goes away.
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  reflect::Ref<engine::SceneObject> screen;  ///< a canvas of its own: the widgets outlive the facade
  reflect::Ref<engine::Button> button;
  reflect::Ref<engine::Toggle> toggle;
  reflect::Ref<engine::InputField> field;
  reflect::Ref<engine::ScrollRect> scroll;

  Binding() {
    screen = tappable_screen();
    button = widget("Ok", {-300, 0})->AddComponent<engine::Button>();
    toggle = widget("Sound", {300, 0})->AddComponent<engine::Toggle>();
    field = widget("Name", {0, 200})->AddComponent<engine::InputField>();
    scroll = widget("List", {0, -200})->AddComponent<engine::ScrollRect>();
    start();
    lua().set_global("button", reflect::Value(button));
    lua().set_global("toggle", reflect::Value(toggle));
    lua().set_global("field", reflect::Value(field));
    lua().set_global("scroll", reflect::Value(scroll));
    use_notes();
    // Returns text because Lua cannot join a boolean to a string with "..", which the callbacks do
    // when they note the flag.
    run("function flag() return tostring(UI.InInUIClickedRecording) end");
  }
  // Input state is reached through static calls and outlives the fixture, so a touch injected by
  // one test would otherwise still be there for the next.
  ~Binding() override { engine::Input::reset(); }

  /// A 200 x 80 image on the screen's canvas, centred `at` from the screen's centre.
  reflect::Ref<engine::SceneObject> widget(const std::string& name, glm::vec2 at) {
    auto o = world->create_object(name);
    auto& rect = o->transform().upgrade();
    rect.SetParent(&screen->transform(), false);
    // The constructor's four positions lie far enough apart for this size: the button covers x
    // from -400 to -200 and the toggle 200 to 400, while the field and the list keep to y 160 to
    // 240 and -240 to -160. A tap at one centre cannot land on another widget.
    rect.set_size_delta({200, 80});
    rect.set_anchored_position(at);
    o->AddComponent<engine::Image>();
    return o;
  }
  /// A press and a release, a frame each, at `at` from the screen's centre.
  void tap(glm::vec2 at) {
    // Touches take screen coordinates, with the centre at (640, 360). The button's {-300, 0}
    // therefore becomes 340, 360.
    const std::string where = std::to_string(640 + at.x) + ", " + std::to_string(360 + at.y);
    run("Host.Engine.Input.InjectTouch(1, 0, " + where + ")");
    // The press needs a frame of its own before the release is injected, so that the two are
    // handled as separate changes.
    frame();
    run("Host.Engine.Input.InjectTouch(1, 3, " + where + ")");
    frame();
  }
  /// A finger pressed at `from`, moved by each step in turn, and lifted, a frame each.
  void drag(glm::vec2 from, const std::vector<glm::vec2>& steps) {
    // The position accumulates, so the steps are offsets from one another and not from the start.
    // From {0, -100} with steps {30, 0} and {20, 10} the finger goes 640, 260, then 670, 260, then
    // 690, 270, and lifts there after four frames.
    glm::vec2 at = glm::vec2(640, 360) + from;
    const auto touch = [&](int phase) {
      run("Host.Engine.Input.InjectTouch(1, " + std::to_string(phase) + ", " + std::to_string(at.x) + ", " +
          std::to_string(at.y) + ")");
      frame();
    };
    touch(0);
    for (const glm::vec2 step : steps) {
      at += step;
      touch(1);
    }
    touch(3);
  }
  void tap_button() { tap({-300, 0}); }
  void tap_toggle() { tap({300, 0}); }
  // Reading the notes also empties them, so each check sees only what was noted since the one
  // before. An empty string means that no callback has noted anything.
  std::string taken() { return run("return taken()").at(0).as_text(); }
  int64_t number(const std::string& expression) { return run("return " + expression).at(0).as_int(); }
};

TEST_F(Binding, KeysCountFromOneAcrossKindsAndAreNeverReused) {
  // The counter is static and carries over from whichever tests ran earlier in the process. The
  // exact keys expected below hold only after this reset.
  VelloActionDataBase::m_FuncIndex = 1;  // as when the process starts
  // The fifth call passes a toggle where a button is wanted and the sixth passes nil, so both
  // return 0. The seventh has a button but no callback and still gets the next key, 5.
  const auto keys = run(R"(
    return UI.Vello_RegisterKAGUButtonOnClick(button, function() end),
           UI.Vello_RegisterKAGUToggleOnValueChanged(toggle, function(on) end),
           UI.Vello_RegisterKAGUTextOnEndEdit(field, function(text) end),
           UI.Vello_RegisterScrollRectOnValueChange(scroll, function(at) end),
           UI.Vello_RegisterKAGUButtonOnClick(toggle, function() end),
           UI.Vello_RegisterKAGUToggleOnValueChanged(nil, function() end),
           UI.Vello_RegisterKAGUButtonOnClick(button, nil)
  )");
  ASSERT_EQ(keys.size(), 7u);
  // A missing widget binds nothing and spends no key; a missing callback is keyed all the same.
  const std::vector<int64_t> expected = {1, 2, 3, 4, 0, 0, 5};
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].as_int(), expected[i]) << i;
  // One record for each of the keys 1 to 5; the two calls that returned 0 left none.
  EXPECT_EQ(ui->m_dicFuns.size(), 5u);
  EXPECT_EQ(button->onClick()->GetListenerCount(), 1);  // the record without a callback attaches nothing

  // A dropdown's selection comes with the option's index.
  auto dropdown = world->create_object("Choice")->AddComponent<engine::Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"red", "blue"});
  lua().set_global("dropdown", reflect::Value(reflect::Ref<reflect::Object>(dropdown)));
  // The key follows 5 directly, although this is another kind of widget and two calls before it
  // returned 0.
  EXPECT_EQ(number("UI.Vello_RegisterKAGUDropdownOnValueChanged(dropdown, function(i) picked = i end)"), 6);
  // Setting the value from code raises the event just as a choice by the user would, with index 1
  // for "blue".
  dropdown->set_value(1);
  EXPECT_EQ(number("picked"), 1);
  run("UI.Vello_UnRegisterLuaFun(6)");

  // Unknown keys change nothing; a key unbound once is gone.
  run("for _, key in ipairs({0, -1, 99, 2, 2}) do UI.Vello_UnRegisterLuaFun(key) end");
  // Key 6 went above and key 2 goes here, its second mention doing nothing. Keys 1, 3, 4 and 5
  // remain.
  EXPECT_EQ(ui->m_dicFuns.size(), 4u);
  EXPECT_EQ(toggle->onValueChanged()->GetListenerCount(), 0);

  // A new facade detaches nothing it did not bind and goes on counting.
  engine::Destroy(reflect::Ref<reflect::Object>(ui->gameObject()));
  frame();
  EXPECT_EQ(button->onClick()->GetListenerCount(), 0);
  EXPECT_EQ(field->onEndEdit()->GetListenerCount(), 0);
  EXPECT_EQ(scroll->onValueChanged()->GetListenerCount(), 0);
  EXPECT_EQ(number("UI.Vello_RegisterKAGUButtonOnClick(button, function() end)"), 0);  // no facade
  world->create_object("UIManager")->AddComponent<UIManager>();
  // The key is 7 because the counter belongs to the class and not to the facade object, and
  // because the call made without a facade spent nothing.
  EXPECT_EQ(number("UI.Vello_RegisterKAGUButtonOnClick(button, function() end)"), 7);
}

TEST_F(Binding, TwoBindingsOfOneClickBothFireUntilOneIsUnbound) {
  run(R"(
    first = UI.Vello_RegisterKAGUButtonOnClick(button, function() note("first") end)
    second = UI.Vello_RegisterKAGUButtonOnClick(button, function() note("second") end)
    switched = UI.Vello_RegisterKAGUToggleOnValueChanged(toggle, function(on) note("toggle " .. tostring(on)) end)
  )");
  EXPECT_NE(number("first"), number("second"));
  tap_button();
  tap_toggle();
  tap_toggle();
  // Listeners run in the order they were bound. The toggle starts switched on, so its first tap
  // reports false and its second true.
  EXPECT_EQ(taken(), "first second toggle false toggle true");

  run("UI.Vello_UnRegisterLuaFun(first); UI.Vello_UnRegisterLuaFun(switched)");
  tap_button();
  tap_toggle();
  EXPECT_EQ(taken(), "second");

  // A callback that unbinds the next one during the click: that click still reaches it, as with
  // every listener removed while its event runs; the next click does not.
  run(R"(
    UI.Vello_UnRegisterLuaFun(second)
    second = UI.Vello_RegisterKAGUButtonOnClick(button, function() note("unbinds") UI.Vello_UnRegisterLuaFun(third) end)
    third = UI.Vello_RegisterKAGUButtonOnClick(button, function() note("third") end)
  )");
  tap_button();
  tap_button();
  // The callback looks up the global "third" when it runs, so it may be bound before that key
  // exists. The first tap notes "unbinds third"; the second notes only "unbinds", and its repeated
  // unbinding of a key already gone does nothing.
  EXPECT_EQ(taken(), "unbinds third unbinds");
  run("UI.Vello_UnRegisterLuaFun(second)");
  EXPECT_EQ(button->onClick()->GetListenerCount(), 0);
  EXPECT_TRUE(ui->m_dicFuns.empty());

  // Unbinding lets the script functions go, also after the click was cleared.
  const auto held = run(R"(
    local weak, made = setmetatable({}, {__mode = "v"}), 0
    local function bind(register, widget)
      local f = function() end
      made = made + 1
      weak[made] = f
      return register(widget, f)
    end
    local function alive() collectgarbage() collectgarbage() local n = 0 for _ in pairs(weak) do n = n + 1 end return n end
    local keys = {bind(UI.Vello_RegisterKAGUButtonOnClick, button), bind(UI.Vello_RegisterKAGUButtonOnClick, button),
                  bind(UI.Vello_RegisterKAGUToggleOnValueChanged, toggle)}
    UI.Vello_ClearClickCallback(button)
    local before = alive()
    for _, key in ipairs(keys) do UI.Vello_UnRegisterLuaFun(key) end
    return before, alive()
  )");
  // Clearing the click removed the button's listeners, but the records still hold both of its
  // functions, and the toggle's binding was never touched.
  EXPECT_EQ(held.at(0).as_int(), 3);
  EXPECT_EQ(held.at(1).as_int(), 0);
}

TEST_F(Binding, TheClickRecordingFlagIsUpOnlyInsideARecordedClick) {
  run(R"(
    clicked = UI.Vello_RegisterKAGUButtonOnClick(button, function() note("click " .. flag()) end)
    UI.Vello_RegisterKAGUToggleOnValueChanged(toggle, function() note("toggle " .. flag()) end)
    UI.Vello_RegisterKAGUTextOnValueChanged(field, function(text) note(text .. " " .. flag()) end)
    UI.Vello_RegisterKAGUTextOnEndEdit(field, function(text) note("end " .. text .. " " .. flag()) end)
  )");
  // Click bindings carry this mark in their record, and it decides whether the flag goes up around
  // the callback.
  EXPECT_TRUE(run("return UI.instance.m_dicFuns[clicked].RecordClickedState").at(0).as_bool());
  tap_button();
  EXPECT_EQ(taken(), "click true");
  EXPECT_EQ(run("return flag()").at(0).as_text(), "false");
  run("UI.InInUIClickedRecording = true");  // a script may write it; the next recorded click lowers it
  // The toggle's note shows the flag and not the toggle's own state. It reads true because the
  // script has just set it, and a binding that is not recorded leaves it as it is.
  tap_toggle();
  tap_button();
  EXPECT_EQ(taken(), "toggle true click true");
  EXPECT_EQ(run("return flag()").at(0).as_text(), "false");

  // A recorded click whose callback raises lowers the flag all the same; the error is logged.
  run(R"(UI.Vello_RegisterKAGUButtonOnClick(button, function() note("raises " .. flag()) error("boom") end))");
  tap_button();
  // Both click bindings saw the flag up, and the error came only after the second had made its
  // note.
  EXPECT_EQ(taken(), "click true raises true");
  EXPECT_EQ(run("return flag()").at(0).as_text(), "false");
  EXPECT_EQ(logged("boom"), 1u);
  tap_toggle();
  EXPECT_EQ(taken(), "toggle false");
  // Assigning the text from a script raises the value change but not the end of editing, so the
  // callback noting "end" stays silent.
  run("field.text = 'hi'");
  EXPECT_EQ(taken(), "hi false");
}

// Clearing works on the widget's event and unbinding on the facade's records, so the two can
// disagree for a while: a key may outlive its listener and must still be accepted by
// Vello_UnRegisterLuaFun.
TEST_F(Binding, ClearingAClickRemovesItsListenersButKeepsTheKeys) {
  run(R"(
    kept = UI.Vello_RegisterKAGUButtonOnClick(button, function() note("bound") end)
    button.onClick:AddListener(function() note("added") end)
    UI.Vello_ClearClickCallback(button.gameObject)
  )");
  tap_button();
  // The listener added directly through onClick went as well, so clearing is not limited to what
  // the facade bound.
  EXPECT_EQ(taken(), "");
  EXPECT_EQ(ui->m_dicFuns.size(), 1u);
  run("UI.Vello_UnRegisterLuaFun(kept)");
  EXPECT_TRUE(ui->m_dicFuns.empty());

  run("UI.Vello_ClearClickCallback(nil); UI.Vello_ClearClickCallback(toggle)");
  // One message for nil and one for the toggle, which has no button to clear.
  EXPECT_EQ(logged("button in Vello_ClearClickCallback is null, please check"), 2u);
}

// Unlike widget events, which gather listeners, a tween has one slot for completion and one for
// updates, and registering again replaces what was there.
TEST_F(Binding, ATweenKeepsTheLatestCompletionAndUpdateCallback) {
  run(R"(
    local T = Host.Engine.Tweens
    tween = T.LocalMoveX(button.transform, 5, 0.1)
    UI.Vello_RegisterTweenCompleted(tween, function() note("first done") end)
    UI.Vello_RegisterTweenCompleted(tween, function() note("done") end)
    UI.Vello_RegisterTweenUpdate(tween, function() note("first update") end)
    updates = 0
    UI.Vello_RegisterTweenUpdate(tween, function() updates = updates + 1 end)
    UI.Vello_RegisterTweenCompleted(nil, function() note("never") end)
    UI.Vello_RegisterTweenUpdate(button, function() note("never") end)
  )");
  frames(12);
  // Neither "first done" nor "first update" appears, so both were replaced before running. "never"
  // is missing too: nil and a button are not tweens, and binding to them has no effect.
  EXPECT_EQ(taken(), "done");
  // A lower bound, because the exact count depends on how the tween's 0.1 divides into frames.
  EXPECT_GE(number("updates"), 5);
  EXPECT_FALSE(run("return tween:IsActive()").at(0).as_bool());
}

TEST_F(Binding, AnExtendedButtonsFourEventsReachTheirCallbacksAndOnlyItsClickIsRecorded) {
  auto deal = widget("Deal", {0, 0})->AddComponent<VUSK::UI::ButtonEx>();
  lua().set_global("deal", reflect::Value(deal));
  run(R"(
    keys = {
      UI.Vello_RegisterKAGUButtonExOnClickDown(deal, function() note("down " .. flag()) end),
      UI.Vello_RegisterKAGUButtonExOnClick(deal, function() note("click " .. flag()) end),
      UI.Vello_RegisterKAGUButtonExOnClickUp(deal, function() note("up " .. flag()) end),
      UI.Vello_RegisterKAGUButtonExOnPointExit(deal.gameObject, function() note("exit " .. flag()) end),
    }
  )");
  // A finger's tap: down, release, click, and it leaves as it lifts.
  tap({0, 0});
  // The release is reported before the click, and the exit last. Only the click sees the flag
  // raised.
  EXPECT_EQ(taken(), "down false up false click true exit false");
  // Lua tables start at 1, so this compares keys[2] with keys[1], up to keys[4] with keys[3]. The
  // four events draw consecutive keys from the same counter.
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(number("keys[" + std::to_string(i + 1) + "]"), number("keys[" + std::to_string(i) + "]") + 1);
  EXPECT_TRUE(run("return UI.instance.m_dicFuns[keys[2]].RecordClickedState").at(0).as_bool());
  EXPECT_FALSE(run("return UI.instance.m_dicFuns[keys[1]].RecordClickedState").at(0).as_bool());
  // Comparing ids shows that the lookup from the game object returns the component already there
  // and not a second one.
  EXPECT_EQ(number("UI.Vello_GetKAGUButtonEx(deal.gameObject, '', true).id"), deal->id);

  // A plain button or nothing binds nothing.
  EXPECT_EQ(number("UI.Vello_RegisterKAGUButtonExOnClick(button, function() end)"), 0);
  // Both calls return 0: above, the widget is a Button but not a ButtonEx, and here there is none.
  EXPECT_EQ(number("UI.Vello_RegisterKAGUButtonExOnPointExit(nil, function() end)"), 0);

  // Unbinding one event leaves the others; the base click event is bound apart from them.
  run(R"(
    UI.Vello_UnRegisterLuaFun(keys[2])
    UI.Vello_RegisterKAGUButtonOnClick(deal, function() note("base " .. flag()) end)
  )");
  tap({0, 0});
  // The base event fires in the place where the extended click did, and it is recorded like any
  // click bound through Vello_RegisterKAGUButtonOnClick.
  EXPECT_EQ(taken(), "down false up false base true exit false");
  EXPECT_EQ(deal->m_OnClickNew->GetListenerCount(), 0);

  // A refused press raises none of them.
  deal->set_interactable(false);
  tap({0, 0});
  EXPECT_EQ(taken(), "");
}

TEST_F(Binding, DragsReachEveryCallbackOfADraggableControlAndTheScrollViewsDragEnd) {
  auto knob = widget("Knob", {0, -100})->AddComponent<VUSK::UI::KAGUDragableControl>();
  lua().set_global("knob", reflect::Value(knob));
  run(R"(
    UI.Vello_RegisterKAGUDragableBeginDrag(knob, function() note("begin") end)
    UI.Vello_RegisterKAGUDragableBeginDrag(knob.gameObject, function() note("begin too") end)
    UI.Vello_RegisterKAGUDragableOnDrag(knob, function(x, y) note("move " .. x .. " " .. y) end)
    UI.Vello_RegisterKAGUDragableOnDrag(knob, function(x, y) note("also") end)
    UI.Vello_RegisterKAGUDragableEndDrag(knob, function(x, y) note("end " .. x .. " " .. y) end)
    UI.Vello_RegisterKAGUDragableOnDrag(nil, function() note("never") end)
  )");
  drag({0, -100}, {{30, 0}, {20, 10}});
  // Move callbacks receive the step since the last event, while the end callback receives the sum
  // of the drag: 30 + 20 = 50 across and 0 + 10 = 10 up. Callbacks of one event run in the order
  // they were bound, whether the control or its game object was passed.
  EXPECT_EQ(taken(), "begin begin too move 30.0 0.0 also move 20.0 10.0 also end 50.0 10.0");
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(knob));
  // The reference still allows the destroyed component to be read, and its drag callbacks have
  // been dropped.
  EXPECT_TRUE(knob->m_onDrag.empty());

  // The scroll view tells where the finger was when the drag ended, once it has a detector.
  EXPECT_EQ(number("UI.Vello_RegisterScrollOnDragEnd(scroll, function() end)"), 0);
  EXPECT_EQ(logged("Can't Find the ScrollViewDragDetect"), 1u);
  EXPECT_EQ(number("UI.Vello_RegisterScrollOnDragEnd(nil, function() end)"), 0);
  scroll->object()->AddComponent<VUSK::UI::ScrollViewDragDetect>();
  run(R"(ended = UI.Vello_RegisterScrollOnDragEnd(scroll, function(at) note("ended " .. at.x .. " " .. at.y) end))");
  EXPECT_GT(number("ended"), 0);
  drag({0, -200}, {{40, 0}, {20, 0}});
  // This is a screen position and not a distance: 640 + 40 + 20 = 700 across and 360 - 200 = 160
  // up.
  EXPECT_EQ(taken(), "ended 700.0 160.0");
  run("UI.Vello_UnRegisterLuaFun(ended)");
  drag({0, -200}, {{40, 0}});
  EXPECT_EQ(taken(), "");
}

TEST_F(Binding, ClickingATabSelectsItAndDeselectsTheOthersOfItsGroupEachChangeHeardOnce) {
  auto group = world->create_object("Tabs")->AddComponent<VUSK::UI::TabButtonGroup>();
  // Centres 250 apart leave gaps of 50 between tabs 200 wide, so each tap hits exactly one tab.
  const std::vector<glm::vec2> places = {{-400, -300}, {-150, -300}, {100, -300}};
  std::vector<reflect::Ref<VUSK::UI::TabButton>> tabs;
  for (size_t i = 0; i < places.size(); ++i) {
    tabs.push_back(widget(std::string(1, char('a' + i)), places[i])->AddComponent<VUSK::UI::TabButton>());
    tabs.back()->set_group(group);
    lua().set_global(std::string(1, char('a' + i)), reflect::Value(tabs.back()->gameObject()));
  }
  // Gives the group its starting selection without raising an event.
  tabs[0]->SetIsSelectedWithoutNotify(true);
  lua().set_global("group", reflect::Value(group->gameObject()));
  run(R"(
    keys = {}
    for _, name in ipairs({"a", "b", "c"}) do
      local tab = UI.Vello_GetKAGUTabButton(_G[name], "", true)
      keys[name] = UI.Vello_RegisterKAGUTabButtonOnValueChanged(tab, function(on) note(name .. " " .. tostring(on) .. " " .. flag()) end)
    end
    function selected() return UI.Vello_GetKAGUTabButtonGroup(group, "", true):GetSelectedTab().gameObject.name end
  )");
  EXPECT_EQ(number("keys.b"), number("keys.a") + 1);
  EXPECT_EQ(number("keys.c"), number("keys.b") + 1);

  const auto tap_tab = [&](size_t i) { tap(places[i]); };
  tap_tab(1);
  // Each note holds the tab, its new state and the flag. The tab losing the selection is heard
  // before the one gaining it, and the flag stays false because tab changes are not recorded
  // clicks.
  EXPECT_EQ(taken(), "a false false b true false");
  tap_tab(1);  // already selected: nothing changes
  EXPECT_EQ(taken(), "");
  tap_tab(2);
  EXPECT_EQ(taken(), "b false false c true false");
  EXPECT_EQ(run("return selected()").at(0).as_text(), "c");

  // The group keeps one tab selected; a refused tab is not clicked.
  run("UI.Vello_GetKAGUTabButton(c, '', true).isSelected = false");
  // Clearing the only selected tab has no effect, since that would leave the group with none. The
  // empty notes checked further down show that no change was reported either.
  EXPECT_TRUE(tabs[2]->isSelected());
  tabs[0]->set_interactable(false);
  tap_tab(0);
  EXPECT_EQ(taken(), "");
  tabs[0]->set_interactable(true);

  // An unbound tab goes on changing unheard.
  run("UI.Vello_UnRegisterLuaFun(keys.c)");
  tap_tab(0);
  EXPECT_EQ(taken(), "a true false");
  // Only the callback was unbound: the tab still belongs to its group and loses the selection to
  // the first one.
  EXPECT_FALSE(tabs[2]->isSelected());

  // Anything but a tab binds nothing.
  EXPECT_EQ(number("UI.Vello_RegisterKAGUTabButtonOnValueChanged(button, function() end)"), 0);
  EXPECT_EQ(number("UI.Vello_RegisterKAGUTabButtonOnValueChanged(nil, function() end)"), 0);
}

// In the template the tabs name their group by reference. Each copy must resolve that name to the
// group inside itself; if both shared one group, selecting in one bar would deselect in the other.
TEST_F(Binding, TabsCopiedFromATemplateJoinTheirOwnCopysGroupAndHaveEventsOfTheirOwn) {
  const auto bar = engine::load_template(R"({"name": "Bar", "rect": {}, "children": [
    {"name": "Group", "components": [{"type": "TabButtonGroup"}]},
    {"name": "One", "rect": {}, "components": [{"type": "TabButton", "fields": {
      "m_IsSelected": true, "m_Group": {"ref": "Group", "component": "TabButtonGroup"}}}]},
    {"name": "Two", "rect": {}, "components": [{"type": "TabButton", "fields": {
      "m_Group": {"ref": "Group", "component": "TabButtonGroup"}}}]}]})");
  const auto first = engine::Instantiate(*bar, &screen->transform(), false);
  const auto second = engine::Instantiate(*bar, &screen->transform(), false);
  lua().set_global("first", reflect::Value(first));
  lua().set_global("second", reflect::Value(second));
  run(R"(
    function tab(bar, name) return UI.Vello_GetKAGUTabButton(bar, name, true) end
    function selected(bar) return UI.Vello_GetKAGUTabButtonGroup(bar, "Group", true):GetSelectedTab().gameObject.name end
    UI.Vello_RegisterKAGUTabButtonOnValueChanged(tab(first, "One"), function(on) note("first one " .. tostring(on)) end)
    UI.Vello_RegisterKAGUTabButtonOnValueChanged(tab(second, "One"), function(on) note("second one " .. tostring(on)) end)
  )");
  EXPECT_EQ(run("return selected(first), selected(second)").at(1).as_text(), "One");
  run("tab(first, 'Two').isSelected = true");
  // The tab "Two" has no callback, so only the deselected "One" of the first bar is heard. Silence
  // from the second bar shows that events are not shared between copies.
  EXPECT_EQ(taken(), "first one false");
  EXPECT_EQ(run("return selected(first)").at(0).as_text(), "Two");
  EXPECT_EQ(run("return selected(second)").at(0).as_text(), "One");
}

/// A horizontal strip of five items 100 wide laid out from the view's left edge: item i is centred
/// when the content sits at 100 - 100 i.
struct Centring : Binding {
  reflect::Ref<engine::ScrollRect> strip;
  reflect::Ref<engine::RectTransform> items;
  reflect::Ref<VUSK::UI::ScrollRectCenter> center;

  Centring() {
    auto view = widget("Strip", {-150, 300});
    view->transform().as_rect()->set_size_delta({300, 80});
    // With the pivot on the left edge, the anchored x of -150 is where the view begins. It spans
    // -150 to 150, so its middle is at 0 and drags can start from {0, 300}.
    view->transform().as_rect()->set_pivot({0, 0.5f});
    strip = view->AddComponent<engine::ScrollRect>();
    strip->set_vertical(false);
    auto content = world->create_object("Items");
    items = reflect::Ref<engine::RectTransform>(&content->transform().upgrade());
    items->SetParent(&view->transform(), false);
    items->set_anchor_min({0, 0.5f});
    items->set_anchor_max({0, 0.5f});
    items->set_pivot({0, 0.5f});
    items->set_size_delta({500, 80});
    auto row = content->AddComponent<engine::HorizontalLayoutGroup>();
    // The layout must neither set nor stretch the widths, or the items would lose the 100 given to
    // them below and the resting positions would shift.
    row->set_childControlWidth(false);
    row->set_childForceExpandWidth(false);
    for (int i = 0; i < 5; ++i) {
      auto item = world->create_object("Item" + std::to_string(i));
      auto& rect = item->transform().upgrade();
      rect.SetParent(items.get(), false);
      rect.set_size_delta({100, 80});
    }
    strip->set_content(items);
    center = view->AddComponent<VUSK::UI::ScrollRectCenter>();
    lua().set_global("strip", reflect::Value(view));
    // The three keys are drawn in the order began, ended, changed, and the test relies on that
    // order when it expects consecutive numbers.
    run(R"(
      center = UI.Vello_GetKAGUScrollRectCenter(strip, "", true)
      center:RefreshView()
      began = UI.Vello_RegisterScrollRectCenterDragBegin(center, function(i) note("begin " .. i) end)
      ended = UI.Vello_RegisterScrollRectCenterDragEnd(center, function(i) note("end " .. i) end)
      changed = UI.Vello_RegisterScrollRectCenterOnValueChange(center, function(i) note("centred " .. i) end)
    )");
  }
  // The content's offset from the view's left edge, to be compared with 100 - 100 i.
  float at() const { return items->local_position().x; }
};

TEST_F(Centring, DragsAndPageStepsReachTheBoundCallbacksUntilUnbound) {
  EXPECT_EQ(number("ended"), number("began") + 1);
  EXPECT_EQ(number("changed"), number("ended") + 1);

  drag({0, 300}, {{-40, 0}, {-40, 0}, {-50, 0}});
  // The begin callback gets -1 because no item has been centred yet. On release the new centre is
  // announced before the end of the drag, and both name item 1.
  EXPECT_EQ(taken(), "begin -1 centred 1 end 1");
  // The callbacks come before the strip is at rest, so these frames let it slide into place. Item
  // 1 is centred at 100 - 100 = 0.
  frames(90);
  EXPECT_NEAR(at(), 0.f, 0.01f);

  run("center:GotoNextPage()");
  frames(90);
  // Paging from code reports the new centre but neither a begin nor an end, as no finger was
  // involved. Item 2 rests at 100 - 200 = -100.
  EXPECT_EQ(taken(), "centred 2");
  EXPECT_NEAR(at(), -100.f, 0.01f);

  run("UI.Vello_UnRegisterLuaFun(began); UI.Vello_UnRegisterLuaFun(changed)");
  drag({0, 300}, {{-10, 0}, {-100, 0}, {-100, 0}});
  frames(90);
  // Only the drag end is still bound. The strip itself goes on working: it moves from item 2 to
  // item 3 and rests at 100 - 300 = -200.
  EXPECT_EQ(taken(), "end 3");
  EXPECT_EQ(center->GetCurCenterChildIndex(), 3);
  EXPECT_NEAR(at(), -200.f, 0.01f);
  EXPECT_EQ(number("UI.Vello_RegisterScrollRectCenterDragEnd(scroll, function() end)"), 0);
}

TEST_F(Binding, AListPulledPastItsEndRefreshesOnceAsItSpringsBack) {
  // A list 80 high over rows 300 high: its end shows once the rows have gone up by 220.
  auto view = widget("Feed", {450, 300});
  auto list = view->AddComponent<engine::LoopScrollRect>();
  list->set_horizontal(false);
  auto content = world->create_object("Rows");
  auto& rows = content->transform().upgrade();
  rows.SetParent(&view->transform(), false);
  // Anchors and pivot at the top let the rows start flush with the view's upper edge, and moving
  // them up brings later rows into sight.
  rows.set_anchor_min({0.5f, 1});
  rows.set_anchor_max({0.5f, 1});
  rows.set_pivot({0.5f, 1});
  rows.set_size_delta({200, 300});
  list->set_content(reflect::Ref<engine::RectTransform>(&rows));
  lua().set_global("feed", reflect::Value(view));
  run(R"(
    feed = UI.Vello_GetLoopScrollRect(feed, "", true)
    peak = 0
    UI.Vello_RegisterLoopScollRectOnValueChanged(feed, function(at) peak = math.max(peak, at.y) last = at.y end)
    first = UI.Vello_RegisterLoopScollRectOnRefresh(feed, function() note("refresh") end)
    second = UI.Vello_RegisterLoopScollRectOnRefresh(feed.gameObject, function() note("again") end)
  )");
  EXPECT_EQ(number("second"), number("first") + 1);
  // The first registration adds the helper component and the second, made through the game object,
  // finds it again. Two helpers would each watch the list.
  EXPECT_EQ(view->GetComponents<VUSK::UI::LoopScrollRectBottomRefresh>().size(), 1u);

  // Near the end and held there until the list has lost its speed, so that it does not coast past
  // the end: nothing. The drag starts from where the finger first moved.
  std::vector<glm::vec2> slow = {{0, 10}, {0, 100}, {0, 100}};
  // The added steps of zero keep the finger down and still for thirty frames before it lifts.
  slow.resize(slow.size() + 30, {0, 0});
  drag({450, 300}, slow);
  frames(60);
  EXPECT_EQ(taken(), "");
  // The peak starts as the integer 0, and adding 0.0 makes sure that a float comes back. The drag
  // covers 200 of the 220 needed, since its first 10 only set it going, so the position stays
  // short of 1, its value at the end.
  EXPECT_LT(run("return peak + 0.0").at(0).as_number(), 1.0);

  drag({450, 300}, {{0, 10}, {0, 100}, {0, 100}, {0, 100}});
  frames(90);
  // From 200 the finger pulls another 300, well past 220. Each callback is heard a single time
  // although the list spends many frames beyond its end and on the way back.
  EXPECT_EQ(taken(), "refresh again");
  EXPECT_GT(run("return peak + 0.0").at(0).as_number(), 1.0);
  EXPECT_NEAR(run("return last + 0.0").at(0).as_number(), 1.0, 1e-3);

  run("UI.Vello_UnRegisterLuaFun(first)");
  // The first step only starts the drag, and the two after it pull the list 200 beyond the end
  // where it was resting.
  drag({450, 300}, {{0, -100}, {0, 100}, {0, 100}});
  frames(90);
  EXPECT_EQ(taken(), "again");

  // A plain scroll view is no recycling list: nothing is bound or added.
  EXPECT_EQ(number("UI.Vello_RegisterLoopScollRectOnRefresh(scroll, function() end)"), 0);
  // The refusal must come before the helper is added, or a failed registration would leave a
  // component behind on the plain scroll view.
  EXPECT_FALSE(scroll->object()->GetComponent<VUSK::UI::LoopScrollRectBottomRefresh>());
  EXPECT_EQ(number("UI.Vello_RegisterLoopScollRectOnValueChanged(scroll, function() end)"), 0);
}

}  // namespace
}  // namespace facade_test
