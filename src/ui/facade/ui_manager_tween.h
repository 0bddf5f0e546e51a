#pragma once
// Tweens for the scripts: each call builds one tween of a widget or scene object (or of a plain
// number), sets its options from the arguments and hands the tween back. Nothing is kept here: a
// tween belongs to the tween manager until it completes or is killed. The tweens of one property
// from a start to an end value are a family written once in the source; the others stand below.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/maths.h"
#include "engine/tween/ease.h"
#include "engine/tween/path.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tracks.h"
#include "engine/tween/tween.h"
#include "reflect/callable.h"
#include "reflect/delegate.h"
#include "reflect/value.h"

namespace engine {
class Animator;
class AnimationCurve;
class CanvasGroup;
class Graphic;
class Image;
class SceneObject;
}  // namespace engine

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;
class UICurvePath;

/// A missing target is logged with the operation's name and gives no tween; nothing raises into the
/// calling script. Where an operation takes `isAutoPlay` false, its tween is held until played.
struct UIManagerTween {
  using TweenRef = reflect::Ref<engine::Tween>;

  // ---- moves ----
  static TweenRef Vello_DoTweenMoveNoStartValue(const reflect::Value& obj, const engine::Vector3& endValue,
                                                float duration, engine::Ease ease, bool isAutoKill,
                                                bool isAutoPlay, float delay);
  static TweenRef Vello_DoTweenLocalMove(const reflect::Value& transform, const engine::Vector3& endValue,
                                         float duration);
  static TweenRef Vello_DoTweenAnchorMoveX(const reflect::Value& obj, float x, float duration, float delay,
                                           engine::Ease ease);
  static TweenRef Vello_DoTweenAnchorMoveY(const reflect::Value& obj, float y, float duration, float delay);
  static TweenRef Vello_DoTweenAnchorMoveYLoop(const reflect::Value& obj, float y, float duration,
                                               int32_t loop, engine::LoopType loopType);
  /// World move to where `targetGo` is at the call.
  static TweenRef Vello_DoTweenMoveToObject(const reflect::Value& moveGo, const reflect::Value& targetGo,
                                            float duration, const reflect::Delegate<void()>& callback,
                                            float delay, const reflect::Ref<engine::AnimationCurve>& curve,
                                            engine::Ease ease, int32_t loop, bool isAutoKill,
                                            bool isAutoPlay);
  static TweenRef Vello_DoTweenMoveToPoint(const reflect::Value& moveGo, float x, float y, float z,
                                           float duration, const reflect::Delegate<void()>& callback,
                                           float delay, const reflect::Ref<engine::AnimationCurve>& curve,
                                           engine::Ease ease, int32_t loop, bool isAutoKill, bool isAutoPlay);

  // ---- rotations and scales ----
  static TweenRef Vello_DoTweenLocalRotWithDelay(const reflect::Value& obj, const engine::Vector3& startValue,
                                                 const engine::Vector3& endValue, float duration, float delay,
                                                 engine::RotateMode rotateMode, engine::Ease ease,
                                                 int32_t loop, bool isAutoKill, bool isAutoPlay);
  static TweenRef Vello_DoTweenLocalRotLoop(const reflect::Value& obj, const engine::Vector3& endValue,
                                            float duration, int32_t loop, engine::LoopType loopType);
  static TweenRef Vello_DoTweenRotate(const reflect::Value& obj, const engine::Vector3& endValue,
                                      float duration, engine::Ease ease, int32_t loop, bool isAutoKill,
                                      bool isAutoPlay);
  /// Turns by `endValue` about the object's own axes.
  static TweenRef Vello_DoTweenRotateAdd(const reflect::Value& obj, const engine::Vector3& endValue,
                                         float duration, engine::Ease ease, int32_t loop, bool isAutoKill,
                                         bool isAutoPlay);
  static TweenRef VelloDoTweenLocalRotate(const reflect::Value& transform, const engine::Vector3& endValue,
                                          float duration);
  static TweenRef Vello_DoTweenRotation(const reflect::Value& moveGo, const engine::Vector3& endValue,
                                        float duration, const reflect::Delegate<void()>& callback,
                                        float delay, const reflect::Ref<engine::AnimationCurve>& curve,
                                        engine::Ease ease, int32_t loop, bool isAutoKill, bool isAutoPlay);
  static TweenRef VelloDoTweenLocalScale(const reflect::Value& transform, const engine::Vector3& endValue,
                                         float duration);
  static TweenRef Vello_DoTweenScaleUniform(const reflect::Value& go, float scale, float duration,
                                            const reflect::Delegate<void()>& callback, float delay,
                                            const reflect::Ref<engine::AnimationCurve>& curve,
                                            engine::Ease ease, int32_t loop, bool isAutoKill,
                                            bool isAutoPlay);
  static TweenRef Vello_DoTweenPunchScale(const reflect::Value& obj, const engine::Vector3& punch,
                                          float duration, int32_t count, float ratio);

  // ---- colour, alpha, fill and text ----
  static TweenRef Vello_DoTweenAlpha(const reflect::Ref<engine::Graphic>& obj, float startValue,
                                     float endValue, float duration, float delay);
  static TweenRef _Vello_DoTweenAlpha(const reflect::Value& graphic, float startValue, float endValue,
                                      float duration, const reflect::Delegate<void()>& callback, float delay,
                                      const reflect::Ref<engine::AnimationCurve>& curve, engine::Ease ease,
                                      int32_t loop, engine::LoopType loopType, bool isAutoKill,
                                      bool isAutoPlay);
  static TweenRef Vello_DoTweenFade(const reflect::Value& obj, float startValue, float endValue,
                                    float duration, const reflect::Ref<engine::AnimationCurve>& curve,
                                    engine::Ease ease, int32_t loop, engine::LoopType loopType,
                                    bool isAutoKill, bool isAutoPlay);
  static TweenRef Vello_DoTweenFadeWithDelay(const reflect::Value& obj, float startValue, float endValue,
                                             float duration, float delay, engine::Ease ease, int32_t loop,
                                             bool isAutoKill, bool isAutoPlay);
  static TweenRef Vello_DoTweenFade_CanvasGroup(const reflect::Value& obj, float endValue, float duration,
                                                float delay, bool isAutoPlay);
  /// The image overload, which scripts reach through the scene-object one.
  static TweenRef Vello_DoTweenFillImage(const reflect::Value& img, float startValue, float endValue,
                                         float duration, const reflect::Delegate<void()>& callback,
                                         const reflect::Delegate<void()>& updateCallback, float delay,
                                         const reflect::Ref<engine::AnimationCurve>& curve, engine::Ease ease,
                                         int32_t loop, bool isAutoKill, bool isAutoPlay);
  /// Types `text` out, tags kept whole, again and again until killed.
  static TweenRef Vello_DoTweenText(const reflect::Value& obj, const std::string& text, float duration);

  // ---- paths, curves and Bezier ----
  static TweenRef Vello_DoPathMoveWithDelay(const reflect::Value& obj, const engine::Vector3& startValue,
                                            const reflect::Value& pathList, int32_t num, float duration,
                                            float delay, const reflect::Ref<engine::AnimationCurve>& curve,
                                            engine::Ease ease, int32_t loop, bool isAutoKill, bool isAutoPlay,
                                            engine::PathType pathType);
  static TweenRef Vello_DoTweenLocalMovePath(const reflect::Value& obj, const reflect::Value& path,
                                             float duration,
                                             const reflect::Ref<reflect::Callable>& onComplate,
                                             bool autoPlay);
  /// A flight along the moving object's `UICurvePath` to where `targetGo` is at the call.
  static TweenRef Vello_DoTweenMoveWithCurve(const reflect::Value& moveGo, const reflect::Value& targetGo,
                                             float duration, const reflect::Delegate<void()>& callback,
                                             bool useScaleCurve, float delay,
                                             const reflect::Ref<engine::AnimationCurve>& curve,
                                             engine::Ease ease, int32_t loop, bool isAutoKill,
                                             bool isAutoPlay, bool isReverse);
  /// The world points of that flight; empty when the component cannot give any (logged).
  static std::vector<engine::Vector3> CalCurvePath(const reflect::Ref<engine::SceneObject>& moveGo,
                                                   const reflect::Ref<engine::SceneObject>& targetGo,
                                                   const reflect::Ref<UICurvePath>& curvePath);
  /// A flight of `go` along the quadratic curve p0, p1, p2 by its `BezierTween`; nil without `go`.
  static TweenRef Vello_AddBezierTweener(const reflect::Value& go, const engine::Vector3& p0,
                                         const engine::Vector3& p1, const engine::Vector3& p2, float duration,
                                         bool autoPlay, const reflect::Ref<engine::AnimationCurve>& curve);
  /// A flight of `source` to `target` in `root`'s space, bulging away from `root`'s origin by
  /// `outsideIntensity` times the smaller of the horizontal and vertical distances; started at once.
  static TweenRef Vello_AddBezierTweenerByGo(const reflect::Value& root, const reflect::Value& source,
                                             const reflect::Value& target, float outsideIntensity,
                                             float duration,
                                             const reflect::Ref<engine::AnimationCurve>& curve);
  /// The point at `progress` (clamped to 0..1) of the Bezier curve of any order over the points.
  static engine::Vector3 BezierCore(const std::vector<engine::Vector3>& posLst, float progress);

  // ---- plain values and the camera ----
  static TweenRef Vello_DoTweenFloat(const reflect::Delegate<void(float)>& setter, float from, float to,
                                     float duration, float delay);
  /// A number from `startValue` (fixed at the call) to `endValue`, handed to `action` after each step.
  static TweenRef Vello_DoTweenFloat2(const reflect::Delegate<void(float)>& action, float startValue,
                                      float endValue, float duration,
                                      const reflect::Ref<engine::AnimationCurve>& curve, engine::Ease ease,
                                      int32_t loop, bool isAutoKill, bool isAutoPlay);
  /// The animator's speed from `startValue` (set at once) to `endValue`; nil without an animator. A
  /// destroyed animator is skipped by the steps.
  static TweenRef Vello_DoAnimatorSpeedTween(const reflect::Ref<engine::Animator>& ani, float startValue,
                                             float endValue, float duration,
                                             const reflect::Ref<engine::AnimationCurve>& curve,
                                             engine::Ease ease, int32_t loop, bool isAutoKill,
                                             bool isAutoPlay);
  static void Vello_SetAnimatorSpeed(const reflect::Ref<engine::Animator>& ani, float speed);
  /// Progress from 0 to 1 in each cycle; the tween starts as new tweens do.
  static TweenRef Vello_DoTweenLieaner01(float delay, float duration, int32_t loops,
                                         const reflect::Delegate<void(float)>& onUpdate,
                                         const reflect::Delegate<void()>& onComplete);
  /// Shakes the camera the engine marks as main; none without one.
  static TweenRef Vello_DoTweenShakeCarmera(float duration, float strengthX, float strengthY, float strengthZ,
                                            int32_t vibrato, float randomness);

  // ---- number roll-ups ----
  /// Counts the text from `startNum` to `endNum`; `formatStr` holds one "{0}" for the number.
  static void Vello_DoTextNumChange(const reflect::Value& obj, int64_t startNum, int64_t endNum,
                                    float duration, const std::string& formatStr,
                                    const reflect::Delegate<void()>& endCb);
  /// Stops the text's count where it is; its end callback never runs.
  static void Vello_StopTextNumChange(const reflect::Value& obj);
  /// Counts the digit sprites below `obj`; without `obj` the end callback runs at once.
  static void Vello_StartUpdateNum(const reflect::Value& obj, int64_t startNum, int64_t endNum,
                                   float duration, const reflect::Delegate<void(int64_t)>& updateCallback,
                                   const reflect::Delegate<void()>& endCallback);
  static void Vello_UpdateNumJump(const reflect::Value& obj, int64_t startNum);
  /// Ends a count at its end number, its end callback running, and removes the counter.
  static void Vello_StopNumJump(const reflect::Value& obj);

  // ---- sequences and killing ----
  /// Starts as new sequences do; its completion calls `onComplete()`.
  static reflect::Ref<engine::Sequence> Vello_CreateSequence(
      const reflect::Ref<reflect::Callable>& onComplete);
  static void Vello_Append2Sequence(const reflect::Value& seq, const reflect::Value& tween);
  static void Vello_Insert2Sequence(const reflect::Value& seq, float atPosition, const reflect::Value& tween);
  static void Vello_InsertCallBack2Sequence(const reflect::Value& seq, float atPosition,
                                            const reflect::Delegate<void()>& callback);
  /// With `bComplete` the sequence first jumps to its end, its completion callback running.
  static void Vello_KillSequence(const reflect::Value& seq, bool bComplete);
  static void Vello_KillTweener(const reflect::Value& obj, bool bComplete);

  /// Registers this topic's members on the facade.
  static void describe(reflect::TypeBuilder<UIManager>& type);

 private:
  // The sections of `describe`, each in the file of its operations.
  static void describe_moves(reflect::TypeBuilder<UIManager>& type);
  static void describe_turns(reflect::TypeBuilder<UIManager>& type);
  static void describe_colours(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
