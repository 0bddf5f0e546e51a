/*
 * Turns script calls into wire messages and wire messages back into values. A pack closure carries
 * its call id, format, connection and table number as upvalues; calling it writes the header and
 * then the values into a pooled buffer, which goes to the connection given in that call. Unpacking
 * walks the same kind of format over received bytes and fills the slots of a LuaRPC. Both
 * directions leave the format rules to base/wire and supply only the source and the sink of the
 * values.
 */
#include "net/rpc/crpc.h"

#include "base/wire.h"
#include "host/logging/d.h"
#include "lua.hpp"
#include "net/buffer/buffer_mgr.h"
#include "net/rpc/rpc_connection.h"
#include "qa/socket_match_mgr.h"
#include "script/box.h"
#include "script/errors.h"
#include "script/runtime.h"

namespace VUSK::Engine::RPC {

using Common::CBuffer;
using Common::CBufferMgr;

namespace {

namespace wire = base::wire;

// The buffer of a call being packed; back to the pool unless handed on, also when a script error
// unwinds the packer.
struct PackBuffer {
  // Owned here until l_pack moves it into SendData. The move leaves the reference empty, and the
  // destructor then does nothing.
  reflect::Ref<CBuffer> buffer = CBufferMgr::Inst().CreateBuffer();
  ~PackBuffer() {
    if (!buffer.none()) CBufferMgr::Inst().ReleaseBuffer(std::move(buffer));
  }
};

// The script's values from argument 3 on, one per letter.
class StackValues {
 public:
  explicit StackValues(lua_State* L) : L(L) {}
  bool boolean() { return lua_toboolean(L, m_Index++) != 0; }
  // Keeps integers exact in 64 bits. Only a true Lua integer takes that path: 3 does, while 3.0
  // and the string "12" go on as floating point, and a value that is no number raises a script
  // error.
  wire::Number number() {
    const int index = m_Index++;
    if (lua_isinteger(L, index)) return {true, lua_tointeger(L, index), 0};
    return {false, 0, luaL_checknumber(L, index)};
  }
  std::optional<std::string_view> text() { return script::tolua_tolstring(L, m_Index++); }
  std::optional<std::string_view> bytes() { return script::Serializable_GetStrByStringOrUData(L, m_Index++); }

 private:
  lua_State* L;
  // Arguments 1 and 2 are the caller's first value and the connection. In closure(first, conn, 7,
  // "a") the 7 is read at index 3 and "a" at 4, so reads must follow the format's order.
  int m_Index = 3;
};

// Writes each field into the send buffer and reports it to the match-entry capture.
class Packer {
 public:
  Packer(lua_State* L, CBuffer& buffer, uint16_t funcId)
      : L(L), m_Buffer(buffer), m_FuncId(funcId), m_Capture(*SocketMatchMgr::Instance()) {}

  template <class T>
  void field(T value) {
    // The capture comes after the write, so it is not given a field that did not fit.
    if (m_Buffer.Write(value) == 0) over_cap();
    m_Capture.WriteBuffer(m_FuncId, value);
  }
  void body(base::ByteView bytes) {
    if (m_Buffer.Write(bytes) == 0) over_cap();
    m_Capture.WriteBuffer(m_FuncId, bytes, static_cast<int32_t>(bytes.size()));
  }

 private:
  [[noreturn]] void over_cap() {
    luaL_error(L, "RPC %d: the call is over the buffer cap of %d bytes", int(m_FuncId),
               CBuffer::MAX_BUFFER_SIZE);
    std::abort();  // luaL_error does not return
  }

  lua_State* L;
  CBuffer& m_Buffer;
  uint16_t m_FuncId;
  SocketMatchMgr& m_Capture;
};

// Null for a value that is no box, a box whose object is gone, or an object of another type.
RPCConnection* connection_at(lua_State* L, int index) {
  script::Box* box = script::to_box(L, index);
  return box && box->object ? dynamic_cast<RPCConnection*>(box->object) : nullptr;
}

}  // namespace

bool CRPC::IsTypeLetter(char c) { return wire::is_type_letter(c); }
bool CRPC::IsSeparator(char c) { return wire::is_separator(c); }
int32_t CRPC::CountArgs(std::string_view format) { return wire::count_args(format); }

int CRPC::l_create_pack_cclosure(lua_State* L) {
  script::Box* box = script::to_box(L, 3);
  if (!box || !box->object) return luaL_error(L, "need a EventPipeHandler as 3rd argument\n");
  if (!dynamic_cast<RPCConnection*>(box->object))
    return luaL_error(L, "need a RPCConnection as 3rd argument, got %s", box->type->full_name().c_str());
  luaL_checkinteger(L, 1);
  luaL_checkstring(L, 2);
  // Exactly four values must be on the stack for the closure to take. A missing table number
  // becomes nil, which l_pack reads as 0 and so matches any connection; extra arguments are
  // dropped.
  lua_settop(L, 4);
  lua_pushcclosure(L, &CRPC::l_pack, 4);
  return 1;
}

int CRPC::l_pack(lua_State* L) {
  // The id travels in 16 bits, so the upper bits are cut: 65537 becomes 1.
  const auto funcId = static_cast<uint16_t>(lua_tointeger(L, lua_upvalueindex(1)) & 0xFFFF);
  size_t format_length = 0;
  const char* format = lua_tolstring(L, lua_upvalueindex(2), &format_length);
  PackBuffer pack;
  Packer out(L, *pack.buffer, funcId);
  StackValues in(L);
  wire::pack_header(funcId, out);
  // Packing comes before the connection is looked at, so bad values raise an error even when the
  // call would not be sent.
  if (const auto fault =
          wire::pack_values<wire::End::Client>(std::string_view(format, format_length), in, out)) {
    if (fault->kind == wire::PackFault::Kind::BadLetter) return luaL_error(L, "bad argment");
    return luaL_error(L, "RPC %d: a '%c' value of %d bytes is over its length field", int(funcId),
                      fault->letter, int(fault->size));
  }
  // A call without a connection object, such as one given nil, is dropped quietly and the buffer
  // returns to the pool.
  if (lua_type(L, 2) != LUA_TUSERDATA) return 0;
  script::Box* box = script::to_box(L, 2);
  if (!box || !box->object) {
    D::LogError(reflect::Value("* cant get the con from lua stack"));
    return 0;
  }
  RPCConnection* conn = connection_at(L, 2);
  if (!conn)
    return luaL_error(L, "need a RPCConnection as 2nd argument, got %s", box->type->full_name().c_str());
  const int64_t serial = lua_tointeger(L, lua_upvalueindex(4));
  // A closure sends only to a connection of the same table number, with 0 on either side matching
  // everything. Connection 5 with closure 4 sends nothing; 5 with 5, or 0 with 4, sends.
  if (conn->m_RpcTableSNO == 0 || serial == 0 || conn->m_RpcTableSNO == serial) {
    return script::guarded(L, "RPCConnection.SendData", [&] {
      conn->SendData(std::move(pack.buffer));
      return 0;
    });
  }
  return 0;
}

namespace {
// Stores each value read into its slot, with the type its letter gives.
struct SlotSink {
  std::vector<reflect::Value>& slots;
  void operator()(int index, bool value) { slots[static_cast<size_t>(index)] = reflect::Value(value); }
  void operator()(int index, int64_t value) { slots[static_cast<size_t>(index)] = reflect::Value(value); }
  void operator()(int index, double value) { slots[static_cast<size_t>(index)] = reflect::Value(value); }
  void operator()(int index, std::string_view bytes) {
    // The bytes are copied, so the value does not depend on the receive buffer, which is reused.
    slots[static_cast<size_t>(index)] = reflect::Value(std::string(bytes));
  }
};
}  // namespace

int CRPC::l_unpack(CBuffer& buffer, int beginindex, int64_t& nReadLen, const std::string& lpszArgFormat,
                   LuaRPC& rpc) {
  // There are at least as many characters as letters, so each index fits its slot. A format of 5
  // characters with 3 letters leaves the last 2 slots nil.
  rpc.datas.assign(lpszArgFormat.size(), reflect::Value());
  const base::ByteView unread(buffer.Data().data() + buffer.Offset(),
                              static_cast<size_t>(buffer.DataLength()));
  int32_t at = beginindex;
  const int count = wire::unpack_values<wire::End::Client>(unread, at, lpszArgFormat, SlotSink{rpc.datas});
  // Missing bytes undo the partial result. The buffer's read position is not moved here in either
  // case; that is the caller's step.
  if (count < 0) {
    nReadLen = 0;
    rpc.datas.clear();
    rpc.len = 0;
    return -1;
  }
  // With beginindex 4 and 10 bytes of values, `at` ends at 14, nReadLen is 10 and rpc.len is 14.
  nReadLen = at - beginindex;
  rpc.len = beginindex + static_cast<int32_t>(nReadLen);
  return count;
}

}  // namespace VUSK::Engine::RPC
