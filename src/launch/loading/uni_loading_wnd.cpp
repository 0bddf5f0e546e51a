/*
 * Turns the progress events of several modules into one bar value. StartShowLoading registers a
 * listener and a weight for each module; every report then passes through OnProgressUpdate, which
 * stores it and redraws the bar from all the reports so far. The weight and report tables share
 * the event type as key, and RemoveProgressListener empties both, so a new load starts from
 * nothing. A separate text event feeds the tips label.
 */
#include "launch/loading/uni_loading_wnd.h"

#include <algorithm>

#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

std::string event_name(EnumEventType type) {
  for (const auto& value : reflect::type_of<EnumEventType>().enum_values())
    if (value.value == static_cast<int64_t>(type)) return value.name;
  // A value without a registered name is written as its number.
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

void UniLoadingWnd::Awake() {
  if (Inst && !Inst->destroyed() && Inst->object() && Inst.get() != this) Utilities::CheckMultipleInst(Inst);
  Inst = reflect::Ref<UniLoadingWnd>(this);
  // The window has to outlive the change of scene whose progress it shows.
  engine::DontDestroyOnLoad(object());
  // Kept as a member because removing the listener takes the same delegate that was added. It
  // captures this window, so OnDestroy has to remove it.
  textChanged_ =
      reflect::Delegate<void(std::string)>::from([this](std::string text) { OnLoadingTextChange(text); });
}

void UniLoadingWnd::Start() { ListenToText(); }

void UniLoadingWnd::OnDestroy() {
  RemoveProgressListener();
  EventManager::RemoveListener(EnumEventType::OnLoadingTextChange, textChanged_);
  if (Inst.get() == this) Inst = nullptr;
}

void UniLoadingWnd::ListenToText() {
  EventManager::AddListener(EnumEventType::OnLoadingTextChange, textChanged_);
}

void UniLoadingWnd::StartShowLoading(const ModuleWeights& listenModule, float startProgress) {
  // Must come first: it finds the old listeners through the weight table, then empties the table
  // that the loop below fills.
  RemoveProgressListener();
  ShowView();
  for (const auto& [type, weight] : listenModule) m_ModuleProgressDic[type] = weight;
  const float start = std::clamp(startProgress, 0.0f, 1.0f);
  // The modules share what the start value leaves: a start of 0.2 leaves them 0.8 of the bar.
  m_MaxProgress = 1 - start;
  m_StartProgress = start;
  if (progressBar) progressBar->set_Progress(start);
  for (const auto& [type, weight] : listenModule) {
    // Before C++20 a lambda can't capture a structured binding, hence the named copy.
    const EnumEventType module = type;
    EventManager::AddListener(EnumEventType(module),
                              reflect::Delegate<void(float)>::from(
                                  [this, module](float value) { OnProgressUpdate(module, value); }));
  }
}

engine::Step UniLoadingWnd::StartShowLoading_Splash(ModuleWeights listenModule, float startProgress) {
  StartShowLoading(listenModule, startProgress);
  CoroutineStarter* host = CoroutineStarter::IsExist() && !CoroutineStarter::Instance()->destroyed()
                               ? CoroutineStarter::Instance()
                               : nullptr;
  // The splash runs on the shared host when there is a live one, and on this window otherwise.
  const reflect::Ref<engine::StepHandle> animation =
      host ? host->StartCoroutine(DoShowAni()) : StartCoroutine(DoShowAni());
  co_await animation;
}

engine::Step UniLoadingWnd::DoShowAni() {
  engine::Step splash = ShowSplashEnumerator();
  co_await std::move(splash);
}

engine::Step UniLoadingWnd::ShowSplashEnumerator() {
  if (m_SplashRoot) m_SplashRoot->SetActive(true);
  const engine::WaitForSeconds wait{splashFixedWaitingTime};
  co_await wait;
  if (m_SplashRoot) m_SplashRoot->SetActive(false);
  if (m_NewLoading) m_NewLoading->SetActive(true);
}

void UniLoadingWnd::SetFirstSplashVisible() {
  if (m_SplashRoot) m_SplashRoot->SetActive(true);
  if (m_FirstLogo && m_FirstLogo->object()) m_FirstLogo->object()->SetActive(true);
}

void UniLoadingWnd::ShowView() {
  if (object()) object()->SetActive(true);
  ListenToText();
}

void UniLoadingWnd::HideView() {
  if (object()) object()->SetActive(false);
  RemoveProgressListener();
  EventManager::RemoveListener(EnumEventType::OnLoadingTextChange, textChanged_);
}

void UniLoadingWnd::RemoveProgressListener() {
  // The progress delegates were not kept when they were added, so they can only be removed by
  // event type.
  for (const auto& [type, weight] : m_ModuleProgressDic) EventManager::RemoveAllListener(type);
  m_ModuleProgressDic.clear();
  m_CurProgressDic.clear();
}

void UniLoadingWnd::OnProgressUpdate(EnumEventType eventType, float value) {
  // A new report replaces the module's last one: 0.3 and then 0.6 count as 0.6, not 0.9.
  m_CurProgressDic[eventType] = value;
  if (progressBar) progressBar->set_Progress(get_m_CurProgress());
}

// Modules that have not reported yet count as 0. With a start of 0.1, a module of weight 0.2 at 1
// and one of weight 0.3 at 0.5 give a sum of 0.35, so the result is 0.1 + 0.9 x 0.35 = 0.415.
// Nothing is clamped here: the result stays within 1 only if the weights sum to at most 1 and no
// report exceeds 1.
float UniLoadingWnd::get_m_CurProgress() const {
  float sum = 0;
  for (const auto& [type, value] : m_CurProgressDic) {
    const auto weight = m_ModuleProgressDic.find(type);
    // A report for an event outside the current weights is logged and left out of the sum.
    if (weight == m_ModuleProgressDic.end()) {
      D::LogError(reflect::Value("no key" + event_name(type)));
      continue;
    }
    sum += value * weight->second;
  }
  return m_StartProgress + m_MaxProgress * sum;
}

// Reaches the bar only through the listeners, so an event type that StartShowLoading did not
// register moves nothing here.
void UniLoadingWnd::BroadCastProgress(int32_t eventType, float value) {
  EventManager::Broadcast(static_cast<EnumEventType>(eventType), value);
}

void UniLoadingWnd::OnLoadingTextChange(const std::string& str) {
  if (tipsLabel) tipsLabel->set_text(str);
}

void UniLoadingWnd::ResetLoadingText() {
  if (tipsLabel) tipsLabel->set_text(std::string());
}

void UniLoadingWnd::Init(const reflect::Ref<engine::Font>& font) {
  if (!tipsLabel) return;
  // A null font keeps the label's present one; the text is emptied either way.
  if (font) tipsLabel->set_font(font);
  tipsLabel->set_text(std::string());
}

void UniLoadingWnd::ActiveProgressGo(bool b) {
  if (loadingProgressGo) loadingProgressGo->SetActive(b);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::UniLoadingWnd, engine::Component) {
  type.field("loadingProgressGo", &Self::loadingProgressGo);
  type.field("m_FirstLogo", &Self::m_FirstLogo);
  type.field("m_SecLogo", &Self::m_SecLogo);
  type.field("m_SplashRoot", &Self::m_SplashRoot);
  type.field("splashFixedWaitingTime", &Self::splashFixedWaitingTime);
  type.field("progressBar", &Self::progressBar);
  type.field("tipsLabel", &Self::tipsLabel);
  type.field("tipsTyper", &Self::tipsTyper);
  type.field("tipsIcon", &Self::tipsIcon);
  type.field("m_NewLoading", &Self::m_NewLoading);
  type.field("m_MaxProgress", &Self::m_MaxProgress);
  type.field("m_StartProgress", &Self::m_StartProgress);
}
