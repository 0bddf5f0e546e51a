/*
 * Runs queued commands on the consumer's thread while producers keep appending. take() brings the
 * filled list over under the lock, and both execute methods then run it unlocked, so a command may
 * itself post another, which waits for a later take. The budgeted variant also keeps leftovers in
 * m_DelayedCommands and takes nothing new until those are done.
 */
#include "net/network/command_list.h"

#include "host/core/performance_mgr.h"
#include "host/logging/d.h"

namespace VUSK::Engine::Network {

namespace {

void run(ICommand& command) {
  try {
    command.Execute();
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

bool busy() { return CPerformanceMgr::Inst().IsBusy(); }

}  // namespace

void CommandList::AddCommand(std::unique_ptr<ICommand> command) {
  std::lock_guard lock(m_Lock);
  m_Commands.push_back(std::move(command));
}

void CommandList::take() {
  std::lock_guard lock(m_Lock);
  // The spare must be empty here, or commands that already ran would return to the queue.
  if (!m_Commands.empty()) m_Commands.swap(m_Commands_Back);
}

void CommandList::Execute() {
  take();
  for (auto& command : m_Commands_Back) run(*command);
  m_Commands_Back.clear();  // stays allocated as the spare
}

void CommandList::ExecuteWithPerformanceCheck() {
  if (busy()) return;
  for (size_t i = 0; i < m_DelayedCommands.size(); ++i) {
    run(*m_DelayedCommands[i]);
    if (busy()) {
      // Drops those that ran, i included: with five waiting and the frame busy after i = 1, two go
      // and three stay.
      m_DelayedCommands.erase(m_DelayedCommands.begin(), m_DelayedCommands.begin() + long(i) + 1);
      return;
    }
  }
  m_DelayedCommands.clear();
  take();
  for (size_t i = 0; i < m_Commands_Back.size(); ++i) {
    run(*m_Commands_Back[i]);
    if (busy() && i + 1 < m_Commands_Back.size()) {
      for (size_t j = i + 1; j < m_Commands_Back.size(); ++j) {
        m_DelayedCommands.push_back(std::move(m_Commands_Back[j]));
      }
      break;
    }
  }
  m_Commands_Back.clear();
}

}  // namespace VUSK::Engine::Network
