/*
 * Carries out each command on the thread that drains its queue. A command turns its stream id into
 * a live stream through that side's manager, calls one method on it and hands over any payload by
 * move, so a command can run only once. The local address check is the exception: it leaves the
 * network thread for a lookup thread, and its answer comes back as a further command for the main
 * thread.
 */
#include "net/network/commands.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

#include "host/logging/d.h"
#include "net/buffer/buffer_mgr.h"
#include "net/network/network_mgr.h"
#include "net/network/tcp_socket.h"

namespace VUSK::Engine::Network {

namespace {

// True when `checkLocalIp` contains the text of any address of `host`.
bool host_has_local_ip(const std::string& host, const std::string& checkLocalIp) {
  addrinfo hints{};
  // One socket type, so that an address is not listed again for each type the resolver knows.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Throws before a list exists, so there is nothing to free on this path.
  if (const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0)
    throw SocketFailure(rc, gai_strerror(rc));
  bool result = false;
  for (addrinfo* at = found; at && !result; at = at->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    // Numeric form only, with no reverse lookup; an address that cannot be written as text is
    // skipped.
    if (::getnameinfo(at->ai_addr, at->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
      result = checkLocalIp.find(text) != std::string::npos;
  }
  ::freeaddrinfo(found);
  return result;
}

}  // namespace

std::shared_ptr<INetworkStream_NetworkThread> StreamCommand::NetworkStream() const {
  return NetworkMgr_NetworkThread::Inst().GetNetworkStreamByStreamId(m_StreamId);
}

std::shared_ptr<INetworkStream_MainThread> StreamCommand::MainStream() const {
  return NetworkMgr_MainThread::Inst().GetNetworkStreamByStreamId(m_StreamId);
}

void CreateTCPClient_NetworkThread::Execute() {
  NetworkMgr_NetworkThread::Inst().CreateTCPClient(m_StreamId, m_IP, m_Port, std::move(m_Parser));
}

void Send_NetworkThread::Execute() {
  // The stream found takes the buffer over, and the return keeps it from also reaching the pool
  // below.
  if (auto stream = NetworkStream()) return stream->Send(std::move(m_Data));
  Common::CBufferMgr::Inst().ReleaseBuffer(std::move(m_Data));
}

void Shutdown_NetworkThread::Execute() {
  if (auto stream = NetworkStream()) stream->Shutdown();
}

void CloseRecv_NetworkThread::Execute() {
  if (auto stream = NetworkStream()) stream->CloseRecv();
}

void SetNetworkEncryptCipher_NetworkThread::Execute() {
  if (auto stream = NetworkStream()) stream->SetNetworkEncryptCipher(m_Cipher);
}

void CheckLocalIPAvailable_NetworkThread::Execute() {
  // No answer is posted in these cases, so the handler hears nothing.
  if (!NetworkStream() || m_CheckLocalIp.empty()) return;
  // Name resolution can block, which would hold up every stream on this thread. The values are
  // copied because the command is destroyed while the lookup may still be running.
  NetworkMgr_NetworkThread::Inst().RunLookup([id = m_StreamId, host = m_Host, local = m_CheckLocalIp] {
    bool result = false;
    try {
      result = host_has_local_ip(host, local);
    } catch (const SocketFailure& failure) {
      D::LogError(
          reflect::Value("socket error: " + std::to_string(failure.ErrorCode()) + "\t" + failure.what()));
    } catch (const std::exception& failure) {
      D::LogError(reflect::Value(std::string("error: ") + failure.what()));
    }
    // Runs on the lookup thread. A failed lookup still reports, as false. The stream may vanish
    // after this check, so the result command looks it up again.
    auto& main = NetworkMgr_MainThread::Inst();
    if (main.GetNetworkStreamByStreamId(id))
      main.AddCommand(std::make_unique<CheckLocalIPAvailableResult_MainThread>(id, result));
    else
      D::LogError(reflect::Value("stream null: " + std::to_string(id)));
  });
}

void OnConnected_MainThread::Execute() {
  if (auto stream = MainStream()) stream->OnConnected();
}

void OnConnectFailed_MainThread::Execute() {
  if (auto stream = MainStream()) stream->OnConnectFailed();
}

void OnDisconnected_MainThread::Execute() {
  if (auto stream = MainStream()) stream->OnDisconnected();
}

void OnDataReceived_MainThread::Execute() {
  if (auto stream = MainStream()) stream->OnDataReceived(std::move(m_Data));
}

void CheckLocalIPAvailableResult_MainThread::Execute() {
  if (auto stream = MainStream()) stream->OnCheckLocalIPAvailable(m_Available);
}

}  // namespace VUSK::Engine::Network
