/*
 * Raises script errors from host text and turns error values back into text, adding a stack trace
 * when used as a message handler.
 */
#include "script/errors.h"

#include "lua.hpp"

namespace script {

void raise_error(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
  lua_error(L);
  __builtin_unreachable();
}

std::string error_text(lua_State* L, int index) {
  size_t length = 0;
  if (const char* text = lua_tolstring(L, index, &length)) return std::string(text, length);
  return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

int traceback_handler(lua_State* L) {
  std::string message = error_text(L, 1);
  // Level 1 leaves this handler itself out of the trace.
  luaL_traceback(L, L, message.c_str(), 1);
  return 1;
}

}  // namespace script
