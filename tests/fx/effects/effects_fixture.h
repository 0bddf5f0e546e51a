#pragma once
// Placed effects as scripts use them: templates and an effect table packed by the real packer, the
// effect manager started as start-up starts it, a world on a manual clock, the timer wheel advanced
// frame by frame, and the background loads run by hand before each frame (or inside the call).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine_core/support.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "fx/c_effect_mgr.h"
#include "fx/parts/c_effect.h"
#include "host/lua/lumo_manager.h"
#include "resource/effect_pool_manager.h"
#include "resource/resource_manager.h"
#include "support/frame_driver.h"
#include "support/package.h"
#include "support/render_fixture.h"

namespace fxtest {

/// A part with a set duration and importance that counts what is done to it.
class TimedPart final : public VUSK::Engine::CEffect {
 public:
  float seconds = 1;
  bool important = true;
  static inline int applied = 0;
  static inline int unloaded = 0;

  void Apply(const reflect::Ref<VUSK::Engine::CBaseFX>& fx) override;
  void Unload() override { ++unloaded; }
  float get_Duration() const override { return seconds; }
  bool get_IsImportant() const override { return important; }
};

/// A template whose root carries `root` (a component class, or none) and whose child "Core" carries
/// one TimedPart per given duration; a negative one loops.
std::string effect_template(const std::string& name, const std::string& root,
                            std::initializer_list<float> parts, const std::string& more_root_components = "",
                            bool important = true);

struct Effects : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  /// A headless screen for the tests that look at what is drawn; its world is the test's world.
  std::unique_ptr<render_test::RenderFixture> screen;
  std::unique_ptr<engine::World> own_world;
  test_support::PackagedContent content;
  VUSK::Engine::CEffectMgr& effects = VUSK::Engine::CEffectMgr::Inst();
  EffectPoolManager& pool = EffectPoolManager::Instance();
  RoviraDezeri::Engine::ResourceManager& resources = RoviraDezeri::Engine::ResourceManager::Instance();
  test_support::FrameDriver driver{[this]() -> engine::World& { return world(); }, &clock};

  explicit Effects(bool draw = false, int width = 160, int height = 120);
  engine::World& world() { return screen ? screen->world : *own_world; }
  ~Effects() override;

  /// The standard templates and table, plus whatever the test wrote; packs and starts the manager.
  void start();
  /// Loads the templates and keeps them, so that instances of them arrive inside the placing call.
  void warm(std::initializer_list<const char*> paths);
  std::vector<reflect::Ref<engine::SceneObject>> warmed;
  /// More records for the effect table, each with a leading comma.
  std::string extra_table;
  reflect::ValueList run(const std::string& code) {
    return VUSK::Engine::Common::LumoManager::DoLuaScript(code);
  }
  /// One frame of `ms` milliseconds: background work, the world, then the timer wheel.
  void frame(uint32_t ms = 20);
  /// Frames of at most 20 ms until `ms` have passed.
  void pass(uint32_t ms);
  /// The background work only, without moving time.
  void drain();

  static uint64_t now();
  /// Timers and per-frame callbacks still valid.
  static size_t live_timers();
  /// Template references an owner holds.
  size_t held(const RoviraDezeri::Engine::ResourceOwner& owner) const;
  /// Placed-effect components still alive anywhere.
  size_t live_components() const;
  size_t errors() { return log.count(engine::LogType::Error); }
};

}  // namespace fxtest
