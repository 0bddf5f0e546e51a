/*
 * Packs a call on a stream into an object that can wait in a queue. The constructor stores the
 * stream id and the arguments on the posting thread, and Execute uses them later on the other one.
 * The suffix of a class tells which manager's queue it belongs in, since its Execute reaches for
 * that side's stream.
 */
#pragma once
// The commands that cross between the threads. Each looks its stream up on the side that runs it
// when it runs, and does nothing when the stream is gone (a send then returns its buffer to the pool).
#include <memory>
#include <string>

#include "net/network/command_list.h"
#include "net/network/network_stream.h"

namespace VUSK::Engine::Network {

// Holds the id rather than a pointer, so a waiting command does not keep its stream alive.
class StreamCommand : public ICommand {
 public:
  explicit StreamCommand(int32_t streamId) : m_StreamId(streamId) {}

 protected:
  // For commands run by the network thread; null once the stream has left that side's map.
  std::shared_ptr<INetworkStream_NetworkThread> NetworkStream() const;
  // The main thread's counterpart, looked up in a separate map, so one side can be gone while the
  // other remains.
  std::shared_ptr<INetworkStream_MainThread> MainStream() const;

  int32_t m_StreamId;
};

// Does not look a stream up: it creates the network-side one under the id the main side already
// uses.
class CreateTCPClient_NetworkThread final : public StreamCommand {
 public:
  CreateTCPClient_NetworkThread(int32_t streamId, std::string ip, uint16_t port,
                                std::shared_ptr<INetworkStreamParser_NetworkThread> parser)
      : StreamCommand(streamId), m_IP(std::move(ip)), m_Port(port), m_Parser(std::move(parser)) {}
  void Execute() override;

 private:
  std::string m_IP;
  uint16_t m_Port;
  // Moved into the new stream by Execute.
  std::shared_ptr<INetworkStreamParser_NetworkThread> m_Parser;
};

// Owns the buffer from posting until Execute passes it to the stream or the pool.
class Send_NetworkThread final : public StreamCommand {
 public:
  Send_NetworkThread(int32_t streamId, reflect::Ref<CBuffer> data)
      : StreamCommand(streamId), m_Data(std::move(data)) {}
  void Execute() override;

 private:
  reflect::Ref<CBuffer> m_Data;
};

// Queued behind earlier sends, so those reach the stream first.
class Shutdown_NetworkThread final : public StreamCommand {
 public:
  using StreamCommand::StreamCommand;
  void Execute() override;
};

class CloseRecv_NetworkThread final : public StreamCommand {
 public:
  using StreamCommand::StreamCommand;
  void Execute() override;
};

// Takes effect at its place in the queue: sends posted before it are handed over first.
class SetNetworkEncryptCipher_NetworkThread final : public StreamCommand {
 public:
  SetNetworkEncryptCipher_NetworkThread(int32_t streamId, uint8_t cipher)
      : StreamCommand(streamId), m_Cipher(cipher) {}
  void Execute() override;

 private:
  uint8_t m_Cipher;
};

// Asks whether a host name resolves to an address found in the given text; answered by
// CheckLocalIPAvailableResult_MainThread.
class CheckLocalIPAvailable_NetworkThread final : public StreamCommand {
 public:
  CheckLocalIPAvailable_NetworkThread(int32_t streamId, std::string host, std::string checkLocalIp)
      : StreamCommand(streamId), m_Host(std::move(host)), m_CheckLocalIp(std::move(checkLocalIp)) {}
  void Execute() override;

 private:
  std::string m_Host;
  // When empty, the check is skipped without an answer.
  std::string m_CheckLocalIp;
};

class OnConnected_MainThread final : public StreamCommand {
 public:
  using StreamCommand::StreamCommand;
  void Execute() override;
};

class OnConnectFailed_MainThread final : public StreamCommand {
 public:
  using StreamCommand::StreamCommand;
  void Execute() override;
};

class OnDisconnected_MainThread final : public StreamCommand {
 public:
  using StreamCommand::StreamCommand;
  void Execute() override;
};

// Carries one parsed message, so several messages need several commands and keep their posting
// order.
class OnDataReceived_MainThread final : public StreamCommand {
 public:
  OnDataReceived_MainThread(int32_t streamId, LuaRPC data)
      : StreamCommand(streamId), m_Data(std::move(data)) {}
  void Execute() override;

 private:
  LuaRPC m_Data;
};

// Posted from a lookup thread, not from the network thread's loop.
class CheckLocalIPAvailableResult_MainThread final : public StreamCommand {
 public:
  CheckLocalIPAvailableResult_MainThread(int32_t streamId, bool available)
      : StreamCommand(streamId), m_Available(available) {}
  void Execute() override;

 private:
  // Also false when the lookup failed, so it does not prove that the host resolved.
  bool m_Available;
};

}  // namespace VUSK::Engine::Network
