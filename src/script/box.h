#pragma once
// How host objects and values live inside the script state: one userdata each, led by a Box.
#include <cstddef>
#include <cstdint>

#include "reflect/object.h"
#include "reflect/type.h"

struct lua_State;

namespace script {

inline constexpr uint32_t kBoxMagic = 0x5655534Bu;

/// Userdata memory is aligned for pointers and doubles, so a value class may not ask for more.
struct Box {
  uint32_t magic = kBoxMagic;
  const reflect::TypeInfo* type = nullptr;
  reflect::Object* object = nullptr;  ///< retained; null for a value, whose bytes follow the box

  void* self() { return object ? static_cast<void*>(object) : static_cast<void*>(this + 1); }
};

/// The box at a stack index, or null when the value is not one of ours.
Box* to_box(lua_State* L, int index);

/// Pushes the one userdata of an object (made on first push); nil for null.
void push_object(lua_State* L, reflect::Object* object);
/// Gives the userdata of an object rebuilt in place as a subclass, when it has one, the object's
/// new class, so that every script value holding it sees the subclass.
void retype_object(lua_State* L, reflect::Object& object);
/// Pushes a new userdata holding a copy of a value.
void push_value(lua_State* L, const reflect::TypeInfo& type, const void* value);
/// Pushes a host callable as a script function.
void push_native_callable(lua_State* L, const reflect::Ref<reflect::Callable>& callable);
/// The host callable behind a script function made by push_native_callable, or null.
reflect::Callable* to_native_callable(lua_State* L, int index);
/// A handle on the script function or table at an index.
reflect::Ref<reflect::Callable> hold_function(lua_State* L, int index);
reflect::Ref<reflect::Table> hold_table(lua_State* L, int index);
/// Pushes what a handle refers to, when it belongs to this state; returns false otherwise.
bool push_held(lua_State* L, const reflect::Object* handle);

}  // namespace script
