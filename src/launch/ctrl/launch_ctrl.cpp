#include "launch/ctrl/launch_ctrl.h"

#include <locale>

#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "engine/time/clock.h"
#include "host/app/app_client.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

namespace {

using launch_events::post;
using launch_events::trace;

void hide(const reflect::Ref<engine::Component>& component) {
  if (component && component->object()) component->object()->SetActive(false);
}

void show(const reflect::Ref<engine::Component>& component) {
  if (component && component->object()) component->object()->SetActive(true);
}

}  // namespace

void CLaunchCtrl::Awake() {
  SetupCulture();
  CAppClient::SetupStartupPlayerPrefs();
  D::Init();
  post("client_app_all_start_point");
  if (s_Inst) Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(s_Inst));
  s_Inst = reflect::Ref<CLaunchCtrl>(this);
  hide(m_FirstLogo);
  hide(m_LaunchWnd);
  hide(m_LaunchProgressBar);
  PatchMgr& patch = PatchMgr::Inst();
  patch.StartGameTime = engine::local_now();
  patch.StartActivateTime = 0;
  StartActivatGame();
  StartSplash();
}

void CLaunchCtrl::OnDestroy() {
  if (s_Inst.get() == this) s_Inst = {};
}

void CLaunchCtrl::SetupCulture() { std::locale::global(std::locale::classic()); }

uint32_t CLaunchCtrl::ConvertToTimestamp(const base::DateTime& localDateTime) {
  return CAppClient::ConvertToTimestamp(localDateTime);
}

void CLaunchCtrl::StartActivatGame() {
  try {
    PatchMgr& patch = PatchMgr::Inst();
    auto& preferences = engine::Preferences::current();
    if (patch.StartGameTime.ticks() == base::DateTime().ticks() || preferences.get_int("activated", 0) == 1)
      return;
    patch.StartActivateTime = ConvertToTimestamp(patch.StartGameTime);
    preferences.set_int("activated", 1);
    preferences.save();
  } catch (const std::exception&) {
    // A start that cannot record its activation still starts.
  }
}

void CLaunchCtrl::StartSplash() {
  trace("StartSplash begin");
  ResetColor();
  engine::Application::current().target_frame_rate = 30;
  if (m_LaunchWnd) m_LaunchWnd->Init();
  StartCoroutine(do_launch_ani());
  trace("StartSplash end");
}

void CLaunchCtrl::ResetColor() {
  if (!m_FirstLogo) return;
  engine::Color color = m_FirstLogo->color();
  color.a = 1;
  m_FirstLogo->set_color(color);
}

reflect::Ref<::engine::StepHandle> CLaunchCtrl::DoLaunchAni() { return do_launch_ani().unstarted(); }

reflect::Ref<::engine::StepHandle> CLaunchCtrl::ShowSplashEnumerator() { return show_splash().unstarted(); }

::engine::Step CLaunchCtrl::do_launch_ani() {
  trace("DoLaunchAni begin");
  if (m_LaunchWnd) {
    const auto warm = m_LaunchWnd->WarmUpBackground();
    StartCoroutine(warm);
    co_await warm;
  }

  // The loads run on the shared starter, so that they outlive the splash.
  engine::Component* starter = CoroutineStarter::Instance();
  if (!starter) starter = this;
  PatchMgr& patch = PatchMgr::Inst();
  const reflect::Ref<CLaunchPatchWnd> window = m_LaunchWnd;
  trace("TryLoadLanguageData begin");
  if (window) {
    m_LoadLanguageDataCo = starter->StartCoroutine(
        window->LoadLanguagesData(reflect::Delegate<void()>::from([] { trace("TryLoadLanguageData end"); })));
  }
  trace("TryLoadLocalData begin");
  m_LoadLocalDataCo = starter->StartCoroutine(patch.LoadLocalData(reflect::Delegate<void()>::from([window] {
    const auto record = PatchMgr::Inst().GetLocalData();
    if (window) window->set_LocalData(record);
    if (record) record->LoadDefaultValue();
    trace("TryLoadLocalData end");
  })));
  trace("LoadBuildConfig begin");
  const auto buildConfig = starter->StartCoroutine(
      patch.LoadBuildConfig(reflect::Delegate<void(bool)>::from([](bool) { trace("LoadBuildConfig end"); })));
  if (window) window->m_LoadBuildConfigCo = buildConfig;

  co_await buildConfig;
  trace("ShowSplash begin");
  co_await show_splash();
  trace("ShowSplash end");
  if (m_LoadLanguageDataCo) co_await m_LoadLanguageDataCo;
  co_await m_LoadLocalDataCo;

  show(m_LaunchWnd);
  show(m_LaunchProgressBar);
  patch.InitializeResourceManager();
  if (m_LaunchWnd) m_LaunchWnd->StartLaunch();
  trace("DoLaunchAni end");
}

::engine::Step CLaunchCtrl::show_splash() {
  // Each step is built outside its co_await: a temporary inside the operand is not safe in every
  // compiler.
  ::engine::Step first = fade(m_FirstLogo);
  co_await std::move(first);
  if (!m_SecLogo) co_return;
  ::engine::Step second = fade(m_SecLogo);
  co_await std::move(second);
}

::engine::Step CLaunchCtrl::fade(reflect::Ref<engine::Image> logo) {
  if (!logo) co_return;
  logo->object()->SetActive(true);
  engine::Color color = logo->color();
  float alpha = 0;
  auto apply = [&] {
    color.a = alpha;
    logo->set_color(color);
  };
  while (alpha < 1) {
    apply();
    alpha += 0.1f;
    co_await ::engine::NextFrame{};
  }
  alpha = 1;
  apply();
  co_await shortWait;
  while (alpha > 0.03f) {
    alpha -= 0.1f;
    apply();
    co_await ::engine::NextFrame{};
  }
  logo->object()->SetActive(false);
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CLaunchCtrl, engine::Component) {
  type.static_property("Inst", &VUSK::Engine::CLaunchCtrl::Inst);
  type.field("m_FirstLogo", &Self::m_FirstLogo);
  type.field("m_SecLogo", &Self::m_SecLogo);
  type.field("m_LaunchWnd", &Self::m_LaunchWnd);
  type.field("m_LaunchProgressBar", &Self::m_LaunchProgressBar);
  type.field("m_LoadLanguageDataCo", &Self::m_LoadLanguageDataCo);
  type.field("m_LoadLocalDataCo", &Self::m_LoadLocalDataCo);
  type.method("SetupCulture", &Self::SetupCulture);
  type.method("StartActivatGame", &Self::StartActivatGame);
  type.method("ConvertToTimestamp", &Self::ConvertToTimestamp);
  type.method("StartSplash", &Self::StartSplash);
  type.method("DoLaunchAni", &Self::DoLaunchAni);
  type.method("ShowSplashEnumerator", &Self::ShowSplashEnumerator);
  type.method("ResetColor", &Self::ResetColor);
}
