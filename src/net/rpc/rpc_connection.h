#pragma once
// One connection to a game server, driven by the scripts: it opens its stream on the network
// thread, cuts received bytes into calls there, and hands each call to its script function on the
// main thread. The connection outlives its stream: the stream's handler and parser hold it.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/network/network_stream.h"
#include "net/rpc/lua_unpack_info.h"
#include "reflect/delegate.h"

namespace VUSK::Engine::RPC {

class RPCConnection;
/// The handler kind that RegisterLuaRPC records; scripts pass any function.
using Callback = reflect::Ref<reflect::Callable>;

class RPCConnection : public reflect::Object {
 public:
  class RPCStreamHandler_MainThread;
  class RPCStreamParser_NetworkThread;

  reflect::Delegate<void(reflect::Ref<RPCConnection>)> onConnected;
  reflect::Delegate<void(reflect::Ref<RPCConnection>)> onConnectFailed;
  reflect::Delegate<void(reflect::Ref<RPCConnection>)> onDisconnected;
  reflect::Delegate<void(reflect::Ref<RPCConnection>, bool)> onCheckLocalIPAvailable;
  int32_t test = 0;
  /// The main-side stream. Its entry in the stream map owns it, and through its handler this
  /// connection, so the connection lives as long as its stream's events can arrive.
  std::weak_ptr<Network::INetworkStream> m_Stream;
  int64_t m_RpcTableSNO = 0;
  CLuaUnpackInfoTable m_LuaUnpackInfoTable;
  CLuaUnpackInfoTable m_LuaPackInfoTable;
  /// Read by the parser on the network thread, written by scripts on the main thread.
  static inline std::atomic<int32_t> MAX_RPCID{10000};
  std::map<uint16_t, Callback> m_RPCHandlerTable;
  std::map<uint16_t, std::string> m_RPCUnpackDefine;

  /// Does nothing while a stream exists. Sends are dropped until DropSend(false).
  void Connect(const std::string& ip, uint16_t port);
  /// Shuts the stream's send side and forgets the stream.
  void Shutdown();
  void CloseRecv();
  void DropSend(bool drop);
  /// The low 8 bits start both cipher states.
  void SetNetworkEncryptCipher(int64_t cipher);
  bool IsAlive() const { return !m_Stream.expired(); }
  /// Takes the buffer over.
  void SendData(reflect::Ref<Common::CBuffer> data);
  std::string GetLocalEndPointAddress();
  std::string GetLocalAddressPtr();
  std::string GetRemoteAddressPtr();
  /// The answer comes as onCheckLocalIPAvailable; none when `checkLocalIp` is empty.
  void CheckLocalIpAvailable(const std::string& host, const std::string& checkLocalIp);
  void SetGameConn();
  void ClearGameConn();
  int64_t GetRpcTableSNO() const { return m_RpcTableSNO; }
  void SetRpcTableSNO(int64_t sno) { m_RpcTableSNO = sno; }
  void AddUnPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                     const std::string& lpszArgFormat, reflect::Ref<reflect::Callable> nRef);
  void AddPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                   const std::string& lpszArgFormat);
  void ResetUnPackFunc(int16_t nFuncId, reflect::Ref<reflect::Callable> nRef);
  bool TryGetLuaRpcFormat(uint16_t rpcid, std::optional<std::string>& define) const;
  reflect::Ref<LuaUnPackInfo> GetLuaUnPackInfo(uint16_t rpcid) const {
    return m_LuaUnpackInfoTable.GetUnPackInfo(rpcid);
  }
  /// Recorded only: incoming calls never go through these tables.
  void RegisterLuaRPC(uint16_t gas2dazRpcId, const std::string& define, Callback rpcHandler);

  /// Network thread: the whole calls at the front of the buffer, or null on a protocol error.
  std::vector<LuaRPC>* VUSKParse(Common::CBuffer& data);
  /// Main thread: calls the id's script function as f(nil, connection, value1, ..., valueN).
  void DispatchRpc(uint16_t rpcId, std::vector<reflect::Value>& datas);

  static int32_t get_MAX_RPCID() { return MAX_RPCID.load(); }
  static void set_MAX_RPCID(int32_t id) { MAX_RPCID.store(id); }

 private:
  std::shared_ptr<Network::INetworkStream> Stream() const { return m_Stream.lock(); }

  std::vector<LuaRPC> _cacheList;  ///< network thread only
};

class RPCConnection::RPCStreamHandler_MainThread final : public Network::INetworkStreamHandler_MainThread {
 public:
  explicit RPCStreamHandler_MainThread(reflect::Ref<RPCConnection> conn) : m_Conn(std::move(conn)) {}
  void OnConnected(Network::INetworkStream& stream) override;
  void OnConnectFailed(Network::INetworkStream& stream) override;
  /// onDisconnected, then the Disconnect event whether or not it is set.
  void OnDisconnected(Network::INetworkStream& stream) override;
  void OnDataReceived(Network::INetworkStream& stream, LuaRPC data) override;
  void OnCheckLocalIPAvailable(Network::INetworkStream& stream, bool result) override;

 private:
  reflect::Ref<RPCConnection> m_Conn;
};

class RPCConnection::RPCStreamParser_NetworkThread final
    : public Network::INetworkStreamParser_NetworkThread {
 public:
  explicit RPCStreamParser_NetworkThread(reflect::Ref<RPCConnection> conn) : m_Conn(std::move(conn)) {}
  std::vector<LuaRPC>* VUSKParse(Common::CBuffer& buffer) override { return m_Conn->VUSKParse(buffer); }

 private:
  reflect::Ref<RPCConnection> m_Conn;
};

}  // namespace VUSK::Engine::RPC
