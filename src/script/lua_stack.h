/*
 * Adapts a Lua thread's stack to the interface that host code uses to exchange arguments and
 * results, so that the code converting them need not know Lua.
 */
#pragma once
// The script state's own stack as a reflect::Stack.
#include "reflect/callable.h"
#include "reflect/stack.h"
#include "reflect/table.h"

struct lua_State;

namespace script {

// Holds nothing but the thread pointer, so making one per call is cheap, and several on the same
// thread see the same values.
class LuaStack final : public reflect::Stack {
 public:
  explicit LuaStack(lua_State* L) : L_(L) {}
  lua_State* state() const { return L_; }

  int top() const override;
  reflect::ValueKind kind(int index) const override;
  const reflect::TypeInfo* type_at(int index) const override;
  bool to_bool(int index) override;
  int64_t to_int(int index) override;
  double to_number(int index) override;
  std::optional<std::string_view> to_text(int index) override;
  reflect::Object* to_object(int index, const reflect::TypeInfo& type) override;
  void* to_value(int index, const reflect::TypeInfo& type) override;
  reflect::Ref<reflect::Callable> to_callable(int index) override;
  reflect::Ref<reflect::Table> to_table(int index) override;
  int64_t length(int index) override;
  // Positions count from zero: i = 0 pushes the element Lua numbers 1. set_element shifts in the
  // same way.
  void push_element(int index, int64_t i) override;
  void for_each_pair(int index, void (*visit)(reflect::Stack&, void*), void* context) override;
  void pop(int count) override;
  void push_nil() override;
  void push_bool(bool value) override;
  void push_int(int64_t value) override;
  void push_number(double value) override;
  void push_text(std::string_view value) override;
  void push_object(reflect::Object* object) override;
  void push_value(const reflect::TypeInfo& type, const void* value) override;
  void push_callable(const reflect::Ref<reflect::Callable>& callable) override;
  void push_table(const reflect::Ref<reflect::Table>& table) override;
  void push_new_list(int64_t size) override;
  void set_element(int list_index, int64_t i) override;
  void push_new_map() override;
  void set_pair(int map_index) override;

 private:
  // Not owned; the thread must outlive this object.
  lua_State* L_;
};

}  // namespace script
