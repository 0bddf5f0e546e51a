// Sounds played from Lua through the real bridge: clips packed into bundles by the real packer, the
// sound manager of a template that names its mixer groups, frames on a manual clock, and the mixer on
// the frame clock, measured on the samples it puts out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../engine_core/support.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/app/app_client.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/lua/lumo_manager.h"
#include "host/preferences/local_data.h"
#include "launch/patch_mgr.h"
#include "platform/sound/new_sound_manager.h"
#include "platform/sound/sound_cache_manager.h"
#include "resource/resource_manager.h"
#include "support/frame_driver.h"
#include "support/held_resources.h"
#include "support/media.h"
#include "support/package.h"
#include "support/sound_measure.h"

namespace {

using RoviraDezeri::Engine::NewSoundManager;
using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::SoundCacheManager;
using test_support::amplitude_at;
using test_support::decibels;
using test_support::frequency;
using test_support::rms;
using test_support::tone;
using VUSK::Engine::Common::LumoManager;

// Seconds per frame, shared by the manual clock and the mixer. At 48000 sample frames a second,
// one step adds 0.033 * 48000 = 1584 of them, so frames(20) stands for 0.66 s.
constexpr double kStep = 0.033;
constexpr size_t kFramesPerStep = 1584;

// Reads the mixer from the source tree, so that the tests run against the groups and parameter
// names of the real content and not a copy.
std::string shipped_mixer() {
  std::ifstream file(std::string(VUSK_SOURCE_DIR) + "/content/base/assets/Res/Audio/Main.mixer");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the whole path from a Lua call to mixed samples. Scripts start sounds through S, frame()
// moves the world and the mixer by the same step, and the listener appends the result to out,
// where the tests measure it.
struct Sounds : ::testing::Test {
  core_test::LogCapture log;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  test_support::HeldResources held;
  test_support::PackagedContent content;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  std::vector<float> out;
  std::unique_ptr<VUSK::Engine::CAppClient> app;
  reflect::Ref<NewSoundManager> manager;
  // The driver asks for the world through a function instead of holding a reference, since the
  // world sits behind a pointer that the destructor resets.
  test_support::FrameDriver driver{[this]() -> engine::World& { return *world; }, &clock, kStep};

  Sounds() {
    world->create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    content.put("assets/Res/Audio/Main.mixer", shipped_mixer());
    // Two pitches, so that a test can tell two sounds apart in one mix. A440 is mono and lasts 0.5
    // s; E660 is stereo, lasts 1 s and has a rate of 44100, so it must be resampled for the 48000
    // output.
    content.put("assets/Res/Audio/A440.wav", tone(1, 48000, 440, 0.5, 0.5f));
    content.put("assets/Res/Audio/E660.wav", tone(2, 44100, 660, 1.0, 0.5f));
    // Twenty-one short clips, one more than the clip cache holds.
    for (int i = 0; i < 21; ++i)
      content.put("assets/Res/Audio/Click" + std::to_string(i) + ".wav", tone(1, 48000, 1000, 0.05, 0.1f));
    content.put("assets/Res/Prefab/Sound.prefab", R"({"name": "NewSoundManager", "components": [
      {"type": "NewSoundManager", "fields": {
        "m_MasterAudioMixerGroup": {"asset": "Assets/Res/Audio/Main.mixer", "group": "Master"},
        "m_Music0AudioMixerGroup": {"asset": "Assets/Res/Audio/Main.mixer", "group": "Master/Music0"},
        "m_Music1AudioMixerGroup": {"asset": "Assets/Res/Audio/Main.mixer", "group": "Master/Music1"},
        "m_SoundAudioMixerGroup": {"asset": "Assets/Res/Audio/Main.mixer", "group": "Master/Sound"}}}]})");
    // Comes after the last put, because the bundles are built from what has been put by then.
    content.install();
    // From here on sound is produced only when advance is called, which makes the sample counts
    // repeatable. It precedes switches_on, which may already run frames.
    audio.use_frame_clock();
    // The samples are interleaved stereo, so n frames bring 2 * n floats.
    audio.set_listener([this](const float* frames, int n) { out.insert(out.end(), frames, frames + 2 * n); });
    switches_on();
    auto authored = ResourceManager::Instance().GetAssetSync<engine::SceneObject>(
        "Assets/Res/Prefab/Sound.prefab", "test");
    // The authored object is only the template; the tests use a copy of it. The template stays
    // loaded on the account of "test" until the destructor gives that account back.
    manager = engine::Instantiate(*authored)->GetComponent<NewSoundManager>();
    // Globals for the tests. ended collects the handles reported as finished, note("a") makes a
    // callback that records "a=true" or "a=false" in calls, and param reads a mixer parameter by
    // name.
    run(R"(
      S = Host.RoviraDezeri.Engine.NewSoundManager
      ended, calls = {}, {}
      S.Inst:RegLuaGlobalFunctions(function(h) ended[#ended + 1] = h end)
      function note(tag) return function(ok) calls[#calls + 1] = tag .. "=" .. tostring(ok) end end
      function mixer() return S.Inst.SoundMixerGroup.audioMixer end
      function param(name) local ok, v = mixer():GetFloat(name) return v end
    )");
  }
  ~Sounds() override {
    // The world goes first, so that the manager and its players are destroyed while the audio
    // engine, the application and the Lua environment still exist.
    world.reset();
    SoundCacheManager::get_Instance()->Clear();
    // The listener captures this and has to be gone before out is destroyed.
    audio.set_listener({});
    audio.close();
    app.reset();
    LumoManager::DisposeLuaEnv();
    ResourceManager::Instance().DestroyOrCancelAllAsset("test");
  }

  /// The preferences record the switches live in, with both on.
  void switches_on() {
    auto& patches = VUSK::Engine::PatchMgr::Inst();
    // The record belongs to a singleton and may survive from an earlier test. It is loaded only if
    // missing, but is reset to its defaults in either case, so a switch turned off by one test
    // does not carry over.
    if (!patches.GetLocalData()) {
      auto host = world->create_object("loader")->AddComponent<engine::Component>();
      host->StartCoroutine(patches.LoadLocalData({}));
      for (int i = 0; i < 3 && !patches.GetLocalData(); ++i) frame();
    }
    *patches.GetLocalData() = VUSK::Engine::LocalData();
    app = std::make_unique<VUSK::Engine::CAppClient>();
  }
  /// A frame of the world, then the frame's length of sound.
  void frame() {
    // The world moves first, so what scripts and players change in this frame is already heard in
    // the block of sound that follows.
    driver.frame();
    audio.advance(kStep);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Frames enough for the clips asked for to arrive from their bundles.
  void settle() { frames(8); }
  // The position in sample frames, not floats: out holds two floats for one frame. The measuring
  // helpers take their ranges in this unit.
  size_t now() const { return out.size() / 2; }
  reflect::ValueList run(const std::string& code) { return LumoManager::m_LuaEnv->state().run(code); }
  std::string text(const std::string& e) { return run("return " + e).at(0).as_text(); }
  // Adding 0.0 turns a Lua integer into a float, so a list length and a mixer value can be read
  // the same way.
  double number(const std::string& e) { return run("return (" + e + ") + 0.0").at(0).as_number(); }
  size_t logged(const std::string& needle) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(needle) != std::string::npos;
    return n;
  }
  // An owner that the resource manager does not know counts as holding nothing, so 0 covers both
  // an unknown owner and an empty list.
  static size_t held_by(const std::string& owner) {
    const auto* data = ResourceManager::Instance().FindOwner(owner);
    return data ? data->list.size() : 0;
  }
};

TEST_F(Sounds, AOneShotPlaysAtItsVolumeForItsLengthAndReportsOnceEach) {
  // The manager starts with ten idle players. A playing sound takes one out, which leaves 9, and
  // gives it back when it ends.
  EXPECT_EQ(number("#S.Inst.m_ListCacheSoundEvent"), 10);
  EXPECT_EQ(
      number(R"(S.freeSoundGroup:PlayOneShot2DSound(7, "Assets/Res/Audio/A440.wav", 0, note("a"), 0.5))"), 7);
  const size_t start = now();
  settle();
  EXPECT_EQ(text("table.concat(calls, ' ')"), "a=true");
  EXPECT_EQ(number("#S.Inst.m_ListCacheSoundEvent"), 9);
  // With the eight frames of settle this makes 28 * 0.033 = 0.92 s, enough for the clip to load
  // and play out its 0.5 s.
  frames(20);
  // Where the sound begins: the first frame with anything in it.
  size_t first = start;
  while (first < now() && out[2 * first] == 0 && out[2 * first + 1] == 0) ++first;
  ASSERT_LT(first, now());
  for (int channel : {0, 1}) {
    // The clip covers 24000 output frames. The window leaves out 2400 at either end and keeps
    // 19200, which is 0.4 s or 176 full periods of 440 Hz.
    EXPECT_NEAR(frequency(out, first + 2400, first + 21600, channel), 440, 1);
    // A clip amplitude of 0.5 at volume 0.5 gives a peak of 0.25, and a sine's rms is its peak
    // divided by the square root of 2, here about 0.177. Both channels must reach it although the
    // clip is mono.
    EXPECT_NEAR(decibels(rms(out, first + 2400, first + 21600, channel) / (0.25 / std::sqrt(2))), 0, 0.5);
  }
  EXPECT_GT(rms(out, first + 23000, first + 24000), 0.1) << "the whole clip plays";
  EXPECT_EQ(rms(out, first + 24000, now()), 0) << "and then nothing";
  EXPECT_EQ(text("table.concat(ended, ' ')"), "7");
  EXPECT_EQ(text("table.concat(calls, ' ')"), "a=true");
  EXPECT_FALSE(run("return S.freeSoundGroup:IsPlaying(7)").at(0).as_bool());
  EXPECT_EQ(number("#S.Inst.m_ListCacheSoundEvent"), 10);
}

TEST_F(Sounds, TheGlobalVolumeReadsBackInDecibelsAndSilencesAtZero) {
  struct Case {
    float volume;
    float decibels;
  };
  // The parameter is 20 * log10(volume): 0.5 gives -6.0206. Zero has no logarithm and is set to
  // -80, and a volume of 2 is held at 0 dB, the same as 1.
  for (const Case c : {Case{0, -80}, Case{0.5f, -6.0206f}, Case{2, 0}, Case{1, 0}}) {
    SCOPED_TRACE(c.volume);
    run("S.Inst:Vello_SetGlobalVolume(" + std::to_string(c.volume) + ")");
    EXPECT_NEAR(number(R"(param("global_volume"))"), c.decibels, 0.001);
  }
  run(R"(S.Inst:Vello_SetGlobalVolume(0)
         S.freeSoundGroup:Play2DSound(1, 2, "Assets/Res/Audio/E660.wav", 0, true, nil, 1))");
  frames(5);
  const size_t at = now();
  frames(5);
  // Exactly zero, not merely quiet. A plain gain of -80 dB would be 0.0001 and still leave samples
  // behind, so the lowest value has to cut the sound off.
  EXPECT_EQ(rms(out, at, now()), 0);
  run("S.Inst:Vello_SetGlobalVolume(0.5)");
  frames(2);
  const size_t half = now();
  frames(5);
  // The same looping sound is heard again without a new play call, which shows that it was running
  // during the silence. The level is taken relative to the clip's full 0.5 amplitude.
  EXPECT_NEAR(decibels(rms(out, half, now()) / (0.5 / std::sqrt(2))), -6.02, 0.1);
}

// Music alternates between two mixer channels, so that the old track can fade out on one while the
// new one fades in on the other. A single channel could not hold both levels.
TEST_F(Sounds, MusicTracksTakeTurnsOnTheTwoChannelsAndCrossFade) {
  run(R"(
    g = S.freeSoundGroup
    g:Play2DSound(1, Host.RoviraDezeri.Engine.SoundType.Music, "Assets/Res/Audio/A440.wav", 0, true, nil, 1)
    first = g:GetSoundEvent(1).m_VolumeStr
  )");
  frames(30);  // faded in
  EXPECT_EQ(text("first"), "volume_music1");
  EXPECT_NEAR(number(R"(param("volume_music1"))"), 0, 1e-4);
  run(R"(
    g:StopSound(1)
    g:Play2DSound(2, 1, "Assets/Res/Audio/E660.wav", 0, true, nil, 1)
    second = g:GetSoundEvent(2).m_VolumeStr
  )");
  EXPECT_EQ(text("second"), "volume_music0");
  // A stopped track still counts as playing while it fades, so IsPlaying does not turn false at
  // the stop.
  EXPECT_TRUE(run("return g:IsPlaying(1)").at(0).as_bool()) << "fading out";
  const size_t start = now();
  // Two frames are 0.066 s, near the start of the fade. The 14 that follow bring it to 16 * 0.033
  // = 0.528 s, by which time the fade must be over.
  frames(2);
  const size_t early = now();
  frames(14);  // half a second in all
  const size_t late = now();
  frames(2);
  const size_t after = now();
  // Measures one pitch within the mix, so the 440 Hz of the old track and the 660 Hz of the new
  // one can be followed while both sound.
  const auto at = [&](size_t from, size_t to, double hz) { return amplitude_at(out, from, to, hz); };
  EXPECT_GT(at(start, early, 440), 0.3);
  EXPECT_LT(at(start, early, 660), 0.2);
  EXPECT_LT(at(late, after, 440), 0.05);
  EXPECT_GT(at(late, after, 660), 0.4);
  EXPECT_FALSE(run("return g:IsPlaying(1)").at(0).as_bool());
  EXPECT_NEAR(number(R"(param("volume_music1"))"), -80, 0.01);
  // The end is reported after the fade, and just once, for the old track alone.
  EXPECT_EQ(text("table.concat(ended, ' ')"), "1");
  // The third track plays on channel 1 again.
  run(R"(g:Play2DSound(3, 1, "Assets/Res/Audio/A440.wav", 0, true, nil, 1))");
  EXPECT_EQ(text("g:GetSoundEvent(3).m_VolumeStr"), "volume_music1");
}

TEST_F(Sounds, TheLimitedGroupEvictsItsOldestEqualSoundAndSparesHigherOnes) {
  run(R"(
    g = S.limitSoundGroup
    for h = 1, 11 do g:Play2DSound(h, 2, "Assets/Res/Audio/E660.wav", 0, true, nil, 0.05) end
  )");
  settle();
  // Eleven sounds of equal priority fit without any eviction.
  EXPECT_EQ(number("#g.m_ListSoundEvent"), 11);
  // The twelfth has the same priority 0, so the oldest, handle 1, makes room for it. An evicted
  // sound is reported as ended like one that finished.
  run(R"(g:Play2DSound(12, 2, "Assets/Res/Audio/E660.wav", 0, true, nil, 0.05))");
  EXPECT_FALSE(run("return g:IsPlaying(1)").at(0).as_bool());
  EXPECT_TRUE(run("return g:IsPlaying(2) and g:IsPlaying(12)").at(0).as_bool());
  EXPECT_EQ(text("table.concat(ended, ' ')"), "1");
  // A less important newcomer evicts none of them and comes in over the limit.
  run(R"(
    for h = 2, 12 do g:StopSound(h) end
    for h = 21, 31 do g:Play2DSound(h, 2, "Assets/Res/Audio/E660.wav", 2, true, nil, 0.05) end
  )");
  settle();
  // A larger number ranks higher: the eleven running sounds have priority 2 and the newcomer 1.
  // With nothing of its own rank or lower to evict it is still admitted, so the limit can be
  // exceeded and the list grows to 12.
  run(R"(g:Play2DSound(40, 2, "Assets/Res/Audio/E660.wav", 1, true, nil, 0.05))");
  EXPECT_EQ(number("#g.m_ListSoundEvent"), 12);
}

TEST_F(Sounds, APooledPlayerPlaysAThousandSoundsWithoutNewSceneObjects) {
  const auto children = [&] { return manager->transform().childCount(); };
  // Twenty sounds at once need more than the ten ready players, so the pool has to grow here,
  // before the count is taken.
  run(R"(for h = 1, 20 do S.freeSoundGroup:PlayOneShot2DSound(h, "Assets/Res/Audio/A440.wav", 0, nil, 1) end)");
  frames(2);
  run("for h = 1, 20 do S.freeSoundGroup:StopSound(h) end");
  // The number of players after growth. From now on playing and stopping one sound at a time must
  // reuse them and add no child.
  const int warm = children();
  run(R"(for h = 1, 1000 do
           S.freeSoundGroup:PlayOneShot2DSound(h, "Assets/Res/Audio/A440.wav", 0, nil, 1)
           S.freeSoundGroup:StopSound(h)
         end)");
  frames(2);
  EXPECT_EQ(children(), warm);
  // With everything stopped, the idle list is as long as the list of children, so no player was
  // lost on the way.
  EXPECT_EQ(number("#S.Inst.m_ListCacheSoundEvent"), warm);
}

TEST_F(Sounds, AnInterruptedDiscardFadeStillRestoresTheGroupVolume) {
  run(R"(S.freeSoundGroup:Play2DSound(5, 2, "Assets/Res/Audio/E660.wav", 0, true, nil, 1))");
  frames(2);
  // Asks for a fade of one second. The ten frames that follow cover only 0.33 s, so the next stop
  // cuts into it.
  run("S.freeSoundGroup:StopSoundWithFade(5, 1.0)");
  frames(10);
  EXPECT_LT(number(R"(param("volume"))"), -3) << "fading";
  run("S.freeSoundGroup:StopSound(5)");
  EXPECT_FALSE(run("return S.freeSoundGroup:IsPlaying(5)").at(0).as_bool());
  // The fade lowers the mixer parameter "volume", which belongs to the group and not to this
  // sound. If the interrupted fade left it low, later sounds in the group would start too quiet.
  EXPECT_EQ(number(R"(param("volume"))"), 0);
}

TEST_F(Sounds, APooledPlayerDoesNotBringBackAnOldSoundsMute) {
  // Empties the pool and puts back only the muted player, so the next sound has no other to take.
  // The remaining players go back afterwards.
  run(R"(
    local taken = {}
    while #S.Inst.m_ListCacheSoundEvent > 0 do taken[#taken + 1] = S.Inst:FetchEvent() end
    taken[1].audioSource.mute = true
    S.Inst:PutbackEvent(taken[1])
    S.freeSoundGroup:Play2DSound(3, 2, "Assets/Res/Audio/E660.wav", 0, true, nil, 1)
    reused = S.freeSoundGroup:GetSoundEvent(3) == taken[1]
    for i = 2, #taken do S.Inst:PutbackEvent(taken[i]) end
  )");
  // Proves that the muted player really was the one reused; without this the loudness check below
  // would say nothing about the mute.
  EXPECT_TRUE(run("return reused").at(0).as_bool());
  frames(3);
  const size_t at = now();
  frames(3);
  EXPECT_GT(rms(out, at, now()), 0.3);
}

TEST_F(Sounds, AMusicTrackThatDoesNotLoopStartsItsChannelAtFullVolume) {
  run(R"(
    g = S.freeSoundGroup
    g:Play2DSound(1, 1, "Assets/Res/Audio/E660.wav", 0, true, nil, 1)   -- channel 1
  )");
  frames(20);
  // The second track takes channel 0, and the fade of the first leaves channel 1 at -80 dB. That
  // is the state in which the third track finds it.
  run(R"(g:StopSound(1)
         g:Play2DSound(2, 1, "Assets/Res/Audio/E660.wav", 0, true, nil, 1))");  // channel 0
  frames(20);
  EXPECT_NEAR(number(R"(param("volume_music1"))"), -80, 0.01);
  run(R"(g:StopSound(2)
         g:Play2DSound(3, 1, "Assets/Res/Audio/A440.wav", 0, false, note("once"), 1))");  // channel 1, once
  // Stops at the first frame in which the clip has arrived, because the test is about the level at
  // the very start. Ten frames are the upper bound.
  for (int i = 0; i < 10 && text("table.concat(calls, ' ')").empty(); ++i) frame();
  ASSERT_EQ(text("table.concat(calls, ' ')"), "once=true");
  // A track that does not loop gets no fade in, so its channel must be put back to 0 dB at once;
  // left at -80 it would be silent.
  EXPECT_NEAR(number(R"(param("volume_music1"))"), 0, 1e-4);
  const size_t at = now();
  frames(4);
  // Close to the clip's full 0.5 within the first four frames, 0.132 s. A fade in would stay below
  // that, and the 660 Hz track still fading out does not count towards 440 Hz.
  EXPECT_GT(amplitude_at(out, at, now(), 440), 0.45);
}

TEST_F(Sounds, DestroyDiscardsEverySoundEvenBehindOneThatFadesOut) {
  run(R"(
    g = S.freeSoundGroup
    g:Play2DSound(1, 1, "Assets/Res/Audio/E660.wav", 0, true, nil, 1)
    g:Play2DSound(2, 2, "Assets/Res/Audio/A440.wav", 0, true, nil, 1)
    g:Play2DSound(3, 2, "Assets/Res/Audio/A440.wav", 0, true, nil, 1)
  )");
  settle();
  // Handle 1 comes first in the group and stays there while it fades. Destroy has to go on past it
  // to reach 2 and 3, which end immediately.
  run("g:Destroy()");
  EXPECT_TRUE(run("return g:IsPlaying(1)").at(0).as_bool()) << "music fades out";
  EXPECT_FALSE(run("return g:IsPlaying(2) or g:IsPlaying(3)").at(0).as_bool());
  frames(20);
  EXPECT_FALSE(run("return g:IsPlaying(1)").at(0).as_bool());
}

TEST_F(Sounds, RefusedStoppedEarlyFailedAndRepeatedSounds) {
  run("g = S.freeSoundGroup");
  // A play call returns its handle on success and a negative code on refusal: -2 for a type that
  // is neither music (1) nor effect (2), and -1 when effects are switched off.
  EXPECT_EQ(number(R"(g:Play2DSound(1, 3, "Assets/Res/Audio/A440.wav", 0, false, nil, 1))"), -2);
  EXPECT_EQ(logged("SoundGroup:Play2DSound error, wrong soundType!"), 1u);
  EXPECT_EQ(number(R"(g:PlayOneShot2DSound(1, "", 0, nil, 1))"), -3);
  run("S.Inst.EnableSfx = false");
  EXPECT_EQ(number(R"(g:PlayOneShot2DSound(1, "Assets/Res/Audio/A440.wav", 0, nil, 1))"), -1);
  run("S.Inst.EnableMusic = false");
  // Music is treated differently from effects when switched off: the call is accepted, the clip
  // loads and the callback gets true, but the source stays silent with its clip in place.
  EXPECT_EQ(number(R"(g:Play2DSound(9, 1, "Assets/Res/Audio/E660.wav", 0, true, note("paused"), 1))"), 9);
  settle();
  EXPECT_EQ(text("table.concat(calls, ' ')"), "paused=true");
  EXPECT_TRUE(run("return g:GetSoundEvent(9).audioSource.clip ~= nil and not "
                  "g:GetSoundEvent(9).audioSource.isPlaying")
                  .at(0)
                  .as_bool());
  run("S.Inst.EnableSfx = true g:StopSound(9) calls = {}");
  frames(20);

  // Stopped before its clip arrives: the load is given back, and no one hears of it.
  run(R"(ended = {} g:PlayOneShot2DSound(2, "Assets/Res/Audio/Click5.wav", 0, note("early"), 1) g:StopSound(2))");
  settle();
  // Both lists are empty, so only the separator is left: neither the load callback nor the end
  // report came.
  EXPECT_EQ(text("table.concat(calls, ' ') .. '|' .. table.concat(ended, ' ')"), "|");
  EXPECT_FALSE(run("return g:IsPlaying(2)").at(0).as_bool());
  EXPECT_EQ(number("#S.Inst.m_ListCacheSoundEvent"), 10);

  // A clip that fails to load stays until it is stopped.
  run(R"(g:PlayOneShot2DSound(3, "Assets/Res/Audio/Missing.wav", 0, note("missing"), 1))");
  settle();
  EXPECT_EQ(text("table.concat(calls, ' ')"), "missing=false");
  EXPECT_EQ(
      logged("SoundManager Play2DSound load audio clip failed, res path is: Assets/Res/Audio/Missing.wav"),
      1u);
  // IsPlaying tells whether the group still has the handle, not whether anything is heard. A
  // script that gets false in its callback must stop the sound to free the handle.
  EXPECT_TRUE(run("return g:IsPlaying(3)").at(0).as_bool());
  run("g:StopSound(3)");
  EXPECT_FALSE(run("return g:IsPlaying(3)").at(0).as_bool());
  // Nothing stays loaded on the manager's account, whether a sound was stopped early, failed or
  // ended.
  EXPECT_EQ(held_by("SoundManager"), 0u);

  // A repeated handle stops the older sound.
  run(R"(g:Play2DSound(4, 2, "Assets/Res/Audio/E660.wav", 0, true, nil, 1)
         g:Play2DSound(4, 2, "Assets/Res/Audio/A440.wav", 0, true, nil, 1))");
  EXPECT_EQ(logged("Repeated handle:4"), 1u);
  EXPECT_EQ(number("#g.m_ListSoundEvent"), 1);
  EXPECT_EQ(text("g:GetSoundEvent(4).m_SoundResPath"), "Assets/Res/Audio/A440.wav");
  // Unknown handles are logged and otherwise ignored. Handle 4 exists, but its sound has no
  // compressor parameter name, which gives a message of its own.
  run("g:PauseSound(77, true) g:MuteSound(77, true) g:SetCompressorThreshold(77, -3) "
      "g:SetCompressorThreshold(4, -3)");
  for (const char* said :
       {"PauseSound not found 77", "MuteSound not found 77", "SetCompressorThreshold not found 77",
        "SetCompressorThreshold m_CompressorThresholdStr == null"})
    EXPECT_EQ(logged(said), 1u) << said;
}

TEST_F(Sounds, TheCacheHoldsTheTwentyLatestOneShotClips) {
  // A reference to the shared cache, so held() shows its state at the moment it is asked.
  const auto& cache = *SoundCacheManager::get_Instance();
  const auto click = [](int i) { return "Assets/Res/Audio/Click" + std::to_string(i) + ".wav"; };
  const auto play = [&](int i) {
    run("S.freeSoundGroup:PlayOneShot2DSound(" + std::to_string(100 + i) + ", \"" + click(i) +
        "\", 0, nil, 1)");
  };
  // Plays the same clip twice under the same handle. The cache must find the first load again, so
  // its account shows one asset and not two.
  play(0);
  play(0);
  EXPECT_EQ(held_by("SoundCacheManager"), 1u) << "loaded once on the cache's account";
  for (int i = 1; i < 20; ++i) play(i);
  // Clips 0 to 19 now fill the cache. Playing 0 again makes it the latest, so clip 1 becomes the
  // oldest, and clip 20 pushes out 1 instead of 0.
  play(0);  // the most recent again
  play(20);
  frames(10);
  EXPECT_EQ(cache.held().size(), 20u);
  EXPECT_TRUE(cache.held().contains(click(0)));
  EXPECT_FALSE(cache.held().contains(click(1)));
  // The evicted clip was also given back to the resource manager; otherwise the account would show
  // 21.
  EXPECT_EQ(held_by("SoundCacheManager"), 20u);
  SoundCacheManager::get_Instance()->Clear();
  EXPECT_EQ(held_by("SoundCacheManager"), 0u);
  EXPECT_TRUE(cache.held().empty());
}

}  // namespace
