// The sound manager's road to the scripts, which own playback: play and stop by their handlers, -1
// and nothing without them, a script replacement first; the effect switch is the preferences' flag.
#include "platform/sound/new_sound_manager.h"

#include "../../fx/parts/parts_fixture.h"
#include "host/app/app_client.h"
#include "host/preferences/local_data.h"
#include "launch/patch_mgr.h"

namespace {

using RoviraDezeri::Engine::NewSoundManager;

// Gives a test one live manager on its own scene object. The manager registers itself as the
// instance that get_Inst answers with, so two fixtures must not overlap.
struct SoundManager : parts_test::PartsFixture {
  reflect::Ref<NewSoundManager> manager =
      world.create_object("SoundManager")->AddComponent<NewSoundManager>();
  // Uses manager without a check, so a test that destroys it has to put a new one in its place
  // before it ends.
  ~SoundManager() override { engine::DestroyImmediate(manager->gameObject()); }
};

TEST_F(SoundManager, AsksTheScriptsToPlayAndStopAndAnswersMinusOneWithoutThem) {
  EXPECT_EQ(NewSoundManager::get_Inst(), manager);
  EXPECT_EQ(manager->Vello_PlayerSound("ui_click"), -1);
  manager->Vello_StopSound(3);  // nothing to ask
  // Fills the two callback slots that the manager asks. The play slot returns 7, and the script
  // hands that result to the stop call, so "stop 7" shows the handle going both ways unchanged.
  run(R"(
    said = {}
    local slots = Host.VUSK.Engine.Common.LumoManager.notifyCallback
    slots.NewSoundManager_PlaySound = function(name) said[#said + 1] = "play " .. name; return 7 end
    slots.NewSoundManager_StopSound = function(handle) said[#said + 1] = "stop " .. handle end
    sounds = Host.RoviraDezeri.Engine.NewSoundManager.Inst
    played = sounds:Vello_PlayerSound("ui_click")
    sounds:Vello_StopSound(played)
  )");
  EXPECT_EQ(text("table.concat(said, ',')"), "play ui_click,stop 7");
  EXPECT_EQ(manager->Vello_PlayerSound("coin"), 7);

  // The replacement also serves calls made from C++: the answer is 9 instead of the slot's 7, and
  // the last entry in said is "fixed coin", with no "play coin" after it.
  run(R"(bridge.hotfix(Host.RoviraDezeri.Engine.NewSoundManager, "Vello_PlayerSound",
                       function(self, name) said[#said + 1] = "fixed " .. name; return 9 end))");
  EXPECT_EQ(manager->Vello_PlayerSound("coin"), 9);
  EXPECT_EQ(text("said[#said]"), "fixed coin");
  // Passing nil removes the replacement, so it does not reach later tests.
  run(R"(bridge.hotfix(Host.RoviraDezeri.Engine.NewSoundManager, "Vello_PlayerSound", nil))");

  engine::DestroyImmediate(manager->gameObject());
  EXPECT_FALSE(NewSoundManager::get_Inst());
  // The fixture's destructor needs a live manager to destroy.
  manager = world.create_object("Again")->AddComponent<NewSoundManager>();
}

TEST_F(SoundManager, EffectSoundsFollowThePreferencesSoundFlagAndAreOffWithoutARecord) {
  EXPECT_FALSE(manager->get_EnableSfx()) << "no application, no preferences";
  auto& patches = VUSK::Engine::PatchMgr::Inst();
  // PatchMgr is a singleton, so an earlier test may already have loaded the record. Otherwise the
  // load runs as a coroutine and needs frames to finish; three are allowed.
  if (!patches.GetLocalData()) {
    auto host = world.create_object("loader")->AddComponent<engine::Component>();
    host->StartCoroutine(patches.LoadLocalData({}));
    for (int i = 0; i < 3 && !patches.GetLocalData(); ++i) frame(0.016);
  }
  auto data = patches.GetLocalData();
  ASSERT_TRUE(data);
  *data = VUSK::Engine::LocalData();
  // The record alone is not enough: the switch is read through the application, so it answers true
  // only once one exists.
  VUSK::Engine::CAppClient app;
  EXPECT_TRUE(manager->get_EnableSfx());
  // The switch has no state of its own. Setting it from Lua changes SoundOn in the record, and
  // changing the record shows in the switch.
  run("Host.RoviraDezeri.Engine.NewSoundManager.Inst.EnableSfx = false");
  EXPECT_FALSE(data->get_SoundOn());
  EXPECT_FALSE(manager->get_EnableSfx());
  data->set_SoundOn(true);
  EXPECT_TRUE(manager->get_EnableSfx());
}

}  // namespace
