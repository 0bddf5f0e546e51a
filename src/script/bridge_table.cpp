/*
 * Lets scripts swap host methods for script functions, list a class's member names and test
 * whether an object still lives. Hotfixing and listing start from a class table resolved to its
 * TypeInfo, while the two tests look at the box behind a userdata. Replacements are held in the
 * class's hotfix slots and also noted in the state's link.
 */
#include "script/bridge_table.h"

#include <algorithm>
#include <set>
#include <string>

#include "lua.hpp"
#include "reflect/hotfix.h"
#include "reflect/registry.h"
#include "script/binding.h"
#include "script/box.h"
#include "script/errors.h"
#include "script/link.h"

namespace script {

namespace {

const reflect::TypeInfo& check_class(lua_State* L, int index) {
  const reflect::TypeInfo* type = class_of_table(L, index);
  if (!type) raise_error(L, "bridge: a class table expected");
  return *type;
}

// Fills (or, with nil, clears) every slot of one method name: slot 0 and any further overloads.
void replace(lua_State* L, const reflect::TypeInfo& type, const std::string& name, int function) {
  const bool constructor = name == ".ctor";
  int found = 0;
  for (int k = 0; k < 100; ++k) {
    // For k = 0 a method Run is looked up as __Hotfix0_Run, and the constructor, named .ctor, as
    // _c__Hotfix0_ctor.
    const std::string slot_name = constructor ? "_c__Hotfix" + std::to_string(k) + "_ctor"
                                              : "__Hotfix" + std::to_string(k) + "_" + name;
    reflect::HotfixSlot* slot = reflect::Registry::get().slot(type, slot_name);
    // Slot numbers may have gaps, so a missing one does not end the search.
    if (!slot) continue;
    slot->fn = lua_isnoneornil(L, function) ? reflect::Ref<reflect::Callable>() : hold_function(L, function);
    if (slot->fn) link_of(L).hotfixed.emplace_back(slot, slot->fn.get());
    ++found;
  }
  if (!found) raise_error(L, "bridge.hotfix: " + type.name() + "." + name + " is not replaceable");
}

int hotfix(lua_State* L) {
  const reflect::TypeInfo& type = check_class(L, 1);
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
      // Tested before lua_tostring, which would turn a number key into a string in place and upset
      // lua_next.
      if (lua_type(L, -2) != LUA_TSTRING) raise_error(L, "bridge.hotfix: method names expected as keys");
      // lua_next yields no nil values, so the table form only fills slots; clearing takes a name
      // with nil.
      if (!lua_isfunction(L, -1)) raise_error(L, "bridge.hotfix: functions expected as values");
      replace(L, type, lua_tostring(L, -2), lua_gettop(L));
      lua_pop(L, 1);
    }
  } else {
    const char* name = luaL_checkstring(L, 2);
    if (!lua_isnoneornil(L, 3)) luaL_checktype(L, 3, LUA_TFUNCTION);
    replace(L, type, name, 3);
  }
  type.open();
  return 0;
}

int members(lua_State* L) {
  const reflect::TypeInfo& type = check_class(L, 1);
  std::set<std::string> names;
  for (const reflect::Member* m : type.members()) {
    // Overloads share a name, which the set keeps once and in sorted order.
    if (!m->is_private || type.opened()) names.insert(m->name);
  }
  lua_createtable(L, static_cast<int>(names.size()), 0);
  lua_Integer i = 0;
  for (const auto& name : names) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

int alive(lua_State* L) {
  Box* box = to_box(L, 1);
  lua_pushboolean(L, box && box->object && !box->object->destroyed());
  return 1;
}

// As the engine's own null test: nil and destroyed objects are null.
int isnull(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_pushboolean(L, true);
    return 1;
  }
  Box* box = to_box(L, 1);
  // A number, a plain table or a boxed value is neither null nor alive: both tests answer false.
  lua_pushboolean(L, box && box->object && box->object->destroyed());
  return 1;
}

}  // namespace

void open_bridge(lua_State* L) {
  static const luaL_Reg functions[] = {
      {"hotfix", &hotfix}, {"members", &members}, {"alive", &alive}, {"isnull", &isnull}, {nullptr, nullptr}};
  luaL_newlib(L, functions);
  lua_setglobal(L, "bridge");
}

}  // namespace script
