#pragma once
// The two sides of the network: the main thread's manager (stream ids, the main-side streams, the
// queue drained once per frame) and the network thread's (the thread, the TCP streams, the queue it
// drains). Each stream map has a lock of its own, held only to add, remove or look up.
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/network/command_list.h"
#include "net/network/network_stream.h"
#include "net/network/tcp_socket.h"

namespace VUSK::Engine::Network {

class NetworkMgr_MainThread {
 public:
  class NetworkStream_MainThread;

  static NetworkMgr_MainThread& Inst();
  /// Registers a new main-side stream and asks the network thread to connect it.
  std::shared_ptr<INetworkStream> CreateTCPClient(const std::string& ip, uint16_t port,
                                                  std::shared_ptr<INetworkStreamHandler_MainThread> handler,
                                                  std::shared_ptr<INetworkStreamParser_NetworkThread> parser);
  /// Any thread.
  void AddCommand(std::unique_ptr<ICommand> command) { m_CommandList.AddCommand(std::move(command)); }
  /// Once per frame: runs what the network thread posted, as far as the frame budget allows.
  void Loop() { m_CommandList.ExecuteWithPerformanceCheck(); }
  int32_t GenerateStreamId() { return m_NextStreamId++; }
  /// Any thread, for the map operations.
  void AddStream(std::shared_ptr<INetworkStream_MainThread> stream);
  void RemoveStream(int32_t streamId);
  std::shared_ptr<INetworkStream_MainThread> GetNetworkStreamByStreamId(int32_t streamId);

 private:
  int32_t m_NextStreamId = 1;
  std::mutex m_MapLock;
  std::map<int32_t, std::shared_ptr<INetworkStream_MainThread>> m_Id2Stream;
  CommandList m_CommandList;
};

class NetworkMgr_MainThread::NetworkStream_MainThread final : public INetworkStream_MainThread {
 public:
  NetworkStream_MainThread(int32_t streamId, std::shared_ptr<INetworkStreamHandler_MainThread> handler)
      : m_StreamId(streamId), m_Handler(std::move(handler)) {}

  int32_t GetStreamId() const override { return m_StreamId; }
  /// Sends only while connected, open and not dropping sends; else the buffer goes back to the pool.
  void Send(reflect::Ref<CBuffer> data) override;
  void Shutdown() override;
  /// Reports OnDisconnected to the handler at once.
  void CloseRecv() override;
  void SetNetworkEncryptCipher(uint8_t cipher) override;
  void DropSend(bool drop) override { m_DropSend = drop; }
  void OnConnected() override;
  void OnConnectFailed() override { m_Handler->OnConnectFailed(*this); }
  void OnDisconnected() override;
  void OnDataReceived(LuaRPC data) override { m_Handler->OnDataReceived(*this, std::move(data)); }
  void OnCheckLocalIPAvailable(bool available) override {
    m_Handler->OnCheckLocalIPAvailable(*this, available);
  }
  void Destroy();
  void TryDestroy();

 private:
  int32_t m_StreamId;
  std::shared_ptr<INetworkStreamHandler_MainThread> m_Handler;
  bool m_Connected = false;
  bool m_RecvClosed = false;
  bool m_SendClosed = false;
  bool m_DropSend = false;
};

class NetworkMgr_NetworkThread {
 public:
  class TCPNetworkStream_NetworkThread;

  /// How long a connect may take before it is reported failed. A refused connect is reported no
  /// sooner: its completion does not end the wait.
  static inline std::chrono::milliseconds ConnectTimeout{7000};

  static NetworkMgr_NetworkThread& Inst();
  /// At process end a thread still running is stopped and waited for.
  ~NetworkMgr_NetworkThread();
  /// Starts the thread once; it runs while CAppClient::IsRunning is set. Later calls do nothing.
  void Start();
  /// Waits for the thread to end, cutting short a connect in progress; the caller has cleared
  /// IsRunning first.
  void Join();
  bool Running() const { return m_Thread.joinable(); }
  /// Any thread.
  void AddCommand(std::unique_ptr<ICommand> command) { m_CommandList.AddCommand(std::move(command)); }
  /// Network thread: registers the stream under the id, then connects it (waits at most
  /// ConnectTimeout).
  void CreateTCPClient(int32_t streamId, const std::string& ip, uint16_t port,
                       std::shared_ptr<INetworkStreamParser_NetworkThread> parser);
  void AddStream(std::shared_ptr<INetworkStream_NetworkThread> stream);
  void RemoveStream(int32_t streamId);
  std::shared_ptr<INetworkStream_NetworkThread> GetNetworkStreamByStreamId(int32_t streamId);
  /// Any thread: runs `query` on the stream under the map's lock, so the socket stays open meanwhile;
  /// "" when the stream is gone.
  std::string QueryStream(int32_t streamId, std::string (INetworkStream_NetworkThread::*query)());
  /// Polls every stream; true when one did work.
  bool Poll();
  /// Network thread: runs a name lookup on a pooled thread; waited for at exit.
  void RunLookup(std::function<void()> lookup);
  const WakeSignal& ExitSignal() const { return m_Exit; }

 private:
  void Loop();
  void ShutdownAll();

  std::mutex m_MapLock;
  std::map<int32_t, std::shared_ptr<INetworkStream_NetworkThread>> m_Id2Stream;
  std::vector<std::shared_ptr<INetworkStream_NetworkThread>> _list;
  std::vector<std::future<void>> m_Lookups;
  CommandList m_CommandList;
  WakeSignal m_Exit;
  std::thread m_Thread;
};

}  // namespace VUSK::Engine::Network
