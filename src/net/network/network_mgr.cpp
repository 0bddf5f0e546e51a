/*
 * Carries a connection's requests from the main thread to the network thread and its events back.
 * CreateTCPClient registers a main-side stream and posts a command that builds the socket side
 * under the same id; the two then work together through that id and the two queues. The network
 * thread's loop alternates between running commands and polling streams until
 * CAppClient::IsRunning is cleared, then shuts down and closes what is left. A main-side stream
 * leaves its map once both its send and receive halves are closed.
 */
#include "net/network/network_mgr.h"

#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "net/buffer/buffer_mgr.h"
#include "net/network/commands.h"
#include "net/network/tcp_network_stream.h"

namespace VUSK::Engine::Network {

// ---- main thread ----

NetworkMgr_MainThread& NetworkMgr_MainThread::Inst() {
  static NetworkMgr_MainThread inst;
  return inst;
}

std::shared_ptr<INetworkStream> NetworkMgr_MainThread::CreateTCPClient(
    const std::string& ip, uint16_t port, std::shared_ptr<INetworkStreamHandler_MainThread> handler,
    std::shared_ptr<INetworkStreamParser_NetworkThread> parser) {
  const int32_t id = GenerateStreamId();
  auto stream = std::make_shared<NetworkStream_MainThread>(id, std::move(handler));
  // Registered before the command is posted, so whatever comes back under this id finds the
  // stream.
  AddStream(stream);
  NetworkMgr_NetworkThread::Inst().AddCommand(
      std::make_unique<CreateTCPClient_NetworkThread>(id, ip, port, std::move(parser)));
  return stream;
}

void NetworkMgr_MainThread::AddStream(std::shared_ptr<INetworkStream_MainThread> stream) {
  std::lock_guard hold(m_MapLock);
  // std::move is only a cast here, so the id is still read from a valid pointer before the
  // assignment empties it. A stream already under that id is replaced.
  m_Id2Stream[stream->GetStreamId()] = std::move(stream);
}

void NetworkMgr_MainThread::RemoveStream(int32_t streamId) {
  std::shared_ptr<INetworkStream_MainThread> leaving;  // dropped outside the lock
  std::lock_guard hold(m_MapLock);
  if (auto it = m_Id2Stream.find(streamId); it != m_Id2Stream.end()) {
    leaving = std::move(it->second);
    m_Id2Stream.erase(it);
  }
}

std::shared_ptr<INetworkStream_MainThread> NetworkMgr_MainThread::GetNetworkStreamByStreamId(
    int32_t streamId) {
  std::lock_guard hold(m_MapLock);
  auto it = m_Id2Stream.find(streamId);
  // The returned pointer shares ownership, so the stream outlives a removal that happens while the
  // caller uses it.
  return it == m_Id2Stream.end() ? nullptr : it->second;
}

using MainStream = NetworkMgr_MainThread::NetworkStream_MainThread;

void MainStream::Send(reflect::Ref<CBuffer> data) {
  // Data offered before OnConnected has run is released, not kept for later.
  if (m_Connected && !m_SendClosed && !m_DropSend) {
    NetworkMgr_NetworkThread::Inst().AddCommand(
        std::make_unique<Send_NetworkThread>(m_StreamId, std::move(data)));
  } else {
    Common::CBufferMgr::Inst().ReleaseBuffer(std::move(data));
  }
}

void MainStream::Shutdown() {
  if (m_SendClosed) return;
  // Uses the same queue as Send, so data posted earlier is handed over before the shutdown runs.
  NetworkMgr_NetworkThread::Inst().AddCommand(std::make_unique<Shutdown_NetworkThread>(m_StreamId));
  m_SendClosed = true;
  TryDestroy();
}

void MainStream::CloseRecv() {
  if (m_RecvClosed) return;
  NetworkMgr_NetworkThread::Inst().AddCommand(std::make_unique<CloseRecv_NetworkThread>(m_StreamId));
  m_RecvClosed = true;
  // m_RecvClosed is already set, so a handler that calls Shutdown from here removes the stream at
  // once; the TryDestroy below then finds no entry and does nothing.
  m_Handler->OnDisconnected(*this);
  TryDestroy();
}

void MainStream::SetNetworkEncryptCipher(uint8_t cipher) {
  NetworkMgr_NetworkThread::Inst().AddCommand(
      std::make_unique<SetNetworkEncryptCipher_NetworkThread>(m_StreamId, cipher));
}

void MainStream::OnConnected() {
  m_Connected = true;
  m_Handler->OnConnected(*this);
}

void MainStream::OnDisconnected() {
  // Set before the handler is told, so a CloseRecv from inside the handler returns early instead
  // of reporting again.
  m_RecvClosed = true;
  m_Handler->OnDisconnected(*this);
  TryDestroy();
}

void MainStream::Destroy() { NetworkMgr_MainThread::Inst().RemoveStream(m_StreamId); }

void MainStream::TryDestroy() {
  // Either half may close first: after Shutdown alone the stream stays registered and can still
  // deliver received data.
  if (m_RecvClosed && m_SendClosed) Destroy();
}

// ---- network thread ----

NetworkMgr_NetworkThread& NetworkMgr_NetworkThread::Inst() {
  static NetworkMgr_NetworkThread inst;
  return inst;
}

NetworkMgr_NetworkThread::~NetworkMgr_NetworkThread() {
  if (!m_Thread.joinable()) return;
  // The loop ends only when it sees this flag cleared, so Join would wait forever without it.
  // Skipping the join is no option either: destroying a joinable std::thread terminates the
  // process.
  CAppClient::IsRunning = false;
  Join();
}

void NetworkMgr_NetworkThread::Start() {
  // Stays true after the loop has ended, until Join, so a restart needs a Join first.
  if (m_Thread.joinable()) return;
  m_Exit.Reset();  // a thread started after a join would cut every connect short
  m_Thread = std::thread([this] { Loop(); });
}

void NetworkMgr_NetworkThread::Join() {
  if (!m_Thread.joinable()) return;
  m_Exit.Signal();  // ends a connect that is waiting
  m_Thread.join();
}

void NetworkMgr_NetworkThread::CreateTCPClient(int32_t streamId, const std::string& ip, uint16_t port,
                                               std::shared_ptr<INetworkStreamParser_NetworkThread> parser) {
  auto stream = std::make_shared<TCPNetworkStream_NetworkThread>(streamId, std::move(parser));
  AddStream(stream);
  // Runs inside the thread's loop: until it returns, no other stream is polled and no later
  // command runs.
  stream->Connect(ip, port);
}

void NetworkMgr_NetworkThread::AddStream(std::shared_ptr<INetworkStream_NetworkThread> stream) {
  std::lock_guard hold(m_MapLock);
  m_Id2Stream[stream->GetStreamId()] = std::move(stream);
}

void NetworkMgr_NetworkThread::RemoveStream(int32_t streamId) {
  // Declared before the lock and so destroyed after it is released; if this was the last
  // reference, the stream's destructor runs without the map locked.
  std::shared_ptr<INetworkStream_NetworkThread> leaving;
  std::lock_guard hold(m_MapLock);
  if (auto it = m_Id2Stream.find(streamId); it != m_Id2Stream.end()) {
    leaving = std::move(it->second);
    m_Id2Stream.erase(it);
    // Closed under the lock because QueryStream may be using the socket from another thread. The
    // cast relies on every stream in this map being a TCPNetworkStream_NetworkThread.
    static_cast<TCPNetworkStream_NetworkThread&>(*leaving).CloseSocket();
  }
}

std::shared_ptr<INetworkStream_NetworkThread> NetworkMgr_NetworkThread::GetNetworkStreamByStreamId(
    int32_t streamId) {
  std::lock_guard hold(m_MapLock);
  auto it = m_Id2Stream.find(streamId);
  return it == m_Id2Stream.end() ? nullptr : it->second;
}

std::string NetworkMgr_NetworkThread::QueryStream(int32_t streamId,
                                                  std::string (INetworkStream_NetworkThread::*query)()) {
  std::lock_guard hold(m_MapLock);
  auto it = m_Id2Stream.find(streamId);
  // The query must not call back into this manager's map methods: the mutex is not recursive.
  return it == m_Id2Stream.end() ? std::string() : ((*it->second).*query)();
}

bool NetworkMgr_NetworkThread::Poll() {
  {
    std::lock_guard hold(m_MapLock);
    if (m_Id2Stream.empty()) return false;
    _list.clear();
    // Polls from a copy, so a stream may be added or removed during its own Poll without a
    // deadlock or a broken iteration; the copied pointers keep the streams alive meanwhile.
    for (auto& [id, stream] : m_Id2Stream) _list.push_back(stream);
  }
  bool worked = false;
  // Unlike ||, |= does not short-circuit, so streams after the first busy one are polled too.
  for (auto& stream : _list) worked |= stream->Poll();
  _list.clear();
  return worked;
}

void NetworkMgr_NetworkThread::RunLookup(std::function<void()> lookup) {
  // Drops finished lookups only: the destructor of a std::async future waits for its task, so
  // dropping a running one would block this thread.
  std::erase_if(m_Lookups, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // A lookup should report its own failures, as an exception stays in the future, which is never
  // read.
  m_Lookups.push_back(std::async(std::launch::async, std::move(lookup)));
}

void NetworkMgr_NetworkThread::Loop() {
  while (CAppClient::IsRunning.load()) {
    // Inside the loop, so an exception costs the rest of one round and not the thread.
    try {
      m_CommandList.Execute();
      // Sleeps only when no stream did work; a command posted meanwhile waits up to about 20 ms.
      if (!Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } catch (const SocketFailure& failure) {
      D::LogError(reflect::Value("Network socket Exception errorCode: " +
                                 std::to_string(failure.ErrorCode()) + ", e: " + failure.what()));
    } catch (const std::exception& failure) {
      D::LogError(reflect::Value(std::string("Network Thread Exception !!!\n") + failure.what()));
    }
  }
  ShutdownAll();
}

void NetworkMgr_NetworkThread::ShutdownAll() {
  {
    std::lock_guard hold(m_MapLock);
    // May still hold streams from a Poll that threw before its own clear.
    _list.clear();
    for (auto& [id, stream] : m_Id2Stream) _list.push_back(stream);
  }
  for (auto& stream : _list) {
    try {
      // Called without the lock, and caught one by one so that a failing stream does not keep the
      // rest from shutting down.
      stream->Shutdown();
    } catch (const std::exception& failure) {
      D::LogException(failure);
    }
  }
  _list.clear();
  std::map<int32_t, std::shared_ptr<INetworkStream_NetworkThread>> closing;
  {
    std::lock_guard hold(m_MapLock);
    // Empties the map in one step, so later lookups by id find nothing; the sockets close under
    // the same lock to keep QueryStream out.
    closing.swap(m_Id2Stream);
    for (auto& [id, stream] : closing) static_cast<TCPNetworkStream_NetworkThread&>(*stream).CloseSocket();
  }
  m_Lookups.clear();  // waits for lookups still running
}

}  // namespace VUSK::Engine::Network
