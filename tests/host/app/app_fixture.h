/*
 * Runs application tests on time that moves only when a test moves it. Members are built top to
 * bottom, so the manual clock exists before the engine time that reads it, and the scopes keep
 * that time and the preferences current for the fixture's lifetime. The constructor then redirects
 * the log, pins UTC and the zone and clears the client's statics; the destructor puts back the log
 * handler and system time and clears the statics again. Engine time and UTC move separately:
 * frame() advances the first, advance_utc() the second.
 */
#pragma once
// A client at its start: a world with a manual clock, fixed UTC time and zone, stored preferences
// below the test folder and the patch manager's preferences record loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/file.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/preferences/local_data.h"
#include "launch/patch_mgr.h"
#include "net/network/network_mgr.h"

namespace apptest {

// 2026-03-04 05:06:07 UTC, seen at UTC+8.
inline constexpr int64_t kStartSeconds = 1772600767;

struct Client : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  // The process id in the name keeps test processes that run at the same time from sharing one
  // file.
  engine::Preferences prefs{std::filesystem::path(engine::Folders::current().persistent()) /
                            ("prefs-" + std::to_string(::getpid()) + ".json")};
  engine::Current<engine::Preferences>::Scope prefs_scope{prefs};
  engine::World world;
  std::vector<engine::LogEntry> logged;
  // Read before the constructor body installs its own handler. That handler captures this, so it
  // has to be replaced before the object goes.
  engine::Log::Handler previous = engine::Log::handler();

  Client() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e); });
    D::curLevel = D::INFO;
    set_utc(kStartSeconds);
    engine::Current<engine::TimeZone>::get().set_fixed({std::chrono::hours(8), false, "CST"});
    prefs.delete_all();
    reset_app_statics();
  }
  ~Client() override {
    engine::Log::set_handler(previous);
    engine::Current<engine::UtcClock>::get().use_system();
    engine::Current<engine::TimeZone>::get().use_system();
    reset_app_statics();
  }

  static void set_utc(int64_t seconds, int64_t ms = 0) {
    engine::Current<engine::UtcClock>::get().set(
        engine::UtcClock::TimePoint(std::chrono::seconds(seconds) + std::chrono::milliseconds(ms)));
  }
  static void advance_utc(int64_t ms) {
    engine::Current<engine::UtcClock>::get().advance(std::chrono::milliseconds(ms));
  }

  static void reset_app_statics() {
    using VUSK::Engine::CAppClient;
    CAppClient::m_LastSyncServerTime = CAppClient::m_LastSyncClientTime =
        CAppClient::m_LastReturnedServerTime = 0;
    CAppClient::m_LastAvailableNetworkType = VUSK::Engine::NetworkReachability::NotReachable;
    CAppClient::LastUnFocusTime = CAppClient::UnFocusTotalTime = 0;
    CAppClient::_localUUIDCache.clear();
  }

  /// The patch manager's record, loaded once per process and reset to a fresh installation's.
  reflect::Ref<VUSK::Engine::LocalData> fresh_record() {
    auto& patches = VUSK::Engine::PatchMgr::Inst();
    if (!patches.GetLocalData()) {
      auto host = world.create_object("loader")->AddComponent<engine::Component>();
      host->StartCoroutine(patches.LoadLocalData({}));
      // The load is a coroutine and needs world frames to progress; the loop stops as soon as the
      // record appears, after at most three.
      for (int i = 0; i < 3 && !patches.GetLocalData(); ++i) frame(0.016);
    }
    auto data = patches.GetLocalData();
    *data = VUSK::Engine::LocalData();
    return data;
  }

  // The clock moves first, so code that runs in this frame already reads the new time.
  void frame(double seconds) {
    clock.advance(seconds);
    world.frame(seconds);
  }

  bool logged_text(const std::string& text) const {
    for (const auto& e : logged) {
      if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace apptest
