/*
 * Moves amounts on a text in two ways. A scroll only records its range and time when started; each
 * update then turns the elapsed share into an amount, formats it through the Lua global or in
 * plain decimal, and clears its flag once the end is shown. The counting pop-up runs as a
 * coroutine instead, which writes a value, starts a rise and a fade, waits and repeats. Starting
 * it stops the earlier coroutine and its tweens first, because both would drive the same members.
 */
#include "ui/widgets/number_scroll.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "ui/widgets/num_jump.h"

namespace VUSK::UI {

// ---- NumberScroll ----

void NumberScroll::Awake() {
  if (!ScrollText) ScrollText = object()->GetComponent<engine::Text>();
}

// Only stores the range; the next Update draws. A restart during a scroll begins at `startVal`,
// whatever amount is on show.
void NumberScroll::StartScroll(int64_t startVal, int64_t endVal, float scrollTime) {
  mStartVal = startVal;
  mEndVal = endVal;
  mScrollTime = scrollTime;
  mUpdateScrollTime = 0;
  mIsScrolling = true;
}

void NumberScroll::Update() {
  if (!mIsScrolling) return;
  if (!ScrollText) {
    mIsScrolling = false;
    return;
  }
  // Tested before the time advances, so a scroll time of 0 or less ends here and never reaches the
  // division below. With a scroll time of 1 and frames of 0.4 s, the updates run at 0.4, 0.8 and
  // 1.2, and the fourth shows the exact end, whatever the curve returned.
  if (mScrollTime <= mUpdateScrollTime) {
    mIsScrolling = false;
    show(mEndVal);
    return;
  }
  mUpdateScrollTime += engine::Time::current().delta_time();
  const float at = mUpdateScrollTime / mScrollTime;
  // Along the curve, but never past either amount.
  const double t = std::clamp(static_cast<double>(AniCurve ? AniCurve->Evaluate(at) : at), 0.0, 1.0);
  show(truncated_lerp(mStartVal, mEndVal, t));
}

void NumberScroll::show(int64_t amount) const {
  if (ScrollText) ScrollText->set_text(GetMoneyAfterFormatStr(amount));
}

std::string NumberScroll::GetMoneyAfterFormatStr(int64_t amount) const {
  const auto& env = VUSK::Engine::Common::LumoManager::m_LuaEnv;
  if (FormatMoneyString && env &&
      env->state().global("GetMoneyAfterFormatStr").kind() == reflect::Value::Kind::Callable) {
    std::optional<std::string> text;
    D::Guarded([&] {
      const reflect::ValueList results =
          env->state().call("GetMoneyAfterFormatStr", {reflect::Value(amount)});
      // Only a first result of kind Text counts; otherwise `text` stays unset and the decimal form
      // is returned.
      if (!results.empty() && results[0].kind() == reflect::Value::Kind::Text) text = results[0].as_text();
    });
    if (text) return *text;
  }
  return std::to_string(amount);
}

// ---- NumAddEffect ----

void NumAddEffect::stop() {
  if (m_Coroutine) StopCoroutine(m_Coroutine);
  m_Coroutine = nullptr;
  end_tweens(false);
}

void NumAddEffect::end_tweens(bool complete) {
  // Loops over pointers to the members, so that the assignment empties rise_ and fade_ themselves.
  for (auto* tween : {&rise_, &fade_}) {
    if (*tween) (*tween)->Kill(complete);
    *tween = nullptr;
  }
}

void NumAddEffect::Play(const reflect::Ref<engine::SceneObject>& go, int64_t startNum, int64_t addNum,
                        const Callback& callBack) {
  stop();
  const auto text = go ? go->GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  StartNum = startNum;
  AddNum = addNum;
  m_CallBack = callBack;
  // Steps of a component on an inactive object would end at once.
  if (addNum != 0 && object() && object()->activeInHierarchy())
    m_Coroutine = StartCoroutine(Count(reflect::Ref<NumAddEffect>(this), text));
}

// Both references are taken by value, so the coroutine holds its own across each wait.
engine::Step NumAddEffect::Count(reflect::Ref<NumAddEffect> self, reflect::Ref<engine::Text> text) {
  engine::Transform& mover = text->transform();
  const glm::vec3 at = mover.local_position();
  const glm::vec3 home(at.x, at.y, 0);
  // Each value's rise ends where it should before the next one starts from home.
  const auto reset = [&] {
    // The tweens end before position and alpha are written, or completing them would overwrite
    // both.
    self->end_tweens(true);
    mover.set_local_position(home);
    engine::Color colour = text->color();
    colour.a = 1;
    text->set_color(colour);
  };
  const int64_t step = self->AddNum > 0 ? 1 : -1;
  int64_t end = 0;
  if (__builtin_add_overflow(self->StartNum, self->AddNum, &end))
    end = step > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  // Both ends are shown: 3 plus -2 gives +3, +2, +1 and takes three waits.
  for (int64_t current = self->StartNum; step > 0 ? current <= end : current >= end; current += step) {
    text->set_text(current > 0 ? "+" + std::to_string(current) : std::to_string(current));
    reset();
    self->rise_ = engine::Tweens::LocalMoveY(&mover, home.y + self->OffsetY, self->Time);
    self->fade_ = engine::Tweens::GraphicFade(text.get(), 0, self->Time);
    co_await engine::WaitForSeconds{self->Time};
    // The text may be gone after the wait, and `mover` with it, so nothing below may run, the
    // callback included.
    if (!text.alive()) co_return;
    if (current == end) break;  // no step past the 64-bit range
  }
  reset();
  // Cleared before the callback: a Play from inside it calls stop(), which would otherwise stop
  // the coroutine still running here.
  self->m_Coroutine = nullptr;
  const Callback callback = std::exchange(self->m_CallBack, nullptr);
  if (callback) callback();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::NumberScroll, engine::Component) {
  type.field("AniCurve", &Self::AniCurve);
  type.field("ScrollText", &Self::ScrollText);
  type.field("FormatMoneyString", &Self::FormatMoneyString);
  type.field("mStartVal", &Self::mStartVal);
  type.field("mEndVal", &Self::mEndVal);
  type.field("mScrollTime", &Self::mScrollTime);
  type.field("mUpdateScrollTime", &Self::mUpdateScrollTime);
  type.field("mIsScrolling", &Self::mIsScrolling);
  type.method("StartScroll", &Self::StartScroll);
  type.method("GetMoneyAfterFormatStr", &Self::GetMoneyAfterFormatStr);
}

VUSK_CLASS(VUSK::UI::NumAddEffect, engine::Component) {
  type.field("Time", &Self::Time);
  type.field("OffsetY", &Self::OffsetY);
  type.field("StartNum", &Self::StartNum);
  type.field("AddNum", &Self::AddNum);
  type.field("m_CallBack", &Self::m_CallBack);
  type.method("Play", &Self::Play).defaults(nullptr);
}
