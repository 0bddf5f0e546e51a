/*
 * Ties a script-visible connection to its network stream and to two tables of call definitions.
 * Outgoing buffers go to the stream, or back to the pool when there is none. Incoming bytes are
 * cut into calls by VUSKParse on the network thread, and the resulting values return through the
 * stream handler to DispatchRpc, which runs the registered script function on the main thread. The
 * incoming table is shared by both sides, so each id must be registered before its first message
 * arrives.
 */
#include "net/rpc/rpc_connection.h"

#include "base/wire.h"
#include "host/app/app_client.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "host/pools/scratch.h"
#include "net/buffer/buffer_mgr.h"
#include "net/network/commands.h"
#include "net/network/network_mgr.h"
#include "net/rpc/crpc.h"
#include "reflect/builder.h"
#include "reflect/stack.h"

namespace VUSK::Engine::RPC {

using Network::NetworkMgr_MainThread;
using Network::NetworkMgr_NetworkThread;

void RPCConnection::Connect(const std::string& ip, uint16_t port) {
  // A live stream is kept and the new address is ignored.
  if (IsAlive()) return;
  // The handler and the parser each hold this reference, so the connection outlives any callback
  // or parse the stream still makes.
  const reflect::Ref<RPCConnection> self(this);
  auto stream = NetworkMgr_MainThread::Inst().CreateTCPClient(
      ip, port, std::make_shared<RPCStreamHandler_MainThread>(self),
      std::make_shared<RPCStreamParser_NetworkThread>(self));
  stream->DropSend(true);
  m_Stream = stream;
}

// Buffers queued before this are still sent by the stream. Dropping m_Stream detaches the
// connection, so later sends go straight back to the pool.
void RPCConnection::Shutdown() {
  if (auto stream = Stream()) stream->Shutdown();
  m_Stream.reset();
}

void RPCConnection::CloseRecv() {
  if (auto stream = Stream()) stream->CloseRecv();
}

void RPCConnection::DropSend(bool drop) {
  if (auto stream = Stream()) stream->DropSend(drop);
}

void RPCConnection::SetNetworkEncryptCipher(int64_t cipher) {
  // Only the low 8 bits are used: 511 becomes 255 and 256 becomes 0.
  if (auto stream = Stream()) stream->SetNetworkEncryptCipher(static_cast<uint8_t>(cipher & 0xFF));
}

// Takes over the buffer in both cases, so the caller must not release it again.
void RPCConnection::SendData(reflect::Ref<Common::CBuffer> data) {
  if (auto stream = Stream())
    stream->Send(std::move(data));
  else
    Common::CBufferMgr::Inst().ReleaseBuffer(std::move(data));
}

namespace {

// The socket belongs to the network side, so the question goes there by stream id and end-point
// method. Without a stream the answer is "".
std::string query(const std::shared_ptr<Network::INetworkStream>& stream,
                  std::string (Network::INetworkStream_NetworkThread::*end_point)()) {
  return stream ? NetworkMgr_NetworkThread::Inst().QueryStream(stream->GetStreamId(), end_point)
                : std::string();
}

}  // namespace

std::string RPCConnection::GetLocalEndPointAddress() {
  return query(Stream(), &Network::INetworkStream_NetworkThread::GetLocalEndPointAddress);
}

// Unlike GetLocalEndPointAddress, the text includes the port.
std::string RPCConnection::GetLocalAddressPtr() {
  return query(Stream(), &Network::INetworkStream_NetworkThread::GetLocalEndPointStr);
}

std::string RPCConnection::GetRemoteAddressPtr() {
  return query(Stream(), &Network::INetworkStream_NetworkThread::GetRemoteEndPointStr);
}

// Does not wait: the check is queued as a command for the network thread. Without a stream nothing
// is queued, and no result follows.
void RPCConnection::CheckLocalIpAvailable(const std::string& host, const std::string& checkLocalIp) {
  auto stream = Stream();
  if (!stream) return;
  NetworkMgr_NetworkThread::Inst().AddCommand(std::make_unique<Network::CheckLocalIPAvailable_NetworkThread>(
      stream->GetStreamId(), host, checkLocalIp));
}

void RPCConnection::SetGameConn() { CAppClient::GasConn = reflect::Ref<reflect::Object>(this); }

void RPCConnection::ClearGameConn() {
  // The comparison keeps an old connection from clearing a newer one that has taken its place.
  if (CAppClient::GasConn.get() == this) CAppClient::GasConn = nullptr;
}

void RPCConnection::AddUnPackFunc(int16_t nFuncId, const std::string& lpszTableName,
                                  const std::string& lpszFuncName, const std::string& lpszArgFormat,
                                  reflect::Ref<reflect::Callable> nRef) {
  m_LuaUnpackInfoTable.AddUnPackFunc(nFuncId, lpszTableName, lpszFuncName, lpszArgFormat, std::move(nRef));
}

void RPCConnection::AddPackFunc(int16_t nFuncId, const std::string& lpszTableName,
                                const std::string& lpszFuncName, const std::string& lpszArgFormat) {
  // Outgoing definitions use the same table type but have no function to call, so the last
  // argument is empty.
  m_LuaPackInfoTable.AddUnPackFunc(nFuncId, lpszTableName, lpszFuncName, lpszArgFormat, {});
}

void RPCConnection::ResetUnPackFunc(int16_t nFuncId, reflect::Ref<reflect::Callable> nRef) {
  m_LuaUnpackInfoTable.ResetUnPackFunc(nFuncId, std::move(nRef));
}

// Looks among the incoming definitions only. An unknown id resets `define`, which differs from a
// known call with an empty format.
bool RPCConnection::TryGetLuaRpcFormat(uint16_t rpcid, std::optional<std::string>& define) const {
  const auto info = m_LuaUnpackInfoTable.GetUnPackInfo(rpcid);
  if (info.none()) {
    define.reset();
    return false;
  }
  define = info->m_szArgFormat;
  return true;
}

void RPCConnection::RegisterLuaRPC(uint16_t gas2dazRpcId, const std::string& define, Callback rpcHandler) {
  m_RPCUnpackDefine[gas2dazRpcId] = define;
  m_RPCHandlerTable[gas2dazRpcId] = std::move(rpcHandler);
}

// Cuts as many whole messages as the buffer holds. The returned list is a member that the next
// call clears, so the caller must move the messages out before parsing again. Null tells the
// stream to end.
std::vector<LuaRPC>* RPCConnection::VUSKParse(Common::CBuffer& data) {
  _cacheList.clear();
  // Read once, so that all messages of this call are judged by the same limit.
  const int64_t limit = MAX_RPCID.load(std::memory_order_relaxed);
  while (true) {
    const base::ByteView unread(data.Data().data() + data.Offset(), static_cast<size_t>(data.DataLength()));
    // Fresh for each message, so values of an incomplete one cannot leak into another.
    LuaRPC rpc;
    uint16_t id = 0;
    int32_t size = 0;
    // Tells cut_message how many bytes the values take, without the header: nothing for an
    // unregistered id, 0 for a call without values, -1 while bytes are missing.
    const auto values = [&](uint16_t registered) -> std::optional<int32_t> {
      const auto info = m_LuaUnpackInfoTable.GetUnPackInfo(registered);
      if (info.none()) return std::nullopt;
      if (info->m_szArgFormat.empty()) return 0;
      int64_t read = 0;
      if (CRPC::l_unpack(data, base::wire::kHeaderSize, read, info->m_szArgFormat, rpc) < info->m_nArgs)
        return -1;
      return static_cast<int32_t>(read);
    };
    switch (base::wire::cut_message(unread, limit, id, size, values)) {
      case base::wire::Cut::Wait:
        // The incomplete message stays in the buffer. With two and a half messages, two are
        // returned and the half is read again from its header once more bytes arrive.
        return &_cacheList;
      case base::wire::Cut::IdOverLimit:
        D::LogError(reflect::Value("RPC call id " + std::to_string(id) + " is over the limit"));
        return nullptr;
      case base::wire::Cut::Unregistered:
        D::LogError(reflect::Value("RPC call id " + std::to_string(id) + " is not registered"));
        // A message's length follows from its registered format. Without one the start of the next
        // message cannot be found, so parsing cannot go on.
        return nullptr;
      case base::wire::Cut::Whole:
        break;
    }
    rpc.id = id;
    // The read position moves only after a whole message, which is what makes a retry after Wait
    // possible.
    data.Skip(size);
    _cacheList.push_back(std::move(rpc));
  }
}

namespace {

// Pushes f's arguments straight onto the script stack.
class DispatchArgs final : public reflect::CallArgs {
 public:
  // Keeps a reference, so the argument array must outlive the call.
  explicit DispatchArgs(const std::vector<reflect::Value>& args) : m_Args(args) {}
  int push(reflect::Stack& stack) override {
    for (const reflect::Value& v : m_Args) {
      switch (v.kind()) {
        case reflect::Value::Kind::Bool:
          stack.push_bool(v.as_bool());
          break;
        case reflect::Value::Kind::Integer:
          stack.push_int(v.as_int());
          break;
        case reflect::Value::Kind::Number:
          stack.push_number(v.as_number());
          break;
        case reflect::Value::Kind::Text:
          stack.push_text(v.as_text());
          break;
        case reflect::Value::Kind::Object:
          stack.push_object(v.as_object().get());
          break;
        default:
          // An unset slot still takes a stack position, or the arguments after it would shift.
          stack.push_nil();
          break;
      }
    }
    return static_cast<int>(m_Args.size());
  }
  // Results of the script function are ignored.
  void read(reflect::Stack&, int, int) override {}

 private:
  const std::vector<reflect::Value>& m_Args;
};

}  // namespace

// Calls without a definition or a function are dropped quietly. `datas` is left with moved-out
// values.
void RPCConnection::DispatchRpc(uint16_t rpcId, std::vector<reflect::Value>& datas) {
  const auto info = m_LuaUnpackInfoTable.GetUnPackInfo(rpcId);
  if (info.none() || info->m_luaFunc.none()) return;
  // The two extra places mirror the sending closure's argument order: one leading value, then the
  // connection, then the data. With 3 data slots the array has 5 entries, the connection at 1 and
  // the data at 2 to 4; entry 0 is not set here.
  std::vector<reflect::Value>& args =
      ObjectArrayPool::Instance().GetObjectArray(static_cast<int32_t>(datas.size()) + 2);
  args[1] = reflect::Value(reflect::Ref<RPCConnection>(this));
  for (size_t i = 0; i < datas.size(); ++i) args[i + 2] = std::move(datas[i]);
  // Its own reference keeps the function alive even if the script replaces it through
  // ResetUnPackFunc while it runs.
  const reflect::Ref<reflect::Callable> function = info->m_luaFunc;
  DispatchArgs call(args);
  try {
    function->call(call);
  } catch (...) {
    // A failing script function must not leave the connection or its values referenced from the
    // pool, so the array is emptied before the exception goes on.
    for (auto& v : args) v = reflect::Value();
    throw;
  }
  for (auto& v : args) v = reflect::Value();  // the pooled array keeps no values alive
}

using Handler = RPCConnection::RPCStreamHandler_MainThread;

void Handler::OnConnected(Network::INetworkStream&) {
  // The callbacks are optional, so each is tested before it is called.
  if (m_Conn->onConnected) m_Conn->onConnected(m_Conn);
}

void Handler::OnConnectFailed(Network::INetworkStream&) {
  if (m_Conn->onConnectFailed) m_Conn->onConnectFailed(m_Conn);
}

void Handler::OnDisconnected(Network::INetworkStream&) {
  if (m_Conn->onDisconnected) m_Conn->onDisconnected(m_Conn);
  // Broadcast after the connection's own callback, and also when none is set. A failed connect
  // does not raise this event.
  EventManager::Broadcast(EnumEventType::Disconnect);
}

void Handler::OnDataReceived(Network::INetworkStream&, LuaRPC data) {
  // `data` is this method's own copy, so DispatchRpc may move the values out of it.
  m_Conn->DispatchRpc(data.id, data.datas);
}

void Handler::OnCheckLocalIPAvailable(Network::INetworkStream&, bool result) {
  if (m_Conn->onCheckLocalIPAvailable) m_Conn->onCheckLocalIPAvailable(m_Conn, result);
}

}  // namespace VUSK::Engine::RPC

using VUSK::Engine::RPC::RPCConnection;

// Publishes the connection to the reflection layer. The strings are the names that users of that
// layer see, so renaming a C++ member leaves them valid only while its string stays the same.
VUSK_CLASS(RPCConnection, reflect::Object) {
  type.constructor<>();
  type.field("onConnected", &Self::onConnected);
  type.field("onConnectFailed", &Self::onConnectFailed);
  type.field("onDisconnected", &Self::onDisconnected);
  type.field("onCheckLocalIPAvailable", &Self::onCheckLocalIPAvailable);
  type.field("test", &Self::test);
  type.field("m_RpcTableSNO", &Self::m_RpcTableSNO);
  // Goes through accessor functions because the limit is an atomic that the network thread also
  // reads.
  type.static_property("MAX_RPCID", &Self::get_MAX_RPCID, &Self::set_MAX_RPCID);
  type.method("Connect", &Self::Connect);
  type.method("Shutdown", &Self::Shutdown);
  type.method("CloseRecv", &Self::CloseRecv);
  type.method("DropSend", &Self::DropSend);
  type.method("SetNetworkEncryptCipher", &Self::SetNetworkEncryptCipher);
  type.method("IsAlive", &Self::IsAlive);
  type.method("SendData", &Self::SendData);
  type.method("GetLocalEndPointAddress", &Self::GetLocalEndPointAddress);
  type.method("GetLocalAddressPtr", &Self::GetLocalAddressPtr);
  type.method("GetRemoteAddressPtr", &Self::GetRemoteAddressPtr);
  type.method("CheckLocalIpAvailable", &Self::CheckLocalIpAvailable);
  type.method("SetGameConn", &Self::SetGameConn);
  type.method("ClearGameConn", &Self::ClearGameConn);
  type.method("GetRpcTableSNO", &Self::GetRpcTableSNO);
  type.method("SetRpcTableSNO", &Self::SetRpcTableSNO);
  type.method("AddUnPackFunc", &Self::AddUnPackFunc);
  type.method("AddPackFunc", &Self::AddPackFunc);
  type.method("ResetUnPackFunc", &Self::ResetUnPackFunc);
  type.method("TryGetLuaRpcFormat", &Self::TryGetLuaRpcFormat);
  type.method("GetLuaUnPackInfo", &Self::GetLuaUnPackInfo);
  type.method("RegisterLuaRPC", &Self::RegisterLuaRPC);
}
