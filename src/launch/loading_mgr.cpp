/*
 * Serves scene-load requests one at a time and keeps the scripts, the event listeners and the
 * loading windows informed. LoadLevel queues a request and starts it only when no other is being
 * served; LoadSceneStep keeps it at the head of the queue until its work is done, then starts the
 * next or has the loading view hidden. A request for the level already current takes a short path
 * that unloads and loads no scene but still waits for the style and the display variants. Apart
 * from the queue, a step of its own loads the story-mode window, and ClearStoryModeLoadingRes
 * removes it.
 */
#include "launch/loading_mgr.h"

#include <functional>

#include "engine/scene/scene_object.h"
#include "engine/step/step_runner.h"
#include "host/app/app_client.h"
#include "host/build/app_global_define.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/display/display_variant.h"
#include "host/events/event_manager.h"
#include "host/launcher/game_launcher.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/scene/core_scene.h"
#include "host/timing/time_watcher.h"
#include "launch/loading/story_mode_loading_wnd.h"
#include "launch/loading_wnd.h"
#include "reflect/builder.h"
#include "resource/c_resource_mgr.h"
#include "scene/style/scene_launcher.h"

namespace VUSK::UI {

namespace {

using Engine::CAppClient;
using Engine::Common::LuaNotifyHandler;
using Engine::Common::LumoManager;
using RoviraDezeri::Engine::ResourceManager;

constexpr const char* kLaunchLevel = "Launch";

/// Runs a script callback when the scripts set it. A failing callback is logged and the load goes
/// on: a load stopped halfway would leave the queue waiting for ever.
template <class Slot, class... A>
void notify(Slot LuaNotifyHandler::*slot, A&&... args) {
  const auto& slots = LumoManager::m_notifyCallback;
  if (!slots || !((*slots).*slot)) return;
  D::Guarded([&] { ((*slots).*slot)(std::forward<A>(args)...); });
}

/// Steps run on the host of resumable steps; without one (a bare world) on the shared runner.
reflect::Ref<engine::StepHandle> start(engine::Step step) {
  if (CoroutineStarter::IsExist() && !CoroutineStarter::Instance()->destroyed())
    return CoroutineStarter::Instance()->StartCoroutine(std::move(step));
  return engine::StepRunner::global().start(std::move(step));
}

/// A wait for a condition lasts at least a frame, however soon the condition holds.
engine::Step wait_until(std::function<bool()> holds) {
  const engine::NextFrame next;
  do {
    co_await next;
  } while (!holds());
}

bool variants_finished() { return DisplayVariantManager::Instance().IsAllFinish(); }

bool style_ready() {
  // No launcher counts as ready, or a scene without one would wait for ever. It is looked up again
  // at each poll, so a launcher that goes away ends the wait too.
  const auto launcher = SceneLauncher::Inst();
  return !launcher || launcher->IsLoadReady();
}

// The one event in both weight tables of CLoadingProcessMgr: 0.3 of the first full load, the whole
// of a later scene load.
void progress(float value) { EventManager::Broadcast(EnumEventType::OnLoadingSceneProces, value); }

}  // namespace

void CLoadingMgr::LoadLevel(int32_t scene_id, const std::string& levelName, int32_t scene_type,
                            bool bwait_loading_ui, bool) {
  auto context = std::make_shared<LoadingContext>();
  context->m_sceneId = scene_id;
  context->m_levelName = levelName;
  context->m_bWaitUI = bwait_loading_ui;
  // Decided only with an empty queue, because a pending load will change the current level before
  // this request is served. With "A" current, a request for "A" is short; behind a queued "B" it
  // loads in full.
  context->m_bNeedNotLoading = m_LoadingQueue.empty() && levelName == CAppClient::CurrentLevelName;
  m_LoadingQueue.push_back(context);
  // The request being served stays in the queue, so a size of 1 means that nothing else is
  // running. Starting at any other size would run two loads at once.
  if (m_LoadingQueue.size() == 1)
    LoadLevelInternalNew(scene_id, levelName, bwait_loading_ui, context, scene_type);
}

void CLoadingMgr::LoadLevelInternalNew(int32_t scene_id, const std::string& levelName, bool bwait_loading_ui,
                                       const std::shared_ptr<LoadingContext>& context, int32_t scene_type) {
  m_CurrentLevelName = levelName;
  EventManager::Broadcast(EnumEventType::StartLoadScene, levelName);
  progress(0);
  // The short path leaves the loading flags and the windows as they are.
  if (!context->m_bNeedNotLoading) {
    isLoadingUI = bwait_loading_ui;
    isLoadingScene = true;
    // A story level does not fall back on the ordinary window: without a live story window,
    // neither is updated.
    if (IsStoryModeLevel(scene_type)) {
      if (CStoryModeLoadingWnd* window = CStoryModeLoadingWnd::Live()) window->UpdateComponent(scene_type);
    } else if (CLoadingWnd* window = CLoadingWnd::Live()) {
      window->UpdateComponent(scene_type);
    }
  }
  start(LoadSceneStep(scene_id, levelName, context, scene_type));
}

// The name and the context are held by value, since the step goes on after the caller's references
// are gone.
engine::Step CLoadingMgr::LoadSceneStep(int32_t scene_id, std::string levelName,
                                        std::shared_ptr<LoadingContext> context, int32_t scene_type) {
  const engine::NextFrame next;
  notify(&LuaNotifyHandler::CMetaSceneHandler_OnDestoryVelloScene);
  if (context->m_bNeedNotLoading) {
    const auto& slots = LumoManager::m_notifyCallback;
    if (Engine::Scene::CoreScene::MainCoreScene && slots && slots->CMetaSceneHandler_IsMainPlayerReady) {
      // Polled as it was set when the wait began; a failing poll ends the wait.
      engine::Step player = wait_until([ready = slots->CMetaSceneHandler_IsMainPlayerReady] {
        bool done = true;
        D::Guarded([&] { done = ready(); });
        return done;
      });
      co_await std::move(player);
    }
    BeforeLoadSceneFinished(scene_id, levelName);
    if (SceneLauncher::Inst()) {
      engine::Step style = wait_until(style_ready);
      co_await std::move(style);
    }
    engine::Step variants = wait_until(variants_finished);
    co_await std::move(variants);
    // Here the scripts hear of the end before the event goes out; the full path does it the other
    // way round, so no listener may count on the order.
    LoadSceneFinished(levelName);
    CAppClient::CurrentLevelName = levelName;
    EventManager::Broadcast(EnumEventType::LoadingSceneFinished);
  } else {
    ResourceManager& resources = ResourceManager::Instance();
    const std::string current = CAppClient::CurrentLevelName;
    // There is nothing to unload before the first level, and the launch level is not unloaded
    // here.
    if (!current.empty() && current != kLaunchLevel) {
      engine::Step unload = resources.UnLoadScene(current);
      co_await std::move(unload);
    }
    // An empty name only unloads: the current level goes, no other comes, and the waits and the
    // before-finish callback are left out. The finish event and callback below still follow.
    if (levelName.empty()) {
      CAppClient::CurrentLevelName = levelName;
      progress(1);
      co_await next;
    } else {
      engine::Step load = resources.LoadScene(levelName, mLoading);
      co_await std::move(load);
      BeforeLoadSceneFinished(scene_id, levelName);
      for (auto launcher = SceneLauncher::Inst(); launcher && !launcher->IsLoadReady();
           launcher = SceneLauncher::Inst()) {
        // The style's loading fills the bar from 0.6 to 0.8, so half of it shows 0.7. The launcher
        // is looked up again on each turn, and the loop ends if it is gone.
        progress(0.6f + 0.2f * launcher->LoadingProgress());
        co_await next;
      }
      engine::Step variants = wait_until(variants_finished);
      co_await std::move(variants);
      // Comes after the new scene has loaded, so that resources it shares with the old one are in
      // use by now. The bar reaches 1 only after this work.
      Engine::CResourceMgr::Inst().UnloadUnusedResource(true);
      LumoManager::GC();
      CAppClient::CurrentLevelName = levelName;
      progress(1);
      // Lets a frame pass with the bar at 1 before the end is announced and the window may be
      // hidden.
      co_await next;
    }
    EventManager::Broadcast(EnumEventType::LoadingSceneFinished);
    LoadSceneFinished(levelName);
  }

  // Removed only now, so that a LoadLevel call made from the callbacks above finds the queue
  // occupied and waits its turn instead of starting a second load. The match is by pointer, so
  // another request for the same level stays queued.
  m_LoadingQueue.remove(context);
  if (m_LoadingQueue.empty()) {
    // Stays true from one queued load to the next and falls only when the queue has run empty.
    isLoadingScene = false;
    // The oversea edition leaves hiding to the scripts; otherwise the live window is told
    // directly.
    if (AppGlobalDefine::APP_OVERSEA_VER()) {
      TryHideLoading();
    } else if (CLoadingWnd* window = CLoadingWnd::Live()) {
      window->HideLoadingView();
    }
  } else {
    // A queued request carries no scene type of its own: it takes the one just served.
    const std::shared_ptr<LoadingContext> head = m_LoadingQueue.front();
    // The request stays queued until its own step removes it. The local pointer keeps it alive
    // during the call, which takes its name by reference.
    LoadLevelInternalNew(head->m_sceneId, head->m_levelName, head->m_bWaitUI, head, scene_type);
  }
}

void CLoadingMgr::BeforeLoadSceneFinished(int32_t scene_id, const std::string& levelname) {
  notify(&LuaNotifyHandler::CMetaSceneHandler_BeforeFinishedLoadVelloScene, scene_id, levelname);
}

void CLoadingMgr::LoadSceneFinished(const std::string& levelname) {
  notify(&LuaNotifyHandler::CMetaSceneHandler_OnFinishedLoadVelloScene, levelname);
}

void CLoadingMgr::TryHideLoading() { notify(&LuaNotifyHandler::CMetaSceneHandler_OnTryHideLoading); }

void CLoadingMgr::LoadStoryModeLoadingRes() {
  // The handle stands for a load in progress, so a second call meanwhile starts nothing.
  if (mStoryLoadingCoroutine) return;
  auto handle = start(LoadStoryModeStep());
  // A load that ended inside the call has already cleared the handle.
  if (!handle->done()) mStoryLoadingCoroutine = std::move(handle);
}

engine::Step CLoadingMgr::LoadStoryModeStep() {
  const engine::NextFrame next;
  D::Log(reflect::Value("GameLauncher begin load storymodeloading.prefab!"));
  const auto tracker = TimeTracker::Instance();
  tracker->TraceEvent("storymodeloading.prefab begin");

  struct Answer {
    bool done = false;
    reflect::Ref<engine::SceneObject> asset;
    PromiseFailure failure;
  };
  // Shared with both promise callbacks, which then have valid memory to write to even if the step
  // is gone when they run.
  const auto answer = std::make_shared<Answer>();
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(STORYMODE_LOADINGWND_ASSET_NAME, Identifier)
      ->Then(
          [answer](const reflect::Ref<engine::SceneObject>& asset) {
            answer->asset = asset;
            answer->done = true;
          },
          [answer](PromiseFailure failure) {
            answer->failure = failure;
            answer->done = true;
          });
  while (!answer->done) co_await next;
  // A failure is logged and the step goes on, so the closing trace, the callback and the reset of
  // the handle still happen.
  if (answer->failure) {
    D::Log(reflect::Value("Load storymodeloading wnd prefab failed!"));
    ResourceManager::LogException(answer->failure);
  }

  tracker->TraceEvent("storymodeloading.prefab load done");
  if (answer->asset) Engine::GameLauncher::PlaceLoadingWindow(*answer->asset);
  tracker->TraceEvent("storymodeloading.prefab end");
  // Sent after a failure as well, and without a result: the scripts can't tell from this call
  // alone whether the window was placed.
  notify(&LuaNotifyHandler::CMetaSceneHandler_OnStoryModeLoadingLoadComplete);
  mStoryLoadingCoroutine = nullptr;
}

void CLoadingMgr::ClearStoryModeLoadingRes() {
  CStoryModeLoadingWnd* window = CStoryModeLoadingWnd::Live();
  if (!window) return;
  // The window goes before the asset it was made from is released.
  engine::Destroy(reflect::Ref<engine::SceneObject>(window->object()));
  ResourceManager::Instance().DestroyOrCancelAsset(STORYMODE_LOADINGWND_ASSET_NAME, Identifier);
  // Cleared here so that Live answers none at once, whenever the engine gets to run OnDestroy.
  CStoryModeLoadingWnd::Inst = nullptr;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::CLoadingMgr, void) {
  type.method("IsStoryModeLevel", &Self::IsStoryModeLevel);
  type.method("LoadLevel", &Self::LoadLevel);
  type.method("ClearStoryModeLoadingRes", &Self::ClearStoryModeLoadingRes);
  type.method("LoadStoryModeLoadingRes", &Self::LoadStoryModeLoadingRes);
  type.method("BeforeLoadSceneFinished", &Self::BeforeLoadSceneFinished);
  type.method("LoadSceneFinished", &Self::LoadSceneFinished);
  type.method("TryHideLoading", &Self::TryHideLoading);
  type.method("IsLoading", &Self::IsLoading);
  type.static_field("mLoading", &Self::mLoading);
  type.static_field("isLoadingUI", &Self::isLoadingUI);
  type.static_field("isLoadingScene", &Self::isLoadingScene);
  type.static_field("mStoryLoadingCoroutine", &Self::mStoryLoadingCoroutine);
}
