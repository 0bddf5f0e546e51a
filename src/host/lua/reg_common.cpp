/*
 * Adds the RPC packing function as a script global, then lets the voice recording class register
 * its functions on the same state.
 */
#include "host/lua/reg_common.h"

#include "lua.hpp"
#include "net/rpc/crpc.h"
#include "platform/voice/recording_info_mgr.h"

namespace VUSK::Engine::Common {

void RegCommon::RegFunctions(lua_State* state) {
  lua_register(state, "rpc_create_pack_cclosure", &RPC::CRPC::l_create_pack_cclosure);
  VUSK::UI::CRecordingInfoMgr::RegisterNativeFunctions(state);
}

}  // namespace VUSK::Engine::Common
