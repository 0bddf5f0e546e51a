// The tween operations along paths and curves, of plain values and the camera, and over sequences.
#include "engine/canvas/rect_transform_utility.h"
#include "fx/anim/bezier_tween.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_tween_kit.h"

namespace VUSK::UI {

using namespace tween_kit;
using Self = UIManagerTween;

// ---- paths, curves and Bezier ----

TweenRef Self::Vello_DoPathMoveWithDelay(const Value& obj, const Vector3& startValue, const Value& pathList,
                                         int32_t num, float duration, float delay, const Curve& curve,
                                         Ease ease, int32_t loop, bool isAutoKill, bool isAutoPlay,
                                         engine::PathType pathType) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoPathMoveWithDelay, obj, startValue, pathList, num, duration, delay, curve,
                     ease, loop, isAutoKill, isAutoPlay, pathType);
  // The return type is spelled out because a bare {} gives the compiler nothing to deduce it from.
  return guarded([&]() -> TweenRef {
    constexpr std::string_view op = "Vello_DoPathMoveWithDelay";
    std::string_view words;
    const auto rect = ObjRect::resolve(obj, words);
    if (!rect) return missing(op, words);
    std::vector<Vector3> points;
    // Read before the object is touched, so a list that can't be read leaves it where it was.
    if (!read_points(op, pathList, num, points)) return {};
    // The start is set at once, not when the tween begins. With a delay of 2, or with isAutoPlay
    // false, the object already sits at startValue while it waits.
    rect->set_anchored_position3d(startValue.glm());
    TweenRef tween =
        Tweens::LocalPath(rect.get(), points, duration, pathType, engine::PathMode::TopDown2D, 10);
    tail_DT(delay, curve, ease, loop, isAutoKill, isAutoPlay).apply(*tween);
    return tween;
  });
}

// Follows the points of a script table in straight segments. The caller gives no count, ease, loop
// or delay, only an optional end callback and whether to play.
TweenRef Self::Vello_DoTweenLocalMovePath(const Value& obj, const Value& path, float duration,
                                          const Ref<reflect::Callable>& onComplate, bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMovePath, obj, path, duration, onComplate, autoPlay);
  return guarded([&]() -> TweenRef {
    constexpr std::string_view op = "Vello_DoTweenLocalMovePath";
    std::string_view words;
    const auto transform = Obj::resolve(obj, words);
    if (!transform) return missing(op, words);
    // The count comes from the table itself, where Vello_DoPathMoveWithDelay is told it. A value
    // that is not a table counts as length 0, so as_table is not called on it.
    const int64_t length = path.kind() == Value::Kind::Table ? path.as_table()->length() : 0;
    std::vector<Vector3> points;
    if (!read_points(op, path, length, points)) return {};
    TweenRef tween = Tweens::LocalPath(transform.get(), points, duration, engine::PathType::Linear,
                                       engine::PathMode::Full3D, 10);
    Options options;
    options.play(autoPlay);
    // The callback is optional and is wrapped and set only when the script gave one.
    if (onComplate) options.on_complete(Callback(onComplate));
    options.apply(*tween);
    return tween;
  });
}

// Samples the way from moveGo to targetGo into sampleNum points. x advances evenly, y is the
// height difference scaled by the curve, and z is 0 in each point. An empty result means that no
// path could be made, and Vello_DoTweenMoveWithCurve tests for it.
std::vector<Vector3> Self::CalCurvePath(const Ref<engine::SceneObject>& moveGo,
                                        const Ref<engine::SceneObject>& targetGo,
                                        const Ref<UICurvePath>& curvePath) {
  VUSK_HOTFIX_STATIC(&Self::CalCurvePath, moveGo, targetGo, curvePath);
  return guarded([&]() -> std::vector<Vector3> {
    const UICurvePath& shape = curvePath.live();
    const std::string& name = shape.gameObject()->name();
    const int32_t n = shape.sampleNum;
    // Negative counts are turned away as well as zero, although the message speaks of 0. Past this
    // check n can be used as a divisor and as a size.
    if (n <= 0) {
      D::LogError("UICurvePath.sampleNum == 0: " + name);
      return {};
    }
    if (!shape.pathCurve) {
      D::LogError("UICurvePath.curve == null: " + name);
      return {};
    }
    const glm::vec3 from = moveGo.live().transform().position();
    const glm::vec3 change = targetGo.live().transform().position() - from;
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(n));
    // Starts at 1 because the mover already stands at the point for 0, and runs to n so that the
    // last t is exactly 1. With n = 4 the values are 0.25, 0.5, 0.75 and 1.
    for (int32_t i = 1; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      // From (0, 0) to (100, 40) with a curve value of 0.8 at t = 0.5, the point is (50, 32, 0).
      // With both objects at the same height change.y is 0 and the curve has no effect. The last
      // point meets the target's height only if the curve gives 1 at t = 1.
      points.emplace_back(from.x + change.x * t, from.y + change.y * shape.pathCurve->Evaluate(t), 0.0f);
    }
    return points;
  });
}

// Flies moveGo to targetGo along the curve of the UICurvePath found on the mover or below it. That
// component also supplies the duration, the ease and the scale curve where the caller leaves them
// open.
TweenRef Self::Vello_DoTweenMoveWithCurve(const Value& moveGo, const Value& targetGo, float duration,
                                          const Callback& callback, bool useScaleCurve, float delay,
                                          const Curve& curve, Ease ease, int32_t loop, bool isAutoKill,
                                          bool isAutoPlay, bool isReverse) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveWithCurve, moveGo, targetGo, duration, callback, useScaleCurve,
                     delay, curve, ease, loop, isAutoKill, isAutoPlay, isReverse);
  return guarded([&]() -> TweenRef {
    constexpr std::string_view op = "Vello_DoTweenMoveWithCurve";
    const auto mover = object_of<engine::SceneObject>(moveGo);
    const auto target = object_of<engine::SceneObject>(targetGo);
    // One message serves both objects, so the report does not say which of the two was missing.
    if (!mover || !target) return missing(op, kNoObject);
    const auto shape = mover->GetComponentInChildren<UICurvePath>(true);
    if (!shape) {
      D::LogError("Vello_DoTweenMoveWithCurve 没有挂载曲线脚本UICurvePath " + mover->name());
      return {};
    }
    const std::vector<Vector3> points = CalCurvePath(mover, target, shape);
    // The two failed checks in CalCurvePath have logged their reason by then, so nothing is added
    // here.
    if (points.empty()) return {};
    // A negative duration means the one stored on the component: -1 takes shape->duration, while 0
    // is passed on as 0.
    TweenRef tween = Tweens::Path(&mover->transform(), points, duration < 0 ? shape->duration : duration,
                                  engine::PathType::Linear, engine::PathMode::Full3D, 10);
    // Ease::Unset is the caller's way to ask for the component's ease; other values are used as
    // given.
    Options options = tail_CT(callback, delay, curve, ease == Ease::Unset ? shape->ease : ease, loop,
                              isAutoKill, isAutoPlay);
    // Both ends are read before the tween is played out and stay fixed for the scale callback,
    // even if the target moves later.
    const float x0 = mover->transform().position().x;
    const float x1 = target->transform().position().x;
    // The callback divides by x1 - x0, so a flight straight up or down gets no scaling. A
    // component without a scale curve skips it too.
    if (useScaleCurve && !nearly_equal(x0, x1) && shape->scaleCurve) {
      // The scale follows the horizontal progress, not the time.
      options.on_update(Callback::from(
          [moving = Ref<Transform>(&mover->transform()), scale = shape->scaleCurve, x0, x1, isReverse] {
            // The callback keeps its own reference to the transform and tests it on each update,
            // as the object may be gone while the tween still runs.
            if (!moving) return;
            // With x0 = 100, x1 = 300 and the mover at 150, p is 0.25, or 0.75 when reversed. A
            // flight to the left works the same, since both differences are then negative. The
            // clamp holds p in range if the mover is outside the two ends.
            float p = std::clamp((moving->position().x - x0) / (x1 - x0), 0.0f, 1.0f);
            if (isReverse) p = std::clamp(1 - p, 0.0f, 1.0f);
            const float s = scale->Evaluate(p);
            moving->set_local_scale({s, s, s});
          }));
    }
    // Applied last, so that the scale callback added above is among the options the tween
    // receives.
    options.apply(*tween);
    return tween;
  });
}

namespace {
// An object keeps one BezierTween, and later calls add their tweens to it.
Ref<BezierTween> bezier_of(engine::SceneObject& object) {
  auto mover = object.GetComponent<BezierTween>();
  return mover ? mover : object.AddComponent<BezierTween>();
}
}  // namespace

TweenRef Self::Vello_AddBezierTweener(const Value& go, const Vector3& p0, const Vector3& p1,
                                      const Vector3& p2, float duration, bool autoPlay, const Curve& curve) {
  VUSK_HOTFIX_STATIC(&Self::Vello_AddBezierTweener, go, p0, p1, p2, duration, autoPlay, curve);
  return guarded([&]() -> TweenRef {
    const auto object = object_of<engine::SceneObject>(go);
    // A missing object gives an empty tween without a report, unlike in the path methods above.
    if (!object) return {};
    return bezier_of(*object)->AddTween(p0, p1, p2, duration, curve, autoPlay);
  });
}

// Builds a three-point curve from source to target whose middle point is pushed away from the
// root's origin. The tween is added to source, so that is the object that carries the mover; root
// only supplies the coordinate space.
TweenRef Self::Vello_AddBezierTweenerByGo(const Value& root, const Value& source, const Value& target,
                                          float outsideIntensity, float duration, const Curve& curve) {
  VUSK_HOTFIX_STATIC(&Self::Vello_AddBezierTweenerByGo, root, source, target, outsideIntensity, duration,
                     curve);
  return guarded([&]() -> TweenRef {
    const auto space = object_of<engine::SceneObject>(root);
    const auto from = object_of<engine::SceneObject>(source);
    const auto to = object_of<engine::SceneObject>(target);
    if (!space || !from || !to) return {};
    using engine::RectTransformUtility;
    // Both centres are measured relative to root, so they can be compared even if source and
    // target have different parents.
    const glm::vec3 c0 =
        RectTransformUtility::CalculateRelativeRectTransformBounds(space->transform(), from->transform())
            .center.glm();
    const glm::vec3 c2 =
        RectTransformUtility::CalculateRelativeRectTransformBounds(space->transform(), to->transform())
            .center.glm();
    const glm::vec3 middle = (c0 + c2) / 2.0f;
    // The push grows with the smaller of the two axis distances. Objects level with each other, or
    // one straight above the other, give 0, and the middle point then stays on the straight line.
    const float reach = std::min(std::abs(c2.y - c0.y), std::abs(c2.x - c0.x));
    const float distance = glm::length(middle);
    // A midpoint exactly on the root's origin has no direction, and dividing by its length would
    // be a division by zero. The zero vector leaves the point unpushed.
    const glm::vec3 outward = distance > 0 ? middle / distance : glm::vec3(0);
    // For centres (20, 80) and (40, 0) the midpoint is (30, 40), its length 50 and the reach 20.
    // With an intensity of 1 the push is (12, 16), giving (42, 56). A negative intensity pushes
    // towards the origin.
    const Vector3 p1(middle + outward * outsideIntensity * reach);
    return bezier_of(*from)->AddTween(Vector3(c0), p1, Vector3(c2), duration, curve, true);
  });
}

// Evaluates a Bezier curve with any number of control points by repeated mixing of neighbours. For
// x values 0, 10 and 40 at progress 0.5 the passes give 5 and 25, then 15. An empty list gives the
// zero vector, and a single point is returned unchanged.
Vector3 Self::BezierCore(const std::vector<Vector3>& posLst, float progress) {
  VUSK_HOTFIX_STATIC(&Self::BezierCore, posLst, progress);
  if (posLst.empty()) return Vector3(0, 0, 0);
  // Progress outside 0 to 1 is held at the ends, so 1.2 gives the last control point.
  const float t = std::clamp(progress, 0.0f, 1.0f);
  std::vector<glm::vec3> points;
  points.reserve(posLst.size());
  for (const Vector3& p : posLst) points.push_back(p.glm());
  // Each pass replaces the points by the points between neighbours, until one is left.
  for (size_t n = points.size(); n > 1; --n) {
    // Works in place and must run upwards: points[i + 1] still holds the value of the previous
    // pass when points[i] is written.
    for (size_t i = 0; i + 1 < n; ++i) points[i] = glm::mix(points[i], points[i + 1], t);
  }
  return Vector3(points.front());
}

// ---- plain values and the camera ----

TweenRef Self::Vello_DoTweenFloat(const FloatCallback& setter, float from, float to, float duration,
                                  float delay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFloat, setter, from, to, duration, delay);
  return guarded([&] {
    // No Options are applied here; only the delay is set, and the tween is played explicitly.
    TweenRef tween = number_tween(from, to, duration, setter);
    tween->SetDelay(delay);
    tween->Play();
    return tween;
  });
}

TweenRef Self::Vello_DoTweenFloat2(const FloatCallback& action, float startValue, float endValue,
                                   float duration, const Curve& curve, Ease ease, int32_t loop,
                                   bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFloat2, action, startValue, endValue, duration, curve, ease, loop,
                     isAutoKill, isAutoPlay);
  return guarded([&] {
    TweenRef tween = number_tween(startValue, endValue, duration, action);
    // The delay is the one setting this version can't take; use Vello_DoTweenFloat or
    // Vello_DoTweenLieaner01 for that.
    tail_T(curve, ease, loop, isAutoKill, isAutoPlay).apply(*tween);
    return tween;
  });
}

TweenRef Self::Vello_DoAnimatorSpeedTween(const Ref<engine::Animator>& ani, float startValue, float endValue,
                                          float duration, const Curve& curve, Ease ease, int32_t loop,
                                          bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoAnimatorSpeedTween, ani, startValue, endValue, duration, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  // Tested before anything else, because the start speed is written to the animator directly.
  if (!ani) return {};
  return guarded([&] {
    // The start speed takes effect at the call, even when isAutoPlay is false and the tween has
    // yet to run.
    ani->speed = startValue;
    // The setter holds a reference to the animator and tests it each time, since the animator can
    // disappear during the tween.
    TweenRef tween = number_tween(startValue, endValue, duration, FloatCallback::from([ani](float speed) {
                                    if (ani) ani->speed = speed;
                                  }));
    tail_T(curve, ease, loop, isAutoKill, isAutoPlay).apply(*tween);
    return tween;
  });
}

void Self::Vello_SetAnimatorSpeed(const Ref<engine::Animator>& ani, float speed) {
  VUSK_HOTFIX_STATIC(&Self::Vello_SetAnimatorSpeed, ani, speed);
  if (ani) ani->speed = speed;
}

// Feeds onUpdate a value that runs evenly from 0 to 1, for scripts that work out their own values
// from the progress. Ease and auto-kill are fixed, and the loop type is left to Options.
TweenRef Self::Vello_DoTweenLieaner01(float delay, float duration, int32_t loops,
                                      const FloatCallback& onUpdate, const Callback& onComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLieaner01, delay, duration, loops, onUpdate, onComplete);
  return guarded([&] {
    TweenRef tween = number_tween(0, 1, duration, onUpdate);
    Options()
        .ease(Ease::Linear)
        .loops(loops)
        .auto_kill(true)
        .delay(delay)
        .on_complete(onComplete)
        .apply(*tween);
    return tween;
  });
}

TweenRef Self::Vello_DoTweenShakeCarmera(float duration, float strengthX, float strengthY, float strengthZ,
                                         int32_t vibrato, float randomness) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenShakeCarmera, duration, strengthX, strengthY, strengthZ, vibrato,
                     randomness);
  return guarded([&]() -> TweenRef {
    const auto camera = engine::Camera::main();
    // Without a main camera there is nothing to shake, and the caller gets an empty tween with no
    // report.
    if (!camera) return {};
    // The shake acts on the camera's own transform, and the three strengths apply to x, y and z
    // separately.
    return Tweens::ShakePosition(&camera->transform(), duration, Vector3(strengthX, strengthY, strengthZ),
                                 vibrato, randomness, true);
  });
}

// ---- sequences and killing ----

reflect::Ref<engine::Sequence> Self::Vello_CreateSequence(const Ref<reflect::Callable>& onComplete) {
  // Returns a sequence with nothing in it yet; the caller fills it through the append and insert
  // methods below.
  VUSK_HOTFIX_STATIC(&Self::Vello_CreateSequence, onComplete);
  auto sequence = Tweens::CreateSequence();
  // Without a callback the sequence is left with no completion handler.
  if (onComplete) sequence->OnComplete(Callback(onComplete));
  return sequence;
}

void Self::Vello_Append2Sequence(const Value& seq, const Value& tween) {
  VUSK_HOTFIX_STATIC(&Self::Vello_Append2Sequence, seq, tween);
  // A value that yields no sequence makes the call do nothing, without a report. The insert and
  // kill methods below treat it the same way.
  if (const auto sequence = object_of<engine::Sequence>(seq))
    sequence->Append(object_of<engine::Tween>(tween).get());
}

void Self::Vello_Insert2Sequence(const Value& seq, float atPosition, const Value& tween) {
  VUSK_HOTFIX_STATIC(&Self::Vello_Insert2Sequence, seq, atPosition, tween);
  if (const auto sequence = object_of<engine::Sequence>(seq))
    sequence->Insert(atPosition, object_of<engine::Tween>(tween).get());
}

void Self::Vello_InsertCallBack2Sequence(const Value& seq, float atPosition, const Callback& callback) {
  VUSK_HOTFIX_STATIC(&Self::Vello_InsertCallBack2Sequence, seq, atPosition, callback);
  // atPosition is handed on unchanged, as it is in Vello_Insert2Sequence.
  if (const auto sequence = object_of<engine::Sequence>(seq)) sequence->InsertCallback(atPosition, callback);
}

void Self::Vello_KillSequence(const Value& seq, bool bComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_KillSequence, seq, bComplete);
  if (const auto sequence = object_of<engine::Sequence>(seq)) sequence->Kill(bComplete);
}

void Self::Vello_KillTweener(const Value& obj, bool bComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_KillTweener, obj, bComplete);
  // Looks for a tween where Vello_KillSequence looks for a sequence; a value that yields none is
  // ignored, so the call does nothing then.
  if (const auto tween = object_of<engine::Tween>(obj)) tween->Kill(bComplete);
}

}  // namespace VUSK::UI
