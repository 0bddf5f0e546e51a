// The facade's effect operations from Lua, on an effect built from a template: what they set, what
// the behaviours then do frame by frame, and what a script's mistake logs.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <ranges>

#include "engine/canvas/canvas_group.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "fx/c_effect_mgr.h"
#include "fx/c_fx.h"
#include "fx/clip/c_fx_active_ref.h"
#include "fx/components/fx_alpha_component.h"
#include "fx/components/fx_component_launch.h"
#include "fx/components/fx_delay_active_component.h"
#include "fx/components/fx_look_at_component.h"
#include "fx/components/fx_move_component.h"
#include "fx/components/fx_random_hit_component.h"
#include "fx/components/fx_timed_components.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/c_object_fx.h"
#include "fx/placed/c_ui_fx.h"
#include "fx/placed/c_world_position_fx.h"
#include "platform/sound/new_sound_manager.h"
#include "scene/render_object.h"

namespace facade_test {
namespace {

/// A launcher on the root; a mover, a look-at, a random-hit that copies and a late part below it,
/// and a second mover in an inactive branch.
constexpr const char* kEffect = R"({
  "name": "Hit", "components": [{"type": "FXComponentLaunch"}],
  "children": [
    {"name": "Trail", "components": [{"type": "FXMoveComponent", "fields": {
       "duration": 1, "repeatInterval": 2, "repeatTimes": 2}}]},
    {"name": "Face", "components": [{"type": "FXLookAtComponent"}]},
    {"name": "Marks", "components": [{"type": "FXRandomHitComponent", "fields": {
       "copy": true, "delay": 0.25, "repeatInterval": 0.5, "repeatTimes": 3, "hitRect": [-1, 1, -2, 2]}}]},
    {"name": "Late", "components": [{"type": "FXDelayActiveComponent", "fields": {"delay": 1}}]},
    {"name": "Off", "active": false, "children": [
       {"name": "Spare", "components": [{"type": "FXMoveComponent"}]}]}
  ]})";

using VUSK::Engine::CFX;
using VUSK::UI::CUIFx;

// Lower case and relative to the resource folder, while the content is stored as
// assets/Res/Fx/UI/Prefab/Spark.prefab, so loading has to find the one through the other.
constexpr const char* kSpark = "fx/ui/prefab/spark.prefab";

// Shared setup for the effect tests: a started client with the spark prefab packed, a tween
// manager of its own and one instance of kEffect, reachable as `fx` in C++ and in Lua.
struct Effects : Facade {
  engine::TweenManager tweens;
  // Declared after the manager and so destroyed before it, which means the current tween manager
  // never points to a dead object.
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  reflect::Ref<engine::SceneObject> fx;
  // Handles made by ui_effect, kept so that the destructor can end them.
  std::vector<reflect::Ref<CFX>> placed;

  Effects() {
    content.put("assets/Res/Fx/UI/Prefab/Spark.prefab",
                R"({"name": "Spark", "children": [{"name": "Core"}]})");
    start();
    auto root = world->create_object("Effect");
    // The effect manager is a single shared instance, so each test gives it a root that lives in
    // its own world.
    VUSK::Engine::CEffectMgr::Inst().m_Root = root;
    run(R"(
      UI = Host.VUSK.UI.UIManager
      V3 = Host.Engine.Vector3
    )");
    fx = engine::Instantiate(*engine::load_template(kEffect));
    global("fx", fx);
    frame();  // the launcher's own start plays once
  }
  // This body runs before the members and the Facade base are destroyed, so the world, the handles
  // and the tween manager are still there when the tweens are killed and the effects ended.
  ~Effects() override {
    tweens.KillAll();
    // As scripts end their effects: the handle and its component hold each other until then.
    for (const auto& fx : placed) fx->Destroy();
  }

  void global(const char* name, const reflect::Ref<engine::SceneObject>& object) {
    lua().set_global(name, reflect::Value(reflect::Ref<reflect::Object>(object)));
  }
  // The path must exist, since the result is dereferenced unchecked. Inactive nodes are found too,
  // as "Off/Spare" shows.
  engine::SceneObject& child(std::string_view path) { return *fx->transform().Find(path)->object(); }
  /// Frames of a quarter second.
  void quarters(int n) {
    // The clock and the world advance by the same step, so code that reads the clock and code that
    // adds up frame times agree. A quarter second is exact in binary, so the sums carry no
    // rounding error.
    for (int i = 0; i < n; ++i) {
      clock.advance(0.25);
      world->frame(0.25);
    }
  }
  // Exceptions are logged under a type of their own and are not counted here.
  size_t errors() { return log.count(engine::LogType::Error); }
  /// A handle whose component sits on a new UI object and is fetching the spark; `arrive` waits for
  /// the instance.
  reflect::Ref<CFX> ui_effect(bool arrive) {
    // The component sits on an object below the common UI root. The handle points to the component
    // through m_FX and Init gives the component the handle, so the two keep each other alive until
    // Destroy.
    auto host = engine::SceneObject::Create("Host");
    host->transform().SetParent(ui->CommonUIRoot.get(), false);
    auto component = host->AddComponent<CUIFx>();
    auto fx = reflect::make<CFX>();
    placed.push_back(fx);
    fx->m_FX = component;
    component->Init(fx, 0);
    component->LoadFx(kSpark, component->m_layer);
    // With `arrive` false the loop does not run at all and the handle is returned while its prefab
    // is still loading. Otherwise it waits at most 50 frames, and the check below reports an
    // instance that did not come.
    for (int i = 0; arrive && i < 50 && !component->m_FXPrefab; ++i) frame();
    if (arrive) {
      EXPECT_TRUE(component->m_FXPrefab);
    }
    // Each call replaces the global `h`, so Lua always speaks to the newest effect.
    lua().set_global("h", reflect::Value(reflect::Ref<reflect::Object>(fx)));
    return fx;
  }
  // Throws when the handle's component is not a UI effect, so it is meant only for handles from
  // ui_effect.
  static CUIFx& of(const reflect::Ref<CFX>& fx) { return dynamic_cast<CUIFx&>(*fx->m_FX); }
  // The random-hit copies are direct children of the effect named "temp". Those already marked for
  // destruction are left out, because they stay in the child list until their removal is carried
  // out.
  std::vector<engine::SceneObject*> copies() {
    std::vector<engine::SceneObject*> out;
    for (const auto& c : fx->transform().children())
      if (c->name() == "temp" && !c->destroy_pending()) out.push_back(c.get());
    return out;
  }
};

// The positions are set on all movers below the object, including one in an inactive branch.
// Playing then runs the active one.
TEST_F(Effects, MovePositionsReachEveryMoverAndTheMoverMovesItsNodeThenHidesIt) {
  run("UI.Vello_SetFxMovePosition(fx, V3(2, 0, 0), V3(10, 0, 0))");
  for (const char* path : {"Trail", "Off/Spare"}) {
    const auto mover = child(path).GetComponent<FXMoveComponent>();
    EXPECT_EQ(mover->startPos.x, 2) << path;
    EXPECT_EQ(mover->endPos.x, 10) << path;
  }
  run("UI.Vello_FxPlay(fx, false, false)");
  auto& trail = child("Trail");
  // Trail moves for 1 second every 2 seconds, twice. After 0.75 seconds it is on its way, after
  // 1.5 it rests at the end, after 2.5 the second move is running, and after 5 both intervals, 4
  // seconds in all, are over and the node is hidden.
  quarters(3);
  EXPECT_TRUE(trail.activeSelf());
  EXPECT_GT(trail.transform().local_position().x, 2);  // under way
  EXPECT_LT(trail.transform().local_position().x, 10);
  quarters(3);
  EXPECT_NEAR(trail.transform().local_position().x, 10, 1e-4);
  quarters(4);  // the second move has begun from the start again
  EXPECT_LT(trail.transform().local_position().x, 10);
  EXPECT_TRUE(trail.activeSelf());
  quarters(10);  // both intervals are over
  EXPECT_FALSE(trail.activeSelf());
  EXPECT_EQ(errors(), 0u);
}

// Only the x coordinates decide: a target with a larger x than the base turns the node to 0
// degrees, anything else to 180.
TEST_F(Effects, LookAtFacesRightOnlyWhenTheTargetLiesRightOfTheBase) {
  struct Case {
    const char *base, *target;
    float y;
  };
  // The expected angle changes from row to row, and the first differs from an unturned node, so a
  // step that did nothing would fail in each case.
  const Case cases[] = {{"V3(0, 0, 0)", "V3(0, 1, 0)", 180},  // straight above: no side, faces left
                        {"V3(0, 0, 0)", "V3(1, 0, 0)", 0},
                        {"V3(3, 0, 0)", "V3(1, 5, 0)", 180}};
  auto& face = child("Face");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " -> " + c.target);
    run(std::string("UI.Vello_SetFxLookAtPosition(fx, ") + c.base + ", " + c.target + ")");
    run("UI.Vello_FxPlay(fx, false, false)");
    quarters(1);
    const glm::quat facing(glm::radians(glm::vec3(0, c.y, 0)));
    // A quaternion and its negative describe the same rotation, so the dot product is compared by
    // its absolute value, which is 1 when they match.
    EXPECT_NEAR(std::abs(glm::dot(face.transform().local_rotation(), facing)), 1, 1e-4);
  }
}

// The source node is the pattern for the copies. It makes 3 of them, the last due at 0.25 + 2 x
// 0.5 = 1.25 seconds, so the 3 seconds that pass below are ample.
TEST_F(Effects, RandomHitsLeaveThreeMarksAroundTheTargetWhichTheLauncherUndoes) {
  run("UI.Vello_SetFXRandomHitPosition(fx, V3(4, 6, 0))");
  auto& marks = child("Marks");
  // Setting the target moves the node at once, before anything is played.
  EXPECT_EQ(marks.transform().local_position(), glm::vec3(4, 6, 0));
  run("UI.Vello_FxPlay(fx, false, true)");
  quarters(12);
  const auto made = copies();
  ASSERT_EQ(made.size(), 3u);
  for (const auto* copy : made) {
    // The copies come without the random-hit behaviour; with it, each of them would make copies in
    // turn.
    EXPECT_FALSE(copy->GetComponent<FXRandomHitComponent>());
    EXPECT_TRUE(copy->activeSelf());
    const auto p = copy->transform().local_position();
    // The hit rectangle is -1..1 across and -2..2 up, so around the target (4, 6) the marks fall
    // within x 3..5 and y 4..8.
    EXPECT_GE(p.x, 3);
    EXPECT_LE(p.x, 5);
    EXPECT_GE(p.y, 4);
    EXPECT_LE(p.y, 8);
  }
  EXPECT_FALSE(marks.activeSelf());  // the source stays hidden
  // Playing again clears the last run's marks first.
  run("UI.Vello_FxPlay(fx, false, true)");
  quarters(12);
  // Three and not six, so the marks do not pile up from one run to the next.
  EXPECT_EQ(copies().size(), 3u);
  // Disabling with the disable trigger set undoes them while the effect lives on.
  fx->SetActive(false);
  // The removal needs a frame to take effect, and hiding the effect must not destroy the effect
  // itself, which is checked next.
  frame();
  EXPECT_TRUE(fx.alive());
  EXPECT_TRUE(copies().empty());
}

// The last argument of FxPlay is false here, so hiding the effect neither undoes nor stops what it
// has begun.
TEST_F(Effects, StepsRunOnTheMainObjectSoAHiddenEffectKeepsPlayingUnlessAskedToUndo) {
  auto& late = child("Late");
  run("UI.Vello_FxPlay(fx, false, false)");
  quarters(1);
  EXPECT_FALSE(late.activeSelf());
  fx->SetActive(false);
  // Together 1.5 seconds, past the delay of 1 second.
  quarters(5);
  // activeSelf is the part's own flag. The part still cannot be seen, as the effect above it is
  // hidden.
  EXPECT_TRUE(late.activeSelf());  // shown after its delay although the effect is hidden
}

// The behaviours are put together in code here, several on one object, to check that each keeps
// its own time and that a failing one does not stop the others.
TEST_F(Effects, ASoundAfterItsDelayAPartHiddenAfterItsDurationAndTheVariantByTheHitsDirection) {
  auto sounds = world->create_object("Sounds")->AddComponent<RoviraDezeri::Engine::NewSoundManager>();
  // The script's function takes the place of the sound player: it notes the name it is given and
  // returns a number, so nothing is really played.
  run(R"(
    said = {}
    Host.VUSK.Engine.Common.LumoManager.notifyCallback.NewSoundManager_PlaySound =
      function(name) said[#said + 1] = name; return 1 end
  )");
  auto root = world->create_object("Burst");
  const auto part = [&](const char* name) {
    auto o = engine::SceneObject::Create(name);
    o->transform().SetParent(&root->transform(), false);
    return o;
  };
  auto audio = part("Sound")->AddComponent<FXAudioComponent>();
  audio->delay = 0.5f;
  audio->soundType = "hit_big";
  auto flash = part("Flash");
  flash->AddComponent<FXDurationComponent>()->duration = 0.75f;
  auto pick = part("Pick");
  // The choice of variant depends on this behaviour's targetPos, so both components sit on the
  // same object.
  auto hit = pick->AddComponent<FXRandomHitComponent>();
  auto select = pick->AddComponent<FXSelectTopOrLeftComponent>();
  select->topTemplate = part("Top");
  select->leftTemplate = part("Left");
  global("burst", root);
  const auto said = [&] { return run("return table.concat(said, ',')").at(0).as_text(); };

  struct Case {
    engine::Vector3 target;
    bool top;
  };
  // d is the upward share of the direction: (0, 1, 0) gives 1, (1, 0, 0) gives 0, (4, 1, 0) 0.24.
  for (const Case& c : {Case{{0, 1, 0}, false}, {{1, 0, 0}, true}, {{4, 1, 0}, false}, {{5, 1, 0}, true}}) {
    hit->targetPos = c.target;
    // The round before ended with the flash hidden, so it is shown again before playing.
    flash->SetActive(true);
    run("said = {}; UI.Vello_FxPlay(burst, false, false)");
    quarters(1);  // the behaviours' steps start on the main object's next turn
    EXPECT_EQ(select->topTemplate->activeSelf(), c.top) << c.target.x;
    EXPECT_EQ(select->leftTemplate->activeSelf(), !c.top) << c.target.x;
    // Half a second has passed, yet the sound with its delay of 0.5 is still silent, because the
    // steps began one turn after the play. It is heard at 0.75, and the flash with its duration of
    // 0.75 goes at 1.0.
    quarters(1);
    EXPECT_EQ(said(), "");
    quarters(1);
    EXPECT_EQ(said(), "hit_big");
    EXPECT_TRUE(flash->activeSelf());
    quarters(1);
    EXPECT_FALSE(flash->activeSelf());
  }

  // Without a variant the step fails where it stands; the other behaviours play on.
  select->leftTemplate = nullptr;
  run("said = {}; UI.Vello_FxPlay(burst, false, false)");
  quarters(3);
  EXPECT_EQ(said(), "hit_big");
  // Either log type will do, as the test only asks that the failure leaves a trace.
  EXPECT_GE(log.count(engine::LogType::Exception) + errors(), 1u);
  engine::DestroyImmediate(sounds->gameObject());
}

// A play needs a launcher. It looks through the object and everything below it, inactive parts
// included, and adds one to the object only when it finds none.
TEST_F(Effects, FxPlayAddsALauncherWhereThereIsNoneAndItPlaysAtOnce) {
  auto plain = world->create_object("Plain");
  auto late = engine::SceneObject::Create("Late");
  late->transform().SetParent(&plain->transform(), false);
  late->AddComponent<FXDelayActiveComponent>()->delay = 0.5f;
  global("plain", plain);
  frame();
  // The argument true includes inactive children, so this rules out a hidden launcher as well.
  EXPECT_FALSE(plain->GetComponentInChildren<FXComponentLaunch>(true));
  run("UI.Vello_FxPlay(plain, false, false)");
  EXPECT_TRUE(plain->GetComponent<FXComponentLaunch>());
  // After 0.25 seconds the part with its delay of 0.5 has been hidden, which shows that the new
  // launcher is already at work; after a full second the part is back.
  quarters(1);
  EXPECT_FALSE(late->activeSelf());
  quarters(3);
  EXPECT_TRUE(late->activeSelf());

  // A launcher below the object is used: none is added to the object itself.
  auto holder = world->create_object("Holder");
  auto below = engine::SceneObject::Create("Below");
  below->transform().SetParent(&holder->transform(), false);
  below->AddComponent<FXComponentLaunch>();
  below->SetActive(false);
  global("holder", holder);
  // The middle argument is passed on as the launcher's enableTrigger, which is checked below.
  run("UI.Vello_FxPlay(holder, true, false)");
  EXPECT_FALSE(holder->GetComponent<FXComponentLaunch>());
  EXPECT_TRUE(below->activeSelf());  // playing activates the launcher's own object
  EXPECT_TRUE(below->GetComponent<FXComponentLaunch>()->enableTrigger);
}

// A second call finds the component from the first and only overwrites its value, so the delay
// goes from 2 to 3 without a second component.
TEST_F(Effects, DelayAndAlphaAreAddedOnceAndSet) {
  run("UI.Vello_AddFXDelayActive(fx, 2) UI.Vello_AddFXDelayActive(fx, 3) UI.Vello_AddFXAlpha(fx, 12)");
  EXPECT_EQ(fx->GetComponents<FXDelayActiveComponent>().size(), 1u);
  EXPECT_EQ(fx->GetComponent<FXDelayActiveComponent>()->delay, 3);
  EXPECT_EQ(fx->GetComponent<FXAlphaComponent>()->syncFrameCount, 12);
  run("UI.Vello_AddFXAlpha(fx, 4)");
  EXPECT_EQ(fx->GetComponents<FXAlphaComponent>().size(), 1u);
  EXPECT_EQ(fx->GetComponent<FXAlphaComponent>()->syncFrameCount, 4);
}

// The factor is copied from the canvas group above into the materials in each frame, but only for
// the number of frames given, here 5. After that the last value stays.
TEST_F(Effects, AlphaFollowsTheGroupAboveForItsFrameCountOnly) {
  auto group_go = world->create_object("Group");
  auto group = group_go->AddComponent<engine::CanvasGroup>();
  group->set_alpha(0.5f);
  auto glow = engine::SceneObject::Create("Glow");
  glow->transform().SetParent(&group_go->transform(), false);
  const auto with_alpha = [](const char* name) {
    auto material = reflect::make<engine::Material>(name);
    // Only a material that already has this property is written to. The "plain" one below lacks it
    // and must not gain it.
    material->SetFloat("_CustomAlphaFactor", 1);
    return material;
  };
  // Only the renderers of particle systems follow, those of inactive ones too.
  auto side = glow->AddComponent<engine::Renderer>();
  side->sharedMaterials = {with_alpha("side")};
  auto sparks = engine::SceneObject::Create("Sparks");
  sparks->transform().SetParent(&glow->transform(), false);
  // Hidden on purpose: the search for renderers has to include inactive objects.
  sparks->SetActive(false);
  sparks->AddComponent<engine::ParticleSystem>();
  auto renderer = sparks->AddComponent<engine::ParticleSystemRenderer>();
  renderer->sharedMaterials = {with_alpha("glow"), reflect::make<engine::Material>("plain")};
  // Fetched once, so that the later checks look at the same materials the component writes to.
  const auto own = renderer->materials();
  global("glow", glow);
  run("UI.Vello_AddFXAlpha(glow, 5)");
  run("UI.Vello_FxPlay(glow, false, false)");
  frames(2);
  EXPECT_EQ(own[0]->GetFloat("_CustomAlphaFactor"), 0.5f);
  EXPECT_FALSE(own[1]->HasProperty("_CustomAlphaFactor"));
  // The plain renderer keeps its 1, as no particle system belongs to it.
  EXPECT_EQ(side->materials()[0]->GetFloat("_CustomAlphaFactor"), 1);
  group->set_alpha(0.25f);
  frame();
  EXPECT_EQ(own[0]->GetFloat("_CustomAlphaFactor"), 0.25f);
  // With the frames before, 11 have now passed, so the change to 0.75 comes too late to be
  // followed.
  frames(8);
  group->set_alpha(0.75f);
  frames(2);
  EXPECT_EQ(own[0]->GetFloat("_CustomAlphaFactor"), 0.25f);  // past its five frames
}

TEST_F(Effects, ShaderFloatGoesOnTheObjectsOwnRendererAndLeavesItsQueue) {
  auto go = world->create_object("Card");
  auto sub = engine::SceneObject::Create("Sub");
  sub->transform().SetParent(&go->transform(), false);
  // Filled in the order card, card, sub, sub: entries 0 and 1 belong to the object itself and 2
  // and 3 to its child.
  std::vector<reflect::Ref<engine::Material>> own;
  for (auto* object : {go.get(), sub.get()}) {
    auto renderer = object->AddComponent<engine::Renderer>();
    auto material = reflect::make<engine::Material>("m");
    material->renderQueue = 3000;
    renderer->sharedMaterials = {material, reflect::make<engine::Material>("n")};
    own.push_back(renderer->materials()[0]);
    own.push_back(renderer->materials()[1]);
  }
  global("card", go);
  run("UI.Vello_SetGoShaderParamFloat(card, '_Glow', 0.75)");
  EXPECT_EQ(own[0]->GetFloat("_Glow"), 0.75f);
  // All materials of the renderer get the value, not just the first.
  EXPECT_EQ(own[1]->GetFloat("_Glow"), 0.75f);
  // Setting the float must leave the draw order alone, so the queue is still the 3000 set above.
  EXPECT_EQ(own[0]->renderQueue, 3000);
  EXPECT_FALSE(own[2]->HasProperty("_Glow"));
}

TEST_F(Effects, RefActiveSwitchesTheGroupsOnActiveObjectsOnly) {
  auto root = world->create_object("Root");
  auto lit = world->create_object("Lit");
  auto kept = world->create_object("Kept");
  auto on = engine::SceneObject::Create("On");
  on->transform().SetParent(&root->transform(), false);
  // The switched objects are not children of the one that lists them, so their own flags show
  // directly whether the list was used.
  on->AddComponent<CFxActiveRef>()->goLst = {lit};
  auto branch = engine::SceneObject::Create("Branch");
  branch->transform().SetParent(&root->transform(), false);
  branch->SetActive(false);
  auto inner = engine::SceneObject::Create("Inner");
  inner->transform().SetParent(&branch->transform(), false);
  // This component is in an inactive branch and is therefore skipped: "Kept" stays active when the
  // groups are switched off.
  inner->AddComponent<CFxActiveRef>()->goLst = {kept};
  global("root", root);
  run("UI.Vello_SetFxRefActive_Child(root, false)");
  EXPECT_FALSE(lit->activeSelf());
  EXPECT_TRUE(kept->activeSelf());
  run("UI.Vello_SetFxRefActive_Child(root, true)");
  EXPECT_TRUE(lit->activeSelf());
  const size_t before = errors();
  run("UI.Vello_SetFxRefActive_Child(nil, false)");
  // A nil object is passed over silently here, unlike in most of the other calls, which log an
  // error.
  EXPECT_EQ(errors(), before);
}

TEST_F(Effects, UiEffectPositionKeepsEachNaNCoordinateAndThreeNaNDoNothing) {
  const auto fx = ui_effect(true);
  auto& instance = of(fx).m_FXPrefab->transform();
  instance.set_local_position({1, 2, 3});
  // In Lua 0/0 gives NaN, which stands for "leave this coordinate". Only y is a number, so (1, 2,
  // 3) becomes (1, 5, 3).
  run("UI.Vello_SetUIFxPosition(h, 0/0, 5, 0/0)");
  EXPECT_EQ(instance.local_position(), glm::vec3(1, 5, 3));
  const size_t before = log.entries().size();
  // Three NaN return before the handle is looked at, so even a nil handle logs nothing. With real
  // numbers the same nil logs an error, as the last test shows.
  run("UI.Vello_SetUIFxPosition(h, 0/0, 0/0, 0/0) UI.Vello_SetUIFxPosition(nil, 0/0, 0/0, 0/0)");
  EXPECT_EQ(instance.local_position(), glm::vec3(1, 5, 3));
  EXPECT_EQ(log.entries().size(), before);
}

// Visibility and position may be set while the prefab is still loading. They are remembered and
// applied to the instance when it arrives, so a script need not wait for it.
TEST_F(Effects, UiEffectHiddenAndPlacedBeforeItsInstanceArrivesThatWay) {
  const auto fx = ui_effect(false);
  run("UI.Vello_SetUIFxVisible(h, false) UI.Vello_SetUIFxPosition(h, 7, 0/0, 0/0)");
  // With no instance to ask, the getter answers with the wish that was set.
  EXPECT_FALSE(run("return UI.Vello_GetUIFxVisible(h)").at(0).as_bool());
  for (int i = 0; i < 50 && !of(fx).m_FXPrefab; ++i) frame();
  const auto instance = of(fx).m_FXPrefab;
  ASSERT_TRUE(instance);
  EXPECT_FALSE(instance->activeSelf());
  // Only x was given; the two NaN leave the other coordinates to the prefab.
  EXPECT_EQ(instance->transform().local_position().x, 7);
  EXPECT_FALSE(run("return UI.Vello_GetUIFxVisible(h)").at(0).as_bool());
  run("UI.Vello_SetUIFxVisible(h, true)");
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_TRUE(run("return UI.Vello_GetUIFxVisible(h)").at(0).as_bool());
  // A shown effect not yet there reads visible.
  ui_effect(false);
  EXPECT_TRUE(run("return UI.Vello_GetUIFxVisible(h)").at(0).as_bool());
}

TEST_F(Effects, UiEffectShaderFloatReachesTheRenderersBelowOnlyWhenRecursive) {
  const auto fx = ui_effect(true);
  const auto instance = of(fx).m_FXPrefab;
  std::vector<reflect::Ref<engine::Material>> own;
  // The prefab has no renderers of its own, so one is added to the instance's root and one to its
  // child "Core". The materials are kept in that order.
  for (auto* object : {instance.get(), instance->transform().Find("Core")->object()}) {
    auto renderer = object->AddComponent<engine::Renderer>();
    renderer->sharedMaterials = {reflect::make<engine::Material>("m")};
    own.push_back(renderer->materials()[0]);
  }
  run("UI.Vello_SetUIFxShaderParamFloat(h, '_Dissolve', 0.25, false)");
  EXPECT_EQ(own[0]->GetFloat("_Dissolve"), 0.25f);
  EXPECT_FALSE(own[1]->HasProperty("_Dissolve"));
  // The last argument extends the call to the objects below. The root's value is overwritten as
  // well, from 0.25 to 0.5.
  run("UI.Vello_SetUIFxShaderParamFloat(h, '_Dissolve', 0.5, true)");
  EXPECT_EQ(own[0]->GetFloat("_Dissolve"), 0.5f);
  EXPECT_EQ(own[1]->GetFloat("_Dissolve"), 0.5f);
}

TEST_F(Effects, AScriptsMistakeLogsItsMessageAndRaisesNothing) {
  auto empty = world->create_object("Empty");
  global("empty", empty);
  auto dead = world->create_object("Dead");
  global("dead", dead);
  // Lua still holds a reference to the destroyed object, and the calls have to treat it like nil.
  engine::DestroyImmediate(dead);
  // Handles that name no UI effect: without a component, and of effects on a model and in the world.
  const auto bare = reflect::make<CFX>();
  const auto on_model = reflect::make<CFX>();
  on_model->m_FX = world->create_object("Model")->AddComponent<VUSK::Engine::CObjectFX>();
  const auto in_world = reflect::make<CFX>();
  in_world->m_FX = world->create_object("World")->AddComponent<VUSK::Engine::CWorldPositionFX>();
  const std::pair<const char*, reflect::Ref<CFX>> handles[] = {
      {"bare", bare}, {"onModel", on_model}, {"inWorld", in_world}};
  for (const auto& [name, handle] : handles)
    lua().set_global(name, reflect::Value(reflect::Ref<reflect::Object>(handle)));
  // Gives the global `h` a proper effect, so that the case with a nil parameter name gets past the
  // check of the handle and reaches the one for the name.
  ui_effect(true);
  struct Case {
    std::string call;
    std::string line;  // "" for nothing logged
  };
  const Case cases[] = {
      {"Vello_SetFxMovePosition(nil, V3(0, 0, 0), V3(0, 0, 0))", "Vello_SetFxMovePosition go is null"},
      {"Vello_SetFxMovePosition(empty, V3(0, 0, 0), V3(0, 0, 0))",
       "Vello_SetFxMovePosition fXMoveComponent is null"},
      {"Vello_SetFxLookAtPosition(nil, V3(0, 0, 0), V3(0, 0, 0))", "Vello_SetFxLookAtPosition go is null"},
      {"Vello_SetFxLookAtPosition(empty, V3(0, 0, 0), V3(0, 0, 0))",
       "Vello_SetFxLookAtPosition fXLookAtComponents is null"},
      {"Vello_SetFXRandomHitPosition(nil, V3(0, 0, 0))", "Vello_SetFXRandomHitPosition go is null"},
      {"Vello_SetFXRandomHitPosition(empty, V3(0, 0, 0))",
       "Vello_SetFXRandomHitPosition fXRandomHitComponent is null"},
      {"Vello_FxPlay(nil, false, false)", "Vello_FxPlay go is null"},
      {"Vello_AddFXDelayActive(nil, 1)", "Vello_AddFXDelayActive go is null"},
      {"Vello_AddFXAlpha(nil, 1)", "Vello_AddFXAlpha go is null"},
      {"Vello_SetGoShaderParamFloat(nil, '_A', 1)",
       "gameobject in Vello_SetGoShaderParamFloat is null, please check"},
      {"Vello_SetGoShaderParamFloat(dead, '_A', 1)",
       "gameobject in Vello_SetGoShaderParamFloat is null, please check"},
      {"Vello_SetGoShaderParamFloat(empty, nil, 1)",
       "paramName in Vello_SetGoShaderParamFloat is null, please check"},
      {"Vello_SetFxRefActive_Child(nil, true)", ""},
      {"Vello_SetUIFxShaderParamFloat(h, nil, 1, false)",
       "paramName in Vello_SetUIFxShaderParamFloat is null, please check your brolo"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Five kinds of wrong handle, each tried with the four UI effect calls, add 20 cases. "empty" is
  // a scene object and not an effect handle at all.
  for (const char* handle : {"nil", "bare", "onModel", "inWorld", "empty"}) {
    const std::string h = handle;
    all.push_back({"Vello_SetUIFxShaderParamFloat(" + h + ", '_A', 1, true)",
                   "ifx in Vello_SetUIFxShaderParamFloat is null, please check your brolo"});
    all.push_back({"Vello_SetUIFxPosition(" + h + ", 1, 2, 3)",
                   "ifx in Vello_SetUIFxPosition is null, please check your brolo"});
    all.push_back({"Vello_SetUIFxVisible(" + h + ", false)",
                   "ifx in Vello_SetUIFxVisible is null, please check your brolo"});
    all.push_back(
        {"Vello_GetUIFxVisible(" + h + ")", "ifx in Vello_GetUIFxVisible is null, please check your brolo"});
  }
  for (const auto& c : all) {
    SCOPED_TRACE(c.call);
    const size_t before = errors();
    // Turns "Vello_FxPlay(nil, false, false)" into "pcall(UI.Vello_FxPlay, nil, false, false)".
    // The split is at the first bracket, so a nested V3(...) stays whole, and the 2 takes off the
    // outer pair. Each call must have at least one argument, or the comma would be left dangling.
    const auto result = run("return pcall(UI." + c.call.substr(0, c.call.find('(')) + ", " +
                            c.call.substr(c.call.find('(') + 1, c.call.size() - c.call.find('(') - 2) + ")");
    // The first result of pcall is true when nothing was raised.
    EXPECT_TRUE(result.at(0).as_bool());
    EXPECT_TRUE(result.size() < 2 || result.at(1).is_nil() || !result.at(1).as_bool());  // the getter: false
    // Exactly one error for each mistake. The test stops here on a mismatch, because the search
    // below would then look at the wrong entry.
    ASSERT_EQ(errors() - before, c.line.empty() ? 0u : 1u);
    if (c.line.empty()) continue;
    // Goes backwards to the newest error, since entries of other types may have been logged after
    // it. Only the end of the text is compared, which leaves room for a prefix.
    for (const auto& entries = log.entries(); const auto& e : std::ranges::reverse_view(entries)) {
      if (e.type != engine::LogType::Error) continue;
      EXPECT_TRUE(e.text.ends_with(c.line)) << e.text;
      break;
    }
  }
}

}  // namespace
}  // namespace facade_test
