// Animator-state events heard by Lua: entry and exit, custom moments once per loop or per visit,
// the always-trigger events at exit; and the material animators writing what changed.
#include "fx/anim/animation_events.h"
#include "../parts/parts_fixture.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "fx/anim/material_animators.h"

namespace {

struct AnimationEvents : parts_test::PartsFixture {
  AnimationEvents() {
    run(R"(
      heard = {}
      Host.VUSK.Engine.Common.LumoManager.notifyCallback.OnGeneralAnimationEvent = function(name, parameter)
        heard[#heard + 1] = name .. ":" .. parameter
      end
    )");
  }
  std::string heard() { return text("table.concat(heard, ' ')"); }
  static engine::AnimatorStateInfo at(float seconds, float length) {
    engine::AnimatorStateInfo info;
    info.length = length;
    info.normalizedTime = seconds / length;
    return info;
  }
  static CustomAnimationEvent event(const char* name, int32_t frame, bool repeat, bool always = false) {
    CustomAnimationEvent e;
    e.functionName = name;
    e.frame = frame;
    e.repeatOnLoop = repeat;
    e.alwaysTrigger = always;
    e.stringParameter = "p";
    return e;
  }
};

TEST_F(AnimationEvents, LoopingEventsFireOncePerLoopAndOthersOncePerVisit) {
  vgMovixEvent state;
  state.onEnterEvent = {"Enter", "in"};
  state.onExitEvent = {"Exit", "out"};
  state.customEvents = {event("Half", 30, true), event("Start", 0, false), event("Late", 120, false, true),
                        event("", 10, true), event("Never", 300, false)};
  const reflect::Ref<engine::Animator> none;
  state.OnStateEnter(none, at(0, 1), 0);
  EXPECT_EQ(heard(), "Enter:in Start:p");  // time 0 fires in the first check
  for (float t : {0.3f, 0.6f, 0.9f, 1.2f, 1.45f, 1.7f, 2.4f}) state.OnStateUpdate(none, at(t, 1), 0);
  // Half at 0.5 of each loop: 0.3 -> 0.6, then 1.45 -> 1.7; Late at 2 s of real time: 1.7 -> 2.4.
  EXPECT_EQ(heard(), "Enter:in Start:p Half:p Half:p Late:p");
  state.OnStateUpdate(none, at(3.2f, 1), 0);  // 0.4 wraps to 0.2: fired from the wrap, 0.4 -> 1
  EXPECT_EQ(heard(), "Enter:in Start:p Half:p Half:p Late:p Half:p");
  run("heard = {}");
  state.OnStateExit(none, at(3.2f, 1), 0);
  // Late was reached, so only the exit event fires.
  EXPECT_EQ(heard(), "Exit:out");

  // Left after 1.2 s: the always-trigger event at 2 s fires at exit, the plain one at 2.5 s never.
  run("heard = {}");
  state.OnStateEnter(none, at(0, 4), 0);
  state.OnStateUpdate(none, at(1.2f, 4), 0);
  state.OnStateExit(none, at(1.2f, 4), 0);
  EXPECT_EQ(heard(), "Enter:in Start:p Half:p Late:p Exit:out");
}

TEST_F(AnimationEvents, AControllerGivesTheBehaviourItsEventsWhichFireEveryLoopAndOnceAtExit) {
  // A one-second looping state (no clip) left by a trigger 2.85 s in.
  const auto controller = engine::load_animator_controller(std::string_view(R"({
    "parameters": [{"name": "Leave", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Loop", "loop": true, "behaviours": [{"type": "vgMovixEvent", "fields": {"customEvents": [
         {"functionName": "Zero", "frame": 0, "repeatOnLoop": true, "stringParameter": "z"},
         {"functionName": "Close", "frame": 168, "alwaysTrigger": true, "repeatOnLoop": false,
          "stringParameter": "c"}]}}],
       "transitions": [{"to": "Done", "conditions": [{"parameter": "Leave"}]}]},
      {"name": "Done"}]}]})"),
                                                           "events.controller", {});
  auto object = world.create_object("Actor");
  auto animator = object->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(controller);
  animator->Update(0);
  for (int i = 0; i < 9; ++i) animator->Update(0.3f);  // 2.7 s: loops wrap at 1 and 2
  EXPECT_EQ(heard(), "Zero:z Zero:z Zero:z");
  animator->SetTrigger("Leave");
  animator->Update(0.15f);  // the exit check passes 2.8 s: Close fires once
  animator->Update(0.1f);
  EXPECT_EQ(heard(), "Zero:z Zero:z Zero:z Close:c");
}

TEST_F(AnimationEvents, MaterialAnimatorsWriteWhatChangedIntoTheImagesMaterial) {
  const int32_t glow = engine::Shader::PropertyToID("_Glow");
  const int32_t tint = engine::Shader::PropertyToID("_Tint");
  auto object = world.create_object("Icon");
  object->transform().upgrade();
  auto image = object->AddComponent<engine::Image>();
  auto own = reflect::make<engine::Material>(*image->materialForRendering());
  image->set_material(own);
  auto floats = object->AddComponent<AnimateImageMaterialFloat>();
  floats->_propertyName = "_Glow";
  floats->Awake();  // names come from the template before the component wakes
  auto colours = object->AddComponent<AnimateImageMaterialColor>();
  colours->_propertyName = "_Tint";
  colours->Awake();
  own->SetFloat(glow, 7);
  own->SetColor(tint, {1, 1, 1, 1});
  frame();
  EXPECT_EQ(own->GetFloat(glow), 0);                          // the first frame writes whatever the value
  EXPECT_EQ(own->GetColor(tint), engine::Color(1, 1, 1, 1));  // transparent black: nothing yet
  own->SetFloat(glow, 7);
  frame();
  EXPECT_EQ(own->GetFloat(glow), 7);  // unchanged value, no write
  floats->_value = 0.5f;
  colours->_value = {1, 0, 0, 1};
  frame();
  EXPECT_EQ(own->GetFloat(glow), 0.5f);
  EXPECT_EQ(own->GetColor(tint), engine::Color(1, 0, 0, 1));

  auto clip = object->AddComponent<AnimateMaterial>();
  EXPECT_EQ(own->GetFloat(AnimateMaterial::ID_CLIP), 0);  // written at once
  clip->_clip = 0.25f;
  frame();
  EXPECT_EQ(own->GetFloat(AnimateMaterial::ID_CLIP), 0.25f);

  auto every = object->AddComponent<AnimationMaterialFloatCatch>();
  every->propertyName = "_Glow";
  every->value = 3;
  frame();
  EXPECT_EQ(own->GetFloat(glow), 3);
  own->SetFloat(glow, 9);
  frame();
  EXPECT_EQ(own->GetFloat(glow), 3);  // every frame, changed or not
}

}  // namespace
