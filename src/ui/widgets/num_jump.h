#pragma once
// Numbers that count up to a value over time: on a text widget, or as digit sprites on the image
// widgets of a component's object and below it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/text/text.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

/// a + (b - a) * t truncated towards zero, worked in double so that no 64-bit difference overflows;
/// a `t` in 0..1 keeps the result between a and b.
int64_t truncated_lerp(int64_t a, int64_t b, double t);

/// Rolls the text of its object from one number to another over a duration. Disabled while idle;
/// reaching the end disables it, and a Play from inside the end callback starts a new roll.
class KAGUNumJump final : public engine::Component {
 public:
  using EndCallback = reflect::Delegate<void()>;

  void Awake() override;
  void Update() override;

  /// Restarts the roll; `formatStr` holds "{0}" for the number, an empty one shows it bare. A
  /// duration of 0 shows the end at the next frame, as a normal end.
  void Play(int64_t startNum, int64_t endNum, float duration, const std::string& formatStr,
            const EndCallback& endCb);
  /// No callback, no numbers, no time, scaled time.
  void Reset();
  void SetText(int64_t number) const;

  int64_t startNum = 0;
  int64_t endNum = 0;
  float duration = 0;
  float elapseTime = 0;
  bool ignoreTimeScale = false;  ///< count unscaled frame time
  reflect::Ref<engine::Text> textLabel;
  std::string formatStr;
  EndCallback endCb;

 private:
  bool rolling_ = false;  ///< played and not yet ended, also before Awake
};

/// Shows a number with one digit sprite per image, most significant first; images past the
/// number's digits are hidden, and 0 or a negative number hides them all. The images are the
/// active ones on the object and below it when the component is made, in hierarchy order.
class NumJumpChange final : public engine::Component {
 public:
  using UpdateCallback = reflect::Delegate<void(int64_t)>;
  using EndCallback = reflect::Delegate<void()>;

  void Awake() override;
  void Update() override;

  /// Counts from `startNum` to `endNum` at an even speed over `duration` seconds of engine time,
  /// updating once at once. `updateCallback` hears each value unlike the one shown before (values
  /// between two frames are skipped); `callback` runs once, at the end. A count down, or a
  /// duration of 0, shows the end at once.
  void StartUpdateNum(int64_t startNum, int64_t endNum, float duration, const UpdateCallback& updateCallback,
                      const EndCallback& callback);
  /// Shows the end number; with `bComplete` the end callback runs, when there still is one. The
  /// component stays as it is.
  void JumpToEnd(bool bComplete);
  /// Shows `num` at once, without counting.
  void UpdateNumView(int64_t num);
  /// Counts again from the stored start to the stored end at the stored speed, without callbacks.
  void Execute();

  /// The decimal digits of a positive number, most significant first; none for 0 and below.
  static std::vector<int32_t> GetNumLst(int64_t num);
  static int32_t GetNumDigit(int64_t num);

  std::vector<reflect::Ref<engine::Sprite>> m_SpNumArr;  ///< index = digit
  double m_ChangeSpeed = 10;                             ///< numbers a second
  std::vector<reflect::Ref<engine::Image>> m_ImgNumArr;
  float m_StartTime = 0;  ///< engine time at the start
  int64_t m_StartNum = 0;
  int64_t m_EndNum = 0;
  float m_ElapsedTime = 0;
  EndCallback m_Callback;
  UpdateCallback m_UpdateCallback;
  int64_t m_LastNum = 0;  ///< the last value a frame showed

 private:
  int64_t counted() const;

  bool counting_ = false;  ///< started and not yet ended, also before Awake
};

}  // namespace VUSK::UI
