#pragma once
// Curves through waypoints, walked at an even speed.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

enum class PathType : int32_t { Linear = 0, CatmullRom = 1, CubicBezier = 2 };
/// How a path tween that looks ahead turns its target: freely, or about the z axis only.
enum class PathMode : int32_t { Ignore = 0, Full3D = 1, TopDown2D = 2 };

/// Linear and Catmull-Rom paths pass through every point. A cubic Bezier path reads the points
/// after the first as triples: first control, second control, end of the segment; a partial last
/// triple is ignored. A closed path returns to its first point.
class Path {
 public:
  Path() = default;
  /// `resolution` is the number of samples per curved segment that measure its length.
  Path(PathType type, std::vector<glm::vec3> points, bool closed, int32_t resolution = 10);

  /// The point at `share` (0..1, clamped) of the length.
  glm::vec3 at(float share) const;
  float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  size_t segment_count() const { return segments_.size(); }
  glm::vec3 first() const;
  glm::vec3 last() const;

 private:
  struct Segment {
    glm::vec3 p0, p1, p2, p3;  ///< control points; a linear segment uses p1 and p2 as its ends
  };
  glm::vec3 point(const Segment& s, float t) const;

  PathType type_ = PathType::Linear;
  std::vector<Segment> segments_;
  int32_t samples_ = 1;         ///< per segment
  std::vector<float> lengths_;  ///< cumulative, at each sample, first 0
};

}  // namespace engine
