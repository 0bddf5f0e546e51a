/*
 * Presents a JSON tree as a reflect stack, so that the setters registered for fields can read
 * their values from it. Slots hold pointers to JSON nodes and the reading methods look them up
 * through at(). Records and inline objects are filled by write(), which pushes one value, runs the
 * member's setter on it and pops it again; a setter may call back for nested values, so filling
 * recurses. Records, map keys and objects built on the way are owned by the stack, and the raw
 * pointers it hands out rely on that.
 */
#include "engine/scene/json_stack.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_curve.h"
#include "reflect/callable.h"
#include "reflect/registry.h"
#include "reflect/table.h"
#include "reflect/type.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {
// Slots store addresses, so the shared null has to be a static; a temporary would leave a dangling
// slot behind.
const Json& null_json() {
  static const Json null;
  return null;
}
bool is_reference(const Json& j) { return j.is_object() && (j.contains("ref") || j.contains("asset")); }
}  // namespace

JsonStack::JsonStack(Resolve resolve) : resolve_(std::move(resolve)) {}
JsonStack::~JsonStack() = default;

void JsonStack::read_only() { base::fail(base::FailureKind::NotSupported, "template values are read-only"); }

// Indices run from 1 up to top(). Zero, negative and too large indices read as null, so they do
// not count back from the top.
const Json& JsonStack::at(int index) const {
  if (index < 1 || index > top()) return null_json();
  return *slots_[static_cast<size_t>(index - 1)];
}

reflect::ValueKind JsonStack::kind(int index) const {
  const Json& j = at(index);
  switch (j.type()) {
    case Json::value_t::null:
      return reflect::ValueKind::Nil;
    case Json::value_t::boolean:
      return reflect::ValueKind::Bool;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return reflect::ValueKind::Integer;
    case Json::value_t::number_float:
      return reflect::ValueKind::Number;
    case Json::value_t::string:
      return reflect::ValueKind::Text;
    case Json::value_t::array:
      return reflect::ValueKind::Table;
    case Json::value_t::object:
      // The keys alone decide this: a map that happens to hold a "ref" or "asset" key counts as a
      // reference, and for_each_pair refuses it.
      return is_reference(j) ? reflect::ValueKind::Object : reflect::ValueKind::Table;
    default:
      return reflect::ValueKind::Other;
  }
}

bool JsonStack::to_bool(int index) {
  const Json& j = at(index);
  if (!j.is_boolean()) argument_error(index, "boolean");
  return j.get<bool>();
}

int64_t JsonStack::to_int(int index) {
  const Json& j = at(index);
  // For example, 18446744073709551615 comes out as -1, and a cast back to uint64_t restores it.
  if (j.is_number_unsigned()) return static_cast<int64_t>(j.get<uint64_t>());  // bit pattern kept
  if (j.is_number_integer()) return j.get<int64_t>();
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // Casting NaN or an out-of-range double to int64_t is undefined, so these cases are settled
    // first. The upper limit is 2^63, one past the largest int64_t, hence >=. Values in between
    // lose their fraction towards zero: -2.7 gives -2.
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  argument_error(index, "number");
}

double JsonStack::to_number(int index) {
  const Json& j = at(index);
  if (!j.is_number()) argument_error(index, "number");
  return j.get<double>();
}

std::optional<std::string_view> JsonStack::to_text(int index) {
  const Json& j = at(index);
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) argument_error(index, "string");
  // The view points into the JSON string itself, so it lasts no longer than that node.
  return std::string_view(j.get_ref<const std::string&>());
}

namespace {

using InPlace = std::pair<reflect::TypeInfo& (*)(), reflect::Ref<reflect::Object> (*)()>;
// A function-local static is built on first use, so kinds can be registered during static
// initialisation in whatever order that runs.
std::vector<InPlace>& in_place() {
  static std::vector<InPlace> kinds;
  return kinds;
}

}  // namespace

void JsonStack::write_in_place(reflect::TypeInfo& (*type)(), reflect::Ref<reflect::Object> (*make)()) {
  in_place().emplace_back(type, make);
}

// Null gives nullptr, a reference goes to the resolver, and other JSON must describe an object
// written in place. In-place kinds are matched by the address of their TypeInfo, so asking for a
// base class of a registered kind does not find it.
reflect::Object* JsonStack::to_object(int index, const reflect::TypeInfo& type) {
  const Json& j = at(index);
  if (j.is_null()) return nullptr;
  if (!is_reference(j)) {
    // Curves are written in place, as records are.
    if (&type == &reflect::type_of<AnimationCurve>() && (j.is_array() || j.is_object())) return curve(j);
    if (j.is_object())
      for (const auto& [kind, make] : in_place())
        if (&kind() == &type) {
          // The plain pointer is taken before the fields are written: a nested in-place object may
          // grow made_ and move its Refs, but the object itself stays put.
          reflect::Object* made = made_.emplace_back(make()).get();
          write_named(type, made, j);
          return made;
        }
    argument_error(index, type.full_name() + " reference");
  }
  // A null from the resolver is passed on as null; an object of an unrelated class is an error.
  reflect::Object* object = resolve_(j, type);
  if (object && !object->type_info().is_a(type))
    base::fail(base::FailureKind::Argument, "{} refers to a {}, not a {}", j.dump(),
               object->type_info().full_name(), type.full_name());
  return object;
}

void JsonStack::write(const reflect::TypeInfo& type, const reflect::Member& m, void* record,
                      const Json& value) {
  if (!m.writable()) base::fail(base::FailureKind::Argument, "{}.{} cannot be written", type.name(), m.name);
  push(value);
  try {
    // The setter reads its value from the slot just pushed, which is why it is given top(). It has
    // to leave the stack at the height it found.
    m.set(m.setter, *this, record, top());
  } catch (...) {
    // Removes the pushed slot on failure too, so a caller that catches the error finds the stack
    // at its former height.
    pop(1);
    throw;
  }
  pop(1);
}

// Names are strict: an unknown key, or one naming a method, fails. Fields before it in the JSON
// have already been set by then.
void JsonStack::write_named(const reflect::TypeInfo& type, void* record, const Json& j) {
  for (const auto& [key, value] : j.items()) {
    const reflect::Member* m = type.find(key);
    if (!m || (m->kind != reflect::MemberKind::Field && m->kind != reflect::MemberKind::Property))
      base::fail(base::FailureKind::Argument, "{} has no field '{}'", type.name(), key);
    write(type, *m, record, value);
  }
}

void* JsonStack::to_value(int index, const reflect::TypeInfo& type) {
  const Json& j = at(index);
  // Records are held by pointer, so the address returned stays valid when nested records make the
  // vector grow.
  records_.push_back(std::make_unique<reflect::Boxed>(type, nullptr));
  void* record = records_.back()->data();
  if (j.is_array()) {
    size_t k = 0;
    for (const reflect::Member& m : type.own_members()) {
      // Members that are not fields are passed over without using up an element. For a Vector3,
      // [1, 2] sets x and y and leaves z as created, while [1, 2, 3, 4] fails below because one
      // value is left over.
      if (m.kind != reflect::MemberKind::Field || k >= j.size()) continue;
      write(type, m, record, j[k++]);
    }
    if (k < j.size()) base::fail(base::FailureKind::Argument, "too many values for {}", type.name());
  } else if (j.is_object()) {
    write_named(type, record, j);
  } else if (!j.is_null()) {
    argument_error(index, type.full_name());
  }
  return record;
}

reflect::Object* JsonStack::curve(const Json& j) {
  const reflect::TypeInfo& type = reflect::type_of<AnimationCurve>();
  auto& made = made_.emplace_back(reflect::make<AnimationCurve>());
  void* self = made.get();  // members are called through the object root
  if (j.is_array()) {
    write(type, *type.find("keys"), self, j);
  } else {
    write_named(type, self, j);
  }
  return made.get();
}

reflect::Ref<reflect::Callable> JsonStack::to_callable(int index) {
  if (!at(index).is_null()) argument_error(index, "function");
  return {};
}

reflect::Ref<reflect::Table> JsonStack::to_table(int index) {
  if (!at(index).is_null()) argument_error(index, "script table");
  return {};
}

int64_t JsonStack::length(int index) {
  const Json& j = at(index);
  if (j.is_null()) return 0;
  if (!j.is_array()) argument_error(index, "list");
  return static_cast<int64_t>(j.size());
}

void JsonStack::push_element(int index, int64_t i) {
  const Json& j = at(index);
  if (!j.is_array()) argument_error(index, "list");
  // Elements count from 0, unlike slots. An index outside the list pushes null, so one slot is
  // added either way and the caller's pop stays right.
  push(i >= 0 && static_cast<size_t>(i) < j.size() ? j[static_cast<size_t>(i)] : null_json());
}

void JsonStack::for_each_pair(int index, void (*visit)(Stack&, void*), void* context) {
  const Json& j = at(index);
  if (j.is_null()) return;
  if (!j.is_object() || is_reference(j)) argument_error(index, "map");
  for (const auto& [key, value] : j.items()) {
    // A key is no JSON node of its own, so it is copied into one. keys_ is a deque because
    // appending leaves existing elements in place, and a nested map appends while outer keys are
    // still in slots.
    push(keys_.emplace_back(key));
    push(value);
    // The visitor finds the key at top() - 1 and the value at top(), and must leave both there for
    // the pop.
    visit(*this, context);
    pop(2);
  }
}

void JsonStack::pop(int count) {
  if (count > top()) base::fail(base::FailureKind::IndexOutOfRange, "pop {} of {}", count, top());
  slots_.resize(slots_.size() - static_cast<size_t>(count));
}

void JsonStack::push_nil() { push(null_json()); }

}  // namespace engine
