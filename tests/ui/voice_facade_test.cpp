// The facade's voice roads from Lua through the bridge: recording, upload and hand-over to the chat
// scripts; playing from the voice cache or after a download from the loopback store; the voice
// ids of other players' texts kept inside the cache; and the service's listeners leaving with the
// facade.
#include "host/analytics/event_post_manager.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "voice_fixture.h"

namespace {

using voice_test::Network;
using voice_test::UIManager;
using voice_test::VoiceRoads;

TEST_F(VoiceRoads, ARecordingGoesUpAndReachesTheChatScriptsAsAVoiceMessage) {
  run("info = Host.VoiceRecordInfo() info.channel = 3 info.Identify = 'u1_77' UI.StartRecord(info)");
  EXPECT_EQ(service.called(), "CancelRecord() StopPlay() StartRecord()");
  EXPECT_EQ(heard(), "record-start");
  EXPECT_TRUE(speaking());
  EXPECT_EQ(run("return UI.instance.recordInfo.channel, UI.instance.recordInfo.Identify"),
            (reflect::ValueList{3, "u1_77"}));

  service.recordSeconds = 2.5;
  const std::string take = *service.recording;
  run("UI.StopRecord(false)");
  EXPECT_EQ(service.called(), "StopRecord()");
  EXPECT_FALSE(speaking());
  ASSERT_TRUE(until([&] { return run("return #sent")[0].as_int() == 1; }));
  EXPECT_EQ(heard(), "record-finish true");
  const std::string sent = run("return sent[1]")[0].as_text();
  ASSERT_EQ(sent.substr(0, 2), "3 ");
  const auto message = VUSK::Game::CVoiceMsg::Parse("voice://" + sent.substr(2));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->VoiceId, "u1_77.opus");
  EXPECT_DOUBLE_EQ(message->Duration, 2.5);
  EXPECT_EQ(message->Text, "");
  EXPECT_EQ(store.objects().at("ze1-vizavu/voices/u1_77.opus").body, "OggS take 1");
  // The sender's copy waits in the voice cache, so that playing it needs no download.
  EXPECT_EQ(base::read_file_text(cached("u1_77.opus")), "OggS take 1");
  EXPECT_FALSE(std::filesystem::exists(take));

  // A cancel drops the take: nothing is uploaded.
  run("UI.StartRecord(info) UI.StopRecord(true)");
  EXPECT_EQ(service.called(), "CancelRecord() StopPlay() StartRecord() CancelRecord()");
  frames(5);
  EXPECT_EQ(heard(), "record-start");
  EXPECT_FALSE(speaking());
  EXPECT_EQ(store.objects().size(), 1u);
}

TEST_F(VoiceRoads, SuccessReportsThatAreShortMalformedOrHoldCommas) {
  const std::string dir = cache.path().string() + "/takes/";
  std::filesystem::create_directories(dir);
  const struct {
    const char* name;
    std::string file;  // the recording the service wrote
    std::string arg;   // its report; {} stands for the file
    const char* message;
    const char* corrupt;  // the analytics event's type, or none
    bool uploaded;
    bool fileStays;
  } cases[] = {
      {"short", "a.opus", "{},0.8", "message RECORDING_TIME_TOO_SHORT", nullptr, false, false},
      {"one second", "b.opus", "{},1.0", "", nullptr, true, false},
      {"no duration", "c.opus", "{}", "", "bad_length", false, true},
      {"not a number", "d.opus", "{},long", "message RECORDING_TIME_TOO_SHORT", "parse_error", false, false},
      {"comma in the path", "e,f.opus", "{},1.5", "", "bad_length", true, false},
      {"empty pieces dropped", "g.opus", ",{},,3,", "", nullptr, true, false},
  };
  base::write_file_atomic(dir + "e", std::string_view("another file"));  // the path's part before its comma
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + c.file;
    base::write_file_atomic(path, std::string_view(c.name));
    std::string arg = c.arg;
    arg.replace(arg.find("{}"), 2, path);
    const std::string stem = "take" + std::to_string(++n);
    run("info = Host.VoiceRecordInfo() info.channel = 2 info.Identify = '" + stem + "' UI.StartRecord(info)");
    service.called();
    heard();
    HubSdkManager::CacheQMTRList.clear();
    const size_t errors = logged("Voice Record Callback Params Error!");
    voice_test::VoiceService::answer("OnRecordSuccess", arg);
    frame();
    EXPECT_EQ(noted(), c.message);
    EXPECT_EQ(heard(), "record-finish true");
    EXPECT_FALSE(speaking());
    if (c.corrupt) {
      ASSERT_EQ(HubSdkManager::CacheQMTRList.size(), 1u);
      const auto record = base::parse_json(HubSdkManager::CacheQMTRList.back());
      EXPECT_EQ(record["eventName"], "client_app_voice_record_corrupt");
      EXPECT_EQ(record["arg"], arg);
      EXPECT_EQ(record["strLength"], arg.size());
      // The data-report record's own "type" covers the body's, which the posted body still holds.
      EXPECT_EQ(EventPostManager::Inst()._cacheBodyDict.at("type").as_text(), c.corrupt);
    } else {
      EXPECT_TRUE(HubSdkManager::CacheQMTRList.empty());
    }
    EXPECT_EQ(logged("Voice Record Callback Params Error!") - errors,
              c.corrupt && std::string(c.corrupt) == "bad_length" ? 1u : 0u);
    const std::string key = "ze1-vizavu/voices/" + stem + ".opus";
    if (c.uploaded) {
      ASSERT_TRUE(until([&] { return store.objects().contains(key) && !std::filesystem::exists(path); }));
      EXPECT_EQ(store.objects().at(key).body, c.name);
    } else {
      frames(10);
      EXPECT_FALSE(store.objects().contains(key));
      EXPECT_EQ(std::filesystem::exists(path), c.fileStays);
    }
  }
  EXPECT_EQ(base::read_file_text(dir + "e"), "another file");
  // A recording without a file is no voice message at all.
  voice_test::VoiceService::answer("OnRecordSuccess", "noSaveFileCondition");
  frame();
  EXPECT_EQ(heard(), "");
}

TEST_F(VoiceRoads, FailuresPermissionsAndARefusedMicrophone) {
  voice_test::VoiceService::answer("OnRecordFailed", "noSaveFileCondition");
  frame();
  EXPECT_EQ(noted(), "");
  EXPECT_EQ(heard(), "");
  voice_test::VoiceService::answer("OnRecordFailed", "disk full");
  frame();
  EXPECT_EQ(noted(), "message RECORDDING_FAILED");
  EXPECT_EQ(heard(), "record-finish false");

  voice_test::VoiceService::answer("OnUpdateRecordPermission", "Denied");
  frame();
  voice_test::VoiceService::answer("OnUpdateRecordPermission", "Permitted");
  frame();
  EXPECT_EQ(noted(), "permitted false permitted true");

  // Refused: the service never hears "StartRecord", and the player is told it failed.
  device::Facts::current().load(base::parse_json(R"({"permissions": {"refused": ["Microphone"]}})"));
  run("UI.StartRecord(Host.VoiceRecordInfo())");
  frames(3);
  EXPECT_EQ(service.called(), "CancelRecord() StopPlay()");
  EXPECT_EQ(noted(), "message RECORDDING_FAILED");
  EXPECT_EQ(heard(), "record-start, record-finish false");
  EXPECT_FALSE(speaking());
}

TEST_F(VoiceRoads, ACachedVoicePlaysAndASecondPressStopsItWithOneFinish) {
  put_in_cache("v1.opus", "OggS one");
  run("UI.PlayVoice('v1.opus')");
  EXPECT_EQ(service.called(), "StartPlay(" + cached("v1.opus") + ")");
  EXPECT_EQ(heard(), "play-start v1.opus");
  EXPECT_TRUE(speaking());
  EXPECT_EQ(
      run("return UI.instance.playInfo.voiceId, Host.VUSK.Game.CVoiceMgr.Inst:AlreadyBeenPlayed('v1.opus')"),
      (reflect::ValueList{"v1.opus", true}));

  run("UI.PlayVoice('v1.opus')");
  EXPECT_EQ(service.called(), "StopPlay()");
  frames(5);
  EXPECT_EQ(heard(), "play-finish v1.opus");
  EXPECT_FALSE(speaking());
  EXPECT_TRUE(run("return UI.instance.playInfo.voiceId == nil")[0].as_bool());

  // Played to its end; the record form of the call plays too.
  run("p = Host.VUSK.Game.VoicePlayInfo() p.voiceId = 'v1.opus' UI.PlayVoice(p)");
  EXPECT_EQ(heard(), "play-start v1.opus");
  service.finish();
  frames(2);
  EXPECT_EQ(heard(), "play-finish v1.opus");
  EXPECT_FALSE(speaking());
  run("UI.PlayVoice('') UI.PlayVoice(nil)");
  EXPECT_EQ(service.called(), "StartPlay(" + cached("v1.opus") + ")");
}

TEST_F(VoiceRoads, ADownloadPlaysOnlyWhenItIsStillTheVoiceAskedFor) {
  store.put("ze1-vizavu", "voices/far.opus", "OggS far");
  run("UI.PlayVoice('far.opus')");
  EXPECT_TRUE(speaking());
  ASSERT_TRUE(until([&] { return !service.calls.empty(); }));
  EXPECT_EQ(service.called(), "StartPlay(" + cached("far.opus") + ")");
  EXPECT_EQ(base::read_file_text(cached("far.opus")), "OggS far");
  EXPECT_EQ(heard(), "play-start far.opus");

  // Missing from the store: the play is cleared, nothing is marked played and no finish comes.
  run("UI.PlayVoice('gone.opus')");
  ASSERT_TRUE(until([&] { return run("return UI.instance.playInfo.voiceId == nil")[0].as_bool(); }));
  EXPECT_FALSE(speaking());
  EXPECT_FALSE(VUSK::Game::CVoiceMgr::get_Inst()->AlreadyBeenPlayed("gone.opus"));
  EXPECT_EQ(heard(), "");

  // Another voice asked for while the first one downloads: the download only lands in the cache.
  store.put("ze1-vizavu", "voices/slow.opus", "OggS slow");
  put_in_cache("near.opus", "OggS near");
  run("UI.PlayVoice('slow.opus') UI.PlayVoice('near.opus')");
  ASSERT_TRUE(until([&] { return std::filesystem::exists(cached("slow.opus")); }));
  frames(10);
  // The service interrupts the voice that still played; the download of slow.opus plays nothing.
  EXPECT_EQ(service.called(), "StartPlay(" + cached("near.opus") + ")");
  EXPECT_EQ(heard(), "play-start near.opus, play-finish far.opus");
  // The interrupt of a voice not playing raises its finish and leaves the current play alone.
  voice_test::VoiceService::answer("OnPlayInterrupt", cached("slow.opus"));
  frame();
  EXPECT_EQ(heard(), "play-finish slow.opus");
  EXPECT_TRUE(speaking());
  EXPECT_EQ(run("return UI.instance.playInfo.voiceId")[0].as_text(), "near.opus");
}

TEST_F(VoiceRoads, VoiceIdsThatAreNotFileNamesOpenNothing) {
  base::write_file_atomic(cache.path() / "x", std::string_view("outside the voice cache"));
  put_in_cache("ok.opus", "OggS ok");
  for (const char* id : {"../x", "..", ".", "a/b", "..\\x", "/etc/passwd", "c:x"}) {
    SCOPED_TRACE(id);
    lua().set_global("id", reflect::Value(std::string(id)));
    run("UI.PlayVoice(id) p = Host.VUSK.Game.VoicePlayInfo() p.voiceId = id UI.PlayVoice(p)");
    frames(3);
    EXPECT_EQ(service.called(), "");
    EXPECT_EQ(heard(), "");
    EXPECT_FALSE(speaking());
  }
  EXPECT_TRUE(store.requests().empty());
  // A late answer naming such an id plays nothing either.
  run("UI.PlayVoice('ok.opus')");
  service.called();
  heard();
  UIManager::OnVoiceDownloaded("../x", true, Network::VOICE_CACHE_DIR() + "../x");
  EXPECT_EQ(service.called(), "");
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(run("return UI.instance.playInfo.voiceId")[0].as_text(), "ok.opus");
}

TEST_F(VoiceRoads, TheServicesListenersLeaveWithTheFacade) {
  for (const auto* combined : {&VoiceManager::onRecordSuccess, &VoiceManager::onRecordFailed,
                               &VoiceManager::onPlayError, &VoiceManager::onPlayCompletion,
                               &VoiceManager::onPlayInterrupt, &VoiceManager::onUpdateRecordPermission})
    EXPECT_EQ(combined->size(), 1u);
  engine::Destroy(reflect::Ref<reflect::Object>(ui->gameObject()));
  frame();
  for (const auto* combined : {&VoiceManager::onRecordSuccess, &VoiceManager::onRecordFailed,
                               &VoiceManager::onPlayError, &VoiceManager::onPlayCompletion,
                               &VoiceManager::onPlayInterrupt, &VoiceManager::onUpdateRecordPermission})
    EXPECT_TRUE(combined->empty());
  voice_test::VoiceService::answer("OnPlayCompletion", cached("v.opus"));
  voice_test::VoiceService::answer("OnRecordSuccess", "/nowhere.opus,3");
  frame();
  EXPECT_EQ(heard(), "");
  run("UI.PlayVoice('v.opus')");  // no facade: nothing
  EXPECT_EQ(service.called(), "");
}

}  // namespace
