#pragma once
// A falling time shown on the text of the same object, once a frame, with a callback at zero.
#include <string>

#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/text/text.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

class CountDownTimer final : public engine::Component {
 public:
  using EndCallback = reflect::Delegate<void()>;

  void Awake() override;
  /// Replaces any running countdown and its callback.
  void StartCountDown(float leftTime, const EndCallback& endCb);
  /// Stops the countdown without calling back.
  void Reset();
  /// "00:ss", "mm:ss" or "hh:mm:ss", each field at least two digits; "00:00" below zero.
  static std::string GetStandardTimeString(float seconds);

  reflect::Ref<engine::Text> m_TextTimer;
  EndCallback m_EndCb;

 private:
  engine::Step CountDown(float leftTime);
  void show(float seconds) const;
};

}  // namespace VUSK::UI
