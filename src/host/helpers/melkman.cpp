/*
 * Computes the convex hull of a set of points. The constructor keeps the lowest point in the
 * static tmp; GetTubaoPoint sorts the points by angle around it, then grows the hull in the
 * double-ended queue D, which holds indices into the sorted array. As tmp is shared, GetTubaoPoint
 * must run before another non-empty Melkman is constructed. Fewer than three points, or points all
 * on one line, fail with IndexOutOfRange.
 */
#include "host/helpers/melkman.h"

#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "base/format.h"
#include "reflect/builder.h"

Melkman::Melkman(const std::vector<engine::Vector2>& pList) : pointArray(pList) {
  N = static_cast<int32_t>(pointArray.size());
  D.assign(static_cast<size_t>(2 * N), 0);
  if (pointArray.empty()) return;
  size_t pivot = 0;
  for (size_t i = 1; i < pointArray.size(); ++i) {
    if (pointArray[i].y < pointArray[pivot].y) pivot = i;
  }
  tmp[0] = pointArray[pivot].x;
  tmp[1] = pointArray[pivot].y;
}

// Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. Rounding makes tiny values 0, so
// nearly straight points count as collinear.
double Melkman::isLeft(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b) {
  const float ax = a.x - o.x, by = b.y - a.y, ay = a.y - o.y, bx = b.x - a.x;
  const double value = double{ax} * double{by} - double{ay} * double{bx};
  return base::round_decimal(value, 8, base::Rounding::HalfToEven);
}

int32_t& Melkman::at(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(D.size()))
    base::fail(base::FailureKind::IndexOutOfRange, "hull queue slot {} outside 0..{}", slot, D.size());
  return D[static_cast<size_t>(slot)];
}

const engine::Vector2& Melkman::point(int32_t index) const {
  if (index < 0 || index >= N)
    base::fail(base::FailureKind::IndexOutOfRange, "point {} outside 0..{}", index, N);
  return pointArray[static_cast<size_t>(index)];
}

int Melkman::Mycomparer::Compare(engine::Vector2 a, engine::Vector2 b) const {
  const auto angle_distance = [](engine::Vector2 p, double& angle, double& distance) {
    const double dx = p.x - tmp[0], dy = p.y - tmp[1];
    distance = std::sqrt(dx * dx + dy * dy);
    // No point lies below the pivot, so the angle runs from 0 to pi and acos alone can order it.
    // The clamp keeps rounding errors inside the domain of acos.
    angle = distance == 0 ? 0 : std::acos(std::clamp(dx / distance, -1.0, 1.0));
  };
  double angle_a, dist_a, angle_b, dist_b;
  angle_distance(a, angle_a, dist_a);
  angle_distance(b, angle_b, dist_b);
  if (std::abs(angle_a - angle_b) >= 1e-6) return angle_a < angle_b ? -1 : 1;
  if (dist_a < dist_b && dist_b - dist_a >= 1e-6) return -1;
  if (dist_a > dist_b && dist_a - dist_b >= 1e-6) return 1;
  return 0;
}

std::vector<engine::Vector2> Melkman::GetTubaoPoint() {
  // A merge sort stays within bounds even though the tolerance makes the order not transitive.
  std::stable_sort(pointArray.begin(), pointArray.end(),
                   [](engine::Vector2 a, engine::Vector2 b) { return Mycomparer().Compare(a, b) < 0; });
  // Starting in the middle leaves room both ways: the top reaches at most N + 2 + (N - 3) = 2N -
  // 1, the last slot.
  at(N) = 0;
  at(N + 1) = 1;
  int32_t j = 2;
  for (; j < N; ++j) {
    if (isLeft(point(at(N)), point(at(N + 1)), point(j)) != 0) break;
    at(N + 1) = j;
  }
  // The newest hull point sits at both ends of the queue, so the returned list starts and ends
  // with the same point.
  at(N - 1) = j;
  at(N + 2) = j;
  if (isLeft(point(at(N)), point(at(N + 1)), point(at(N + 2))) < 0) std::swap(at(N), at(N + 1));
  int32_t b = N - 1, t = N + 2;
  for (int32_t k = j + 1; k < N; ++k) {
    // Strictly left of both end edges means inside the hull, so the point is skipped. Otherwise
    // each end drops points until the new one makes a left turn there.
    if (isLeft(point(at(t - 1)), point(at(t)), point(k)) > 0 &&
        isLeft(point(at(b)), point(at(b + 1)), point(k)) > 0)
      continue;
    while (isLeft(point(at(t - 1)), point(at(t)), point(k)) <= 0) --t;
    at(++t) = k;
    while (isLeft(point(at(b)), point(at(b + 1)), point(k)) <= 0) ++b;
    at(--b) = k;
  }
  std::vector<engine::Vector2> hull;
  for (int32_t i = b; i <= t; ++i) hull.push_back(point(at(i)));
  return hull;
}

VUSK_CLASS(Melkman, reflect::Object) {
  type.constructor<std::vector<engine::Vector2>>();
  type.field("N", &Self::N);
  type.method("GetTubaoPoint", &Self::GetTubaoPoint);
}
