// The placed-effect component base: its reset, its end callback only while its object lives, its
// duration and the zero test, from C++ and from Lua.
#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "fx/c_base_fx.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

namespace fxtest {

class PlacedFx final : public VUSK::Engine::CBaseFX {
 public:
  int unloaded = 0;
  void Unload() override { ++unloaded; }
};

}  // namespace fxtest

VUSK_CLASS(fxtest::PlacedFx, VUSK::Engine::CBaseFX) {}

namespace {

using VUSK::Engine::CBaseFX;
using VUSK::Engine::Common::LumoManager;

TEST(BaseFx, ResetsEndsOnlyWhileAliveAndTellsItsDuration) {
  engine::World world;
  auto fx = world.create_object("Fx")->AddComponent<fxtest::PlacedFx>();
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
  LumoManager::DoLuaScript(R"(
    fx = Host.Engine.SceneObject.Find("Fx"):GetComponent("PlacedFx")
    ended = 0
    fx.m_EndPlayCb = function() ended = ended + 1 end
    fx.m_PlaySpeed = 2.5
    fx.m_Scale = 3
    fx.m_KeyFrame = "hit"
    fx.m_Duration = 1500
  )");
  EXPECT_EQ(fx->m_KeyFrame, "hit");
  EXPECT_DOUBLE_EQ(fx->GetDuration(), 1.5);
  EXPECT_EQ(fx->GetDurationMs(), 1500u);
  EXPECT_EQ(fx->GetEndFxId(), 0u);
  fx->Reset();
  EXPECT_EQ(fx->m_PlaySpeed, 1);
  EXPECT_EQ(fx->m_Scale, 1);
  EXPECT_EQ(fx->m_KeyFrame, "");
  EXPECT_EQ(fx->m_Duration, 1500u);  // not part of a reset

  fx->OnEndPlay();
  LumoManager::DoLuaScript("fx:Unload()");
  EXPECT_EQ(fx->unloaded, 1);
  engine::Destroy(fx->gameObject());
  world.frame(0.016);
  fx->OnEndPlay();  // its object is gone: nothing is called
  EXPECT_EQ(LumoManager::DoLuaScript("return ended").at(0).as_int(), 1);
  LumoManager::DisposeLuaEnv();

  const float tiny = std::numeric_limits<float>::denorm_min();
  for (const auto& [value, zero] : {std::pair{0.0f, true},
                                    {-0.0f, true},
                                    {tiny, true},
                                    {-tiny, true},
                                    {2 * tiny, false},
                                    {1e-30f, false}})
    EXPECT_EQ(CBaseFX::IsEqualZero(value), zero) << value;
}

}  // namespace
