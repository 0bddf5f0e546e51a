#pragma once
// The native functions the script host registers as globals of a new state.
struct lua_State;

namespace VUSK::Engine::Common {

class RegCommon {
 public:
  /// rpc_create_pack_cclosure.
  static void RegFunctions(lua_State* state);
};

}  // namespace VUSK::Engine::Common
