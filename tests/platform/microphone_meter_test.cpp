// The call-out meter's measurement in-process, with a stand-in voice service that records each call
// and answers loudness through the listener object: recording with and without sampling, one
// sampling step at most, hidden and missing table windows skipped, the stop (which also lowers the
// sound manager's recording flag), the refused
// microphone, and the voice image's energy tween.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../fx/parts/parts_fixture.h"
#include "base/json.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/app/application.h"
#include "engine/canvas/image.h"
#include "engine/render/shader.h"
#include "platform/sound/new_sound_manager.h"
#include "platform/voice/android_voice.h"
#include "platform/voice/microphone_record_mgr.h"
#include "platform/voice/voice_energy_img.h"
#include "platform/voice/voice_listener.h"
#include "platform/voice/voice_manager.h"
#include "windows/game_party_deck_wnd.h"
#include "windows/main_deck_manager.h"

namespace {

using VUSK::Engine::MicrophoneRecordMgr;
using VUSK::UI::GameDeckWnd;
using VUSK::UI::GamePartyDeckWnd;
using VUSK::UI::MainDeckManager;

// Drives the microphone meter from a voice service answer to the filled image and checks what each
// stage holds. loudness() sends a text to the VoiceListener object, the recorder samples
// VoiceManager::recordVolumeDb into m_CurrVolume, and a shown window then steps the manager's
// VykVolume and its image's fill toward that sample. The tests move time on with frame() and
// pass(), so each check sits at a chosen point of the 0.3 s sampling interval. The gateway, the
// facts and recordVolumeDb outlive a test, so the destructor resets them.
struct Meter : parts_test::PartsFixture {
  std::vector<std::string> calls;
  // Whatever the gateway held for the voice package before the constructor's install; the
  // destructor hands it back, because the handlers of the recording table capture this fixture and
  // must not be called after it is gone.
  std::shared_ptr<device::Plugin> replaced;
  reflect::Ref<MainDeckManager> manager;
  reflect::Ref<GameDeckWnd> deck;
  reflect::Ref<GamePartyDeckWnd> party;
  reflect::Ref<MicrophoneRecordMgr> recorder;
  // StartRecordNoSaveFile is logged with its first argument, expected to be the application
  // identifier; a call without arguments is logged with empty parentheses.
  const std::string activity = "(" + engine::Application::current().identifier + ")";

  Meter() {
    device::install_desktop_plugins();
    auto service = std::make_shared<device::MethodTable>(AndroidVoice::SDK_PACKAGE);
    for (const char* method : {"StartRecord", "StopRecord", "CancelRecord", "StopPlay",
                               "StartRecordNoSaveFile", "StopRecordNoSaveFile"})
      service->on(method, [this, method](const device::Arguments& args) {
        calls.push_back(std::string(method) + "(" + (args.empty() ? "" : args[0].as_text()) + ")");
        return reflect::Value();
      });
    replaced = device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, service);
    device::Facts::current().load(base::parse_json(R"({"permissions": {"granted": ["Microphone"]}})"));
    // Gateway answers are addressed by object name, so this name has to match the one that
    // loudness() passes.
    world.create_object("VoiceListener")->AddComponent<VoiceListener>();
    manager = world.create_object("MainDeckManager")->AddComponent<MainDeckManager>();
    deck = window<GameDeckWnd>("GameDeckWnd");
    party = window<GamePartyDeckWnd>("GamePartyDeckWnd");
    // One window shown and one hidden lets a single recording check both cases side by side.
    party->gameObject()->SetActive(false);
    recorder = world.create_object("MicrophoneRecordMgr")->AddComponent<MicrophoneRecordMgr>();
    // Counts the limit callback in a Lua global, which limits() reads back as a number.
    run(R"(
      limits = 0
      Host.VUSK.Engine.Common.LumoManager.notifyCallback.GameMainDeckWnd_OnVykVolumeReachLimit =
          function() limits = limits + 1 end
    )");
  }
  ~Meter() override {
    device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, replaced);
    device::Facts::current().load(nullptr);
    VoiceManager::recordVolumeDb = 0;
  }
  template <class W>
  reflect::Ref<W> window(const std::string& name) {
    auto wnd = world.create_object(name)->AddComponent<W>();
    auto meter = world.create_object("Meter");
    meter->transform().SetParent(&wnd->transform(), false);
    wnd->m_VykDecoImg = meter->AddComponent<engine::Image>();
    wnd->m_VykDecoImg->set_type(engine::Image::Type::Filled);
    return wnd;
  }
  // Joins the logged calls with spaces and empties the log, so each use sees only the calls since
  // the previous one; some tests call it just to discard the calls made by starting.
  std::string called() {
    std::string text;
    for (const auto& c : calls) text += (text.empty() ? "" : " ") + c;
    calls.clear();
    return text;
  }
  // The answer takes effect in a frame; that frame lasts 1 ms so that it hardly advances the 0.3 s
  // sampling interval.
  void loudness(const std::string& value) {
    device::Gateway::answer("VoiceListener", "OnUpdateRecordVolume", value);
    frame(0.001);
  }
  /// Frames of 0.05 s for `seconds`.
  void pass(double seconds) {
    // The added 0.5 rounds to the nearest count: 0.3 / 0.05 can come out just under 6 in floating
    // point, and plain truncation would then run 5 frames instead of 6.
    for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) frame(0.05);
  }
  int limits() { return static_cast<int>(number("limits")); }
};

TEST_F(Meter, RecordingWithoutSamplingOnlyMarksTheShownWindows) {
  // Volume and fill start at values other than zero, so the checks at the end show that a
  // recording without sampling neither feeds nor resets them.
  manager->set_VykVolume(0.1f);
  deck->m_VykDecoImg->set_fillAmount(0.3f);
  EXPECT_TRUE(run("return Host.VUSK.Engine.MicrophoneRecordMgr.Inst:StartRecording(false)").at(0).as_bool());
  EXPECT_EQ(called(), "CancelRecord() StopPlay() StartRecordNoSaveFile" + activity);
  EXPECT_TRUE(deck->m_bNeedUpdate);
  EXPECT_FALSE(party->m_bNeedUpdate);  // hidden
  EXPECT_FALSE(recorder->m_CalcRecordVolumeCo);
  loudness("0.2");
  pass(1);
  EXPECT_FLOAT_EQ(manager->get_VykVolume(), 0.1f);
  EXPECT_FLOAT_EQ(deck->m_VykDecoImg->fillAmount(), 0.3f);
  EXPECT_EQ(recorder->m_CurrVolume, 0);
}

TEST_F(Meter, SamplingFeedsTheShownWindowEvery300MillisecondsThroughOneStep) {
  recorder->StartRecording(true);
  // Keeps its own reference to the first coroutine, since the second start puts a new one in the
  // recorder's field; the first must be done by then, or two samplers would feed the same windows.
  const auto first = recorder->m_CalcRecordVolumeCo;
  recorder->StartRecording(true);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->done());
  ASSERT_TRUE(recorder->m_CalcRecordVolumeCo);
  EXPECT_TRUE(recorder->m_CalcRecordVolumeCo->running());
  called();

  loudness("0.2");
  EXPECT_EQ(recorder->m_CurrVolume, 0);  // read at the start, then 0.3 s later
  pass(0.3);
  EXPECT_FLOAT_EQ(recorder->m_CurrVolume, 0.2f);
  EXPECT_NEAR(manager->get_VykVolume(), 0.01f, 1e-6);  // the first step, toward 0.2 by m_Stepper
  EXPECT_TRUE(deck->m_UpdateCoroutine);
  EXPECT_FALSE(party->m_UpdateCoroutine);
  // About 0.55 s have passed in total, still short of the second sample at 0.6 s, so the climb
  // from 0.01 to above 0.04 comes from the stepping alone.
  pass(0.25);
  const float reached = manager->get_VykVolume();
  EXPECT_GT(reached, 0.04f);
  // The next sample restarts the stepping from where the meter stands.
  loudness("0.05");
  pass(0.3);
  EXPECT_LT(manager->get_VykVolume(), reached);
  pass(2);
  EXPECT_NEAR(manager->get_VykVolume(), 0.05f, 1e-6);
  // The fill is three times the volume: 0.05 shows as 0.15.
  EXPECT_NEAR(deck->m_VykDecoImg->fillAmount(), 0.15f, 1e-5);
  EXPECT_EQ(limits(), 0);
}

TEST_F(Meter, AHiddenWindowIsNotFedUntilItShowsAgain) {
  recorder->StartRecording(true);
  deck->gameObject()->SetActive(false);
  loudness("0.1");
  pass(1);
  EXPECT_EQ(manager->get_VykVolume(), 0);
  deck->gameObject()->SetActive(true);
  EXPECT_TRUE(deck->m_bNeedUpdate);
  // Longer than one sampling interval, so at least one sample falls while the window is shown, and
  // no new StartRecording is needed.
  pass(0.35);
  EXPECT_GT(manager->get_VykVolume(), 0);
}

TEST_F(Meter, LoudnessPastTheLimitTellsTheScriptsOnceAndStopsTheFeeding) {
  recorder->StartRecording(true);
  loudness("0.35");
  // Spans about ten samples, all of them 0.35, yet the script hears of the limit once, because the
  // window's update mark is cleared when the limit is reached.
  pass(3);
  EXPECT_EQ(limits(), 1);
  EXPECT_FALSE(deck->m_bNeedUpdate);
  EXPECT_EQ(manager->get_VykVolume(), 0);
  EXPECT_EQ(deck->m_VykDecoImg->fillAmount(), 0);
  // The next recording feeds it again.
  recorder->StartRecording(true);
  // No new loudness is sent: recordVolumeDb still holds 0.35, so marking the window again is
  // enough to reach the limit a second time.
  pass(3);
  EXPECT_EQ(limits(), 2);
}

TEST_F(Meter, StoppingEndsRecordingAndSamplingAndEmptiesTheShownMeters) {
  recorder->StartRecording(true);
  loudness("0.2");
  pass(0.4);
  ASSERT_GT(manager->get_VykVolume(), 0);
  called();
  // The stop clears the recorder's field, so this reference is what allows checking that the
  // coroutine really ended.
  const auto sampling = recorder->m_CalcRecordVolumeCo;
  auto sounds = world.create_object("NewSoundManager")->AddComponent<RoviraDezeri::Engine::NewSoundManager>();
  sounds->set_IsRecordingOrSpeaking(true);
  run("Host.VUSK.Engine.MicrophoneRecordMgr.Inst:StopRecording()");
  EXPECT_FALSE(sounds->get_IsRecordingOrSpeaking());
  EXPECT_EQ(called(), "StopRecordNoSaveFile()");
  EXPECT_TRUE(sampling->done());
  EXPECT_FALSE(recorder->m_CalcRecordVolumeCo);
  EXPECT_EQ(VoiceManager::recordVolumeDb, 0);
  EXPECT_EQ(recorder->m_CurrVolume, 0);
  EXPECT_FALSE(deck->m_bNeedUpdate);
  // The stepping toward 0.2 ends too: the meter stays empty after the stop.
  pass(1);
  EXPECT_EQ(manager->get_VykVolume(), 0);
  EXPECT_EQ(deck->m_VykDecoImg->fillAmount(), 0);

  // With both windows hidden it still stops the recording and zeroes the loudness.
  recorder->StartRecording(true);
  // The party window has been hidden since the constructor, so hiding the deck leaves no shown
  // window for the stop to empty.
  loudness("0.2");
  deck->gameObject()->SetActive(false);
  called();
  recorder->StopRecording();
  EXPECT_EQ(called(), "StopRecordNoSaveFile()");
  EXPECT_EQ(VoiceManager::recordVolumeDb, 0);
  EXPECT_TRUE(deck->m_bNeedUpdate);  // hidden windows are left alone
}

TEST_F(Meter, WithoutAMicrophoneNothingRecordsAndSamplingKeepsTheLastValue) {
  device::Facts::current().load(base::parse_json(R"({"permissions": {"refused": ["Microphone"]}})"));
  // Written directly because no recording will deliver a loudness; sampling only reads this value,
  // so it must turn up in m_CurrVolume.
  VoiceManager::recordVolumeDb = 0.07;
  recorder->StartRecording(true);
  frame(0.016);
  // The cancel and the stop of playback come before the permission matters, so they are logged
  // even when it is refused; only the start call is absent.
  EXPECT_EQ(called(), "CancelRecord() StopPlay()");
  pass(0.3);
  EXPECT_FLOAT_EQ(recorder->m_CurrVolume, 0.07f);
  EXPECT_TRUE(recorder->m_CalcRecordVolumeCo->running());
}

TEST_F(Meter, ASecondRecorderIsReportedAndTakesOver) {
  // Taken as a baseline, so that only the error caused by the second component is counted.
  const size_t errors = log.count(engine::LogType::Error);
  auto second = world.create_object("Second")->AddComponent<MicrophoneRecordMgr>();
  EXPECT_EQ(log.count(engine::LogType::Error), errors + 1);
  EXPECT_EQ(MicrophoneRecordMgr::Inst.get(), second.get());
}

TEST_F(Meter, TheVoiceImageTweensItsEnergyFromWhereItStands) {
  auto object = world.create_object("Voice");
  auto image = object->AddComponent<engine::Image>();
  image->set_material(reflect::make<engine::Material>(std::string("voice")));
  object->SetActive(false);  // the image's material is taken when the component wakes
  auto energy = object->AddComponent<VoiceEnergyImg>();
  object->SetActive(true);
  ASSERT_EQ(energy->voice.get(), image->material().get());
  energy->SetEnergy(1, 0.5f);
  pass(0.25);
  const float halfway = energy->voice->GetFloat("_Energy");
  // Wide bounds around the middle of a 0.5 s tween leave room for an easing curve that is not
  // linear.
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.9f);
  energy->SetEnergy(0, 0.5f);
  frame(0.001);
  // Halfway is below 0.9, so a jump to the first tween's end value of 1 would miss by more than
  // 0.1, far outside the 0.02 allowed.
  EXPECT_NEAR(energy->voice->GetFloat("_Energy"), halfway, 0.02f);  // no jump to the first's end
  pass(0.6);
  EXPECT_EQ(energy->voice->GetFloat("_Energy"), 0);

  // Without an image there is no material and nothing happens.
  auto bare = world.create_object("Bare")->AddComponent<VoiceEnergyImg>();
  EXPECT_FALSE(bare->voice);
  bare->SetEnergy(1, 0.5f);
  EXPECT_FALSE(bare->alphaTweener);
}

}  // namespace
