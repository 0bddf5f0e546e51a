#include "ui/widgets/num_jump.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace VUSK::UI {

// ---- KAGUNumJump ----

void KAGUNumJump::Awake() {
  m_Text = object()->GetComponent<engine::Text>();
  if (!m_Playing) set_enabled(false);  // counts only when played
}

void KAGUNumJump::Play(int64_t startNum, int64_t endNum, float duration, const std::string& formatStr,
                       const EndCallback& endCb) {
  m_StartNum = startNum;
  m_EndNum = endNum;
  m_Duration = duration;
  m_Elapsed = 0;
  m_FormatStr = formatStr;
  m_EndCb = endCb;
  m_Playing = true;
  set_enabled(true);
}

void KAGUNumJump::Update() {
  if (!m_Playing || destroy_pending()) return;
  const auto& time = engine::Time::current();
  m_Elapsed += m_IgnoreTimeScale ? time.unscaled_delta_time() : time.delta_time();
  if (m_Duration > 0 && m_Elapsed < m_Duration) {
    const double at = static_cast<double>(m_Elapsed) / m_Duration;
    show(static_cast<int64_t>(std::trunc(m_StartNum + (m_EndNum - m_StartNum) * at)));
    return;
  }
  show(m_EndNum);
  set_enabled(false);
  const EndCallback callback = std::exchange(m_EndCb, nullptr);
  clear();
  if (callback) callback();
}

void KAGUNumJump::OnDestroy() { clear(); }

void KAGUNumJump::show(int64_t number) const {
  if (!m_Text) return;
  std::string shown = std::to_string(number);
  if (!m_FormatStr.empty()) {
    std::string formatted = m_FormatStr;
    if (const size_t at = formatted.find("{0}"); at != std::string::npos) formatted.replace(at, 3, shown);
    shown = std::move(formatted);
  }
  m_Text->set_text(shown);
}

void KAGUNumJump::clear() {
  m_StartNum = m_EndNum = 0;
  m_Duration = m_Elapsed = 0;
  m_FormatStr.clear();
  m_EndCb = nullptr;
  m_Playing = false;
}

// ---- NumJumpChange ----

void NumJumpChange::Awake() {
  if (m_NumImages.empty()) {
    for (auto& image : object()->GetComponentsInChildren<engine::Image>(true))
      if (image->object() != object()) m_NumImages.push_back(image);
  }
  if (!m_Counting) set_enabled(false);  // counts only when started
}

void NumJumpChange::StartUpdateNum(int64_t startNum, int64_t endNum, float duration,
                                   const UpdateCallback& updateCallback, const EndCallback& callback) {
  m_StartNum = startNum;
  m_EndNum = endNum;
  m_Elapsed = 0;
  m_Speed = duration > 0 ? static_cast<double>(endNum - startNum) / duration : 0;
  m_UpdateCallback = updateCallback;
  m_Callback = callback;
  if (duration <= 0) {  // no time to count in: the end at once
    UpdateNumView(endNum);
    if (updateCallback && endNum != startNum) updateCallback(endNum);
    finish(true);
    return;
  }
  UpdateNumView(startNum);
  m_Counting = true;
  set_enabled(true);
}

void NumJumpChange::Update() {
  if (!m_Counting || destroy_pending()) return;
  m_Elapsed += engine::Time::current().delta_time();
  const auto counted = m_StartNum + static_cast<int64_t>(std::trunc(m_Elapsed * m_Speed));
  // Towards the end number from either side, never past it.
  const int64_t shown = m_EndNum >= m_StartNum ? std::min(counted, m_EndNum) : std::max(counted, m_EndNum);
  if (shown != m_ShownNum) {
    UpdateNumView(shown);
    if (m_UpdateCallback) m_UpdateCallback(shown);
  }
  if (shown == m_EndNum) finish(true);
}

void NumJumpChange::UpdateNumView(int64_t num) {
  m_ShownNum = num;
  const std::string digits = std::to_string(std::llabs(num));
  for (size_t i = 0; i < m_NumImages.size(); ++i) {
    const auto& image = m_NumImages[i];
    if (!image) continue;
    const bool used = i < digits.size();
    image->object()->SetActive(used);
    if (!used) continue;
    const auto digit = static_cast<size_t>(digits[i] - '0');
    if (digit < m_NumSprites.size()) image->set_sprite(m_NumSprites[digit]);
  }
}

void NumJumpChange::JumpToEnd(bool bComplete) {
  UpdateNumView(m_EndNum);
  finish(bComplete);
}

void NumJumpChange::finish(bool call) {
  m_Counting = false;
  set_enabled(false);
  // The end callback runs once, however the count is ended.
  const EndCallback callback = std::exchange(m_Callback, nullptr);
  m_UpdateCallback = nullptr;
  if (call && callback) callback();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUNumJump, engine::Component) {
  type.field("m_IgnoreTimeScale", &Self::m_IgnoreTimeScale);
  type.field("m_Text", &Self::m_Text);
  type.method("Play", &Self::Play).defaults(std::string(), nullptr);
}

VUSK_CLASS(VUSK::UI::NumJumpChange, engine::Component) {
  type.field("m_NumSprites", &Self::m_NumSprites);
  type.field("m_NumImages", &Self::m_NumImages);
  type.method("StartUpdateNum", &Self::StartUpdateNum);
  type.method("UpdateNumView", &Self::UpdateNumView);
  type.method("JumpToEnd", &Self::JumpToEnd);
}
