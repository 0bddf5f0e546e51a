#pragma once
// The two sides of the network: the main thread's manager, whose queue is drained once per frame,
// and the network thread's, which owns the thread and runs its queue while the client runs.
#include <memory>
#include <thread>

#include "net/network/command_list.h"

namespace VUSK::Engine::Network {

class NetworkMgr_MainThread {
 public:
  static NetworkMgr_MainThread& Inst();
  /// Any thread.
  void AddCommand(std::unique_ptr<ICommand> command) { m_CommandList.AddCommand(std::move(command)); }
  /// Once per frame: runs what the network thread posted, as far as the frame budget allows.
  void Loop() { m_CommandList.ExecuteWithPerformanceCheck(); }
  int32_t GenerateStreamId() { return m_NextStreamId++; }

 private:
  int32_t m_NextStreamId = 1;
  CommandList m_CommandList;
};

class NetworkMgr_NetworkThread {
 public:
  static NetworkMgr_NetworkThread& Inst();
  /// At process end a thread still running is stopped and waited for.
  ~NetworkMgr_NetworkThread();
  /// Starts the thread once; it runs while CAppClient::IsRunning is set. Later calls do nothing.
  void Start();
  /// Waits for the thread to end; the caller has cleared IsRunning first.
  void Join();
  bool Running() const { return m_Thread.joinable(); }
  /// Any thread.
  void AddCommand(std::unique_ptr<ICommand> command) { m_CommandList.AddCommand(std::move(command)); }
  /// Polls every stream; true when one did work. No stream kinds exist yet, so nothing works.
  bool Poll() { return false; }

 private:
  void Loop();

  CommandList m_CommandList;
  std::thread m_Thread;
};

}  // namespace VUSK::Engine::Network
