// UI effects from Lua: a CUIFx per placement on the hosting object, its timing from the placement or
// the template's EffectFxEvent, the adjustments asked for before the instance arrives, and clearing.
#include <gtest/gtest.h>

#include <cmath>

#include "effects_fixture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/placed/c_ui_fx.h"
#include "host/config/layer_define.h"
#include "host/tick/tick_mgr.h"

namespace fxtest {
namespace {

using VUSK::Engine::CFX;
using VUSK::UI::CUIFx;

// Places UI effects from Lua on one host object, moves time with pass() and frame(), and checks
// what remains on the host, in the scene and on the timer wheel. The constructor starts the
// manager before any script runs, then defines the Lua globals the tests share: host, the list
// heard, and hear, whose callbacks append a name and the frame time. Tests keep each placement in
// a Lua global; ui() follows it to the component behind it, and heard() joins the recorded ends
// into one string.
struct UiEffects : Effects {
  reflect::Ref<engine::SceneObject> host;

  UiEffects() {
    start();
    host = world.create_object("Window");
    run(R"(
      host = SO.Find("Window")
      heard = {}
      function hear(what) return function() heard[#heard + 1] = what .. "@" .. Host.CTickMgr.GetFrameTime_lua() end end
    )");
  }
  // Goes through two layers: the global holds the CFX handle returned by the placing call, and the
  // handle's m_FX is the CUIFx sitting on the host. The global must therefore hold a CFX.
  reflect::Ref<CUIFx> ui(const std::string& global) {
    return reflect::Ref<CUIFx>(dynamic_cast<CUIFx*>(
        reflect::Ref<CFX>(dynamic_cast<CFX*>(run("return " + global)[0].as_object().get()))->m_FX.get()));
  }
  std::string heard() { return run("return table.concat(heard, ' ')")[0].as_text(); }
};

TEST_F(UiEffects, ClearRemovesEveryEffectOfTheHostAndLeavesThoseOfItsChildren) {
  auto child = world.create_object("Child");
  child->transform().SetParent(&host->transform());
  run(R"(
    for i = 1, 3 do FX:AddUIFXByPath("fx/test/badge.prefab", host) end
    inner = FX:AddUIFXByPath("fx/test/badge.prefab", host.transform:Find("Child").gameObject)
  )");
  // The loads answer during these frames; the counts below hold only once all four instances have
  // arrived.
  pass(200);
  EXPECT_EQ(host->GetComponents<CUIFx>().size(), 3u);
  EXPECT_EQ(host->transform().children().size(), 4u);  // three instances and the child
  run("FX:ClearUIFX(host)");
  frame();
  EXPECT_TRUE(host->GetComponents<CUIFx>().empty());
  EXPECT_EQ(host->transform().children().size(), 1u);
  EXPECT_EQ(child->GetComponents<CUIFx>().size(), 1u);
  // References are counted per CUIFx, so clearing the host's three effects must not release the
  // one held by inner, although all four use the same template.
  EXPECT_EQ(held(reflect::Ref<reflect::Object>(ui("inner").get())), 1u);
  run("inner:Destroy()");
  frame();
  EXPECT_EQ(live_components(), 0u);
}

TEST_F(UiEffects, DurationComesFromThePlacementOrTheTemplateFoundAtPlay) {
  // Without a duration and without EffectFxEvent the effect stays until cleared.
  run("plain = FX:AddUIFXByPath('fx/test/badge.prefab', host)");
  // The template's 2 s are only seen when the instance is there at play: here it is not yet...
  run("late = FX:AddUIFXByPath('fx/test/timed.prefab', host)");
  // ...while the end-callback variant begins play once the instance has arrived.
  run("timed = FX:AddUIFXByPath_EndPlayCb('fx/test/timed.prefab', host, false, 0, 1, -1, 1, 1, 1, false, "
      "true, hear('timed'))");
  const uint64_t placed = now();
  pass(200);
  ASSERT_TRUE(ui("timed")->m_FXPrefab);
  // Passes only what is left of the 2 s: with 200 ms gone, 1800 more. Nothing may be heard yet at
  // that point; the end comes in the next frame, stamped exactly placed + 2000.
  pass(static_cast<uint32_t>(placed + 2000 - now()));
  EXPECT_EQ(heard(), "");
  frame(1);
  EXPECT_EQ(heard(), "timed@" + std::to_string(placed + 2000));
  // Thirty times the template's 2 s, so a duration picked up after play had begun would have ended
  // late by now.
  pass(60000);
  EXPECT_TRUE(ui("plain").alive());
  EXPECT_TRUE(ui("late").alive());
  run("FX:ClearUIFX(host)");
  frame();
  EXPECT_EQ(live_components(), 0u);
  EXPECT_EQ(live_timers(), 0u);
}

TEST_F(UiEffects, ClearedHalfwayAnEffectNeitherEndsNorUnloadsAgain) {
  run("h = FX:AddUIFXWithCallback_EndPlayCb(9, host, false, 0, 2000, 1, -1, 1, 1, 1, false, nil, "
      "hear('end'))");
  pass(1000);
  ASSERT_TRUE(ui("h")->m_FXPrefab);
  run("FX:ClearUIFX(host)");
  // The counter is static and is read after the clear, so an unload done by the clear itself is
  // already included and only a second one would change it.
  const int unloads = TimedPart::unloaded;
  // Runs to 4 s after the placement, well past the 2 s end that the clear must have cancelled.
  pass(3000);
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(TimedPart::unloaded, unloads);
  EXPECT_EQ(live_timers(), 0u);
  EXPECT_EQ(live_components(), 0u);
}

TEST_F(UiEffects, AdjustmentsBeforeTheInstanceArriveAreAppliedWhenItDoes) {
  run(R"(
    h = FX:AddUIFXByPath("fx/test/badge.prefab", host, false, 0, 0, 1, -1, 2, 2, 2)
    fx = h.m_FX
    fx:SetPositionParam(0/0, 5, 0/0)
    fx:SetPositionParam(7, 0/0, 0/0)
    fx:SetVisible(false)
    fx:SetVisible(true)   -- without an instance only hiding is kept
    hidden = not fx:IsVisible()
  )");
  EXPECT_TRUE(run("return hidden")[0].as_bool());
  pass(200);
  const auto instance = ui("h")->m_FXPrefab;
  ASSERT_TRUE(instance);
  EXPECT_FALSE(instance->activeSelf());
  EXPECT_FALSE(run("return fx:IsVisible()")[0].as_bool());
  EXPECT_EQ(instance->transform().parent_object(), host.get());
  // 0/0 is NaN in Lua and leaves that axis alone, so the two early calls add up: the first gives y
  // = 5, the second x = 7, and z never receives a number.
  const glm::vec3 position = instance->transform().local_position();
  EXPECT_FLOAT_EQ(position.x, 7);
  EXPECT_FLOAT_EQ(position.y, 5);
  EXPECT_FLOAT_EQ(position.z, 1);  // the depth offset stays
  EXPECT_FLOAT_EQ(instance->transform().local_scale().x, 2);
  EXPECT_EQ(instance->layer(), VUSK::Engine::LayerDefine::Get().UIFX);
  // With the instance present the change applies inside the call, without a frame: x keeps its 7
  // while z goes from 1 to 4.
  run("fx:SetPositionParam(0/0, 0/0, 4)");
  EXPECT_FLOAT_EQ(instance->transform().local_position().x, 7);
  EXPECT_FLOAT_EQ(instance->transform().local_position().z, 4);
  run("fx:SetVisible(true)");
  EXPECT_TRUE(instance->activeSelf());
}

TEST_F(UiEffects, ASupersededOrCancelledLoadLeavesNoInstanceOrReference) {
  run(R"(
    h = FX:AddUIFXByPath("fx/test/badge.prefab", host)
    owner = h.m_FX
    h:Destroy()        -- still loading: its own request is cancelled
  )");
  // The script saved the component before destroying the handle, so its references can still be
  // looked up by owner afterwards.
  const auto owner = reflect::Ref<reflect::Object>(run("return owner")[0].as_object());
  pass(100);
  EXPECT_EQ(held(owner), 0u);
  EXPECT_EQ(host->transform().children().size(), 0u);
  EXPECT_EQ(live_components(), 0u);
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace fxtest
