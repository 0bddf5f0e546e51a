/*
 * Exercises canvas widgets on live objects: selection states with their tints and sprites, click
 * dispatch, what a copy shares with its original, toggle groups, and clicks heard by Lua
 * functions. Most tests hand data from press() straight to the pointer handlers, so no raycast or
 * event system takes part. The final test goes the long way round: a script injects touches, and
 * frames carry them through the input module and raycaster to a button. Tints and injected touches
 * need frames to run before their effect is checked, while states, sprites and click listeners are
 * checked right after the call.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/scene/instantiate.h"
#include "script/state.h"

using engine::Selectable;
using reflect::Ref;

namespace canvastest {
namespace {

using Widgets = CanvasTest;

// Fills in the button alone and leaves the position and the rest at their defaults, which is
// enough for handlers called directly but would not do for a raycast.
engine::PointerEventData press(engine::PointerButton button = engine::PointerButton::Left) {
  engine::PointerEventData data;
  data.button = button;
  return data;
}

// Notes each state and then passes it on to Button, so the real tint or sprite change still
// happens and can be checked beside the list. Repeats are kept, which is how showing Disabled
// twice becomes visible.
struct StateRecorder : engine::Button {
  std::vector<SelectionState> states;
  void DoStateTransition(SelectionState state, bool instant) override {
    states.push_back(state);
    Button::DoStateTransition(state, instant);
  }
};

TEST_F(Widgets, StatesFollowThePointerAndTheInteractableSwitch) {
  auto o = node("Button");
  auto image = o->AddComponent<engine::Image>();
  image->set_color({0.2f, 0.5f, 0.9f, 1});
  auto button = o->AddComponent<StateRecorder>();
  EXPECT_EQ(button->targetGraphic(), image);  // found on its object
  // Drops whatever transitions came from adding the component, so the list compared below starts
  // with the pointer entering.
  button->states.clear();
  auto data = press();
  button->OnPointerEnter(data);
  button->OnPointerDown(data);
  // The state tints the graphic over the fade time; the graphic keeps its own colour.
  for (int i = 0; i < 6; ++i) frame();
  // The pointer is inside and down at the same time, and pressed wins over highlighted. The six
  // frames have to outlast the fade, as the tint is compared exactly.
  EXPECT_EQ(image->tint(), button->colors().pressedColor);
  EXPECT_EQ(image->color(), engine::Color(0.2f, 0.5f, 0.9f, 1));
  const engine::Color32 drawn = image->mesh()->colors.at(0);
  // The mesh carries the image's own colour times the tint: for blue 0.9 * 0.78 * 255, about 179.
  // The tolerance covers rounding to whole colour steps.
  EXPECT_NEAR(drawn.b, 0.9f * 0.78f * 255, 1.5f);
  button->OnPointerUp(data);
  button->OnPointerExit(data);
  button->set_interactable(false);
  button->set_interactable(false);  // written again: shown again
  using S = Selectable::SelectionState;
  // Releasing with the pointer still inside falls back to Highlighted; Normal comes once it has
  // left.
  EXPECT_EQ(button->states, (std::vector<S>{S::Highlighted, S::Pressed, S::Highlighted, S::Normal,
                                            S::Disabled, S::Disabled}));
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(image->tint(), button->colors().disabledColor);

  // Sprite swap shows the state's sprite over the image's own.
  button->set_interactable(true);
  auto pressed = reflect::make<engine::Sprite>();
  engine::SpriteState sprites;
  sprites.pressedSprite = pressed;
  button->set_spriteState(sprites);
  button->set_transition(Selectable::Transition::SpriteSwap);
  // Unlike the tint, the swapped sprite shows within the call, with no frame run in between.
  button->OnPointerDown(data);
  EXPECT_EQ(image->activeSprite(), pressed);
  button->OnPointerUp(data);
  // Just pressedSprite was given, so the state after the release has no sprite to show and the
  // swap is undone.
  EXPECT_FALSE(image->activeSprite());
}

TEST_F(Widgets, ClicksReachEveryListenerInOrderAndOnlyWhenAllowed) {
  auto o = node("Ok");
  o->AddComponent<engine::Image>();
  auto button = o->AddComponent<engine::Button>();
  std::vector<std::string> calls;
  // Kept in a variable so that the first handler can give RemoveListener the very listener that
  // was added.
  const auto second = engine::ButtonClickedEvent::Listener::from([&] { calls.push_back("second"); });
  button->onClick()->AddListener(engine::ButtonClickedEvent::Listener::from([&] {
    calls.push_back("first");
    button->set_enabled(false);  // a handler may switch its own button off and on
    button->set_enabled(true);
    button->onClick()->RemoveListener(second);  // takes effect after this click
  }));
  button->onClick()->AddListener(second);
  auto data = press();
  button->OnPointerClick(data);
  button->OnPointerClick(data);
  // The first click gives first and second, although second was removed while it was under way;
  // the second click gives first alone. Switching the button off and on inside the handler neither
  // cuts the running click short nor blocks the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));

  calls.clear();
  auto right = press(engine::PointerButton::Right);
  button->OnPointerClick(right);
  // The button's own switch is still on here; the group on the same object is what disables it.
  // The empty list below therefore covers two refusals: the right button, and a left click under a
  // disabled group.
  o->AddComponent<engine::CanvasGroup>()->set_interactable(false);
  button->OnPointerClick(data);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
}

TEST_F(Widgets, CopiesOfAWidgetHaveEventsAndOptionsOfTheirOwn) {
  auto o = node("Widget");
  o->AddComponent<engine::Image>();
  auto button = o->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick()->AddListener(engine::ButtonClickedEvent::Listener::from([&] { ++clicks; }));
  auto copy = engine::Instantiate(*o, o->transform().parent());
  auto copied = copy->GetComponent<engine::Button>();
  EXPECT_NE(copied->onClick(), button->onClick());
  // Fires the copy's event directly. A listener added to the original at run time must not have
  // come along, so clicks stays at 0.
  copied->onClick()->Invoke();
  EXPECT_EQ(clicks, 0);
  auto toggle = node("Toggle")->AddComponent<engine::Toggle>();
  auto toggle_copy = engine::Instantiate(*toggle);
  EXPECT_NE(toggle_copy.as<engine::Toggle>()->onValueChanged(), toggle->onValueChanged());

  // A dropdown's options belong to it as well: renaming the copy's leaves the original's.
  auto dropdown = node("Dropdown")->AddComponent<engine::Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"red"});
  auto dropdown_copy = engine::Instantiate(*dropdown).as<engine::Dropdown>();
  EXPECT_NE(dropdown_copy->onValueChanged(), dropdown->onValueChanged());
  // Writes through the option entry itself, so a copy that had its own list but shared the entries
  // would fail here too.
  dropdown_copy->options().at(0)->m_Text = "blue";
  EXPECT_EQ(dropdown->options().at(0)->m_Text, "red");
}

TEST_F(Widgets, TogglesInAGroupKeepOneOnAndCanChangeQuietly) {
  auto group = node("Tabs")->AddComponent<engine::ToggleGroup>();
  std::vector<Ref<engine::Toggle>> tabs;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    auto t = node("Tab" + std::to_string(i))->AddComponent<engine::Toggle>();
    t->SetIsOnWithoutNotify(i == 0);
    t->set_group(group);
    // Added after the starting value and the group are set, so a toggle's own setup is not
    // recorded as a change.
    t->onValueChanged()->AddListener(engine::ToggleEvent::Listener::from(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); }));
    tabs.push_back(t);
  }
  tabs[2]->set_isOn(true);
  // Switching tab 2 on makes the group switch tab 0 off, and the old tab reports before the new
  // one.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_FALSE(tabs[0]->isOn());
  tabs[2]->set_isOn(false);  // the last one on stays on
  EXPECT_TRUE(tabs[2]->isOn());
  changes.clear();
  // Being quiet silences the events but not the group's rule: tab 2 still goes off, without a word
  // to its listener.
  tabs[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(tabs[2]->isOn());
  EXPECT_EQ(group->GetFirstActiveToggle(), tabs[1]);
  group->set_allowSwitchOff(true);
  tabs[1]->set_isOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, ScriptsListenToClicks) {
  auto button = node("Buy")->AddComponent<engine::Button>();
  script::ScriptState lua;
  // Lua gets a reference to the same button object, so listeners added in the script are run by
  // the click made from C++ below.
  lua.set_global("button", reflect::Value(Ref<reflect::Object>(button)));
  lua.run(R"(
    clicks = {}
    local function count() clicks[#clicks + 1] = "a" end
    button.onClick:AddListener(count)
    button.onClick:AddListener(function() clicks[#clicks + 1] = "b" end)
    button.onClick:AddListener(count)
    button.onClick:RemoveListener(count)
  )");
  auto data = press();
  button->OnPointerClick(data);
  const auto r = lua.run("return table.concat(clicks, ','), button.onClick:GetListenerCount()");
  // Adding count twice makes two entries, and one removal takes the later: a, b, a becomes a, b.
  // Dropping the earlier one would give b,a, and dropping both would give b. The same Lua function
  // must be recognised each time it is passed in for the removal to find it.
  EXPECT_EQ(r[0].as_text(), "a,b");
  EXPECT_EQ(r[1].as_int(), 2);
}

}  // namespace
}  // namespace canvastest

namespace canvastest {
namespace {

TEST_F(Widgets, AnInjectedTapThroughTheEventSystemClicksTheButtonUnderIt) {
  // Input is reached through static functions and not through the fixture's world, so it is reset
  // here and again at the end to keep touches from passing between tests.
  engine::Input::reset();
  auto events = world.create_object("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->AddComponent<engine::StandaloneInputModule>();
  root->AddComponent<engine::GraphicRaycaster>();
  add<engine::Image>("Backdrop", {1280, 720});
  auto o = node("Ok", {200, 80}, {100, 0});
  o->AddComponent<engine::Image>();
  auto button = o->AddComponent<engine::Button>();
  // A child of the button and of the same size, so it would take the touch itself if it were a
  // raycast target.
  auto cover = add<engine::Image>("Label", {200, 80}, {}, o.get());
  cover->set_raycastTarget(false);  // the label lets the touch reach its button
  int clicks = 0;
  button->onClick()->AddListener(engine::ButtonClickedEvent::Listener::from([&] { ++clicks; }));
  script::ScriptState lua;
  frame();
  // Each position gets two injected calls with a frame after each, so the module handles them one
  // by one and not both in a single frame.
  for (const char* tap :
       {"Host.Engine.Input.InjectTouch(1, 0, 760, 380)", "Host.Engine.Input.InjectTouch(1, 3, 760, 380)",
        "Host.Engine.Input.InjectTouch(1, 0, 100, 100)", "Host.Engine.Input.InjectTouch(1, 3, 100, 100)"}) {
    lua.run(tap);
    frame();
  }
  EXPECT_EQ(clicks, 1);  // the second tap hit the backdrop
  // The backdrop is a plain image and cannot be selected, so the tap on it leaves nothing
  // selected.
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr);
  engine::Input::reset();
}

}  // namespace
}  // namespace canvastest
