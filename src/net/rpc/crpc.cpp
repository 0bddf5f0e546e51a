#include "net/rpc/crpc.h"

#include <cmath>
#include <limits>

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

constexpr std::string_view kTypeLetters = "bCchHiIfdsSUA";

int64_t clamp_number(double value, double low, double high) {
  if (std::isnan(value)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(value, low, high)));
}

// A number letter's value: truncated toward zero, clamped to int32 (to uint32 for `unsigned_range`).
int64_t integer_arg(lua_State* L, int index, bool unsigned_range) {
  const double low = unsigned_range ? 0.0 : std::numeric_limits<int32_t>::min();
  const double high =
      unsigned_range ? std::numeric_limits<uint32_t>::max() : std::numeric_limits<int32_t>::max();
  if (lua_isinteger(L, index)) {
    const lua_Integer i = lua_tointeger(L, index);
    return std::clamp<int64_t>(i, static_cast<int64_t>(low), static_cast<int64_t>(high));
  }
  return clamp_number(luaL_checknumber(L, index), low, high);
}

// The buffer of a call being packed; back to the pool unless handed on, also when a script error
// unwinds the packer.
struct PackBuffer {
  reflect::Ref<CBuffer> buffer = CBufferMgr::Inst().CreateBuffer();
  ~PackBuffer() {
    if (!buffer.none()) CBufferMgr::Inst().ReleaseBuffer(std::move(buffer));
  }
};

class Packer {
 public:
  Packer(lua_State* L, CBuffer& buffer, uint16_t funcId)
      : L(L), m_Buffer(buffer), m_FuncId(funcId), m_Capture(SocketMatchMgr::Instance()) {}

  template <class T>
  void put(T value) {
    if (m_Buffer.Write(value) == 0) over_cap();
    m_Capture.WriteBuffer(m_FuncId, value);
  }
  template <class Length>
  void put_block(std::optional<std::string_view> bytes, char letter) {
    const std::string_view body = bytes.value_or(std::string_view());
    if (body.size() > std::numeric_limits<Length>::max())
      luaL_error(L, "RPC %d: a '%c' value of %d bytes is over its length field", int(m_FuncId), letter,
                 int(body.size()));
    put(static_cast<Length>(body.size()));
    if (body.empty()) return;
    const base::ByteView view = base::as_bytes(body);
    if (m_Buffer.Write(view) == 0) over_cap();
    m_Capture.WriteBuffer(m_FuncId, view, static_cast<int32_t>(view.size()));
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

template <class Length>
bool read_block(const CBuffer& buffer, int32_t& at, reflect::Value& value) {
  int32_t from = at;
  Length length{};
  if (!buffer.TryGet(length, from)) return false;
  if constexpr (std::is_signed_v<Length>) {
    if (length < 0) throw base::Failure(base::FailureKind::Argument, "CRPC.l_unpack:negative length");
  }
  if (buffer.DataLength() - from < static_cast<int64_t>(length)) return false;
  const char* bytes = reinterpret_cast<const char*>(buffer.Data().data()) + buffer.Offset() + from;
  value = reflect::Value(std::string(bytes, static_cast<size_t>(length)));
  at = from + static_cast<int32_t>(length);
  return true;
}

template <class T, class As = int64_t>
bool read_number(const CBuffer& buffer, int32_t& at, reflect::Value& value) {
  T read{};
  if (!buffer.TryGet(read, at)) return false;
  value = reflect::Value(static_cast<As>(read));
  return true;
}

RPCConnection* connection_at(lua_State* L, int index) {
  script::Box* box = script::to_box(L, index);
  return box && box->object ? dynamic_cast<RPCConnection*>(box->object) : nullptr;
}

}  // namespace

bool CRPC::IsTypeLetter(char c) { return c != 0 && kTypeLetters.find(c) != std::string_view::npos; }

int32_t CRPC::CountArgs(std::string_view format) {
  int32_t count = 0;
  for (char c : format) count += IsTypeLetter(c) ? 1 : 0;
  return count;
}

int CRPC::l_create_pack_cclosure(lua_State* L) {
  script::Box* box = script::to_box(L, 3);
  if (!box || !box->object) return luaL_error(L, "need a EventPipeHandler as 3rd argument\n");
  if (!dynamic_cast<RPCConnection*>(box->object))
    return luaL_error(L, "need a RPCConnection as 3rd argument, got %s", box->type->full_name().c_str());
  luaL_checkinteger(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 4);
  lua_pushcclosure(L, &CRPC::l_pack, 4);
  return 1;
}

int CRPC::l_pack(lua_State* L) {
  const auto funcId = static_cast<uint16_t>(lua_tointeger(L, lua_upvalueindex(1)) & 0xFFFF);
  size_t format_length = 0;
  const char* format = lua_tolstring(L, lua_upvalueindex(2), &format_length);
  PackBuffer pack;
  Packer out(L, *pack.buffer, funcId);
  out.put(funcId);
  out.put(int32_t{0});
  int value = 3;
  for (size_t k = 0; k < format_length; ++k) {
    const char letter = format[k];
    if (IsSeparator(letter)) continue;
    switch (letter) {
      case 'b':
        out.put(static_cast<bool>(lua_toboolean(L, value)));
        break;
      case 'C':
        out.put(static_cast<uint8_t>(integer_arg(L, value, false)));
        break;
      case 'c':  // two bytes, although a receiver reads one
      case 'h':
        out.put(static_cast<int16_t>(integer_arg(L, value, false)));
        break;
      case 'H':
        out.put(static_cast<uint16_t>(integer_arg(L, value, false)));
        break;
      case 'i':
        out.put(static_cast<int32_t>(integer_arg(L, value, false)));
        break;
      case 'I': {
        const bool negative = lua_isnumber(L, value) && lua_tonumber(L, value) < 0;
        if (negative)
          out.put(static_cast<int32_t>(integer_arg(L, value, false)));
        else
          out.put(static_cast<uint32_t>(integer_arg(L, value, true)));
        break;
      }
      case 'f':
        out.put(static_cast<float>(luaL_checknumber(L, value)));
        break;
      case 'd':
        out.put(static_cast<double>(luaL_checknumber(L, value)));
        break;
      case 's':
        out.put_block<uint8_t>(script::tolua_tolstring(L, value), letter);
        break;
      case 'S':
        out.put_block<uint16_t>(script::tolua_tolstring(L, value), letter);
        break;
      case 'U':
        out.put_block<uint16_t>(script::Serializable_GetStrByStringOrUData(L, value), letter);
        break;
      case 'A':
        out.put_block<int32_t>(script::tolua_tolstring(L, value), letter);
        break;
      default:
        return luaL_error(L, "bad argment");
    }
    ++value;
  }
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
  if (conn->m_RpcTableSNO == 0 || serial == 0 || conn->m_RpcTableSNO == serial) {
    return script::guarded(L, "RPCConnection.SendData", [&] {
      conn->SendData(std::move(pack.buffer));
      return 0;
    });
  }
  return 0;
}

int CRPC::l_unpack(CBuffer& buffer, int beginindex, int64_t& nReadLen, const std::string& lpszArgFormat,
                   LuaRPC& rpc) {
  rpc.datas.assign(lpszArgFormat.size(), reflect::Value());
  int32_t at = beginindex;
  int count = 0;
  for (const char letter : lpszArgFormat) {
    if (IsSeparator(letter)) continue;
    reflect::Value& slot = rpc.datas[static_cast<size_t>(count)];
    bool ok = false;
    switch (letter) {
      case 'b':
        ok = read_number<bool, bool>(buffer, at, slot);
        break;
      case 'C':
        ok = read_number<uint8_t>(buffer, at, slot);
        break;
      case 'c': {
        uint8_t byte = 0;
        ok = buffer.TryGet(byte, at);
        slot = reflect::Value(int64_t{static_cast<int8_t>(byte)});
        break;
      }
      case 'h':
        ok = read_number<int16_t>(buffer, at, slot);
        break;
      case 'H':
        ok = read_number<uint16_t>(buffer, at, slot);
        break;
      case 'i':
        ok = read_number<int32_t>(buffer, at, slot);
        break;
      case 'I':
        ok = read_number<uint32_t>(buffer, at, slot);
        break;
      case 'f':
        ok = read_number<float, double>(buffer, at, slot);
        break;
      case 'd':
        ok = read_number<double, double>(buffer, at, slot);
        break;
      case 's':
        ok = read_block<uint8_t>(buffer, at, slot);
        break;
      case 'S':
      case 'U':
        ok = read_block<uint16_t>(buffer, at, slot);
        break;
      case 'A':
        ok = read_block<int32_t>(buffer, at, slot);
        break;
      default:
        throw base::Failure(base::FailureKind::Argument, "CRPC.l_unpack:bad argment");
    }
    if (!ok) {
      nReadLen = 0;
      rpc.datas.clear();
      rpc.len = 0;
      return -1;
    }
    ++count;
  }
  nReadLen = at - beginindex;
  rpc.len = beginindex + static_cast<int32_t>(nReadLen);
  return count;
}

}  // namespace VUSK::Engine::RPC
