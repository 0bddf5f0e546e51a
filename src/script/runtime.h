#pragma once
// The script runtime's native entry points, as the client's script host calls them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct lua_State;

namespace script {

/// The bindings of every registered class: the `Host` tree.
void RegisterWrapDLLFun(lua_State* L);
/// Access by name at run time: `bridge.members`, `bridge.hotfix`, `bridge.alive`, `bridge.isnull`, and
/// script functions as steps (`bridge.step`).
void PropertySerializer_Register(lua_State* L);
/// Host values that write themselves as bytes: a registered class with a `Serialize` method
/// returning text is taken wherever a byte string is read (see Serializable_GetStrByStringOrUData).
void Serializable_Register(lua_State* L);

/// The bytes of a string, or of a host value that serialises itself, at an index; nothing otherwise.
/// Valid while the value stays on the stack (a serialised value is kept in the state's registry
/// until the next call).
std::optional<std::string_view> Serializable_GetStrByStringOrUData(lua_State* L, int index);
/// The bytes of a string or a number at an index; nothing otherwise.
std::optional<std::string_view> tolua_tolstring(lua_State* L, int index);

/// Restores a stored script chunk in place: stored chunks are scrambled, byte for byte, with a key
/// stream seeded from their length. Scrambling is its own inverse (see tolua_scramble).
void tolua_ddfile(uint8_t* bytes, size_t length);
/// Turns chunk bytes into their stored form, for the packing tool.
void tolua_scramble(uint8_t* bytes, size_t length);

}  // namespace script
