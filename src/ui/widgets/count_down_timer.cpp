/*
 * Counts seconds down in a coroutine, shows the rest as text in each frame and then calls an end
 * callback once. StartCountDown stores the callback before it starts the coroutine; a new start or
 * Reset stops the running one, whose callback is then dropped.
 */
#include "ui/widgets/count_down_timer.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void CountDownTimer::Awake() { m_TextTimer = object()->GetComponent<engine::Text>(); }

void CountDownTimer::StartCountDown(float leftTime, const EndCallback& endCb) {
  StopAllCoroutines();
  m_EndCb = endCb;
  StartCoroutine(CountDown(leftTime));
}

void CountDownTimer::Reset() {
  StopAllCoroutines();
  m_EndCb = nullptr;
}

std::string CountDownTimer::GetStandardTimeString(float seconds) {
  if (seconds < 0) return "00:00";
  const double hours = std::floor(seconds / 3600.0);
  const double minutes = std::floor((seconds - hours * 3600) / 60);
  const auto whole = static_cast<long long>(seconds - minutes * 60 - hours * 3600);
  char out[48];
  if (hours > 0)
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), whole);
  else if (minutes > 0)
    std::snprintf(out, sizeof out, "%02lld:%02lld", static_cast<long long>(minutes), whole);
  else
    std::snprintf(out, sizeof out, "00:%02lld", whole);
  return out;
}

void CountDownTimer::show(float seconds) const {
  if (m_TextTimer) m_TextTimer->set_text(GetStandardTimeString(seconds));
}

engine::Step CountDownTimer::CountDown(float leftTime) {
  while (leftTime >= 0) {
    show(leftTime);
    leftTime -= engine::Time::current().delta_time();
    co_await engine::NextFrame{};
  }
  // A negative start skips the loop and comes straight here.
  show(0);
  // Cleared before the call, so a callback that starts a new countdown does not lose the callback
  // it has just stored.
  const EndCallback callback = std::exchange(m_EndCb, nullptr);
  if (callback) callback();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::CountDownTimer, engine::Component) {
  type.field("m_TextTimer", &Self::m_TextTimer);
  type.method("StartCountDown", &Self::StartCountDown);
  type.method("Reset", &Self::Reset);
  type.method("GetStandardTimeString", &Self::GetStandardTimeString);
}
