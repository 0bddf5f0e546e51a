/*
 * Reads and writes script values for host code through the reflect::Stack interface. Readers check
 * the Lua type first and report a mismatch through argument_error; several take nil as an empty
 * result. Host objects and values pass through boxes, while functions and tables become handles
 * that return as the original when pushed into their own state. List positions count from zero on
 * the host side and from one in Lua.
 */
#include "script/lua_stack.h"

#include <cmath>
#include <limits>

#include "lua.hpp"
#include "script/box.h"

namespace script {

using reflect::ValueKind;

namespace {

int64_t clamp_to_int(lua_Number d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63, one past the largest int64_t, so casting it or anything above would be
  // undefined.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

int LuaStack::top() const { return lua_gettop(L_); }

ValueKind LuaStack::kind(int index) const {
  switch (lua_type(L_, index)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return ValueKind::Nil;
    case LUA_TBOOLEAN:
      return ValueKind::Bool;
    case LUA_TNUMBER:
      // Goes by how the number is stored: 3 is an Integer but 3.0 is a Number, though to_int reads
      // both as 3.
      return lua_isinteger(L_, index) ? ValueKind::Integer : ValueKind::Number;
    case LUA_TSTRING:
      return ValueKind::Text;
    case LUA_TFUNCTION:
      return ValueKind::Function;
    case LUA_TTABLE:
      return ValueKind::Table;
    case LUA_TUSERDATA:
      if (Box* box = to_box(L_, index)) return box->object ? ValueKind::Object : ValueKind::Value;
      return ValueKind::Other;
    default:
      return ValueKind::Other;
  }
}

const reflect::TypeInfo* LuaStack::type_at(int index) const {
  Box* box = to_box(L_, index);
  return box ? box->type : nullptr;
}

bool LuaStack::to_bool(int index) {
  const int type = lua_type(L_, index);
  if (type == LUA_TBOOLEAN) return lua_toboolean(L_, index) != 0;
  if (type == LUA_TNIL || type == LUA_TNONE) return false;
  argument_error(index, "boolean");
}

int64_t LuaStack::to_int(int index) {
  int is_integer = 0;
  // Also takes 3.0 and the string "42". The number 3.7 fails here and is cut to 3 below, while the
  // string "3.7" is an argument error.
  const lua_Integer i = lua_tointegerx(L_, index, &is_integer);
  if (is_integer) return i;
  if (lua_type(L_, index) == LUA_TNUMBER) return clamp_to_int(lua_tonumber(L_, index));
  argument_error(index, "number");
}

double LuaStack::to_number(int index) {
  // Stricter than to_int: a numeric string is refused.
  if (lua_type(L_, index) == LUA_TNUMBER) return lua_tonumber(L_, index);
  argument_error(index, "number");
}

std::optional<std::string_view> LuaStack::to_text(int index) {
  const int type = lua_type(L_, index);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    size_t length = 0;
    // A number is turned into a string in its stack slot, and the view points at Lua's own bytes,
    // so it holds only while that string stays reachable.
    const char* text = lua_tolstring(L_, index, &length);
    return std::string_view(text, length);
  }
  if (type == LUA_TNIL || type == LUA_TNONE) return std::nullopt;
  argument_error(index, "string");
}

reflect::Object* LuaStack::to_object(int index, const reflect::TypeInfo& type) {
  if (lua_isnoneornil(L_, index)) return nullptr;
  Box* box = to_box(L_, index);
  // Subclasses pass, but a boxed value does not, as it has no object.
  if (!box || !box->object || !box->type->is_a(type)) argument_error(index, type.full_name());
  return box->object;
}

void* LuaStack::to_value(int index, const reflect::TypeInfo& type) {
  Box* box = to_box(L_, index);
  // The type must match exactly, since the caller gets the raw bytes.
  if (!box || box->object || box->type != &type) argument_error(index, type.full_name());
  // Points into the userdata itself, so a write through it changes the script's value.
  return box->self();
}

reflect::Ref<reflect::Callable> LuaStack::to_callable(int index) {
  const int type = lua_type(L_, index);
  if (type == LUA_TNIL || type == LUA_TNONE) return {};
  if (type != LUA_TFUNCTION) argument_error(index, "function");
  // A host callable that went through a script comes back as itself instead of being wrapped a
  // second time.
  if (reflect::Callable* native = to_native_callable(L_, index))
    return reflect::Ref<reflect::Callable>(native);
  return hold_function(L_, index);
}

reflect::Ref<reflect::Table> LuaStack::to_table(int index) {
  const int type = lua_type(L_, index);
  if (type == LUA_TNIL || type == LUA_TNONE) return {};
  if (type != LUA_TTABLE) argument_error(index, "table");
  return hold_table(L_, index);
}

int64_t LuaStack::length(int index) {
  if (lua_type(L_, index) != LUA_TTABLE) argument_error(index, "table");
  // The raw length, which ignores __len.
  return static_cast<int64_t>(lua_rawlen(L_, index));
}

void LuaStack::push_element(int index, int64_t i) { lua_rawgeti(L_, index, i + 1); }

void LuaStack::for_each_pair(int index, void (*visit)(reflect::Stack&, void*), void* context) {
  if (lua_type(L_, index) != LUA_TTABLE) argument_error(index, "table");
  const int table = lua_absindex(L_, index);
  lua_pushnil(L_);
  while (lua_next(L_, table) != 0) {
    // Copies, so that reading a number key as text cannot disturb the walk.
    lua_pushvalue(L_, -2);
    lua_pushvalue(L_, -2);
    visit(*this, context);
    // Drops both copies and the value, leaving the key for lua_next. The visitor sees the key at
    // -2 and the value at -1 and must leave both in place.
    lua_pop(L_, 3);
  }
}

void LuaStack::pop(int count) { lua_pop(L_, count); }
void LuaStack::push_nil() { lua_pushnil(L_); }
void LuaStack::push_bool(bool value) { lua_pushboolean(L_, value); }
void LuaStack::push_int(int64_t value) { lua_pushinteger(L_, value); }
void LuaStack::push_number(double value) { lua_pushnumber(L_, value); }
void LuaStack::push_text(std::string_view value) { lua_pushlstring(L_, value.data(), value.size()); }
void LuaStack::push_object(reflect::Object* object) { script::push_object(L_, object); }
void LuaStack::push_value(const reflect::TypeInfo& type, const void* value) {
  script::push_value(L_, type, value);
}

void LuaStack::push_callable(const reflect::Ref<reflect::Callable>& callable) {
  if (!callable) {
    lua_pushnil(L_);
  } else if (!push_held(L_, callable.get())) {
    // Reached by host callables and by script functions of another state.
    push_native_callable(L_, callable);
  }
}

void LuaStack::push_table(const reflect::Ref<reflect::Table>& table) {
  // A table this state does not hold has no wrapper to stand for it, so it arrives as nil.
  if (!table || !push_held(L_, table.get())) lua_pushnil(L_);
}

void LuaStack::push_new_list(int64_t size) {
  // The size is just a hint for preallocation: -1 becomes 0 and huge counts stop at 1048576, yet
  // the list can still grow past that.
  lua_createtable(L_, static_cast<int>(std::clamp<int64_t>(size, 0, 1 << 20)), 0);
}
void LuaStack::set_element(int list_index, int64_t i) { lua_rawseti(L_, list_index, i + 1); }
void LuaStack::push_new_map() { lua_newtable(L_); }
// Expects the key below the value on top and pops both.
void LuaStack::set_pair(int map_index) { lua_rawset(L_, map_index); }

}  // namespace script
