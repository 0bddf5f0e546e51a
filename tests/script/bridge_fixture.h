/*
 * Declares a small value type, an enum and an object class whose members cover the kinds of data
 * and calls that pass between scripts and C++. Point crosses by copy, while Widget crosses by
 * reference and keeps its identity.
 */
#pragma once
// Classes the bridge tests reach from scripts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reflect/delegate.h"
#include "reflect/object.h"

namespace probe {

enum class Mood { Calm = 1, Angry = 5 };

// The IsReflectedValue alias marks this as a value: a script that reads a Point field gets its own
// copy, and changing that copy leaves the field alone.
struct Point {
  using IsReflectedValue = void;
  float x = 0, y = 0;
  Point() = default;
  Point(float x_, float y_) : x(x_), y(y_) {}
  float Length() const;
  static Point Add(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
  bool operator==(const Point&) const = default;
};

class Widget : public reflect::Object {
 public:
  Widget() = default;
  explicit Widget(std::string name) : name(std::move(name)) {}

  std::string name = "widget";
  // Unset corresponds to nil in scripts.
  std::optional<std::string> tip;
  int64_t big = 0;
  // Lua integers are signed, so values above INT64_MAX appear negative there; the largest id reads
  // as -1.
  uint64_t id = 0;
  Mood mood = Mood::Calm;
  Point where;
  reflect::Ref<Widget> partner;
  std::vector<int> numbers;
  std::map<std::string, int> scores;
  reflect::Delegate<int(int)> transform;
  reflect::Delegate<void(reflect::Ref<Widget>)> on_changed;

  static int s_count;

  int Size() const { return 1; }
  int Size(int a) const { return 10 + a; }
  std::string Size(const std::string& s) const { return "text:" + s; }
  int Scaled(int a, int factor = 3, const std::string& label = "x") const {
    return a * factor + static_cast<int>(label.size());
  }
  bool TryParse(const std::string& text, int& value, std::string& rest) const;
  // Returns -1 when no callback is set, which a callback could also return.
  int Apply(int v) const { return transform ? transform(v) : -1; }
  void Touch() {
    if (on_changed) on_changed(reflect::Ref<Widget>(this));
  }
  // Any mood other than Calm leads back to Calm.
  Mood NextMood(Mood m) const { return m == Mood::Calm ? Mood::Angry : Mood::Calm; }
  int Divide(int a, int b) const;
  std::vector<std::string> Words() const { return {"a", "b"}; }
  int SumAll(const std::vector<int>& values) const;
  reflect::Ref<Widget> Partner() const { return partner; }
  int Live() const;  ///< an engine operation: refuses a destroyed object

  // Replaceable, also when native code calls them.
  std::string Describe(int depth) const;
  static std::string Greeting(const std::string& who);

  int Hidden() const { return 99; }
  std::string GetTitle() const { return title_; }
  void SetTitle(const std::string& t) { title_ = t; }

 private:
  std::string title_ = "none";
};

}  // namespace probe
