/*
 * Steps the shared loudness ratio toward a target in a coroutine, mirrors it in the meter image,
 * and forwards taps to the script handler. UpdateVykVolume replaces the running stepping; Stepping
 * writes the ratio to the deck manager and show() turns it into a fill. Going over the limit
 * notifies the scripts first and then empties the meter. m_UpdateCoroutine identifies the current
 * stepping, so an old one does not clear the state of its successor.
 */
#include "windows/game_deck_wnd.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/utilities.h"
#include "windows/main_deck_manager.h"

namespace VUSK::UI {

namespace {

using VUSK::Engine::Common::LuaNotifyHandler;

constexpr float kStepSeconds = 0.033f;

MainDeckManager& deck() { return MainDeckManager::Inst.live(); }

/// Whole steps from `from` to `to`, toward zero; none for a step of 0 or a distance that is not a number.
int32_t step_count(float from, float to, float step) {
  // A distance of 1 with a step of 0.4 gives 2 whole steps, and Stepping covers the remaining 0.2
  // itself. Zero steps and non-finite results are turned away below.
  const float count = std::fabs(to - from) / std::fabs(step);
  if (step == 0 || !std::isfinite(count)) return 0;
  // Converting a float beyond the int32_t range is undefined, so large counts are capped first.
  return count >= static_cast<float>(std::numeric_limits<int32_t>::max())
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(count);
}

template <class... A>
void notify(reflect::Delegate<void(A...)> LuaNotifyHandler::*slot, A... args) {
  const auto handler = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (!handler) return;
  // The delegate is copied before the call, so a script that replaces the slot from inside it does
  // not affect the running call.
  const auto callback = handler.get()->*slot;
  if (callback) callback(args...);
}

}  // namespace

bool GameMainDeckWnd::visible(const reflect::Ref<GameMainDeckWnd>& wnd) {
  return wnd && wnd->object() && wnd->object()->activeSelf();
}

void GameMainDeckWnd::claim(const reflect::Ref<reflect::Object>& live) { Utilities::CheckMultipleInst(live); }

void GameMainDeckWnd::UpdateVykVolume(float oldVolume, float newVolume, float stepper) {
  if (m_UpdateCoroutine) StopCoroutine(m_UpdateCoroutine);
  m_UpdateCoroutine = nullptr;
  // A shown window under a hidden parent cannot run steps; its meter stays as it is.
  if (!object() || !object()->activeInHierarchy()) {
    D::LogWarning(reflect::Value("UpdateVykVolume: " + name() + " is inactive"));
    return;
  }
  const auto stepping =
      StartCoroutine(Stepping(reflect::Ref<GameMainDeckWnd>(this), oldVolume, newVolume, stepper));
  // A stepping that ended in its first turn, or one the scripts replaced meanwhile, is not kept.
  if (!stepping->done()) m_UpdateCoroutine = stepping;
}

void GameMainDeckWnd::StopUpdateCoroutine() {
  if (m_UpdateCoroutine) StopCoroutine(m_UpdateCoroutine);
  empty();
}

// Only forgets the handle; a caller that wants a running stepping ended must stop it first, as
// StopUpdateCoroutine does.
void GameMainDeckWnd::empty() {
  m_UpdateCoroutine = nullptr;
  m_bNeedUpdate = false;
  deck().set_VykVolume(0);
  if (m_VykDecoImg) m_VykDecoImg->set_fillAmount(0);
}

void GameMainDeckWnd::show() const {
  if (m_VykDecoImg) m_VykDecoImg->set_fillAmount(deck().get_VykVolume() * deck().m_FillMultiply);
}

void GameMainDeckWnd::reach_limit(const reflect::Ref<engine::StepHandle>& stepping) {
  notify(&LuaNotifyHandler::GameMainDeckWnd_OnVykVolumeReachLimit);
  // A null handle also counts as this stepping: during its first turn StartCoroutine has not
  // returned yet, so UpdateVykVolume has stored nothing.
  if (!m_UpdateCoroutine || m_UpdateCoroutine == stepping) empty();
}

engine::Step GameMainDeckWnd::Stepping(reflect::Ref<GameMainDeckWnd> self, float from, float to, float step) {
  const reflect::Ref<engine::StepHandle> me = co_await engine::ThisStep{};
  deck().set_VykVolume(from);
  // The caller passes a positive step for both directions; a falling ratio gets its sign here.
  if (from > to) step = -step;
  const int32_t steps = step_count(from, to, step);
  for (int32_t i = 0; i < steps; ++i) {
    deck().set_VykVolume(deck().get_VykVolume() + step);
    self->show();
    if (deck().get_VykVolume() > deck().m_VolumeLimit) {
      self->reach_limit(me);
      co_return;
    }
    co_await engine::WaitForSeconds{kStepSeconds};
  }
  // Lands exactly on the target, covering the part left by whole steps and any rounding; with no
  // steps at all the ratio jumps here directly.
  deck().set_VykVolume(to);
  self->show();
  if (deck().get_VykVolume() > deck().m_VolumeLimit) {
    self->reach_limit(me);
  } else if (self->m_UpdateCoroutine == me) {
    self->m_UpdateCoroutine = nullptr;
  }
}

void GameMainDeckWnd::OnHeadImageClick(int32_t index) {
  notify(&LuaNotifyHandler::GameMainDeckWnd_OnPlayerHeadImageClick, index);
}

void GameMainDeckWnd::OnCardPilePointerDown() {
  notify(&LuaNotifyHandler::GameMainDeckWnd_OnCardPilePointerDown);
}

void GameMainDeckWnd::OnCardPilePointerClick() {
  notify(&LuaNotifyHandler::GameMainDeckWnd_OnCardPilePointerClick);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::GameDeckWnd, engine::Component) { Self::describe(type); }
