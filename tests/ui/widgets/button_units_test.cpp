// Buttons, drag controls and effect units from Lua, with taps and drags injected through the event
// system and the frame clock moved by hand: the cool-down, the switch, the drag axis, the greyed
// outline, the press reset, the click sounds and the end of every touch.
#include "../facade_fixture.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/text/text.h"
#include "ui/widgets/general_button_comp.h"
#include "ui/widgets/kagu_button_with_cd.h"
#include "ui/widgets/kagu_dragable_control.h"
#include "ui/widgets/kagu_effect_units.h"
#include "ui/widgets/kagu_sound_effect_unit.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/simple_countdown_time.h"
#include "ui/widgets/tab_button.h"
#include "ui/widgets/ui_identifier.h"

namespace facade_test {
namespace {

using namespace VUSK::UI;

struct ButtonUnits : Facade {
  reflect::Ref<engine::SceneObject> screen;

  ButtonUnits() {
    screen = tappable_screen();
    start();
    use_notes();
  }
  // Injected touches sit in engine::Input, outside this object, so a finger left down by one test
  // would otherwise still be down in the next.
  ~ButtonUnits() override { engine::Input::reset(); }

  /// A 200 x 80 image on the screen's canvas, centred `at` from the screen's centre, known to Lua
  /// by its name.
  reflect::Ref<engine::SceneObject> widget(const std::string& name, glm::vec2 at = {0, 0}) {
    auto o = world->create_object(name);
    auto& rect = o->transform().upgrade();
    rect.SetParent(&screen->transform(), false);
    rect.set_size_delta({200, 80});
    rect.set_anchored_position(at);
    o->AddComponent<engine::Image>();
    lua().set_global(name, reflect::Value(o));
    return o;
  }
  // Phase 0 presses, 1 moves and 3 lifts. The centre is taken as pixel (640, 360), so at = {0,
  // 200} injects (640, 560). Callers run a frame afterwards so that the event system sees the
  // touch.
  void touch(int finger, int phase, glm::vec2 at) {
    run("Host.Engine.Input.InjectTouch(" + std::to_string(finger) + ", " + std::to_string(phase) + ", " +
        std::to_string(640 + at.x) + ", " + std::to_string(360 + at.y) + ")");
  }
  // Press and lift go into separate frames at the same spot, so the pair counts as a click and not
  // as a drag.
  void tap(glm::vec2 at = {0, 0}) {
    touch(1, 0, at);
    frame();
    touch(1, 3, at);
    frame();
  }
  /// A finger pressed at `from`, moved by each step in turn, and lifted, a frame each.
  void drag(glm::vec2 from, const std::vector<glm::vec2>& steps) {
    // Steps are relative and add up: {20, 25} then {10, 15} from the centre puts the finger at
    // {20, 25}, then at {30, 40}, where it is also lifted.
    glm::vec2 at = from;
    touch(1, 0, at);
    frame();
    for (const glm::vec2 step : steps) {
      at += step;
      touch(1, 1, at);
      frame();
    }
    touch(1, 3, at);
    frame();
  }
  // Advances in whole quarter-second frames, rounding up: 3 gives 12 frames and 5 gives 20. A
  // quarter is exact in binary, so the count does not drift.
  void elapse(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) driver.frame(0.25);
  }
  // Reading also empties the notes: a second call with nothing new in between gives the empty
  // string, which is how the tests show that a handler stayed silent.
  std::string taken() { return run("return taken()").at(0).as_text(); }
  std::string text(const std::string& expression) {
    return run("return tostring(" + expression + ")").at(0).as_text();
  }
};

TEST_F(ButtonUnits, ACoolDownButtonLocksForItsTimeAndAHandlerTakesOverTheInteractableFlag) {
  auto object = widget("Claim");
  auto button = object->AddComponent<KAGUButtonWithCD>();
  auto on = reflect::make<engine::Sprite>(), off = reflect::make<engine::Sprite>();
  button->switchTarget = object->GetComponent<engine::Image>();
  button->m_OnSprite = on;
  button->m_OffSprite = off;
  run(R"(
    cd = UI.Vello_GetKAGUButtonWithCD(Claim, "", true)
    cd.onClick:AddListener(function() note("click " .. tostring(cd.IsOn)) end)
  )");
  ASSERT_EQ(text("cd"), text("Claim:GetComponent('KAGUButtonWithCD')"));
  tap();
  // The listeners run before the lock.
  EXPECT_EQ(taken(), "click true");
  EXPECT_EQ(button->switchTarget->sprite(), off);
  // No OnStateChanged handler is set yet, so the button clears its own flag; state 1 is the locked
  // one.
  EXPECT_EQ(text("cd.interactable"), "false");
  EXPECT_EQ(text("cd.m_State"), "1");
  tap();  // a locked button takes no click
  EXPECT_EQ(taken(), "");

  // A frame counts a third of a second at most, so time runs in quarter-second frames. The lock
  // runs out in the 20th (the taps took less than a quarter), and the 21st unlocks it.
  int frames_locked = 0;
  while (text("cd.interactable") == "false" && frames_locked < 40) {
    driver.frame(0.25);
    ++frames_locked;
  }
  EXPECT_EQ(frames_locked, 21);
  EXPECT_EQ(button->switchTarget->sprite(), on);

  // Locking a locked button restarts its time and raises nothing.
  run(R"(
    cd.OnStateChanged = function(state) note("state " .. state) end
    cd:SetState(Host.CDState.CD_On)
  )");
  EXPECT_EQ(taken(), "state 1");
  // Twelve frames use up 3 of the 5 seconds, so a count back at 5 can only come from the second
  // SetState.
  elapse(3);
  run("cd:SetState(1)");
  EXPECT_EQ(button->m_CurCD, 5.f);
  EXPECT_EQ(taken(), "");
  // With a handler the flag is the handler's business.
  EXPECT_EQ(text("cd.interactable"), "true");
  // Twenty frames bring the restarted count to its end, but the lock is lifted a frame later, as
  // before: no note yet, then state 0 after one more.
  elapse(5);
  EXPECT_EQ(taken(), "");
  driver.frame(0.25);
  EXPECT_EQ(taken(), "state 0");

  // Without an end of its own the lock holds until it is lifted.
  run("cd.OnStateChanged = nil cd.m_CD = -1 cd:SetState(1)");
  EXPECT_EQ(text("cd.interactable"), "false");
  elapse(10);
  EXPECT_EQ(text("cd.IsOn"), "false");
  run("cd:ResetState()");
  EXPECT_EQ(text("tostring(cd.IsOn) .. ' ' .. cd.m_CurCD"), "true -1.0");
  run("cd.IsOn = false");
  // m_CD is still -1, so waiting could not lift this lock; IsOn can only come back true through
  // the enabling.
  object->SetActive(false);
  object->SetActive(true);  // enabling unlocks
  EXPECT_EQ(text("cd.IsOn"), "true");
}

TEST_F(ButtonUnits, ASwitchShowsItsNewStateBeforeTheListenersRun) {
  auto object = widget("Music");
  auto on_child = world->create_object("On"), off_child = world->create_object("Off");
  auto button = object->AddComponent<SwitchButton>();
  button->m_Background = object->GetComponent<engine::Image>();
  button->m_OnBgSprite = reflect::make<engine::Sprite>();
  button->m_OffBgSprite = reflect::make<engine::Sprite>();
  button->m_OnBtn = on_child;
  button->m_OffBtn = off_child;
  lua().set_global("switch", reflect::Value(button));
  run(R"(
    switch.IsOn = false
    switch.onClick:AddListener(function() note(tostring(switch.IsOn) .. " " .. tostring(switch.m_OnBtn.activeSelf)) end)
  )");
  EXPECT_FALSE(on_child->activeSelf());
  tap();
  // The listener itself reads the flag and the child, so true true proves that both had changed
  // before it ran.
  EXPECT_EQ(taken(), "true true");
  EXPECT_EQ(button->m_Background->sprite(), button->m_OnBgSprite);
  EXPECT_FALSE(off_child->activeSelf());
  tap();
  EXPECT_EQ(taken(), "false false");
  EXPECT_EQ(button->m_Background->sprite(), button->m_OffBgSprite);
}

TEST_F(ButtonUnits, ADragMovesTheControlOnItsAxisOnlyAndReportsTheWholeDelta) {
  const struct {
    const char* type;
    glm::vec2 moved;
  } cases[] = {{"_vertical", {0, 40}}, {"_horizontal", {30, 0}}};
  for (const auto& c : cases) {
    auto object = widget(std::string("Knob") + c.type);
    auto control = object->AddComponent<KAGUDragableControl>();
    lua().set_global("knob", reflect::Value(control));
    run(std::string("knob._dragtype = Host.DragType.") + c.type + R"(
      knob = UI.Vello_GetKAGUDragableControl(knob.gameObject, "", true)
      UI.Vello_RegisterKAGUDragableBeginDrag(knob, function() note("begin " .. tostring(knob.m_bIsDragging)) end)
      UI.Vello_RegisterKAGUDragableOnDrag(knob, function(x, y) note(string.format("move %g %g", x, y)) end)
      UI.Vello_RegisterKAGUDragableEndDrag(knob, function(x, y) note(string.format("end %g %g", x, y)) end)
    )");
    const glm::vec3 before = object->transform().local_position();
    drag({0, 0}, {{20, 25}, {10, 15}});
    // Each move reports its own step and the end reports their sum, 20 + 10 and 25 + 15, on both
    // axes whatever the drag type. The flag is already true inside the begin handler.
    EXPECT_EQ(taken(), "begin true move 20 25 move 10 15 end 30 40") << c.type;
    // Of the sum {30, 40} the vertical control keeps only the 40 and the horizontal one only the
    // 30.
    EXPECT_EQ(glm::vec2(object->transform().local_position() - before), c.moved) << c.type;
    EXPECT_EQ(text("knob:GetDragDelta().x .. ' ' .. knob:GetDragDelta().y"), "30.0 40.0");
    EXPECT_EQ(text("knob.m_bIsDragging"), "false");

    // Reporting only.
    run("knob.Dragable = false");
    const glm::vec3 kept = object->transform().local_position();
    // The control has moved, so the finger starts at its new centre. The total starts afresh as
    // well: the end says 20 20, not 50 60.
    drag({c.moved.x, c.moved.y}, {{20, 20}});
    EXPECT_EQ(object->transform().local_position(), kept);
    EXPECT_EQ(taken(), "begin true move 20 20 end 20 20");
    // The next pass puts its widget at the same spot; this one must not stay there to take its
    // touches.
    object->SetActive(false);
  }
}

TEST_F(ButtonUnits, AGeneralButtonGreysItsOutlineWhileDisabledWithOrWithoutAScaleUnit) {
  for (const bool with_unit : {false, true}) {
    const std::string name = with_unit ? "Scaled" : "Plain";
    auto object = widget(name);
    auto label = world->create_object("Label");
    label->transform().SetParent(&object->transform(), false);
    auto text_widget = label->AddComponent<engine::Text>();
    auto outline = label->AddComponent<OutlineOpt>();
    // The button takes the colour it finds on the outline as its default, so this has to be set
    // before the button is made.
    outline->set_effectColor({1, 0.5f, 0, 1});
    reflect::Ref<engine::Transform> pivot;
    if (with_unit) {
      auto p = world->create_object("ScalePivot");
      p->transform().SetParent(&object->transform(), false);
      pivot = reflect::Ref<engine::Transform>(&p->transform());
      object->AddComponent<KAGUScaleEffectUnit>();
    }
    // Held inactive while the button is added, so that m_RefText is already set when activation
    // runs the button's setup.
    object->SetActive(false);
    auto button = object->AddComponent<GeneralButtonComp>();
    button->m_RefText = text_widget;
    object->SetActive(true);
    // A missing scale unit is logged once with the object's path, and the button goes on working
    // without it.
    EXPECT_EQ(logged("没有挂缩放动效组件Screen/" + name + "/"), with_unit ? 0u : 1u);
    lua().set_global("general", reflect::Value(button));
    run("general.interactable = false");
    EXPECT_EQ(outline->get_effectColor(), GeneralButtonComp::TEXT_OUTLINE_DISABLE_COLOR) << name;
    if (pivot) {
      pivot->set_local_scale({0.8f, 0.8f, 0.8f});
      run("general.interactable = true");
      EXPECT_EQ(pivot->local_scale(), glm::vec3(1));
    }
    run("general.interactable = true");
    EXPECT_EQ(outline->get_effectColor(), (engine::Color{1, 0.5f, 0, 1})) << name;

    // A new default is kept for later; resetting paints the colour of the current state.
    run(R"(
      general:SetTextDefaultOutlineColor(Host.Engine.Color(0, 0, 1, 1))
      note(tostring(general.textOutline.effectColor.b))
      general:ResetTextColor()
      note(tostring(general.textOutline.effectColor.b))
    )");
    // The outline still has blue 0 from {1, 0.5, 0} after the new default is set; the reset then
    // paints that default, since the button is interactable.
    EXPECT_EQ(taken(), "0.0 1.0");
    object->SetActive(false);
  }
}

TEST_F(ButtonUnits, AScaleUnitAnimatesInteractablePressesAndResetsTheOthers) {
  auto object = widget("Press");
  auto pivot = world->create_object("ScalePivot");
  pivot->transform().SetParent(&object->transform(), false);
  auto button = object->AddComponent<engine::Button>();
  // The unit is added last: it has found the button by the time AddComponent returns, and it holds
  // an animation the test never added.
  auto unit = object->AddComponent<KAGUScaleEffectUnit>();
  ASSERT_TRUE(unit->_animation);
  EXPECT_FALSE(unit->_animation->playAutomatically);
  EXPECT_EQ(unit->_selectable, reflect::Ref<engine::Selectable>(button));

  // Interactable without a clip: the failure is a note, and the scale is left alone.
  pivot->transform().set_local_scale({0.5f, 0.5f, 0.5f});
  touch(1, 0, {0, 0});
  frame();
  EXPECT_EQ(pivot->transform().local_scale(), glm::vec3(0.5f));
  EXPECT_EQ(logged("no clip PointerDown"), 1u);
  touch(1, 3, {0, 0});
  frame();
  // Disabled: no animation, the scale comes back.
  run("Press:GetComponent('Button').interactable = false");
  touch(1, 0, {0, 0});
  frame();
  EXPECT_EQ(pivot->transform().local_scale(), glm::vec3(1));
  // The log count runs over the whole test, so still 1 means that the disabled press did not try
  // the clip.
  EXPECT_EQ(logged("no clip PointerDown"), 1u);
  touch(1, 3, {0, 0});
  frame();
  // Switched off for every unit: the scale stays as the last clip left it.
  pivot->transform().set_local_scale({0.5f, 0.5f, 0.5f});
  // The flag belongs to the type, not to one unit, so it is turned back on right after this check.
  // The button is still disabled, the case in which a press reset the scale above.
  run("Host.KAGUScaleEffectUnit.IsResetScaleWork = false");
  tap();
  EXPECT_EQ(pivot->transform().local_scale(), glm::vec3(0.5f));
  run("Host.KAGUScaleEffectUnit.IsResetScaleWork = true");

  // Without a pivot the error names the object; the unit still works.
  auto bare = widget("Bare");
  bare->AddComponent<KAGUScaleEffectUnit>()->ResetScale();
  EXPECT_EQ(logged("animation need scalepivot node Screen/Bare/"), 1u);

  // A tab unit without a canvas group still zeroes its scale.
  auto tab = widget("Tab");
  auto tab_pivot = world->create_object("ScalePivot");
  tab_pivot->transform().SetParent(&tab->transform(), false);
  auto tab_unit = tab->AddComponent<KAGUTabEffectUnit>();
  lua().set_global("tab_unit", reflect::Value(tab_unit));
  // One chunk holds the three calls, so an error in Alpha2Zero, which finds no canvas group, would
  // keep Scale2Zero from running and fail the scale check.
  run("tab_unit:Alpha2Zero() tab_unit:Scale2Zero() tab_unit:ResetTabOpenState()");
  EXPECT_EQ(tab_pivot->transform().local_scale(), glm::vec3(0));  // no opening clip: no reset
}

TEST_F(ButtonUnits, ASoundUnitTellsTheScriptsForEachTriggerUntilItIsDestroyed) {
  run(R"(
    Host.KAGUSoundEffectUnit.RegistSoundEffectTriggerHandle(function(control, sound)
      note(control.gameObject.name .. ":" .. sound)
    end)
  )");
  auto toggle = widget("Toggle")->AddComponent<engine::Toggle>();
  toggle->SetIsOnWithoutNotify(false);
  auto dropdown = widget("Choice")->AddComponent<engine::Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
  auto unit_object = widget("Sounds");
  // The unit hooks onto its targets when it becomes active, so they are filled in while the object
  // is inactive.
  unit_object->SetActive(false);
  auto unit = unit_object->AddComponent<KAGUSoundEffectUnit>();
  unit->DestToggle = toggle;
  unit->DestDropDown = dropdown;
  unit->SoundType = "Tick";
  unit_object->SetActive(true);
  toggle->set_isOn(true);
  toggle->set_isOn(false);  // turning off is silent
  dropdown->set_value(2);
  dropdown->set_value(1);
  // The name passed on is the control's, not the unit's own Sounds. Either dropdown change counts,
  // up to 2 or back to 1.
  EXPECT_EQ(taken(), "Toggle:Tick Choice:Tick Choice:Tick");

  // Without targets the unit hears its own tab, and only as it turns on.
  auto tab_object = widget("Page", {0, 200});
  // Page is centred 200 above the others and 80 high, so the tap at {0, 200} reaches it alone. The
  // tab is added before the unit, which picks it up as its own.
  auto tab = tab_object->AddComponent<TabButton>();
  auto own = tab_object->AddComponent<KAGUSoundEffectUnit>();
  own->SoundType = "Page";
  EXPECT_EQ(own->_selfTabButton, tab);
  tap({0, 200});
  tab->set_isSelected(false);
  EXPECT_EQ(taken(), "Page:Page");

  run("UI.SetKAGUSoundEffectUnitSoundEnable(Sounds, false)");
  // The toggle was left off, so this is a change that would sound if the unit were not muted.
  toggle->set_isOn(true);
  EXPECT_EQ(taken(), "");
  run("UI.SetKAGUSoundEffectUnitSoundEnable(Toggle, true)");
  EXPECT_EQ(logged("SetKAGUSoundEffectUnitSoundEnable has no KAGUSoundEffectUnit"), 1u);

  // Sound is on again before the unit goes, so the silence below comes from the destruction and
  // not from the mute.
  run("UI.SetKAGUSoundEffectUnitSoundEnable(Sounds, true)");
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(unit));
  toggle->set_isOn(false);
  toggle->set_isOn(true);
  EXPECT_EQ(taken(), "");
  EXPECT_EQ(toggle->onValueChanged()->GetListenerCount(), 0);
}

TEST_F(ButtonUnits, TheEndOfTheLastTouchIsReportedOnceInTheFrameItIsSeen) {
  world->create_object("DragEnd")->AddComponent<DragEndDetectManager>();
  run(R"(
    Host.VUSK.Engine.Common.LumoManager.notifyCallback.OnDragEndDetect_Action = function() note("end") end
    note(tostring(Host.DragEndDetectManager.Instance.gameObject.name))
  )");
  EXPECT_EQ(taken(), "DragEnd");
  touch(1, 0, {-300, -300});
  touch(2, 0, {300, -300});
  frame();
  frame();
  EXPECT_EQ(taken(), "");
  // Both fingers lift within one frame, and that makes one report, not one per finger.
  touch(1, 3, {-300, -300});
  touch(2, 3, {300, -300});
  frame();
  EXPECT_EQ(taken(), "end");
  frames(3);
  EXPECT_EQ(taken(), "");
  // One finger lifting while another stays is not the end.
  touch(1, 0, {-300, -300});
  touch(2, 0, {300, -300});
  frame();
  touch(1, 3, {-300, -300});
  frame();
  EXPECT_EQ(taken(), "");
  touch(2, 3, {300, -300});
  frame();
  EXPECT_EQ(taken(), "end");
}

TEST_F(ButtonUnits, ASizeFollowerSizesItsTargetAsItsOwnRectanglePlusTheAdjustment) {
  auto own = widget("Bubble");
  auto target = widget("Shadow");
  auto follow = own->AddComponent<KAGUSizeFollow>();
  follow->TargetRectTransform = reflect::Ref<engine::RectTransform>(target->transform().as_rect());
  follow->AdJustSize = engine::Vector2(10, -4);
  lua().set_global("follow", reflect::Value(follow));
  run("Bubble.transform.sizeDelta = Host.Engine.Vector2(300, 60)");
  EXPECT_EQ(target->transform().as_rect()->size_delta(), glm::vec2(200, 80));  // not following yet
  // A new size, not the 300 x 60 it already has, gives the follower a change to act on: 320 + 10 =
  // 330 and 64 - 4 = 60.
  run("follow.ActiveFollow = true Bubble.transform.sizeDelta = Host.Engine.Vector2(320, 64)");
  EXPECT_EQ(target->transform().as_rect()->size_delta(), glm::vec2(330, 60));
}

TEST_F(ButtonUnits, TheCountdownAndTheLevelManagerAreFoundByKindTheManagerAlsoBelowTheObject) {
  auto panel = widget("Panel");
  auto timer = world->create_object("Timer");
  timer->transform().SetParent(&panel->transform(), false);
  timer->AddComponent<SimpleCountdownTime>();
  auto deep = world->create_object("Deep");
  // Panel holds Timer and Timer holds Deep, so the manager lies two levels down and inactive.
  deep->transform().SetParent(&timer->transform(), false);
  deep->SetActive(false);
  deep->AddComponent<LevelMgr>();
  lua().set_global("Deep", reflect::Value(deep));
  EXPECT_EQ(text("UI.Vello_GetSimpleCountdownTime(Panel, 'Timer', true).gameObject.name"), "Timer");
  // The empty path means Panel itself; the timer one level below is not searched for.
  EXPECT_EQ(text("UI.Vello_GetSimpleCountdownTime(Panel, '', false)"), "nil");
  EXPECT_EQ(text("UI.Vello_GetKAGULevelMgrInChild(Panel, true).gameObject.name"), "Deep");  // inactive too
  EXPECT_EQ(text("UI.Vello_GetKAGULevelMgrInChild(Deep, true) ~= nil"), "true");
}

}  // namespace
}  // namespace facade_test
