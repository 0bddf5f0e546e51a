/*
 * Implements the stack over a plain sequence of Values, with position 1 as its first element.
 * Readers fetch a slot, convert it where the kinds allow, and otherwise end in argument_error;
 * pushers append. A container is pushed first, then its elements, which set_element and set_pair
 * take off the top and move into it. Instances made for nil arguments are kept in scratch_, so the
 * pointers handed out outlast the read.
 */
#include "reflect/value_stack.h"

#include <cmath>
#include <limits>

#include "reflect/callable.h"
#include "reflect/table.h"
#include "reflect/type.h"

namespace reflect {

namespace {

// Casting a double outside the int64_t range is undefined, so NaN and both ends are dealt with
// before the cast, which drops the fraction: -2.7 gives -2.
int64_t clamp_to_int(double d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63, which a double holds exactly; the largest int64_t, one less, has no exact
  // double.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

// Serves the const methods kind() and type_at(): a position outside the stack looks like nil
// instead of failing. The static gives the returned reference something lasting to refer to.
const Value& ValueStack::at(int index) const {
  if (index < 1 || index > top()) {
    static const Value nil;
    return nil;
  }
  return values_[static_cast<size_t>(index - 1)];
}

// Non-const methods resolve to this overload even when they only read, so a position outside the
// stack fails here before any conversion.
Value& ValueStack::at(int index) {
  if (index < 1 || index > top())
    base::fail(base::FailureKind::IndexOutOfRange, "stack index {} of {}", index, top());
  return values_[static_cast<size_t>(index - 1)];
}

ValueKind ValueStack::kind(int index) const {
  switch (at(index).kind()) {
    case Value::Kind::Nil:
      return ValueKind::Nil;
    case Value::Kind::Bool:
      return ValueKind::Bool;
    case Value::Kind::Integer:
      return ValueKind::Integer;
    case Value::Kind::Number:
      return ValueKind::Number;
    case Value::Kind::Text:
      return ValueKind::Text;
    case Value::Kind::Object:
      // A null object counts as nil, in line with to_object, which returns null for both.
      return at(index).as_object() ? ValueKind::Object : ValueKind::Nil;
    case Value::Kind::Boxed:
      return ValueKind::Value;
    case Value::Kind::Callable:
      return ValueKind::Function;
    case Value::Kind::Table:
    // Table does not tell a list or map from a script table, so length() and for_each_pair() look
    // at the Value's own kind.
    case Value::Kind::List:
    case Value::Kind::Map:
      return ValueKind::Table;
  }
  return ValueKind::Other;
}

const TypeInfo* ValueStack::type_at(int index) const {
  const Value& v = at(index);
  if (v.kind() == Value::Kind::Object && v.as_object()) return &v.as_object()->type_info();
  if (v.kind() == Value::Kind::Boxed) return &v.as_boxed()->type();
  return nullptr;
}

bool ValueStack::to_bool(int index) {
  const Value& v = at(index);
  // Strict on purpose of the type: neither numbers nor nil are taken as a boolean.
  if (v.kind() == Value::Kind::Bool) return v.as_bool();
  argument_error(index, "boolean");
}

int64_t ValueStack::to_int(int index) {
  const Value& v = at(index);
  if (v.kind() == Value::Kind::Integer) return v.as_int();
  if (v.kind() == Value::Kind::Number) return clamp_to_int(v.as_number());
  argument_error(index, "number");
}

double ValueStack::to_number(int index) {
  const Value& v = at(index);
  if (v.kind() == Value::Kind::Number) return v.as_number();
  // Integers beyond 2^53 in magnitude may be rounded here.
  if (v.kind() == Value::Kind::Integer) return static_cast<double>(v.as_int());
  argument_error(index, "number");
}

std::optional<std::string_view> ValueStack::to_text(int index) {
  const Value& v = at(index);
  // The view points into the slot's own string, so popping or replacing the slot ends it.
  if (v.kind() == Value::Kind::Text) return std::string_view(v.as_text());
  if (v.is_nil()) return std::nullopt;
  argument_error(index, "string");
}

Object* ValueStack::to_object(int index, const TypeInfo& type) {
  const Value& v = at(index);
  if (v.is_nil()) return nullptr;
  if (v.kind() != Value::Kind::Object) argument_error(index, type.full_name());
  Object* object = v.as_object().get();
  // The replacement is what gets checked against the type below, and a null from remap reads as
  // nil.
  if (object && remap) object = remap(object);
  if (object && !object->type_info().is_a(type)) argument_error(index, type.full_name());
  return object;
}

void* ValueStack::to_value(int index, const TypeInfo& type) {
  Value& v = at(index);
  // The class must match exactly, by address; unlike objects, a derived class is not accepted. The
  // pointer leads into the box, so writes through it change the stored value.
  if (v.kind() == Value::Kind::Boxed && &v.as_boxed()->type() == &type) return v.as_boxed()->data();
  if (v.is_nil() && type.value_ops().construct) {
    // nil reads as a default instance, kept alive for the call
    scratch_.push_back(std::make_unique<Boxed>(type, nullptr));
    // The instance has its own allocation, so this address holds when scratch_ grows for another
    // argument.
    return scratch_.back()->data();
  }
  argument_error(index, type.full_name());
}

Ref<Callable> ValueStack::to_callable(int index) {
  const Value& v = at(index);
  if (v.is_nil()) return {};
  if (v.kind() == Value::Kind::Callable) return v.as_callable();
  argument_error(index, "function");
}

Ref<Table> ValueStack::to_table(int index) {
  const Value& v = at(index);
  if (v.is_nil()) return {};
  if (v.kind() == Value::Kind::Table) return v.as_table();
  argument_error(index, "table");
}

int64_t ValueStack::length(int index) {
  const Value& v = at(index);
  if (v.kind() == Value::Kind::List) return static_cast<int64_t>(v.as_list().size());
  if (v.kind() == Value::Kind::Table && v.as_table()) return v.as_table()->length();
  if (v.is_nil()) return 0;
  argument_error(index, "list");
}

void ValueStack::push_element(int index, int64_t i) {
  // Taken by value because the push below may move the slots. For a list the copy shares the
  // elements, so it stays cheap.
  const Value v = at(index);
  if (v.kind() == Value::Kind::List) {
    if (i < 0 || i >= static_cast<int64_t>(v.as_list().size())) {
      push_nil();
    } else {
      push(v.as_list()[static_cast<size_t>(i)]);
    }
    return;
  }
  if (v.kind() == Value::Kind::Table && v.as_table()) {
    // Script tables count from 1, so element 0 is read under key 1.
    push(v.as_table()->get(Value(i + 1)));
    return;
  }
  argument_error(index, "list");
}

void ValueStack::for_each_pair(int index, void (*visit)(Stack&, void*), void* context) {
  // The copy keeps the container alive and in place while pushes and the visitor change the stack.
  const Value v = at(index);
  auto one = [&](const Value& key, const Value& value) {
    push(key);
    push(value);
    visit(*this, context);
    // Assumes the visitor left the height as it found it; otherwise this would remove the wrong
    // slots.
    pop(2);
  };
  // Nil passes through all branches without a visit, like an empty map.
  if (v.kind() == Value::Kind::Map) {
    for (const auto& [key, value] : v.as_map()) one(key, value);
  } else if (v.kind() == Value::Kind::Table && v.as_table()) {
    v.as_table()->for_each(one);
  } else if (!v.is_nil()) {
    argument_error(index, "map");
  }
}

void ValueStack::pop(int count) {
  // Checked first because the unsigned subtraction below would wrap around.
  if (count > top()) base::fail(base::FailureKind::IndexOutOfRange, "pop {} of {}", count, top());
  values_.resize(values_.size() - static_cast<size_t>(count));
}

void ValueStack::push_object(Object* object) { values_.emplace_back(Ref<Object>(object)); }

void ValueStack::push_value(const TypeInfo& type, const void* value) {
  values_.emplace_back(std::make_shared<Boxed>(type, value));
}

void ValueStack::push_callable(const Ref<Callable>& callable) {
  // A null callable becomes a real nil; stored as a Callable it would not pass the is_nil() tests
  // of the readers.
  if (callable) {
    values_.emplace_back(callable);
  } else {
    push_nil();
  }
}

void ValueStack::push_table(const Ref<Table>& table) {
  if (table) {
    values_.emplace_back(table);
  } else {
    push_nil();
  }
}

void ValueStack::push_new_list(int64_t size) {
  ValueList list;
  // The size is only a hint: a negative one reserves nothing and a huge one is capped at 1048576
  // entries, past which the list grows as needed.
  list.reserve(static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(size, 1 << 20))));
  values_.emplace_back(std::move(list));
}

void ValueStack::set_element(int list_index, int64_t i) {
  // The element must be on top. It is taken off before the list is looked up, so list_index has to
  // be an absolute position below it.
  Value element = std::move(values_.back());
  values_.pop_back();
  ValueList& list = at(list_index).edit_list();
  if (i < 0) base::fail(base::FailureKind::IndexOutOfRange, "list index {}", i);
  // Gaps are filled with nil: setting index 3 in a list of one grows it to four, with 1 and 2 nil.
  if (static_cast<size_t>(i) >= list.size()) list.resize(static_cast<size_t>(i) + 1);
  list[static_cast<size_t>(i)] = std::move(element);
}

void ValueStack::push_new_map() { values_.emplace_back(ValuePairs{}); }

void ValueStack::set_pair(int map_index) {
  Value value = std::move(values_.back());
  values_.pop_back();
  Value key = std::move(values_.back());
  values_.pop_back();
  ValuePairs& map = at(map_index).edit_map();
  // A linear search keeps keys unique: a repeated key keeps its place and takes the new value.
  // Each insertion therefore costs time in proportion to the map's size.
  for (auto& [k, v] : map) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  map.emplace_back(std::move(key), std::move(value));
}

}  // namespace reflect
