/*
 * Lets code that speaks the Stack interface work on an ordinary list held in memory. The inline
 * pushes append to the end of one ValueList and top() is that list's size, so what a caller pushes
 * can be read back by index through the same object. Values converted for to_value go to a second
 * store beside the list.
 */
#pragma once
// A Stack of plain values: calls by name, copies of objects, defaults of arguments.
#include <functional>
#include <memory>
#include <vector>

#include "reflect/stack.h"
#include "reflect/value.h"

namespace reflect {

class ValueStack final : public Stack {
 public:
  ValueStack() = default;
  // Takes over the list, so top() starts at its size and later pushes land behind the given
  // values.
  explicit ValueStack(ValueList values) : values_(std::move(values)) {}

  /// Applied to every object read, so that a copy refers to its own parts instead of the original's.
  std::function<Object*(Object*)> remap;

  void push(Value value) { values_.push_back(std::move(value)); }
  const Value& at(int index) const;
  Value& at(int index);
  // The live list and not a copy: later pushes and pops show through it.
  const ValueList& values() const { return values_; }

  int top() const override { return static_cast<int>(values_.size()); }
  ValueKind kind(int index) const override;
  const TypeInfo* type_at(int index) const override;
  bool to_bool(int index) override;
  int64_t to_int(int index) override;
  double to_number(int index) override;
  std::optional<std::string_view> to_text(int index) override;
  Object* to_object(int index, const TypeInfo& type) override;
  void* to_value(int index, const TypeInfo& type) override;
  Ref<Callable> to_callable(int index) override;
  Ref<Table> to_table(int index) override;
  int64_t length(int index) override;
  void push_element(int index, int64_t i) override;
  void for_each_pair(int index, void (*visit)(Stack&, void*), void* context) override;
  void pop(int count) override;
  // A default-constructed Value stands for nil.
  void push_nil() override { values_.emplace_back(); }
  void push_bool(bool value) override { values_.emplace_back(value); }
  void push_int(int64_t value) override { values_.emplace_back(value); }
  void push_number(double value) override { values_.emplace_back(value); }
  void push_text(std::string_view value) override { values_.emplace_back(value); }
  void push_object(Object* object) override;
  void push_value(const TypeInfo& type, const void* value) override;
  void push_callable(const Ref<Callable>& callable) override;
  void push_table(const Ref<Table>& table) override;
  void push_new_list(int64_t size) override;
  void set_element(int list_index, int64_t i) override;
  void push_new_map() override;
  void set_pair(int map_index) override;

 private:
  ValueList values_;
  // Held by pointer so that a Boxed keeps its address when a later conversion makes the vector
  // grow.
  std::vector<std::unique_ptr<Boxed>> scratch_;  // values converted for to_value, kept for the call
};

}  // namespace reflect
