// Quality levels as the scripts set them: the effects that listen switch with their own key only,
// and the frame-rate sections follow the average over measured play time.
#include <gtest/gtest.h>

#include "../engine_core/support.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "fx/quality/fast_mobile_bloom.h"
#include "fx/quality/quality_manager.h"
#include "host/lua/lumo_manager.h"
#include "scene/image_effects/antialiasing.h"
#include "scene/image_effects/blur.h"
#include "scene/image_effects/color_correction.h"
#include "scene/image_effects/outline_light.h"

namespace {

using VUSK::Engine::Common::LumoManager;

struct Quality : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world{"Quality"};
  Quality() {
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    QualityManager::OpenQualityControl = true;
  }
  ~Quality() override {
    QualityManager::OpenQualityControl = true;
    QualityManager::Instance().set_OpenFPSDetection(false);
    QualityManager::Instance().ResetDetection();
    LumoManager::DisposeLuaEnv();
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  void level(const char* key, int value) {
    run(std::string("Host.QualityManager.SetQualityLevel(Host.eQualityLevelKey.") + key + ", " +
        std::to_string(value) + ")");
  }
  int read(const char* key) {
    return static_cast<int>(
        run(std::string("return Host.QualityManager.GetQualityLevel(Host.eQualityLevelKey.") + key + ")")[0]
            .as_int());
  }
};

TEST_F(Quality, EachEffectFollowsItsOwnKeyWhileItListens) {
  auto camera = world.create_object("Main Camera");
  camera->AddComponent<engine::Camera>();
  struct Row {
    const char* key;
    reflect::Ref<engine::Component> effect;
  };
  const std::vector<Row> rows = {
      {"Antialiasing", camera->AddComponent<Antialiasing>()},
      {"Bloom", camera->AddComponent<FastMobileBloom>()},
      {"Blur", camera->AddComponent<Blur>()},
      {"ColorCorrection", camera->AddComponent<ColorCorrection>()},
  };
  world.frame(0.016);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    level(row.key, 7);  // a change from whatever an earlier test left
    EXPECT_TRUE(row.effect->enabled());
    level(row.key, 0);
    EXPECT_FALSE(row.effect->enabled());
    for (const Row& other : rows) {
      if (other.effect != row.effect) {
        EXPECT_TRUE(other.effect->enabled()) << other.key;
      }
    }
    row.effect->set_enabled(true);  // switched on by hand, it reads its level at once
    EXPECT_FALSE(row.effect->enabled());
    level(row.key, 2);  // a disabled effect does not listen
    EXPECT_FALSE(row.effect->enabled());
    row.effect->set_enabled(true);
    EXPECT_TRUE(row.effect->enabled());
    level(row.key, -1);  // no level: unchanged
    EXPECT_TRUE(row.effect->enabled());
    EXPECT_EQ(read(row.key), -1);
    row.effect->set_enabled(false);
    row.effect->set_enabled(true);
    EXPECT_TRUE(row.effect->enabled());
  }
}

TEST_F(Quality, TheMasterSwitchOffReadsMinusOneAndChangesNothing) {
  auto camera = world.create_object("Main Camera");
  camera->AddComponent<engine::Camera>();
  auto aa = camera->AddComponent<Antialiasing>();
  level("Antialiasing", 3);
  ASSERT_EQ(read("Antialiasing"), 3);
  run("Host.QualityManager.OpenQualityControl = false");
  EXPECT_EQ(read("Antialiasing"), -1);
  level("Antialiasing", 0);
  EXPECT_TRUE(aa->enabled());
  run("Host.QualityManager.OpenQualityControl = true");
  EXPECT_EQ(read("Antialiasing"), 3);
  level("Antialiasing", 3);  // equal to the stored level: nobody is told
  EXPECT_TRUE(aa->enabled());
}

// Records what it hears; may take another listener off the list when told.
struct Recorder : IQualityListener {
  std::vector<eQualityLevelKey> heard;
  IQualityListener* remove_when_told = nullptr;
  void OnQualityChange(eQualityLevelKey key) override {
    heard.push_back(key);
    if (remove_when_told) QualityManager::Instance().RemoveListener(remove_when_told);
  }
};

TEST_F(Quality, ListenersThatLeaveWhileToldDoNotStopTheOthers) {
  // Two effects that switch themselves off (and so leave the list) in the same dispatch.
  auto first = world.create_object("A")->AddComponent<Antialiasing>();
  auto second = world.create_object("B")->AddComponent<Antialiasing>();
  Recorder remover, removed, last;
  remover.remove_when_told = &removed;
  auto& manager = QualityManager::Instance();
  manager.AddListener(&remover);
  manager.AddListener(&removed);
  manager.AddListener(&last);
  manager.AddListener(&last);  // once only
  level("Antialiasing", 9);
  level("Antialiasing", 0);
  EXPECT_FALSE(first->enabled());
  EXPECT_FALSE(second->enabled());
  EXPECT_FALSE(manager.HasListener(first.get()));
  EXPECT_EQ(remover.heard.size(), 2u);
  EXPECT_EQ(removed.heard.size(), 0u);  // taken off before its turn
  EXPECT_EQ(last.heard,
            (std::vector<eQualityLevelKey>{eQualityLevelKey::Antialiasing, eQualityLevelKey::Antialiasing}));
  manager.RemoveListener(&remover);
  manager.RemoveListener(&last);
  EXPECT_ANY_THROW(run("Host.QualityManager.AddListener(Host.Engine.Material())"));
}

TEST_F(Quality, OutlineLightListensToItsKeyOnlyWhileOpen) {
  auto camera = world.create_object("Main Camera");
  camera->AddComponent<engine::Camera>();
  auto outline = camera->AddComponent<OutlineLight>();
  ASSERT_TRUE(outline->shaderCamera);
  EXPECT_EQ(outline->shaderCamera->object()->name(), "cameraOutlineLight");
  EXPECT_FALSE(outline->enabled());  // off until shown
  OutlineLight::Open(true);
  outline->ShowEffect(true);
  level("OutlineLight", 4);
  EXPECT_TRUE(outline->enabled());
  level("Antialiasing", 11);
  level("Antialiasing", 0);
  EXPECT_TRUE(outline->enabled());
  level("OutlineLight", 0);
  EXPECT_FALSE(outline->enabled());
  EXPECT_FALSE(outline->shaderCamera->enabled());
  level("OutlineLight", 1);
  OutlineLight::Open(false);
  outline->ShowEffect(true);  // closed: stays off
  EXPECT_FALSE(outline->enabled());
}

// Plays `seconds` of frames at `fps`, the manager stepping as the application object steps it.
void play(engine::World& world, float fps, float seconds) {
  const int frames = static_cast<int>(seconds * fps + 0.5f);
  for (int i = 0; i < frames; ++i) {
    world.frame(1.0 / fps);
    QualityManager::Instance().Update();
  }
}

TEST_F(Quality, TheAverageRateReportsASectionOnceItChanges) {
  world.frame(0.1);  // the measuring period starts after a first frame
  struct Case {
    float fps;
    std::vector<int64_t> reported;
  };
  const std::vector<Case> cases = {{25, {}}, {35, {1}}, {50, {}}, {19, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    run(R"(
      Host.QualityManager.ResetDetection()
      reported = {}
      for _, s in ipairs({45, 20, 30}) do Host.QualityManager.AddFPSSection(s) end
      Host.QualityManager.SetDetectionFPSCallback(function(i) reported[#reported + 1] = i end)
      Host.QualityManager.OpenFPSDetection = true)");
    EXPECT_EQ(QualityManager::Instance().get_FPSSectionList(), (std::vector<int32_t>{20, 30, 45}));
    play(world, c.fps, 29);  // not yet the minimum duration
    EXPECT_EQ(run("return #reported")[0].as_int(), 0);
    play(world, c.fps, 2);
    std::vector<int64_t> seen;
    for (const auto& v : run("return table.unpack(reported)")) seen.push_back(v.as_int());
    EXPECT_EQ(seen, c.reported);
    run("Host.QualityManager.OpenFPSDetection = false");
  }
}

TEST_F(Quality, PausedTimeStaysOutOfTheAverage) {
  world.frame(0.1);
  auto& manager = QualityManager::Instance();
  manager.ResetDetection();
  for (int s : {20, 30, 45}) manager.AddFPSSection(s);
  std::vector<int32_t> reported;
  manager.SetDetectionFPSCallback(
      QualityManager::CheckCallback::from([&](int32_t i) { reported.push_back(i); }));
  manager.set_OpenFPSDetection(true);
  play(world, 35, 20);
  manager.set_OpenFPSDetection(false);
  play(world, 10, 10);  // a slow stretch while paused
  manager.set_OpenFPSDetection(true);
  play(world, 35, 11);
  // Counted, the slow stretch would bring the average under 30.
  EXPECT_EQ(reported, (std::vector<int32_t>{1}));
  EXPECT_EQ(manager.get_CrtSectionIndex(), 1);
}

}  // namespace
