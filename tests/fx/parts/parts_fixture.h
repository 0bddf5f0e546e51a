#pragma once
// The effect-part tests: a world on a manual clock whose frames also step the timer wheel, a script
// environment, and a stand-in for the component that plays a placed effect.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../../engine_core/support.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "fx/c_base_fx.h"
#include "host/lua/lumo_manager.h"
#include "host/tick/tick_mgr.h"

namespace parts_test {

/// Plays an effect as an object effect would: it only carries the speed and scale for the parts.
class PlayingFx final : public VUSK::Engine::CBaseFX {
 public:
  void Unload() override {}
};

struct PartsFixture : ::testing::Test {
  core_test::LogCapture log;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;

  PartsFixture() {
    CTickMgr::Init(33);
    VUSK::Engine::Common::LumoManager::CreateLuaEnv();
    VUSK::Engine::Common::LumoManager::RegisterCFunction();
  }
  ~PartsFixture() override { VUSK::Engine::Common::LumoManager::DisposeLuaEnv(); }

  /// One frame: the scene, then the per-frame callbacks and timers of the wheel.
  void frame(double seconds = 0.1) {
    clock.advance(seconds);
    world.frame(seconds);
    CTickMgr::OnTick(static_cast<uint32_t>(seconds * 1000 + 0.5));
  }
  reflect::ValueList run(const std::string& code) {
    return VUSK::Engine::Common::LumoManager::DoLuaScript(code);
  }
  std::string text(const std::string& expression) { return run("return " + expression).at(0).as_text(); }
  double number(const std::string& expression) {
    return run("return (" + expression + ") + 0.0").at(0).as_number();
  }
  reflect::Ref<PlayingFx> playing(const std::string& name, float speed = 1, float scale = 1) {
    auto fx = world.create_object(name)->AddComponent<PlayingFx>();
    fx->m_PlaySpeed = speed;
    fx->m_Scale = scale;
    return fx;
  }
};

}  // namespace parts_test
