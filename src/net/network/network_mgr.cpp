#include "net/network/network_mgr.h"

#include <chrono>

#include "host/app/app_client.h"
#include "host/logging/d.h"

namespace VUSK::Engine::Network {

NetworkMgr_MainThread& NetworkMgr_MainThread::Inst() {
  static NetworkMgr_MainThread inst;
  return inst;
}

NetworkMgr_NetworkThread& NetworkMgr_NetworkThread::Inst() {
  static NetworkMgr_NetworkThread inst;
  return inst;
}

NetworkMgr_NetworkThread::~NetworkMgr_NetworkThread() {
  if (!m_Thread.joinable()) return;
  CAppClient::IsRunning = false;
  m_Thread.join();
}

void NetworkMgr_NetworkThread::Start() {
  if (!m_Thread.joinable()) m_Thread = std::thread([this] { Loop(); });
}

void NetworkMgr_NetworkThread::Join() {
  if (m_Thread.joinable()) m_Thread.join();
}

void NetworkMgr_NetworkThread::Loop() {
  while (CAppClient::IsRunning.load()) {
    try {
      m_CommandList.Execute();
      if (!Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } catch (const std::exception& failure) {
      D::LogError(reflect::Value(std::string("Network Thread Exception !!!\n") + failure.what()));
    }
  }
}

}  // namespace VUSK::Engine::Network
