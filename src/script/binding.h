#pragma once
// Metatables of registered classes, their member closures and the Host tree.
#include "reflect/type.h"

struct lua_State;

namespace script {

/// Builds `Host` (every described class by its dotted name, client classes with a unique name also
/// directly under Host) and leaves it as a global.
void open_host(lua_State* L);
/// The class behind a class table at an index, or null.
const reflect::TypeInfo* class_of_table(lua_State* L, int index);

}  // namespace script
