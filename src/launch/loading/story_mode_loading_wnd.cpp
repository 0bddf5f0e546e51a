/*
 * Fills the story-mode window with a hint from the scripts, two effects and a turning airplane,
 * and takes them down again. UpdateLoadingBg starts the effects and the tween and keeps their
 * handles; ClearFx ends them, and runs before a refill, on hiding and on destruction. Inst can
 * outlast the window it refers to, so Live checks it before handing the window out.
 */
#include "launch/loading/story_mode_loading_wnd.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "fx/c_effect_mgr.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/utilities.h"
#include "launch/loading_mgr.h"
#include "reflect/builder.h"
#include "scene/style/scene_launcher.h"

namespace VUSK::UI {

CStoryModeLoadingWnd* CStoryModeLoadingWnd::Live() {
  return Inst && !Inst->destroyed() && Inst->object() ? Inst.get() : nullptr;
}

void CStoryModeLoadingWnd::Awake() {
  if (Live() && Inst.get() != this) Utilities::CheckMultipleInst(Inst);
  Inst = reflect::Ref<CStoryModeLoadingWnd>(this);
}

void CStoryModeLoadingWnd::OnDestroy() {
  ClearFx();
  // Awake lets the newest window take over Inst, so an older one that ends later must not clear
  // it.
  if (Inst.get() == this) Inst = nullptr;
  LoadingWindowBase::OnDestroy();
}

std::optional<std::string> CStoryModeLoadingWnd::LocalizedHint() {
  const auto& env = Engine::Common::LumoManager::m_LuaEnv;
  if (!env || env->state().global("g_GetLocalizeDesignData").is_nil()) return std::nullopt;
  std::string language;
  if (Engine::CAppClient* app = Engine::CAppClient::Inst; app && app->m_LocalData)
    language = app->m_LocalData->m_Language;
  std::optional<std::string> hint;
  // A script error inside the guard leaves the hint unset, and the label then keeps the text it
  // had.
  D::Guarded([&] {
    const reflect::ValueList results = env->state().call(
        "g_GetLocalizeDesignData",
        {reflect::Value("LanguageText"), reflect::Value(language), reflect::Value("STORY_LOADING_HINT")});
    if (!results.empty() && results[0].kind() == reflect::Value::Kind::Text) hint = results[0].as_text();
  });
  return hint;
}

void CStoryModeLoadingWnd::UpdateLoadingBg(int32_t) {
  if (storyLoadingObj) storyLoadingObj->SetActive(true);
  show(tipsLabel.get(), true);
  show(tipsTyper.get(), true);
  show(progressBar.get(), false);
  if (tipsLabel)
    if (const auto hint = LocalizedHint()) tipsLabel->set_text(*hint);
  if (tipsTyper) tipsTyper->TypeText("...", true, 0.5f);

  // The handles are overwritten below, so a refill must first end the previous run or nothing
  // could stop it any more.
  ClearFx();
  // Added if missing, no delay or end, the default UI layer, speed 1, unit scale, active, placed.
  auto& effects = Engine::CEffectMgr::Inst();
  if (earthBirthObj)
    earthFxHandler = effects.AddUIFXByPath(kEarthFx, earthBirthObj, true, 0, 0, 1, -1, 1, 1, 1, false, true);
  if (smokeObj)
    smokeFxHandler = effects.AddUIFXByPath(kSmokeFx, smokeObj, true, 0, 0, 1, -1, 1, 1, 1, false, true);
  if (airplaneObj) {
    // FastBeyond360 makes 0 to 360 a full turn, where the shortest way would be no turn at all.
    // Linear easing keeps the speed even where one round meets the next: 36 degrees a second at
    // the default 10 seconds.
    airplaneTweener = engine::Tweens::LocalRotate(&airplaneObj->transform(), engine::Vector3(0, 0, 360),
                                                  airplaneDuration, engine::RotateMode::FastBeyond360);
    airplaneTweener->SetEase(engine::Ease::Linear)->SetLoops(-1, engine::LoopType::Restart);
  }
}

void CStoryModeLoadingWnd::ClearFx() {
  // Goes over the addresses, so that the reset reaches the members themselves and a second call
  // finds nothing to end.
  for (auto* handle : {&earthFxHandler, &smokeFxHandler}) {
    if (*handle) (*handle)->Destroy();
    *handle = nullptr;
  }
  if (airplaneTweener) airplaneTweener->Kill();
  airplaneTweener = nullptr;
}

void CStoryModeLoadingWnd::ShowProgress() {
  const auto& loading = CLoadingMgr::mLoading;
  if (!loading) return;
  const auto launcher = SceneLauncher::Inst();
  // With a launcher, the scene load and the launcher count half each: 0.8 and 0.5 show 0.65.
  UpdateProgress(launcher ? (loading->Progress() + launcher->LoadingProgress()) * 0.5f : loading->Progress());
}

void CStoryModeLoadingWnd::OnHidden() {
  // glm takes w first, so this is no rotation: the airplane does not stay at the angle it had
  // reached.
  if (airplaneObj) airplaneObj->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
  ClearFx();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::CStoryModeLoadingWnd, VUSK::UI::LoadingWindowBase) {
  type.static_field("m_strTip", &Self::m_strTip);
  type.field("storyLoadingObj", &Self::storyLoadingObj);
  type.field("earthBirthObj", &Self::earthBirthObj);
  type.field("smokeObj", &Self::smokeObj);
  type.field("airplaneObj", &Self::airplaneObj);
  type.field("airplaneDuration", &Self::airplaneDuration);
  type.field("earthFxHandler", &Self::earthFxHandler);
  type.field("smokeFxHandler", &Self::smokeFxHandler);
}
