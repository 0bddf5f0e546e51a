#pragma once
// A self-contained value of any kind a member can take: used for defaults, copies and calls by name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "reflect/object.h"

namespace reflect {

class Callable;
class Table;
class TypeInfo;
class Value;

using ValueList = std::vector<Value>;
using ValuePairs = std::vector<std::pair<Value, Value>>;

/// An instance of a value class, owned.
class Boxed {
 public:
  Boxed(const TypeInfo& type, const void* from);  ///< copies; default-constructs when `from` is null
  ~Boxed();
  Boxed(const Boxed&) = delete;
  Boxed& operator=(const Boxed&) = delete;
  const TypeInfo& type() const { return *type_; }
  void* data() { return data_; }
  const void* data() const { return data_; }

 private:
  const TypeInfo* type_;
  void* data_;
};

class Value {
 public:
  enum class Kind : uint8_t { Nil, Bool, Integer, Number, Text, Object, Boxed, Callable, Table, List, Map };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(int v) : data_(int64_t{v}) {}
  Value(int64_t v) : data_(v) {}
  Value(uint64_t v) : data_(static_cast<int64_t>(v)) {}  // bit pattern kept, as scripts see it
  Value(double v) : data_(v) {}
  Value(float v) : data_(double{v}) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(Ref<Object> v) : data_(std::move(v)) {}
  Value(std::shared_ptr<Boxed> v) : data_(std::move(v)) {}
  Value(Ref<Callable> v);
  Value(Ref<Table> v);
  Value(ValueList v) : data_(std::make_shared<ValueList>(std::move(v))) {}
  Value(ValuePairs v) : data_(std::make_shared<ValuePairs>(std::move(v))) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>>>
  Value(Ref<T> v) : Value(Ref<Object>(std::move(v))) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_nil() const { return kind() == Kind::Nil; }

  bool as_bool() const { return std::get<bool>(data_); }
  int64_t as_int() const { return std::get<int64_t>(data_); }
  double as_number() const { return std::get<double>(data_); }
  const std::string& as_text() const { return std::get<std::string>(data_); }
  const Ref<Object>& as_object() const { return std::get<Ref<Object>>(data_); }
  const std::shared_ptr<Boxed>& as_boxed() const { return std::get<std::shared_ptr<Boxed>>(data_); }
  Ref<Callable> as_callable() const;
  Ref<Table> as_table() const;
  const ValueList& as_list() const { return *std::get<std::shared_ptr<ValueList>>(data_); }
  const ValuePairs& as_map() const { return *std::get<std::shared_ptr<ValuePairs>>(data_); }
  ValueList& edit_list() { return *std::get<std::shared_ptr<ValueList>>(data_); }
  ValuePairs& edit_map() { return *std::get<std::shared_ptr<ValuePairs>>(data_); }

  /// Shallow for objects, callables and tables (by identity); deep for lists, maps and boxes.
  friend bool operator==(const Value& a, const Value& b);

 private:
  // Callables and tables are kept as Ref<Object> so that this header needs no more than a declaration.
  struct CallableRef {
    Ref<Object> ref;
  };
  struct TableRef {
    Ref<Object> ref;
  };
  std::variant<std::monostate, bool, int64_t, double, std::string, Ref<Object>, std::shared_ptr<Boxed>,
               CallableRef, TableRef, std::shared_ptr<ValueList>, std::shared_ptr<ValuePairs>>
      data_;
};

}  // namespace reflect
