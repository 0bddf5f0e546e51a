#pragma once
// Commands passed between the main thread and the network thread, and the locked queue of one
// direction: producers append under the lock, the consumer swaps the filled list out and runs it
// outside the lock.
#include <memory>
#include <mutex>
#include <vector>

namespace VUSK::Engine::Network {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute() = 0;
};

class CommandList {
 public:
  /// Any thread.
  void AddCommand(std::unique_ptr<ICommand> command);
  /// The consumer's turn: every command posted so far, in order; a failing one is logged and the
  /// rest still run.
  void Execute();
  /// The main thread's turn within the frame budget: commands put off by a busy frame run first;
  /// when the frame turns busy the rest wait for the next frame. Each command runs exactly once, in
  /// arrival order.
  void ExecuteWithPerformanceCheck();

 private:
  void take();  // swaps the filled list for the spare one, under the lock

  std::mutex m_Lock;
  std::vector<std::unique_ptr<ICommand>> m_Commands;
  std::vector<std::unique_ptr<ICommand>> m_Commands_Back;
  std::vector<std::unique_ptr<ICommand>> m_DelayedCommands;  ///< main thread only
};

}  // namespace VUSK::Engine::Network
