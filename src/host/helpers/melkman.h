#pragma once
// Convex hull of a point set by Melkman's double-ended queue.
#include <cstdint>
#include <vector>

#include "engine/scene/maths.h"
#include "reflect/object.h"

class Melkman final : public reflect::Object {
 public:
  /// Copies the points and sets the shared pivot: the lowest y, the first of equals.
  explicit Melkman(const std::vector<engine::Vector2>& pList);
  /// The hull's vertices counter-clockwise, the first repeated last. Needs three points not on one
  /// line; otherwise throws IndexOutOfRange.
  std::vector<engine::Vector2> GetTubaoPoint();

  std::vector<engine::Vector2> pointArray;
  int32_t N = 0;
  std::vector<int32_t> D;

 private:
  static double isLeft(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b);
  int32_t& at(int32_t slot);
  const engine::Vector2& point(int32_t index) const;
  struct Mycomparer {
    int Compare(engine::Vector2 a, engine::Vector2 b) const;
  };
  static inline double tmp[2] = {0, 0};
};
