/*
 * Implements the longer members of the probe types and registers those types with the reflection
 * layer under the names scripts use. A script call is matched against the registered constructors,
 * fields and methods, then lands in the C++ members. Failures thrown there come back to the script
 * as errors, and the two hotfix hooks let a script function take over a method.
 */
#include "bridge_fixture.h"

#include <cmath>
#include <numeric>

#include "reflect/builder.h"

namespace probe {

int Widget::s_count = 0;

float Point::Length() const { return std::sqrt(x * x + y * y); }

// On failure value and rest keep what they held, since both are written after the parse succeeds.
// For "42abc", used is 2, value 42 and rest "abc".
bool Widget::TryParse(const std::string& text, int& value, std::string& rest) const {
  size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  rest = text.substr(used);
  return true;
}

int Widget::Divide(int a, int b) const {
  // Integer division by zero is undefined in C++ and raises no exception by itself, so it has to
  // be caught before dividing.
  if (b == 0) throw base::Failure(base::FailureKind::DivideByZero, "Attempted to divide by zero.");
  return a / b;
}

int Widget::SumAll(const std::vector<int>& values) const {
  return std::accumulate(values.begin(), values.end(), 0);
}

int Widget::Live() const {
  if (destroyed()) throw base::Failure(base::FailureKind::Destroyed, "The object has been destroyed");
  return 1;
}

std::string Widget::Describe(int depth) const {
  // Must stay ahead of the body: when a script has replaced the method, the call is answered here
  // and the native text is not built.
  VUSK_HOTFIX(&Widget::Describe, depth);
  return name + "@" + std::to_string(depth);
}

std::string Widget::Greeting(const std::string& who) {
  VUSK_HOTFIX_STATIC(&Widget::Greeting, who);
  return "hello " + who;
}

}  // namespace probe

VUSK_ENUM(probe::Mood) {
  type.value("Calm", probe::Mood::Calm);
  type.value("Angry", probe::Mood::Angry);
}

VUSK_CLASS(probe::Point, void) {
  type.constructor<>();
  type.constructor<float, float>();
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.method("Length", &Self::Length);
  // Exported under Lua's metamethod name, which is what makes p + q work in scripts.
  type.method("__add", &Self::Add);
}

VUSK_CLASS(probe::Widget, reflect::Object) {
  type.constructor<>();
  type.constructor<std::string>();
  type.field("name", &Self::name);
  type.field("tip", &Self::tip);
  type.field("big", &Self::big);
  type.field("id", &Self::id);
  type.field("mood", &Self::mood);
  type.field("where", &Self::where);
  type.field("partner", &Self::partner);
  type.field("numbers", &Self::numbers);
  type.field("scores", &Self::scores);
  type.field("transform", &Self::transform);
  type.field("on_changed", &Self::on_changed);
  type.static_field("s_count", &Self::s_count);
  type.constant("MAX_ITEMS", 64);
  type.constant("KIND", "widget");
  // The cast picks one overload, as the bare member pointer would be ambiguous. Sharing one name
  // lets the bridge choose by argument count and kind.
  type.method("Size", static_cast<int (Self::*)() const>(&Self::Size));
  type.method("Size", static_cast<int (Self::*)(int) const>(&Self::Size));
  type.method("Size", static_cast<std::string (Self::*)(const std::string&) const>(&Self::Size));
  // A member pointer carries no default arguments, so they are repeated here for the trailing
  // parameters and must match the declaration.
  type.method("Scaled", &Self::Scaled).defaults(3, "x");
  type.method("TryParse", &Self::TryParse);
  type.method("Apply", &Self::Apply);
  type.method("Touch", &Self::Touch);
  type.method("NextMood", &Self::NextMood);
  type.method("Divide", &Self::Divide);
  type.method("Words", &Self::Words);
  type.method("SumAll", &Self::SumAll);
  type.method("Partner", &Self::Partner);
  type.method("Live", &Self::Live);
  type.method("Describe", &Self::Describe);
  type.method("Greeting", &Self::Greeting);
  type.method("Hidden", &Self::Hidden).hidden();
  type.property("Title", &Self::GetTitle, &Self::SetTitle);
}
