/*
 * Evaluates keyed curves and edits their keys while keeping them in time order. Evaluate first
 * folds the time into the key range with wrapped, then finds the surrounding pair by binary search
 * and hands it to evaluate_segment, which uses a Hermite polynomial or, for weighted sides, solves
 * a Bezier for its parameter. Every edit checks that times are finite and inserts by the same
 * ordering, because the search relies on it.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/failure.h"

namespace engine {

namespace {

bool has(WeightedMode mode, WeightedMode side) {
  return (static_cast<int32_t>(mode) & static_cast<int32_t>(side)) != 0;
}

// Looks at time alone, so keys at one time count as equal; a stable sort then keeps their given
// order.
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

void check_time(float time) {
  // NaN compares false with everything and would break the sort and the searches; an infinite time
  // would give spans that cannot be interpolated.
  if (!std::isfinite(time))
    base::fail(base::FailureKind::Argument, "a key's time must be finite, not {}", time);
}

/// The Bezier parameter whose time share is `s`. The time polynomial rises monotonically for
/// weights in 0..1, so Newton steps kept inside a shrinking bracket converge.
float solve_bezier(float s, float w0, float w1) {
  // The handles sit at w0 and 1 - w1 of the duration. With both weights at 1/3 these are 1 and 2,
  // the polynomial reduces to u, and the starting guess u = s is already the answer.
  const float a = 3 * w0, b = 3 * (1 - w1);
  float lo = 0, hi = 1, u = s;
  for (int i = 0; i < 24; ++i) {
    const float v = 1 - u;
    const float x = a * v * v * u + b * v * u * u + u * u * u - s;
    if (std::fabs(x) < 1e-7f) break;
    (x > 0 ? hi : lo) = u;
    const float slope = a * v * (1 - 3 * u) + b * (2 * u - 3 * u * u) + 3 * u * u;
    // A slope that is not positive yields -1, which lies outside the bracket and forces a halving
    // step. Weights of 1 on both sides, for instance, make the slope 0 at u = 0.5.
    const float next = slope > 0 ? u - x / slope : -1;
    u = next > lo && next < hi ? next : (lo + hi) / 2;
  }
  return u;
}

}  // namespace

float evaluate_segment(const Keyframe& a, const Keyframe& b, float time) {
  const float dx = b.time - a.time;
  // Keys at equal times are allowed by set_keys, and dividing by their distance must be avoided.
  if (!(dx > 0)) return a.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped
  // Slopes per second become changes over the whole segment: 2 per second across 0.5 s is 1.
  const float m0 = a.outTangent * dx, m1 = b.inTangent * dx;
  const float s = std::clamp((time - a.time) / dx, 0.0f, 1.0f);
  // Only the two sides facing this segment count; a weight on the far side of either key has no
  // effect here.
  if (!has(a.weightedMode, WeightedMode::Out) && !has(b.weightedMode, WeightedMode::In)) {
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (s3 - s2) * m1 +
           (3 * s2 - 2 * s3) * b.value;
  }
  // Weighted: the handles reach w0 and w1 of the segment's duration instead of a third.
  const float w0 =
      has(a.weightedMode, WeightedMode::Out) ? std::clamp(a.outWeight, 0.0f, 1.0f) : Keyframe::kDefaultWeight;
  const float w1 =
      has(b.weightedMode, WeightedMode::In) ? std::clamp(b.inWeight, 0.0f, 1.0f) : Keyframe::kDefaultWeight;
  // Two steps: find the parameter at which the curve reaches this time, then take the value there.
  // Each handle lies on its key's tangent, at the weighted share of the duration.
  const float u = solve_bezier(s, w0, w1), v = 1 - u;
  return v * v * v * a.value + 3 * v * v * u * (a.value + w0 * m0) + 3 * v * u * u * (b.value - w1 * m1) +
         u * u * u * b.value;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { set_keys(keys); }

void AnimationCurve::set_keys(const std::vector<Keyframe>& keys) {
  // All times are checked before anything is assigned, so a bad key leaves the curve as it was.
  for (const Keyframe& k : keys) check_time(k.time);
  keys_ = keys;
  std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

float AnimationCurve::wrapped(float time) const {
  // Needs at least one key; Evaluate returns earlier for an empty curve.
  const float first = keys_.front().time, last = keys_.back().time, span = last - first;
  if (std::isnan(time)) return first;
  // Both ends count as inside, so a looping curve read exactly at its last key gives that key and
  // not the first.
  if ((time >= first && time <= last) || !(span > 0)) return std::clamp(time, first, last);
  float r = 0;
  switch (time < first ? preWrapMode : postWrapMode) {
    case WrapMode::Loop:
      r = std::fmod(time - first, span);
      // fmod keeps the sign of its input. With keys from 1 to 3, time 0.5 gives -0.5, then 1.5,
      // and so reads the curve at 2.5.
      if (r < 0) r += span;
      break;
    case WrapMode::PingPong:
      r = std::fmod(time - first, 2 * span);
      if (r < 0) r += 2 * span;
      // The second half of the double span runs backwards: with keys from 0 to 2, time 3 reads the
      // curve at 1.
      if (r > span) r = 2 * span - r;
      break;
    default:
      return std::clamp(time, first, last);
  }
  // An infinite time makes fmod return NaN; the end on that side is used instead.
  return std::isfinite(r) ? first + r : (time < first ? first : last);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_.front().value;
  const float t = wrapped(time);
  // Finds the first key strictly later than t, so of several keys at one time the last gives the
  // value there. Keys (1, 5) and (1, 9) rise towards 5 and jump to 9 at 1.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(t, 0), earlier);
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  return evaluate_segment(*(next - 1), *next, t);
}

size_t AnimationCurve::check_index(int32_t index) const {
  if (index < 0 || index >= length())
    base::fail(base::FailureKind::IndexOutOfRange, "key {} of a curve of {}", index, length());
  return static_cast<size_t>(index);
}

int32_t AnimationCurve::AddKey(const Keyframe& key) {
  check_time(key.time);
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
  // The key just before the insertion point is the only one to check, since it is the latest that
  // is not after the new time.
  if (at != keys_.begin() && (at - 1)->time == key.time) return -1;
  const auto placed = keys_.insert(at, key);
  return static_cast<int32_t>(placed - keys_.begin());
}

int32_t AnimationCurve::AddKeyAt(float time, float value) {
  check_time(time);
  Keyframe key(time, value);
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
  const Keyframe* before = at != keys_.begin() ? &*(at - 1) : nullptr;
  const Keyframe* after = at != keys_.end() ? &*at : nullptr;
  if (before && before->time == time) return -1;
  // A missing neighbour is replaced by the new key, giving the slope to the one that exists.
  // Between (0, 0) and (2, 4) the slope is 2 whatever the new value; on an empty curve the
  // tangents stay 0.
  const Keyframe& from = before ? *before : key;
  const Keyframe& to = after ? *after : key;
  if (to.time > from.time) key.inTangent = key.outTangent = (to.value - from.value) / (to.time - from.time);
  return AddKey(key);
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
  const size_t i = check_index(index);
  check_time(key.time);
  Keyframe moved = key;
  // Only the time is refused, the new value and tangents still apply. This runs before the erase,
  // while `i` still names the old key.
  for (size_t k = 0; k < keys_.size(); ++k) {
    if (k != i && keys_[k].time == key.time) moved.time = keys_[i].time;
  }
  // Taken out and inserted again to restore the order: with keys at 0, 1 and 2, moving the first
  // to 1.5 returns index 1.
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), moved, earlier);
  const auto placed = keys_.insert(at, moved);
  return static_cast<int32_t>(placed - keys_.begin());
}

void AnimationCurve::RemoveKey(int32_t index) {
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(check_index(index)));
}

reflect::Ref<AnimationCurve> AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return reflect::make<AnimationCurve>(Keyframe(t0, v0));
  if (t0 > t1) {  // the tangents belong to the ends as they end up sorted
    std::swap(t0, t1);
    std::swap(v0, v1);
  }
  // Both inner tangents equal the slope of the line, which makes the Hermite segment straight; (0,
  // 0) to (2, 10) uses 5 on each.
  const float slope = (v1 - v0) / (t1 - t0);
  return reflect::make<AnimationCurve>(Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0));
}

reflect::Ref<AnimationCurve> AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return reflect::make<AnimationCurve>(Keyframe(t0, v0));
  // No swap is needed as in Linear: the constructor sorts the keys, and zero tangents suit either
  // end. From (0, 0) to (1, 1) the value at 0.25 is 0.15625.
  return reflect::make<AnimationCurve>(Keyframe(t0, v0), Keyframe(t1, v1));
}

reflect::Ref<AnimationCurve> AnimationCurve::Constant(float t0, float t1, float value) {
  return Linear(t0, value, t1, value);
}

reflect::Ref<AnimationCurve> AnimationCurve::Clone() const {
  auto copy = reflect::make<AnimationCurve>(keys_);
  // The constructor takes only keys, so without these two lines the copy would fall back to
  // clamping.
  copy->preWrapMode = preWrapMode;
  copy->postWrapMode = postWrapMode;
  return copy;
}

}  // namespace engine
