/*
 * Holds the parts of Boxed and Value that need the full callable, table and type classes, and the
 * codec that carries a Value to and from a Stack. Reading picks the stack accessor by the slot's
 * kind, and pushing recurses through lists and maps. Equality goes by kind first, then by content
 * or identity.
 */
#include "reflect/value.h"

#include <cstdlib>
#include <new>

#include "reflect/callable.h"
#include "reflect/codec.h"
#include "reflect/table.h"
#include "reflect/type.h"

namespace reflect {

Boxed::Boxed(const TypeInfo& type, const void* from) : type_(&type) {
  const ValueOps& ops = type.value_ops();
  // Raw storage comes first; the class's own operations then build the instance in it. The box
  // keeps only the address of the type, which must outlive it.
  data_ = ::operator new(ops.size, std::align_val_t(ops.align));
  if (from && ops.copy) {
    ops.copy(data_, from);
  } else if (ops.construct) {
    ops.construct(data_);
  } else {
    ::operator delete(data_, std::align_val_t(ops.align));
    // The storage is released before failing because the destructor does not run when a
    // constructor throws.
    base::fail(base::FailureKind::InvalidOperation, "{} cannot be {}", type.full_name(),
               from ? "copied" : "made without arguments");
  }
}

Boxed::~Boxed() {
  // The destructor needs the storage intact, so it runs first; the release must name the same
  // alignment as the allocation.
  type_->value_ops().destruct(data_);
  ::operator delete(data_, std::align_val_t(type_->value_ops().align));
}

// The wrapper structs give callables and tables their own variant index, which is what kind()
// reports.
Value::Value(Ref<Callable> v) : data_(CallableRef{Ref<Object>(v.get())}) {}
Value::Value(Ref<Table> v) : data_(TableRef{Ref<Object>(v.get())}) {}

Ref<Callable> Value::as_callable() const {
  // The downcast holds because a CallableRef is filled only from a Ref<Callable>. On a value of
  // another kind std::get throws.
  return Ref<Callable>(static_cast<Callable*>(std::get<CallableRef>(data_).ref.get()));
}
Ref<Table> Value::as_table() const {
  return Ref<Table>(static_cast<Table*>(std::get<TableRef>(data_).ref.get()));
}

bool operator==(const Value& a, const Value& b) {
  // No conversion between kinds: integer 1 and number 1.0 are unequal.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::Nil:
      return true;
    case Value::Kind::Bool:
      return a.as_bool() == b.as_bool();
    case Value::Kind::Integer:
      return a.as_int() == b.as_int();
    case Value::Kind::Number:
      return a.as_number() == b.as_number();
    case Value::Kind::Text:
      return a.as_text() == b.as_text();
    case Value::Kind::Object:
      return a.as_object() == b.as_object();
    case Value::Kind::Boxed: {
      const Boxed& x = *a.as_boxed();
      const Boxed& y = *b.as_boxed();
      if (&x.type() != &y.type()) return false;
      auto equal = x.type().value_ops().equal;
      // A class without an equality operation has boxes equal only to themselves.
      return equal ? equal(x.data(), y.data()) : &x == &y;
    }
    case Value::Kind::Callable:
      // Two distinct callables still match when their identities do; a null one matches only
      // another null.
      return a.as_callable().get() == b.as_callable().get() ||
             (a.as_callable() && b.as_callable() &&
              a.as_callable()->identity() == b.as_callable()->identity());
    case Value::Kind::Table:
      return a.as_table() == b.as_table();
    case Value::Kind::List:
      return a.as_list() == b.as_list();
    case Value::Kind::Map:
      // Pairs are compared in stored order, so the same pairs added in another order make an
      // unequal map.
      return a.as_map() == b.as_map();
  }
  return false;
}

Value Codec<Value>::get(Stack& s, int i) {
  switch (s.kind(i)) {
    case ValueKind::Nil:
      return Value();
    case ValueKind::Bool:
      return Value(s.to_bool(i));
    case ValueKind::Integer:
      return Value(s.to_int(i));
    case ValueKind::Number:
      return Value(s.to_number(i));
    case ValueKind::Text:
      // The text is copied because the view lasts only as long as the stack's value.
      return Value(std::string(*s.to_text(i)));
    case ValueKind::Object:
      return Value(Ref<Object>(s.to_object(i, type_of<Object>())));
    case ValueKind::Value: {
      const TypeInfo* type = s.type_at(i);
      // The box copies the instance, so the result does not depend on the stack slot.
      return Value(std::make_shared<Boxed>(*type, s.to_value(i, *type)));
    }
    case ValueKind::Function:
      return Value(s.to_callable(i));
    case ValueKind::Table:
      return Value(s.to_table(i));
    case ValueKind::Other:
      return Value();
  }
  return Value();
}

void Codec<Value>::push(Stack& s, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Nil:
      s.push_nil();
      return;
    case Value::Kind::Bool:
      s.push_bool(v.as_bool());
      return;
    case Value::Kind::Integer:
      s.push_int(v.as_int());
      return;
    case Value::Kind::Number:
      s.push_number(v.as_number());
      return;
    case Value::Kind::Text:
      s.push_text(v.as_text());
      return;
    case Value::Kind::Object:
      s.push_object(v.as_object().get());
      return;
    case Value::Kind::Boxed:
      s.push_value(v.as_boxed()->type(), v.as_boxed()->data());
      return;
    case Value::Kind::Callable:
      s.push_callable(v.as_callable());
      return;
    case Value::Kind::Table:
      s.push_table(v.as_table());
      return;
    case Value::Kind::List: {
      s.push_new_list(static_cast<int64_t>(v.as_list().size()));
      // Kept as an absolute index because each element pushed moves the top. With the list at 4,
      // an element lands at 5 and set_element brings the top back to 4.
      const int list = s.top();
      for (size_t k = 0; k < v.as_list().size(); ++k) {
        push(s, v.as_list()[k]);
        s.set_element(list, static_cast<int64_t>(k));
      }
      return;
    }
    case Value::Kind::Map: {
      s.push_new_map();
      const int map = s.top();
      for (const auto& [key, value] : v.as_map()) {
        // The key goes first, since set_pair pops the value and then the key.
        push(s, key);
        push(s, value);
        s.set_pair(map);
      }
      return;
    }
  }
}

}  // namespace reflect
