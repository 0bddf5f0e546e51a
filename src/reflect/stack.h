#pragma once
// The value stack that every member thunk reads its arguments from and pushes its results to.
// Scripts, templates, copies and by-name calls each provide one; the codecs are shared.
#include <cstdint>
#include <optional>
#include <string_view>

#include "reflect/object.h"

namespace reflect {

class Callable;
class Table;

enum class ValueKind : uint8_t { Nil, Bool, Integer, Number, Text, Object, Value, Function, Table, Other };

std::string_view value_kind_name(ValueKind kind);

/// Indexes are absolute positions from 1, as in the script state. Readers throw base::Failure of kind
/// Argument when a value does not fit; the message names the argument relative to `arg_base`.
class Stack {
 public:
  virtual ~Stack() = default;

  virtual int top() const = 0;
  virtual ValueKind kind(int index) const = 0;
  /// The registered class of an object or value at the index, or null.
  virtual const TypeInfo* type_at(int index) const = 0;

  virtual bool to_bool(int index) = 0;
  virtual int64_t to_int(int index) = 0;  ///< floats are truncated and clamped, NaN gives 0
  virtual double to_number(int index) = 0;
  virtual std::optional<std::string_view> to_text(
      int index) = 0;  ///< nullopt for nil; valid while the value is
  virtual Object* to_object(int index, const TypeInfo& type) = 0;  ///< null for nil
  virtual void* to_value(int index, const TypeInfo& type) = 0;     ///< a value-class instance
  virtual Ref<Callable> to_callable(int index) = 0;                ///< null for nil
  virtual Ref<Table> to_table(int index) = 0;                      ///< null for nil

  /// Sequences: count and element i (from 0) pushed on top. Maps: each pair pushed as key, value.
  virtual int64_t length(int index) = 0;
  virtual void push_element(int index, int64_t i) = 0;
  /// Calls `visit` with the key at top()-1 and the value at top(); both are popped after each visit.
  virtual void for_each_pair(int index, void (*visit)(Stack&, void*), void* context) = 0;

  virtual void pop(int count = 1) = 0;
  virtual void push_nil() = 0;
  virtual void push_bool(bool value) = 0;
  virtual void push_int(int64_t value) = 0;
  virtual void push_number(double value) = 0;
  virtual void push_text(std::string_view value) = 0;
  virtual void push_object(Object* object) = 0;                          ///< null pushes nil
  virtual void push_value(const TypeInfo& type, const void* value) = 0;  ///< copies
  virtual void push_callable(const Ref<Callable>& callable) = 0;
  virtual void push_table(const Ref<Table>& table) = 0;
  /// New sequence (`size` is a hint) and map; set_element pops the top into list[i].
  virtual void push_new_list(int64_t size) = 0;
  virtual void set_element(int list_index, int64_t i) = 0;
  virtual void push_new_map() = 0;
  virtual void set_pair(int map_index) = 0;  ///< pops value, then key

  [[noreturn]] void argument_error(int index, std::string_view expected);

  int arg_base = 0;  ///< index of the slot before the first argument, for messages
};

}  // namespace reflect
