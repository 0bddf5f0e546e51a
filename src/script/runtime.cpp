#include "script/runtime.h"

#include <string>

#include "lua.hpp"
#include "script/binding.h"
#include "script/box.h"
#include "script/bridge_table.h"
#include "script/errors.h"
#include "script/script_step.h"

namespace script {

namespace {

// One constant, shared with the packing tool through tolua_scramble. It only scrambles: the chunks
// are not secret, they are just not plain text in the package.
constexpr uint64_t kChunkSeed = 0x5655534B4C554121ull;

const char* kSerializedKey = "vusk.serialized";

}  // namespace

void RegisterWrapDLLFun(lua_State* L) { open_host(L); }

void PropertySerializer_Register(lua_State* L) {
  open_bridge(L);
  open_steps(L);
}

void Serializable_Register(lua_State* L) {
  // The slot that keeps the last serialised value alive between two reads.
  lua_pushnil(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kSerializedKey);
}

std::optional<std::string_view> tolua_tolstring(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::nullopt;
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return std::string_view(text, length);
}

std::optional<std::string_view> Serializable_GetStrByStringOrUData(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) return tolua_tolstring(L, index);
  if (!to_box(L, index)) return std::nullopt;
  index = lua_absindex(L, index);
  if (lua_getfield(L, index, "Serialize") != LUA_TFUNCTION) {
    lua_pop(L, 1);
    return std::nullopt;
  }
  lua_pushvalue(L, index);
  lua_call(L, 1, 1);  // a failure is the caller's script error
  if (lua_type(L, -1) != LUA_TSTRING) {
    lua_pop(L, 1);
    return std::nullopt;
  }
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, kSerializedKey);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  lua_pop(L, 1);
  return std::string_view(text, length);
}

void tolua_scramble(uint8_t* bytes, size_t length) {
  uint64_t state = kChunkSeed ^ (static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15ull);
  for (size_t i = 0; i < length; ++i) {
    // xorshift64*: a cheap stream that depends on every byte's position
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    bytes[i] ^= static_cast<uint8_t>((state * 0x2545F4914F6CDD1Dull) >> 56);
  }
}

void tolua_ddfile(uint8_t* bytes, size_t length) { tolua_scramble(bytes, length); }

}  // namespace script
