/*
 * Holds a pair of 32-bit coordinates, with integer arithmetic and equality, and lengths returned
 * as float.
 */
#pragma once
// An integer 2D position.
#include <cmath>
#include <cstdint>
#include <string>

struct CPos {
  using IsReflectedValue = void;
  int32_t x = 0, y = 0;

  CPos() = default;
  CPos(int32_t x_, int32_t y_) : x(x_), y(y_) {}

  static const CPos InValidPos;
  static const CPos Zero;

  std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }
  bool Equals(const CPos& other) const { return *this == other; }
  // Equal positions hash alike, but mirrored ones collide: (3,5) and (5,3) both give 6.
  int32_t GetHashCode() const { return x ^ y; }
  float Magnitude() const {
    // Widening to double before multiplying avoids integer overflow: 100000 squared is already
    // beyond 32 bits.
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
  }
  static float Distance(const CPos& a, const CPos& b) { return (a - b).Magnitude(); }

  friend CPos operator+(const CPos& a, const CPos& b) { return {a.x + b.x, a.y + b.y}; }
  friend CPos operator-(const CPos& a, const CPos& b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(const CPos& a, const CPos& b) { return a.x == b.x && a.y == b.y; }
};

// Defined after the class because CPos is incomplete inside its own body.
inline const CPos CPos::InValidPos{-1000000, -1000000};
inline const CPos CPos::Zero{0, 0};
