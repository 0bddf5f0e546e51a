// The sound part: heard within reach of the main camera (farther for world effects), always in a UI
// effect, never while effect sounds are off or a voice message runs; it stops only what it started.
#include "fx/parts/c_sound_effect.h"

#include <optional>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "fx/placed/c_ui_fx.h"
#include "fx/placed/c_world_position_fx.h"
#include "host/app/app_client.h"
#include "host/config/engine_setting.h"
#include "host/preferences/local_data.h"
#include "launch/patch_mgr.h"
#include "parts_fixture.h"
#include "platform/sound/new_sound_manager.h"
#include "scene/main_camera.h"

namespace {

using RoviraDezeri::Engine::NewSoundManager;
using VUSK::Engine::CSoundEffect;

// One part is reused for all plays of a test, and the Lua slots stand in for the sound system:
// they record each start and stop in `said` and hand out rising handles.
struct SoundPart : parts_test::PartsFixture {
  reflect::Ref<NewSoundManager> manager =
      world.create_object("SoundManager")->AddComponent<NewSoundManager>();
  reflect::Ref<VUSK::Engine::LocalData> data;
  std::optional<VUSK::Engine::CAppClient> app;
  reflect::Ref<CSoundEffect> part;

  SoundPart() {
    auto eye = world.create_object("MainCamera");
    eye->AddComponent<engine::Camera>();
    eye->AddComponent<CMainCamera>();
    // The camera hangs 8 units up, more than the reach of 4, so a distance that included height
    // would silence every plain effect below.
    eye->transform().set_position({0, 8, 0});
    auto& patches = VUSK::Engine::PatchMgr::Inst();
    // The patch manager is a singleton, so its local data may already be there from an earlier
    // test. Otherwise the loading coroutine gets up to three frames to deliver it. Its contents
    // are then reset to defaults.
    if (!patches.GetLocalData()) {
      auto host = world.create_object("loader")->AddComponent<engine::Component>();
      host->StartCoroutine(patches.LoadLocalData({}));
      for (int i = 0; i < 3 && !patches.GetLocalData(); ++i) frame(0.016);
    }
    data = patches.GetLocalData();
    *data = VUSK::Engine::LocalData();
    app.emplace();
    part = world.create_object("Whoosh")->AddComponent<CSoundEffect>();
    part->m_Sound = "whoosh";
    part->m_Duration = 1.5f;
    run(R"(
      said = {}
      local slots = Host.VUSK.Engine.Common.LumoManager.notifyCallback
      handles = 0
      slots.NewSoundManager_PlaySound = function(name) handles = handles + 1; said[#said + 1] = name .. handles; return handles end
      slots.NewSoundManager_StopSound = function(handle) said[#said + 1] = "stop" .. handle end
    )");
  }
  // Runs before the base destructor disposes the Lua environment, so the manager goes while its
  // slots still exist.
  ~SoundPart() override { engine::DestroyImmediate(manager->gameObject()); }
  // Reading empties the list, so each play reports only its own calls. The handle counter runs on:
  // a skipped play uses no number, and the next one heard gets the next handle.
  std::string said() {
    const std::string out = text("table.concat(said, ',')");
    run("said = {}");
    return out;
  }
  /// One play and stop of the part in an effect placed at (x, 0, z).
  template <class Fx>
  std::string play_at(float x, float z) {
    auto fx = world.create_object("Fx")->AddComponent<Fx>();
    fx->transform().set_position({x, 0, z});
    part->Apply(fx);
    part->Unload();
    engine::DestroyImmediate(fx->gameObject());
    return said();
  }
};

TEST_F(SoundPart, HeardWithinReachOfTheCameraAlwaysInAUIEffectAndStopsWhatItStarted) {
  using parts_test::PlayingFx;
  using VUSK::Engine::CWorldPositionFX;
  using VUSK::UI::CUIFx;
  // The distance is |x| + |z|, not the straight line: 3 and 1.5 make 4.5 and are silent at a reach
  // of 4, though the straight line is about 3.35. Likewise -6 and 4.5 make 10.5, beyond the 10 of
  // world effects.
  EXPECT_EQ(play_at<PlayingFx>(2.5f, 1.5f), "whoosh1,stop1") << "4 units: within reach";
  EXPECT_EQ(play_at<PlayingFx>(3, 1.5f), "") << "4.5 units away, horizontally";
  EXPECT_EQ(play_at<CUIFx>(3, 1.5f), "whoosh2,stop2") << "a UI effect is always heard";
  EXPECT_EQ(play_at<CUIFx>(300, 0), "whoosh3,stop3");
  EXPECT_EQ(play_at<CWorldPositionFX>(3, -1.5f), "whoosh4,stop4") << "world effects carry to 10";
  EXPECT_EQ(play_at<CWorldPositionFX>(-6, 4.5f), "");
  // The reach is static and would outlive the test, so it goes back to 4 after the check.
  EngineSetting::s_SoundMaxDistance = 5;
  EXPECT_EQ(play_at<PlayingFx>(3, 1.5f), "whoosh5,stop5");
  EngineSetting::s_SoundMaxDistance = 4;
  EXPECT_EQ(part->m_PlaySpeed, 1) << "a sound takes no play speed";
  EXPECT_FLOAT_EQ(part->get_Duration(), 1.5f);
  part->m_Loop = true;
  EXPECT_EQ(part->get_Duration(), -1);
}

TEST_F(SoundPart, SilentWhileSoundsAreOffOrAVoiceRunsOrWithoutAName) {
  // Plays a UI effect at the origin between setup and undo. Distance cannot silence it there, so
  // the one changed condition must.
  const auto quiet = [&](auto&& setup, auto&& undo) {
    setup();
    const std::string heard = play_at<VUSK::UI::CUIFx>(0, 0);
    undo();
    return heard;
  };
  EXPECT_EQ(quiet([&] { data->set_SoundOn(false); }, [&] { data->set_SoundOn(true); }), "");
  EXPECT_EQ(
      quiet([&] { manager->IsRecordingOrSpeaking = true; }, [&] { manager->IsRecordingOrSpeaking = false; }),
      "");
  EXPECT_EQ(quiet([&] { part->m_Sound.clear(); }, [&] { part->m_Sound = "whoosh"; }), "");
  // Handle 1 shows that none of the three silent plays reached the play slot.
  EXPECT_EQ(play_at<VUSK::UI::CUIFx>(0, 0), "whoosh1,stop1");

  // A skipped play leaves the handle of the last one, which was stopped and may be someone else's now.
  auto fx = world.create_object("Fx")->AddComponent<VUSK::UI::CUIFx>();
  part->Apply(fx);
  part->Unload();
  manager->IsRecordingOrSpeaking = true;
  part->Apply(fx);
  part->Unload();
  // A second "stop2" would mean that the skipped play's unload had used the old handle.
  EXPECT_EQ(said(), "whoosh2,stop2");
}

}  // namespace
