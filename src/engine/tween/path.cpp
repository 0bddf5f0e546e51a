/*
 * Turns waypoints into segments of four points and walks them by distance instead of by curve
 * parameter. The constructor builds the segments and a table of running lengths; at() looks a
 * distance up in that table and point() evaluates the curve there. Both must agree on samples_,
 * which links a table index to its segment. Nothing changes after construction.
 */
#include "engine/tween/path.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

Path::Path(PathType type, std::vector<glm::vec3> points, bool closed, int32_t resolution) : type_(type) {
  // Without points both tables stay empty: the length is 0 and lookups return the origin.
  if (points.empty()) return;
  const size_t n = points.size();
  if (type == PathType::CubicBezier) {
    size_t i = 0;
    // Neighbouring segments share a point, hence steps of 3: 7 points make two segments, 6 make
    // one.
    for (; i + 3 < n; i += 3) segments_.push_back({points[i], points[i + 1], points[i + 2], points[i + 3]});
    // Here i is the end of the last whole segment. If it is not the first point already, a
    // straight segment closes the path.
    if (closed && !segments_.empty() && points[i] != points[0])
      segments_.push_back({points[i], points[i], points[0], points[0]});
  } else {
    // Catmull-Rom needs a point before and after each segment: the ends repeat on an open path,
    // the path wraps round on a closed one.
    auto at = [&](std::ptrdiff_t k) {
      const auto count = static_cast<std::ptrdiff_t>(n);
      // In C++ -1 % 4 is -1, so the count is added before the second remainder: index -1 of 4
      // points is 3.
      if (closed) return points[static_cast<size_t>(((k % count) + count) % count)];
      return points[static_cast<size_t>(std::clamp<std::ptrdiff_t>(k, 0, count - 1))];
    };
    // Four points make 3 segments when open and 4 when closed.
    const auto count = static_cast<std::ptrdiff_t>(closed && n > 1 ? n : n - 1);
    for (std::ptrdiff_t k = 0; k < count; ++k) segments_.push_back({at(k - 1), at(k), at(k + 1), at(k + 2)});
  }
  // Too few points for a segment, such as a lone one, leave a path that stands on the first point.
  if (segments_.empty()) segments_.push_back({points[0], points[0], points[0], points[0]});
  // At least one sample, as at() divides by this number. One is exact for a straight line.
  samples_ = type == PathType::Linear ? 1 : std::max(1, resolution);
  lengths_.reserve(segments_.size() * static_cast<size_t>(samples_) + 1);
  lengths_.push_back(0);
  for (const Segment& s : segments_) {
    glm::vec3 previous = point(s, 0);
    for (int32_t k = 1; k <= samples_; ++k) {
      const glm::vec3 next = point(s, static_cast<float>(k) / static_cast<float>(samples_));
      // Lengths are sums of straight chords, so a higher resolution comes closer to the true
      // curve.
      lengths_.push_back(lengths_.back() + glm::distance(previous, next));
      previous = next;
    }
  }
}

glm::vec3 Path::point(const Segment& s, float t) const {
  switch (type_) {
    case PathType::CatmullRom: {
      const float t2 = t * t, t3 = t2 * t;
      // Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the part between.
      return 0.5f *
             ((2.0f * s.p1) + (s.p2 - s.p0) * t + (2.0f * s.p0 - 5.0f * s.p1 + 4.0f * s.p2 - s.p3) * t2 +
              (3.0f * s.p1 - s.p0 - 3.0f * s.p2 + s.p3) * t3);
    }
    case PathType::CubicBezier: {
      const float u = 1 - t;
      return u * u * u * s.p0 + 3 * u * u * t * s.p1 + 3 * u * t * t * s.p2 + t * t * t * s.p3;
    }
    default:
      return s.p1 + (s.p2 - s.p1) * t;
  }
}

glm::vec3 Path::first() const {
  if (segments_.empty()) return glm::vec3(0);
  return point(segments_.front(), 0);
}

glm::vec3 Path::last() const {
  if (segments_.empty()) return glm::vec3(0);
  return point(segments_.back(), 1);
}

glm::vec3 Path::at(float share) const {
  if (segments_.empty()) return glm::vec3(0);
  const float total = length();
  if (total <= 0) return share >= 1 ? last() : first();
  const float wanted = std::clamp(share, 0.0f, 1.0f) * total;
  // The sample interval holding the wanted length, then the curve parameter inside it.
  const auto it = std::upper_bound(lengths_.begin() + 1, lengths_.end(), wanted);
  // The search starts at the second entry, so k - 1 is valid; a share of 1 finds no greater length
  // and is held to the last interval. With lengths 0, 3, 4 a share of 0.5 wants 2: k is 1 and two
  // thirds of that interval are passed.
  const size_t k = std::min(static_cast<size_t>(it - lengths_.begin()), lengths_.size() - 1);
  const float below = lengths_[k - 1], above = lengths_[k];
  const float within = above > below ? (wanted - below) / (above - below) : 0;
  const size_t sample = k - 1;
  const size_t segment = sample / static_cast<size_t>(samples_);
  // With 10 samples per segment, sample 13 and half an interval give segment 1 at t = 0.35.
  const float t =
      (static_cast<float>(sample % static_cast<size_t>(samples_)) + within) / static_cast<float>(samples_);
  return point(segments_[segment], t);
}

}  // namespace engine
