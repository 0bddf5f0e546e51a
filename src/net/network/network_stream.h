#pragma once
// The two views of one connection: the main thread's stream, which the owner drives and whose
// handler receives the connection's events, and the network thread's stream, which owns the socket.
// Both carry the same stream id.
#include <cstdint>
#include <string>
#include <vector>

#include "net/buffer/buffer.h"
#include "net/rpc/lua_rpc.h"

namespace VUSK::Engine::Network {

using Common::CBuffer;
using RPC::LuaRPC;

class INetworkStream {
 public:
  virtual ~INetworkStream() = default;
  virtual int32_t GetStreamId() const = 0;
  /// Takes the buffer over: it is sent or goes back to the pool.
  virtual void Send(reflect::Ref<CBuffer> data) = 0;
  virtual void Shutdown() = 0;
  virtual void CloseRecv() = 0;
  virtual void SetNetworkEncryptCipher(uint8_t cipher) = 0;
  virtual void DropSend(bool drop) = 0;
};

class INetworkStream_MainThread : public INetworkStream {
 public:
  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnDisconnected() = 0;
  virtual void OnDataReceived(LuaRPC data) = 0;
  virtual void OnCheckLocalIPAvailable(bool available) = 0;
};

class INetworkStream_NetworkThread : public INetworkStream {
 public:
  /// True when the stream did work.
  virtual bool Poll() = 0;
  virtual std::string GetLocalEndPointAddress() = 0;
  virtual std::string GetLocalEndPointStr() = 0;
  virtual std::string GetRemoteEndPointStr() = 0;
};

class INetworkStreamHandler_MainThread {
 public:
  virtual ~INetworkStreamHandler_MainThread() = default;
  virtual void OnConnected(INetworkStream& stream) = 0;
  virtual void OnConnectFailed(INetworkStream& stream) = 0;
  virtual void OnDisconnected(INetworkStream& stream) = 0;
  virtual void OnDataReceived(INetworkStream& stream, LuaRPC data) = 0;
  virtual void OnCheckLocalIPAvailable(INetworkStream& stream, bool result) = 0;
};

class INetworkStreamParser_NetworkThread {
 public:
  virtual ~INetworkStreamParser_NetworkThread() = default;
  /// The whole messages cut from the front of the buffer, possibly none; null on a protocol error.
  /// The list is the parser's own and valid until the next call.
  virtual std::vector<LuaRPC>* VUSKParse(CBuffer& buffer) = 0;
};

}  // namespace VUSK::Engine::Network
