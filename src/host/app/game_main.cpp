#include "host/app/game_main.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "engine/time/time.h"
#include "host/app/app_client.h"
#include "host/config/engine_setting.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/preferences/local_data.h"
#include "host/utilities/utilities.h"
#include "net/network/network_mgr.h"
#include "platform/crash/crash_log_crash_reporter.h"
#include "platform/voice/voice_manager.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::Game {

using VUSK::Engine::CAppClient;
using VUSK::Engine::Common::LumoManager;

GameMain* GameMain::Inst = nullptr;

namespace {

void block(int32_t ms) {
  if (GameMain::BlockFor) {
    GameMain::BlockFor(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace

void GameMain::Awake() {
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = this;
  CAppClient::IsRunning = true;
  // Packaged read-only assets are plain files below the package folder: nothing to open first.
  LumoManager::CreateLuaEnv();
  D::Log("Init LuaEnv Success !");
  LumoManager::InitSearchPath();
  D::Log("Begin global lua RegFunctions!");
  engine::DontDestroyOnLoad(object());
  LumoManager::RegisterCFunction();
  D::Log("End global lua RegFunctions!");
  m_App = reflect::make<CAppClient>();
  m_App->Init();
  D::Log("============ GameMain Awake ============");
  // Crash reports are no reason to stop the start: a missing key or a device failure is logged.
  D::Guarded([] { CrashLogCrashReporter::Instance()->Initialize(); });
  CAppClient::PostHubSDKQMTR("Activation", nullptr);
}

void GameMain::Start() {
  LumoManager::RegPlatform();
  D::Log("============ GameMain Starting ============");
}

void GameMain::Update() {
  engine::Time& time = engine::Time::current();
  if (CAppClient::Inst && CAppClient::Inst->m_LocalData) CAppClient::Inst->m_LocalData->SaveIfChanged();
  time.set_time_scale(VUSK::UI::UIManager::s_TimeScale);
  if (m_App) m_App->Update();
  if (EngineSetting::EnableFPSLimit) {
    const int32_t fpsLimit = std::min(EngineSetting::eDefaultFPS, 60);
    // Real time: scaled time would stand still at time scale 0 and the sleep would grow for ever.
    const auto frameMs = static_cast<int32_t>(time.unscaled_delta_time() * 1000.0f);
    if (fpsLimit >= 1) LimitFPS(static_cast<float>(frameMs), fpsLimit);
  }
  if (engine::Input::GetKeyUp(engine::KeyCode::F2)) ToggleNetLog();
  LumoManager::Tick();
}

void GameMain::LimitFPS(float lastTime, int32_t fpsLimit) {
  const float target = 1000.0f / static_cast<float>(fpsLimit);
  if (lastTime > target) {
    m_LimitFPSSleep = std::max(0.0f, m_LimitFPSSleep - std::max(1.0f, (lastTime - target) * 0.3f));
  } else {
    m_LimitFPSSleep = m_LimitFPSSleep + std::max(1.0f, (target - lastTime) * 0.3f);
  }
  const auto sleep = static_cast<int32_t>(m_LimitFPSSleep);
  if (sleep >= 1) block(sleep);
}

int32_t GameMain::Sleep_lua(int32_t ms) {
  if (ms > 0) block(ms);
  return 0;
}

void GameMain::ToggleNetLog() {
  const auto& env = LumoManager::m_LuaEnv;
  if (!env) return;
  script::ScriptState& state = env->state();
  if (state.global("g_ShowNetLog").is_nil()) return;
  const reflect::Value current = state.global("g_ShowNetLog");
  const bool shown = !(current.kind() == reflect::Value::Kind::Bool ? current.as_bool() : true);
  state.set_global("g_ShowNetLog", reflect::Value(shown));
  D::LogFormat("<color=#ffff00>ShowNetLog:{0}</color>", {reflect::Value(shown ? "open" : "close")});
}

void GameMain::OnApplicationFocus(bool focusStatus) {
  const float now = engine::Time::current().realtime_since_startup();
  if (!focusStatus) {
    CAppClient::LastUnFocusTime = now;
  } else {
    CAppClient::UnFocusTotalTime += now - CAppClient::LastUnFocusTime;
  }
  const auto& slots = LumoManager::m_notifyCallback;
  if (slots && slots->GameMain_m_lfOnApplicationFocus) slots->GameMain_m_lfOnApplicationFocus(focusStatus);
}

void GameMain::OnApplicationPause(bool pauseStatus) {
  const auto& slots = LumoManager::m_notifyCallback;
  if (slots && slots->GameMain_m_lfOnApplicationPause) slots->GameMain_m_lfOnApplicationPause(pauseStatus);
  VoiceManager::OnApplicationPause(pauseStatus);
}

void GameMain::OnApplicationQuit() {
  const auto& slots = LumoManager::m_notifyCallback;
  if (slots && slots->GameMain_m_lfOnApplicationQuit) slots->GameMain_m_lfOnApplicationQuit();
  // After the handler, so that its changes and the last frame's reach storage.
  if (CAppClient::Inst && CAppClient::Inst->m_LocalData) CAppClient::Inst->m_LocalData->SaveIfChanged();
  engine::Preferences::current().save();
}

void GameMain::OnDestroy() {
  LumoManager::set_LuaZipArchive(std::nullopt);
  LumoManager::LuaFileStream.reset();
  CAppClient::IsRunning = false;
  if (Inst == this) Inst = nullptr;
  D::Log("============ GameMain was destroyed ============");
}

void GameMain::InstallShutdownOrder() {
  engine::Application& application = engine::Application::current();
  application.on_shutdown(10, [] {
    if (VUSK::UI::UIManager::instance.alive()) {
      engine::DestroyImmediate(reflect::Ref<reflect::Object>(VUSK::UI::UIManager::instance->gameObject()));
    }
  });
  application.on_shutdown(20, [] {
    if (Inst) engine::DestroyImmediate(reflect::Ref<reflect::Object>(Inst->gameObject()));
    CAppClient::IsRunning = false;
  });
  application.on_shutdown(30, [] { VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join(); });
  application.on_shutdown(40, [] { LumoManager::DisposeLuaEnv(); });
}

}  // namespace VUSK::Game
