#pragma once
// The facade with a stand-in voice service: the plug-in class records every call and answers the
// way the device's service does, by messages to "VoiceListener" that arrive on the next frame. It
// records to real files in the temporary cache, which the test owns, and the object store is the
// loopback fake. The scripts' callbacks note what they are told.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "../platform/s3_fake.h"
#include "base/file.h"
#include "base/json.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/app/application.h"
#include "engine/storage/folders.h"
#include "facade_fixture.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "net/http_helper.h"
#include "platform/amazon_s3_manager.h"
#include "platform/sound/new_sound_manager.h"
#include "platform/voice/android_voice.h"
#include "platform/voice/voice_listener.h"
#include "platform/voice/voice_manager.h"
#include "platform/voice/voice_msg.h"

namespace voice_test {

using facade_test::UIManager;
using Network = VUSK::Engine::Network::HTTPHelper;

struct VoiceService {
  std::filesystem::path folder;
  std::vector<std::string> calls;  ///< "Method(args)", the activity left out
  double recordSeconds = 2.0;      ///< the length the next successful recording reports
  std::optional<std::string> recording;
  std::optional<std::string> playing;
  int taken = 0;

  std::shared_ptr<device::MethodTable> plugin() {
    auto service = std::make_shared<device::MethodTable>(AndroidVoice::SDK_PACKAGE);
    const auto on = [&](const char* method, std::function<void(const device::Arguments&)> act) {
      service->on(method, [this, method, act](const device::Arguments& args) {
        std::string call = std::string(method) + "(";
        if (!args.empty() && std::string(method) == "StartPlay") call += args[0].as_text();
        calls.push_back(call + ")");
        act(args);
        return reflect::Value();
      });
    };
    on("StartRecord", [this](const device::Arguments&) {
      const auto path = folder / "voice_record" / (std::to_string(++taken) + ".opus");
      std::filesystem::create_directories(path.parent_path());
      base::write_file_atomic(path, std::string_view("OggS take " + std::to_string(taken)));
      recording = path.string();
    });
    on("StopRecord", [this](const device::Arguments&) {
      if (!recording) return;  // idle: nothing to report
      answer("OnRecordSuccess", *recording + "," + std::to_string(recordSeconds));
      recording.reset();
    });
    on("CancelRecord", [this](const device::Arguments&) {
      if (!recording) return;
      std::filesystem::remove(*recording);
      answer("OnRecordCancel", "");
      recording.reset();
    });
    on("StartPlay", [this](const device::Arguments& args) {
      const std::string path = args.at(0).as_text();
      if (playing) answer("OnPlayInterrupt", *playing);
      playing.reset();
      if (!std::filesystem::is_regular_file(path)) return answer("OnPlayError", path);
      playing = path;
    });
    on("StopPlay", [this](const device::Arguments&) { playing.reset(); });
    for (const char* silent : {"InitRecordMgr", "StartRecordNoSaveFile", "StopRecordNoSaveFile"})
      on(silent, [](const device::Arguments&) {});
    return service;
  }
  /// The voice playing comes to its end.
  void finish() {
    if (playing) answer("OnPlayCompletion", *playing);
    playing.reset();
  }
  static void answer(const std::string& method, const std::string& arg) {
    device::Gateway::answer("VoiceListener", method, arg);
  }
  std::string called() {
    std::string text;
    for (const auto& c : calls) text += (text.empty() ? "" : " ") + c;
    calls.clear();
    return text;
  }
};

struct VoiceRoads : facade_test::Facade {
  s3_test::FakeStore store;
  core_test::TempFolder cache;
  std::string previous_cache = engine::Folders::current().temporary_cache();
  VoiceService service{cache.path()};
  std::shared_ptr<device::Plugin> replaced;
  reflect::Ref<RoviraDezeri::Engine::NewSoundManager> sound;
  std::vector<std::string> events;  ///< the voice events of the event bus

  VoiceRoads() {
    engine::Folders::current().set_temporary_cache(cache.path());
    AmazonS3Manager::_s3ClientDir.clear();  // clients keep the endpoint they were made with
    AmazonS3Manager::_credentialsDir.clear();
    device::install_desktop_plugins();
    replaced = device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, service.plugin());
    // The settings' "device" section is what the device's facts are read from.
    Settings::current().load_text(
        base::dump_json(base::Json{{"device", {{"permissions", {{"granted", {"Microphone"}}}}}},
                                   {"object_storage",
                                    {{"endpoint", store.endpoint()},
                                     {"region", s3_test::kRegion},
                                     {"access_key_id", s3_test::kAccessKeyId},
                                     {"secret_access_key", s3_test::kSecretAccessKey}}}}));
    D::curLevel = D::INFO;  // after the settings, which set it too
    world->create_object("VoiceListener")->AddComponent<VoiceListener>();
    sound = world->create_object("SoundManager")->AddComponent<RoviraDezeri::Engine::NewSoundManager>();
    listen();
    start();
    use_notes();
    run(R"(
      sent = {}
      function ShowSimpleMessageFromHosk(key) note("message " .. key) end
      function SendVoiceMessageFromHosk(channel, json) sent[#sent + 1] = channel .. " " .. json end
      function UpdateRecordPermissionState(permitted) note("permitted " .. tostring(permitted)) end
    )");
    fetch_callbacks();
  }
  ~VoiceRoads() override {
    for (auto type : {EnumEventType::OnVoiceRecordStart, EnumEventType::OnVoiceRecordFinish,
                      EnumEventType::OnVoicePlayStart, EnumEventType::OnVoicePlayFinish})
      EventManager::RemoveAllListener(type);
    device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, replaced);
    device::Facts::current().load(nullptr);
    Settings::current().load_text("{}");
    ui = nullptr;
    world.reset();
#define VUSK_VOICE_RESET(combined, keyed, add, remove) \
  VoiceManager::combined.clear();                      \
  VoiceManager::keyed.clear();
    VUSK_VOICE_EVENTS(VUSK_VOICE_RESET)
#undef VUSK_VOICE_RESET
    VUSK::Game::CVoiceMgr::voicePlayStateDict.clear();
    engine::Folders::current().set_temporary_cache(previous_cache);
  }

  void listen() {
    using Text = reflect::Delegate<void(std::string)>;
    EventManager::AddListener(EnumEventType::OnVoiceRecordStart,
                              reflect::Delegate<void()>::from([this] { events.push_back("record-start"); }));
    EventManager::AddListener(EnumEventType::OnVoiceRecordFinish,
                              reflect::Delegate<void(bool)>::from([this](bool ok) {
                                events.push_back(std::string("record-finish ") + (ok ? "true" : "false"));
                              }));
    EventManager::AddListener(EnumEventType::OnVoicePlayStart,
                              Text::from([this](std::string id) { events.push_back("play-start " + id); }));
    EventManager::AddListener(EnumEventType::OnVoicePlayFinish,
                              Text::from([this](std::string id) { events.push_back("play-finish " + id); }));
  }
  std::string heard() {
    std::string text;
    for (const auto& e : events) text += (text.empty() ? "" : ", ") + e;
    events.clear();
    return text;
  }
  std::string noted() { return run("return taken()").at(0).as_text(); }
  bool speaking() const { return sound->get_IsRecordingOrSpeaking(); }
  /// Frames until `done`, letting the store's threads answer.
  template <class F>
  bool until(F done) {
    for (int i = 0; i < 100000 && !done(); ++i) {
      frame();
      std::this_thread::yield();
    }
    return done();
  }
  static std::string cached(const std::string& id) { return Network::VOICE_CACHE_DIR() + id; }
  static void put_in_cache(const std::string& id, const std::string& body) {
    std::filesystem::create_directories(Network::VOICE_CACHE_DIR());
    base::write_file_atomic(cached(id), std::string_view(body));
  }
};

}  // namespace voice_test
