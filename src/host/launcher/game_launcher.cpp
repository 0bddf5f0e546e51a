/*
 * Carries the start-up from the launcher template to running scripts. Start runs a coroutine that
 * makes the main object and then starts a second one, PreloadResource; this sets off the promise
 * chain of StartClientNew and polls once a frame. Chain and poll share StartClientProcess, which
 * the chain raises and the poll turns into the progress shown, while the loaded login windows end
 * the poll. Status, result and progress are written to the process-wide Launcher.
 */
#include "host/launcher/game_launcher.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "fx/c_effect_mgr.h"
#include "fx/cards/card_res_manager.h"
#include "host/app/game_main.h"
#include "host/launcher/arrival.h"
#include "host/launcher/launcher.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "net/ip_country_service_mgr.h"
#include "qa/auto_qa_test_info.h"
#include "reflect/builder.h"
#include "resource/atlas_cache_manager.h"
#include "resource/c_resource_mgr.h"
#include "resource/resource_manager.h"
#include "scene/input/finger_gesture_handler.h"
#include "scene/main_camera.h"
#include "scene/render_object.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::Engine {

namespace {

using RoviraDezeri::Engine::ResourceManager;
using Template = reflect::Ref<engine::SceneObject>;

double seconds_since(engine::UtcClock::TimePoint start) {
  const auto elapsed = engine::Current<engine::UtcClock>::get().now() - start;
  return std::chrono::duration<double>(elapsed).count();
}

// The owner name goes with each request, so the templates loaded here are held apart from those
// Launcher requests under its own name.
std::shared_ptr<Promise<reflect::Ref<engine::SceneObject>>> get_template(const std::string& path) {
  return ResourceManager::Instance().GetAsset<engine::SceneObject>(path, GameLauncher::GameLauncher_OWNER);
}

/// A load that answers none found nothing to use: the chain stops there as for a failed load.
const Template& required(const Template& asset, const std::string& path) {
  if (!asset) base::fail(base::FailureKind::NotFound, "no template at {}", path);
  return asset;
}

}  // namespace

reflect::Ref<engine::SceneObject> GameLauncher::PlaceLoadingWindow(const engine::SceneObject& asset) {
  auto window = engine::Instantiate(asset);
  engine::DontDestroyOnLoad(window.get());
  // The root stays null when there is no facade or it has no load root; the window is then placed
  // without a parent.
  engine::Transform* root = nullptr;
  if (auto& facade = VUSK::UI::UIManager::instance; facade && facade->ResourceLoadRoot)
    root = facade->ResourceLoadRoot.get();
  engine::RectTransform& rect = window->transform().upgrade();
  rect.SetParent(root, false);
  rect.set_local_scale({1, 1, 1});
  rect.set_local_position({0, 0, 0});
  rect.set_anchor_min({0, 0});
  rect.set_anchor_max({1, 1});
  rect.set_pivot({0.5f, 0.5f});
  // With the anchors on the parent's corners, zero offsets make the window cover the parent
  // exactly. They are set last because they are measured from the anchors set above.
  rect.set_offset_min({0, 0});
  rect.set_offset_max({0, 0});
  window->SetActive(false);
  return window;
}

void GameLauncher::Start() { StartCoroutine(StartStep()); }

engine::Step GameLauncher::StartStep() {
  const engine::NextFrame next;  // named: a temporary awaited inside a step is not safe with every compiler
  Launcher::PostEvent("client_app_launchgame_step_2");
  D::Log("GameLauncher start!");
  UpdateProgress(0);
  Launcher::Inst().Status = EnumLauncherStatus::LoadMain;

  // The flag is tested before the first wait, so a load that has already answered costs no frame.
  const auto main = ArrivalOf(get_template(MAIN_ASSET_NAME));
  while (!main->done) co_await next;
  if (!main->value) {
    SetFailed();
    co_return;
  }

  D::Log("GameLauncher begin Instantiate main prefab!");
  // The frame loop's set-up (script environment, native functions, application object) runs here.
  auto instance = engine::Instantiate(*main->value);
  // Replaces whatever name the copy was given with the template's own.
  instance->set_name(main->value->name());
  instance->AddComponent<VUSK::Test::AutoQATestInfo>();
  // The initialiser of a local static runs once per process, so a second launch does not install
  // the order again. The comma expression only supplies a value for the static to hold.
  static const bool shutdownOrdered = (VUSK::Game::GameMain::InstallShutdownOrder(), true);
  (void)shutdownOrdered;
  D::Log("GameLauncher end Instantiate main prefab!");
  // Started as a coroutine of its own and not awaited: StartStep ends here while the preload goes
  // on.
  StartCoroutine(PreloadResource());
}

engine::Step GameLauncher::PreloadResource() {
  D::Log("ravo1 client_app_preloadres_step_1");
  Launcher::Inst().Status = EnumLauncherStatus::PreloadResource;
  // The returned promise is not kept. The loop below learns of the chain's advance through
  // StartClientProcess and the windows, not through the promise.
  StartClientNew();
  D::Log("GameLauncher begin wait loading ui!");
  const auto t0 = engine::Current<engine::UtcClock>::get().now();
  const engine::NextFrame next;
  for (;;) {
    // Both windows must be loaded in the same check. The chain's end alone does not finish the
    // wait, since it only means that the script start-up call has returned.
    if (VUSK::UI::UIManager::IsLoaded(LOGIN_BACKGROUND_WND) &&
        VUSK::UI::UIManager::IsLoaded(LOGIN_INPUT_WND)) {
      D::Log("GameLauncher end wait login ui!");
      UpdateProgress(1);
      SetSucceeded();
      co_return;
    }
    // Elapsed time adds up to 0.4 on top of the chain's share, so the bar moves while a single
    // load is slow. After 8 seconds with the chain at 0.4 it shows 0.2 + 0.4 = 0.6. The time part
    // is full after 16 seconds, and with the chain's highest share of 0.6 the sum does not pass 1.
    const float waited = static_cast<float>(std::min(0.4, 0.025 * seconds_since(t0)));
    UpdateProgress(waited + StartClientProcess);
    co_await next;
  }
}

std::shared_ptr<Promise<>> GameLauncher::StartClientNew() {
  // The callbacks hold this reference, so the component's memory outlives the chain even if its
  // scene object is destroyed meanwhile.
  const reflect::Ref<GameLauncher> self(this);
  auto loadingWindow = Promise<>::Create();
  get_template(LOADINGWND_ASSET_NAME)
      ->Then(
          [loadingWindow](const Template& asset) {
            // This promise is settled by hand and the one returned by this Then is dropped, so an
            // exception must be caught here and passed on as a rejection; otherwise the chain
            // below would wait without an answer.
            try {
              PlaceLoadingWindow(*required(asset, LOADINGWND_ASSET_NAME));
            } catch (const std::exception&) {
              loadingWindow->Reject(std::current_exception());
              return;
            }
            // Kept outside the try, so that an exception from resolving is not answered by
            // rejecting a promise that is already resolved.
            loadingWindow->Resolve();
          },
          [loadingWindow](PromiseFailure failure) { loadingWindow->Reject(failure); });

  // Each callback returns the next load's promise, and the following Then waits for it and
  // receives its asset. The loads thus run one after another: table, card, card action.
  auto chain = loadingWindow->Then([] { return get_template(CARDTABLE_ASSET_NAME); })
                   ->Then([self](const Template& table) {
                     self->StartClientProcess = 0.1f;
                     CardResManager::CardTablePrefabNew = required(table, CARDTABLE_ASSET_NAME);
                     return get_template(CARDTEMPLATE_ASSET_NAME);
                   })
                   ->Then([self](const Template& card) {
                     self->StartClientProcess = 0.22f;
                     CRenderObject::CCardROResourceNew = required(card, CARDTEMPLATE_ASSET_NAME);
                     return get_template(CARDACTIONTEMPLATE_ASSET_NAME);
                   })
                   ->Then([self](const Template& action) {
                     CRenderObject::CCardActionROResourceNew =
                         required(action, CARDACTIONTEMPLATE_ASSET_NAME);
                     self->StartClientProcess = 0.24f;
                     // The camera is initialised before the gesture handler is handed the main
                     // camera. Either may be absent, and its part is then skipped.
                     if (const auto camera = CMainCamera::Inst()) camera->Init();
                     if (FingerGestureHandler::Inst)
                       FingerGestureHandler::Inst->m_Camera = CMainCamera::get_Main();
                     self->StartClientProcess = 0.3f;
                     D::Log("GameLauncher begin load client global data!");
                     return CEffectMgr::Inst().StartUpNew();
                   })
                   ->Then([] { return AtlasCacheManager::Instance().LoadSpritePathMapNew(); })
                   ->Then([self] {
                     self->StartClientProcess = 0.4f;
                     D::Log("GameLauncher end load client global data!");
                     CResourceMgr::Inst().UnloadUnusedResource(true);
                     if (const auto& environment = Common::LumoManager::m_LuaEnv)
                       environment->state().collect();
                     // Returned rather than just called, so that the scripts start only after the
                     // service has answered.
                     return IPCountryServiceMgr::Instance()->WaitForFinishNew();
                   })
                   ->Then([self] {
                     D::Log("GameLauncher begin run lua script!");
                     VUSK::Game::GameMain* main = VUSK::Game::GameMain::Inst;
                     if (!main)
                       base::fail(base::FailureKind::InvalidOperation, "the main object has no GameMain");
                     // Without an archive, the main file's load and then StartUp fail with their own
                     // messages.
                     main->LoadLuaAsset();
                     // The archive must be in place before the main file runs, and the main file
                     // before its start-up function. There is no wait between these calls, so the
                     // values in between matter mainly when one throws: a failure in
                     // RunLuaScript_DoFile leaves the share at 0.5.
                     self->StartClientProcess = 0.5f;
                     Common::LumoManager::RunLuaScript_DoFile();
                     self->StartClientProcess = 0.55f;
                     main->RunLuaScript_LuaStartup();
                     self->StartClientProcess = 0.6f;
                     Launcher::PostEvent("client_app_startclient_step_2");
                     D::Log("GameLauncher end run lua script!");
                   });
  return chain->Catch([](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

// Both fields change without a wait in between, so a coroutine that polls Status between frames
// finds the matching Result.
void GameLauncher::SetSucceeded() {
  Launcher& launcher = Launcher::Inst();
  launcher.Status = EnumLauncherStatus::Done;
  launcher.Result = EnumLauncherResult::Succeeded;
}

void GameLauncher::SetFailed() {
  Launcher& launcher = Launcher::Inst();
  launcher.Status = EnumLauncherStatus::Done;
  launcher.Result = EnumLauncherResult::Failed;
}

void GameLauncher::UpdateProgress(float value) { Launcher::Inst().PreloadResourceProgress = value; }

}  // namespace VUSK::Engine

// The coroutines and the chain are not registered; by name one reaches the paths, the chain's
// share and the setters for outcome and progress.
VUSK_CLASS(VUSK::Engine::GameLauncher, engine::Component) {
  type.constructor<>();
  type.static_field("MAIN_ASSET_NAME", &Self::MAIN_ASSET_NAME);
  type.static_field("LOADINGWND_ASSET_NAME", &Self::LOADINGWND_ASSET_NAME);
  type.static_field("CARDTABLE_ASSET_NAME", &Self::CARDTABLE_ASSET_NAME);
  type.static_field("CARDTEMPLATE_ASSET_NAME", &Self::CARDTEMPLATE_ASSET_NAME);
  type.static_field("CARDACTIONTEMPLATE_ASSET_NAME", &Self::CARDACTIONTEMPLATE_ASSET_NAME);
  type.field("StartClientProcess", &Self::StartClientProcess);
  type.method("SetSucceeded", &Self::SetSucceeded);
  type.method("SetFailed", &Self::SetFailed);
  type.method("UpdateProgress", &Self::UpdateProgress);
}
