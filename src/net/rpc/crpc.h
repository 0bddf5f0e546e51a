#pragma once
// The script-callable packer of outgoing calls, and the reader of incoming values, over the wire
// format of base/wire.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/buffer/buffer.h"
#include "net/rpc/lua_rpc.h"

struct lua_State;

namespace VUSK::Engine::RPC {

class CRPC {
 public:
  /// rpc_create_pack_cclosure(funcId, format, connection, tableSNO): a closure holding the four.
  static int l_create_pack_cclosure(lua_State* L);
  /// closure(first, connection, value1, ...): packs one call and sends it through the connection.
  /// A value too long for its length field, or a call past the buffer cap, is a script error and
  /// sends nothing.
  static int l_pack(lua_State* L);
  /// Reads the values of one format from `beginindex` past the read position. The count of values
  /// read, or -1 when bytes are missing. Throws on a character that is no format letter or a
  /// negative length.
  static int l_unpack(Common::CBuffer& buffer, int beginindex, int64_t& nReadLen,
                      const std::string& lpszArgFormat, LuaRPC& rpc);

  static bool IsTypeLetter(char c);
  static bool IsSeparator(char c);
  /// The count of type letters in a format.
  static int32_t CountArgs(std::string_view format);
};

}  // namespace VUSK::Engine::RPC
