/*
 * Drives a loading window from the state CLoadingMgr shares: two flags decide whether it shows,
 * and mLoading feeds the normal window's bar once a frame. A flag must be raised before
 * UpdateComponent runs, or that call hides the window instead of showing it. HideLoadingView takes
 * the window down once both flags are clear, and the UI queue's finish event is one way to reach
 * it. CLoadingWnd adds the normal window's parts and keeps the instance that woke last in Inst.
 */
#include "launch/loading_wnd.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/utilities.h"
#include "launch/loading_mgr.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void LoadingWindowBase::show(engine::Component* part, bool visible) {
  if (part && part->object()) part->object()->SetActive(visible);
}

void LoadingWindowBase::Start() {
  UpdateProgress(0);
  show(tipsIcon.get(), false);
  uiQueueFinished_ = reflect::Delegate<void()>::from([this] { LoadUIFinished(); });
  EventManager::AddListener(EnumEventType::UILoadingQueueFinish, uiQueueFinished_);
  listening_ = true;
}

void LoadingWindowBase::OnEnable() { UpdateProgress(0); }

void LoadingWindowBase::OnDestroy() {
  // The delegate is made in Start, so a window destroyed before that has nothing to remove. It
  // captures `this`, and left registered it would call into a destroyed window.
  if (listening_) EventManager::RemoveListener(EnumEventType::UILoadingQueueFinish, uiQueueFinished_);
  listening_ = false;
}

void LoadingWindowBase::Update() {
  if (!m_ResInited) {
    m_ResInited = true;
    SetResolution();
  }
  ShowProgress();
}

void LoadingWindowBase::SetResolution() {
  if (object()) object()->transform().upgrade().set_size_delta({0, 0});
}

void LoadingWindowBase::UpdateComponent(int32_t scene_type) {
  if (object()) object()->SetActive(CLoadingMgr::isLoadingUI || CLoadingMgr::isLoadingScene);
  UpdateLoadingBg(scene_type);
  UpdateProgress(0);
  // An empty tip leaves the label's text and the icon as they were.
  if (const std::string& text = tip(); !text.empty()) {
    if (tipsLabel) tipsLabel->set_text(text);
    show(tipsIcon.get(), true);
  }
}

void LoadingWindowBase::UpdateLoadingBg(int32_t) {}

void LoadingWindowBase::UpdateProgress(float progress) {
  if (progressBar) progressBar->SetProgress(progress);
}

void LoadingWindowBase::HideLoadingView() {
  // When the UI queue ends while isLoadingScene is still true, LoadUIFinished has cleared only its
  // own flag, and the window stays up for a later call to hide.
  if (CLoadingMgr::isLoadingUI || CLoadingMgr::isLoadingScene) return;
  // Leaving here when already hidden keeps OnHidden and the script callback to one call per
  // showing.
  if (!object() || !object()->activeSelf()) return;
  UpdateProgress(0);
  object()->SetActive(false);
  if (CLoadingMgr::mLoading) CLoadingMgr::mLoading->set_Progress(0);
  OnHidden();
  const auto& slots = Engine::Common::LumoManager::m_notifyCallback;
  if (slots && slots->CMetaSceneHandler_OnLoadingHide)
    D::Guarded([&] { slots->CMetaSceneHandler_OnLoadingHide(); });
}

void LoadingWindowBase::LoadUIFinished() {
  CLoadingMgr::isLoadingUI = false;
  HideLoadingView();
}

const std::string& LoadingWindowBase::tip() const {
  static const std::string none;
  return none;
}

void LoadingWindowBase::ShowProgress() {}

CLoadingWnd* CLoadingWnd::Live() {
  return Inst && !Inst->destroyed() && Inst->object() ? Inst.get() : nullptr;
}

void CLoadingWnd::Awake() {
  // Only another live window counts as a second instance; a destroyed one still held in Inst is
  // just replaced.
  if (Live() && Inst.get() != this) Utilities::CheckMultipleInst(Inst);
  Inst = reflect::Ref<CLoadingWnd>(this);
}

void CLoadingWnd::UpdateLoadingBg(int32_t) {
  if (newLoadingObj) newLoadingObj->SetActive(true);
  show(progressBar.get(), true);
  show(tipsLabel.get(), false);
  show(tipsTyper.get(), false);
}

void CLoadingWnd::ShowProgress() {
  if (!CLoadingMgr::mLoading) {
    D::LogError(reflect::Value("CLoadingMgr.mLoading == null"));
    return;
  }
  UpdateProgress(CLoadingMgr::mLoading->Progress());
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::LoadingWindowBase, engine::Component) {
  type.field("progressBar", &Self::progressBar);
  type.field("tipsLabel", &Self::tipsLabel);
  type.field("tipsTyper", &Self::tipsTyper);
  type.field("tipsIcon", &Self::tipsIcon);
  type.field("m_ResInited", &Self::m_ResInited);
}

VUSK_CLASS(VUSK::UI::CLoadingWnd, VUSK::UI::LoadingWindowBase) {
  type.static_field("m_strTip", &Self::m_strTip);
  type.field("newLoadingObj", &Self::newLoadingObj);
}
