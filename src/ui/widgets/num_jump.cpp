#include "ui/widgets/num_jump.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

/// Truncated and clamped to the 64-bit range; 2^63 itself is past it, so the upper test is strict.
int64_t to_int64(double value) {
  constexpr double kTop = 9223372036854775808.0;
  if (!(value < kTop)) return std::numeric_limits<int64_t>::max();
  if (value < -kTop) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(value));
}

}  // namespace

int64_t truncated_lerp(int64_t a, int64_t b, double t) {
  return to_int64(static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t);
}

// ---- KAGUNumJump ----

void KAGUNumJump::Awake() {
  textLabel = object()->GetComponent<engine::Text>();
  // Rolls only when played; an object woken after a Play keeps rolling.
  if (!rolling_) set_enabled(false);
}

void KAGUNumJump::Reset() {
  endCb = nullptr;
  startNum = endNum = 0;
  duration = elapseTime = 0;
  ignoreTimeScale = false;
}

void KAGUNumJump::Play(int64_t start, int64_t end, float seconds, const std::string& format,
                       const EndCallback& callback) {
  Reset();
  set_enabled(true);
  rolling_ = true;
  startNum = start;
  endNum = end;
  duration = seconds;
  formatStr = format;
  endCb = callback;
}

void KAGUNumJump::Update() {
  const auto& time = engine::Time::current();
  elapseTime += ignoreTimeScale ? time.unscaled_delta_time() : time.delta_time();
  if (0 <= elapseTime && elapseTime < duration) {
    SetText(truncated_lerp(startNum, endNum, static_cast<double>(elapseTime) / duration));
    return;
  }
  SetText(endNum);
  set_enabled(false);
  rolling_ = false;
  // Taken first: the callback may play again.
  const EndCallback callback = std::exchange(endCb, nullptr);
  Reset();
  if (callback) callback();
}

void KAGUNumJump::SetText(int64_t number) const {
  if (!textLabel) return;
  if (formatStr.empty()) return textLabel->set_text(std::to_string(number));
  try {
    textLabel->set_text(base::compose(formatStr, number));
  } catch (const std::exception& e) {
    // A broken format must not hold the roll back from its end.
    D::LogException(e);
    textLabel->set_text(std::to_string(number));
  }
}

// ---- NumJumpChange ----

void NumJumpChange::Awake() {
  m_ImgNumArr = object()->GetComponentsInChildren<engine::Image>(false);
  // Counts only when started; an object woken after a start keeps counting.
  if (!counting_) set_enabled(false);
}

void NumJumpChange::StartUpdateNum(int64_t startNum, int64_t endNum, float duration,
                                   const UpdateCallback& updateCallback, const EndCallback& callback) {
  m_StartTime = engine::Time::current().time();
  m_StartNum = startNum;
  m_EndNum = endNum;
  m_ElapsedTime = 0;
  // Without time to count in, the speed is endless and the first update reaches the end.
  m_ChangeSpeed = duration > 0 ? (static_cast<double>(endNum) - static_cast<double>(startNum)) / duration
                               : std::numeric_limits<double>::infinity();
  m_UpdateCallback = updateCallback;
  m_Callback = callback;
  set_enabled(true);
  counting_ = true;
  Update();
}

int64_t NumJumpChange::counted() const {
  const double step = std::trunc(m_ElapsedTime * m_ChangeSpeed);
  if (std::isnan(step)) return m_EndNum;
  // Never past the end, so a count down is there at once; a sum past the 64-bit range is clamped.
  int64_t value = 0;
  if (__builtin_add_overflow(m_StartNum, to_int64(step), &value))
    value = step > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return std::min(value, m_EndNum);
}

void NumJumpChange::Update() {
  m_ElapsedTime = engine::Time::current().time() - m_StartTime;
  const int64_t value = counted();
  if (value != m_LastNum && m_UpdateCallback) m_UpdateCallback(value);
  m_LastNum = value;
  UpdateNumView(value);
  if (value != m_EndNum) return;
  set_enabled(false);
  counting_ = false;
  // Taken first: the callback may start a new count.
  const EndCallback callback = std::exchange(m_Callback, nullptr);
  if (callback) callback();
}

void NumJumpChange::JumpToEnd(bool bComplete) {
  UpdateNumView(m_EndNum);
  if (!bComplete) return;
  const EndCallback callback = std::exchange(m_Callback, nullptr);
  if (callback) callback();
}

void NumJumpChange::Execute() {
  const double seconds = (static_cast<double>(m_EndNum) - static_cast<double>(m_StartNum)) / m_ChangeSpeed;
  StartUpdateNum(m_StartNum, m_EndNum, static_cast<float>(seconds), nullptr, nullptr);
}

void NumJumpChange::UpdateNumView(int64_t num) {
  const std::vector<int32_t> digits = GetNumLst(num);
  for (size_t i = 0; i < m_ImgNumArr.size(); ++i) {
    const auto& image = m_ImgNumArr[i];
    if (!image || !image->object()) continue;
    const bool used = i < digits.size();
    // Hiding the object of the component itself would stop the count: its own image is switched off.
    if (image->object() == object())
      image->set_enabled(used);
    else
      image->object()->SetActive(used);
    const auto digit = used ? static_cast<size_t>(digits[i]) : m_SpNumArr.size();
    if (digit < m_SpNumArr.size()) image->set_sprite(m_SpNumArr[digit]);
  }
}

std::vector<int32_t> NumJumpChange::GetNumLst(int64_t num) {
  std::vector<int32_t> digits;
  for (; num > 0; num /= 10) digits.push_back(static_cast<int32_t>(num % 10));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

int32_t NumJumpChange::GetNumDigit(int64_t num) {
  int32_t count = 0;
  for (; num > 0; num /= 10) ++count;
  return count;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUNumJump, engine::Component) {
  type.field("startNum", &Self::startNum);
  type.field("endNum", &Self::endNum);
  type.field("duration", &Self::duration);
  type.field("elapseTime", &Self::elapseTime);
  type.field("ignoreTimeScale", &Self::ignoreTimeScale);
  type.field("textLabel", &Self::textLabel);
  type.field("formatStr", &Self::formatStr);
  type.field("endCb", &Self::endCb);
  type.method("Play", &Self::Play).defaults(std::string(), nullptr);
  type.method("Reset", &Self::Reset);
  type.method("SetText", &Self::SetText);
}

VUSK_CLASS(VUSK::UI::NumJumpChange, engine::Component) {
  type.field("m_SpNumArr", &Self::m_SpNumArr);
  type.field("m_ChangeSpeed", &Self::m_ChangeSpeed);
  type.field("m_ImgNumArr", &Self::m_ImgNumArr);
  type.field("m_StartTime", &Self::m_StartTime);
  type.field("m_StartNum", &Self::m_StartNum);
  type.field("m_EndNum", &Self::m_EndNum);
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
  type.field("m_Callback", &Self::m_Callback);
  type.field("m_UpdateCallback", &Self::m_UpdateCallback);
  type.field("m_LastNum", &Self::m_LastNum);
  type.method("StartUpdateNum", &Self::StartUpdateNum);
  type.method("JumpToEnd", &Self::JumpToEnd);
  type.method("UpdateNumView", &Self::UpdateNumView);
  type.method("Execute", &Self::Execute);
  type.method("GetNumLst", &Self::GetNumLst);
  type.method("GetNumDigit", &Self::GetNumDigit);
}
