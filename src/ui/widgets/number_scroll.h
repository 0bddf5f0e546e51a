#pragma once
// Amounts that move on a text: a scroll from one amount to another along a curve, and a counting
// pop-up that shows each value of an addition rising and fading in turn.
#include <cstdint>
#include <string>

#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/step/step_handle.h"
#include "engine/text/text.h"
#include "engine/tween/tweener.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

/// Scrolls its text from a start to an end amount, each amount formatted as money by the scripts'
/// global "GetMoneyAfterFormatStr" when there is one.
class NumberScroll final : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  /// The end amount shows in the frame after `scrollTime` has passed.
  void StartScroll(int64_t startVal, int64_t endVal, float scrollTime);
  /// The script's text for `amount`, else the amount in decimal.
  std::string GetMoneyAfterFormatStr(int64_t amount) const;

  /// Straight from (0, 0) to (1, 1); none scrolls straight as well.
  reflect::Ref<engine::AnimationCurve> AniCurve =
      reflect::make<engine::AnimationCurve>(engine::Keyframe(0, 0, 1, 1), engine::Keyframe(1, 1, 1, 1));
  reflect::Ref<engine::Text> ScrollText;  ///< the text on the object when the template names none
  bool FormatMoneyString = true;
  int64_t mStartVal = 0;
  int64_t mEndVal = 0;
  float mScrollTime = 0;
  float mUpdateScrollTime = 0;  ///< seconds scrolled so far
  bool mIsScrolling = false;

 private:
  void show(int64_t amount) const;
};

/// Shows "+3", "+4", "+5" for 3 plus 2 (a value of 0 or below carries no sign), each rising by
/// `OffsetY` and fading out over `Time` seconds, then calls the script's function.
class NumAddEffect final : public engine::Component {
 public:
  using Callback = reflect::Delegate<void()>;

  /// Stops a running count without calling its function. Nothing starts for an object without a
  /// text, nor for an `addNum` of 0, whose function is never called.
  void Play(const reflect::Ref<engine::SceneObject>& go, int64_t startNum, int64_t addNum,
            const Callback& callBack);

  float Time = 0.067f;  ///< seconds per value
  float OffsetY = 71;   ///< canvas units each value rises
  int64_t StartNum = 0;
  int64_t AddNum = 0;
  Callback m_CallBack;
  reflect::Ref<engine::StepHandle> m_Coroutine;

 private:
  static engine::Step Count(reflect::Ref<NumAddEffect> self, reflect::Ref<engine::Text> text);
  void stop();
  void end_tweens(bool complete);

  reflect::Ref<engine::Tweener> rise_, fade_;
};

}  // namespace VUSK::UI
