/*
 * Runs the first half of the start-up as one coroutine: shader bundle, late-bound atlases, then
 * the launcher template, each awaited before the next begins. Progress and outcome live in the
 * fields of one process-wide instance, which GameLauncher goes on writing after this coroutine has
 * ended. Every stage posts a named event, so the last one posted tells how far a launch came.
 * OnLaunchSucceeded finally removes the launcher object and gives up its template.
 */
#include "host/launcher/launcher.h"

#include "base/text.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/render/shader.h"
#include "engine/scene/instantiate.h"
#include "host/analytics/event_post_manager.h"
#include "host/launcher/arrival.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"
#include "resource/sprite_atlas_late_binding.h"

namespace VUSK::Engine {

namespace {

using RoviraDezeri::Engine::ResourceManager;

constexpr std::string_view kShaderFolder = "assets/res/shader/";
constexpr std::string_view kShaderExtension = ".shader";

/// The shaders the bundle carries become the ones Shader::Find reads first.
void use_bundle_shaders(engine::AssetBundle& bundle) {
  for (const std::string& path : bundle.GetAllAssetNames()) {
    // The comparison is case-sensitive. A path that passes has at least 25 characters, as the
    // folder and the extension cannot overlap, so the length computed below does not fall under
    // zero.
    if (!path.starts_with(kShaderFolder) || !path.ends_with(kShaderExtension)) continue;
    const auto text = bundle.LoadAsset<engine::TextAsset>(path);
    if (!text) continue;
    // The name keeps its subfolders: "assets/res/shader/ui/glow.shader" becomes "ui/glow".
    const std::string name =
        path.substr(kShaderFolder.size(), path.size() - kShaderFolder.size() - kShaderExtension.size());
    engine::Shader::add_source(name, text->get_text());
  }
}

void collect_script_heap() {
  if (const auto& environment = Common::LumoManager::m_LuaEnv) environment->state().collect();
}

}  // namespace

Launcher& Launcher::Inst() {
  static const reflect::Ref<Launcher> inst = reflect::make<Launcher>();  // for the process
  return *inst;
}

void Launcher::PostEvent(const std::string& name) {
  // The tag is set first, so a crash while the event is being written is already reported under
  // this stage.
  PRAXSDKController::SetSentryTag(name);
  EventPostManager& events = EventPostManager::Inst();
  events.RequestWriteClientPlayerEventForHosk(name, events.GetCacheDict());
}

// A missing shader bundle or launcher template ends the launch as failed. An atlas failure is only
// logged and posted, and the launch goes on.
engine::Step Launcher::LaunchGameCoroutine() {
  const engine::NextFrame next;  // named: a temporary awaited inside a step is not safe with every compiler
  PostEvent("client_app_launchgame_step_1");
  // Also clears the Done that an earlier launch may have left, which a poller would otherwise take
  // for the end of this one.
  Status = EnumLauncherStatus::LoadGameLauncher;
  PreloadResourceProgress = 0;
  D::Log("Begin LaunchGameCoroutine...");
  Status = EnumLauncherStatus::LoadCommon;
  PostEvent("client_app_launchgame_step_1_1");

  ResourceManager& resources = ResourceManager::Instance();
  // Without bundles this block is skipped and m_ShaderBundle stays as it was.
  if (resources.IsUseBundle()) {
    D::Log("Begin loading shader file...");
    PostEvent("client_app_launchgame_step_1_2");
    // The callback posts when the load answers, which may be before or after the event _1_5 below;
    // the order of these two events says nothing about success.
    const auto shaders = ArrivalOf(
        ResourceManagerAssetBundle::Instance().GetAssetBundle(SHADER_BUNDLE_NAME, Launcher_OWNER),
        [](bool arrived) {
          PostEvent(arrived ? "client_app_launchgame_step_1_3" : "client_app_launchgame_step_1_fail_shader");
        });
    PostEvent("client_app_launchgame_step_1_5");
    while (!shaders->done) co_await next;
    PostEvent("client_app_launchgame_step_1_6");
    if (!shaders->value) {
      // The hold is given back, so that a later launch opens the bundle afresh.
      ResourceManagerAssetBundle::Instance().DestroyAssetBundle(ShaderBundleAssetPath(), Launcher_OWNER,
                                                                true);
      // Result is written before Status, because Result counts only once Status is Done.
      Result = EnumLauncherResult::Failed;
      Status = EnumLauncherStatus::Done;
      co_return;
    }
    // Held for the process: the reference of owner "Launcher" is never given back.
    m_ShaderBundle = shaders->value;
    // Done before the launcher template is requested, so that objects made from it find the
    // bundle's shaders.
    use_bundle_shaders(*m_ShaderBundle);
  }

  PostEvent("client_app_launchgame_step_1_6_LateBinding_begin");
  // Only the done flag is used. The atlas promise carries no value, so ArrivalOf does not fit and
  // the two callbacks are written out; they share the arrival with this coroutine.
  auto atlases = std::make_shared<Arrival<reflect::Object>>();
  SpriteAtlasLateBindingManager::Instance().PreloadResource()->Then(
      [atlases] { atlases->done = true; },
      [atlases](PromiseFailure failure) {
        ResourceManager::LogException(failure);
        atlases->done = true;
        PostEvent("client_app_launchgame_step_1_fail_atlas");
      });
  while (!atlases->done) co_await next;
  PostEvent("client_app_launchgame_step_1_6_LateBinding_end");

  PostEvent("client_app_launchgame_step_1_7");
  const auto launcher = ArrivalOf(
      resources.GetAsset<engine::SceneObject>(GAMELAUNCHER_ASSET_NAME, Launcher_OWNER), [](bool arrived) {
        PostEvent(arrived ? "client_app_launchgame_step_1_8" : "client_app_launchgame_step_1_fail_launcher");
      });
  PostEvent("client_app_launchgame_step_1_10");
  while (!launcher->done) co_await next;

  PostEvent("client_app_launchgame_step_1_11");
  if (!launcher->value) {
    Result = EnumLauncherResult::Failed;
    Status = EnumLauncherStatus::Done;
    co_return;
  }
  PostEvent("client_app_launchgame_step_1_12");
  m_LauncherGO = engine::Instantiate(*launcher->value);  // its GameLauncher starts before its first frame
  PostEvent("client_app_launchgame_step_1_13");
  // Status is left alone on this path: the launch is still under way, and GameLauncher sets Done.
  engine::Resources::UnloadUnusedAssets();
  collect_script_heap();
}

std::string Launcher::ShaderBundleAssetPath() {
  // "assets/res/shader.assetbundle" becomes "assets/res/shader". The last 12 characters are cut
  // without a check, so the bundle name must keep its extension.
  return SHADER_BUNDLE_NAME.substr(0, SHADER_BUNDLE_NAME.size() - std::string_view(".assetbundle").size());
}

reflect::Ref<engine::StepHandle> Launcher::LaunchGame() { return LaunchGameCoroutine().unstarted(); }

// Call this only after GameLauncher has reported success: its coroutines run on the object
// destroyed here. The object goes before its template is given back, and a launch that made no
// object skips the first step.
void Launcher::OnLaunchSucceeded() {
  if (m_LauncherGO) engine::Destroy(m_LauncherGO);
  m_LauncherGO = nullptr;
  ResourceManager::Instance().DestroyOrCancelAsset(GAMELAUNCHER_ASSET_NAME, Launcher_OWNER);
}

}  // namespace VUSK::Engine

using VUSK::Engine::EnumLauncherResult;
using VUSK::Engine::EnumLauncherStatus;
using VUSK::Engine::Launcher;

VUSK_ENUM(EnumLauncherStatus) {
  type.value("LoadGameLauncher", EnumLauncherStatus::LoadGameLauncher);
  type.value("LoadCommon", EnumLauncherStatus::LoadCommon);
  type.value("LoadMain", EnumLauncherStatus::LoadMain);
  type.value("PreloadResource", EnumLauncherStatus::PreloadResource);
  type.value("Done", EnumLauncherStatus::Done);
}

VUSK_ENUM(EnumLauncherResult) {
  type.value("Succeeded", EnumLauncherResult::Succeeded);
  type.value("Failed", EnumLauncherResult::Failed);
}

VUSK_CLASS(Launcher, reflect::Object) {
  // The plus sign turns the lambda into a plain function pointer. The reference is made from the
  // address because Inst returns a C++ reference.
  type.static_property(
      "Inst", +[] { return reflect::Ref<Launcher>(&Launcher::Inst()); });
  type.static_field("SHADER_BUNDLE_NAME", &Launcher::SHADER_BUNDLE_NAME);
  type.static_field("GAMELAUNCHER_ASSET_NAME", &Launcher::GAMELAUNCHER_ASSET_NAME);
  type.field("Status", &Self::Status);
  type.field("Result", &Self::Result);
  type.field("PreloadResourceProgress", &Self::PreloadResourceProgress);
  type.field("SkipCodePath", &Self::SkipCodePath);
  type.field("DevelopmentBuild", &Self::DevelopmentBuild);
  type.field("m_LauncherGO", &Self::m_LauncherGO);
  // Scripts see the coroutine's name but get LaunchGame, which returns a handle they can hold
  // instead of a C++ step.
  type.method("LaunchGameCoroutine", &Self::LaunchGame);
  type.method("OnLaunchSucceeded", &Self::OnLaunchSucceeded);
}
