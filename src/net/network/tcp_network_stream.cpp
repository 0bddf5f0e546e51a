/*
 * Drives one non-blocking TCP connection from connect to teardown. Connect dials and waits; after
 * that Poll runs each round, reading before writing, and hands results to the main thread as
 * posted commands. Received bytes go into one buffer, are deciphered there and parsed into
 * messages, while outgoing buffers wait in a list that is sent front first. Each direction closes
 * on its own, and the stream is destroyed once both are closed and the list is empty, or at once
 * on an error.
 */
#include "net/network/tcp_network_stream.h"

#include "base/failure.h"
#include "host/logging/d.h"
#include "net/buffer/buffer_mgr.h"
#include "net/network/commands.h"
#include "platform/native/native_utility.h"

namespace VUSK::Engine::Network {

using TcpStream = NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread;

namespace {

void post_main(std::unique_ptr<ICommand> command) {
  NetworkMgr_MainThread::Inst().AddCommand(std::move(command));
}

void release(reflect::Ref<CBuffer> buffer) { Common::CBufferMgr::Inst().ReleaseBuffer(std::move(buffer)); }

constexpr const char* kMappedPrefix = "::ffff:";

}  // namespace

TcpStream::TCPNetworkStream_NetworkThread(int32_t streamId,
                                          std::shared_ptr<INetworkStreamParser_NetworkThread> parser)
    : m_StreamId(streamId), m_Parser(std::move(parser)) {}

// Success is not announced here: m_Connected stays false until OnWrite runs for the first time. A
// failure, whether thrown, timed out or cut short by the exit signal, posts OnConnectFailed once
// and destroys the stream.
void TcpStream::Connect(const std::string& ip, uint16_t port) {
  bool connected = false;
  try {
    std::string address = NativeUtility::Convert2IPV6(ip);
    bool ipv6 = address.find(':') != std::string::npos;
    if (ipv6 && !m_Socket.Open(true)) {
      // No IPv6 on this machine: a mapped address is dialled over IPv4.
      if (address.rfind(kMappedPrefix, 0) != 0) throw SocketFailure(EAFNOSUPPORT, "no IPv6 for " + address);
      // The prefix has 7 characters, so what follows "::ffff:" is left as plain IPv4 text for an
      // IPv4 socket.
      address.erase(0, std::char_traits<char>::length(kMappedPrefix));
      ipv6 = false;
    }
    if (!ipv6 && !m_Socket.Open(false)) throw SocketFailure(EAFNOSUPPORT, "no IPv4");
    m_Socket.StartConnect(address, port);
    connected = m_Socket.WaitConnected(NetworkMgr_NetworkThread::ConnectTimeout,
                                       NetworkMgr_NetworkThread::Inst().ExitSignal());
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
  if (connected) return;  // the first writable poll reports the connection
  post_main(std::make_unique<OnConnectFailed_MainThread>(m_StreamId));
  Destroy();
}

void TcpStream::Send(reflect::Ref<CBuffer> data) {
  if (m_Connected && !m_SendClosed && !m_Destroyed) {
    m_SendList.push_back(std::move(data));
  } else {
    release(std::move(data));
  }
}

// Closes only the sending half. With an empty list the socket's send side shuts now, otherwise
// OnWrite does it after the last buffer. The stream lives on until the receiving half is closed
// too.
void TcpStream::Shutdown() {
  if (m_SendClosed) return;
  m_SendClosed = true;
  ShutdownSendWhenDrained();
  TryDestroy();
}

void TcpStream::CloseRecv() {
  if (m_RecvClosed) return;
  m_RecvClosed = true;
  m_Socket.ShutdownRecv();
  TryDestroy();
}

// Buffers are enciphered when OnWrite reaches them, so those already queued are affected too. The
// exception is a front buffer that OnWrite has already tried to send: its flag is set even while
// encryption is off, so its remaining bytes go out as they are.
void TcpStream::SetNetworkEncryptCipher(uint8_t cipher) {
  m_ReadCipher = m_WriteCipher = cipher;
  m_EnableEncrypt = true;
}

void TcpStream::DropSend(bool) {
  throw base::Failure(base::FailureKind::NotSupported, "not implement DropSend");
}

// True means at least one writable byte, not `count` of them. OnRead copes with less by receiving
// only what fits and leaving the rest in the socket for the next round.
bool TcpStream::MakeRoom(int32_t count) {
  if (m_RecvBuffer.optimizeAndResize(count)) return m_RecvBuffer.writeableBytes() > 0;
  // Growth stops at the cap rather than failing short of it.
  const int32_t grow = CBuffer::MAX_BUFFER_SIZE - m_RecvBuffer.capacity();
  if (grow > 0) m_RecvBuffer.Resize(grow);
  return m_RecvBuffer.writeableBytes() > 0;
}

// Returns whether anything was done. An exception from reading or writing is logged and ends the
// stream through OnError, so none derived from std::exception leaves this method.
bool TcpStream::Poll() {
  if (m_Destroyed) return false;
  try {
    bool worked = false;
    const bool want_read = m_Connected && !m_RecvClosed;
    bool room = true;
    if (want_read && m_RecvBuffer.writeableBytes() <= 0) room = MakeRoom(1);
    if (want_read && !room) {
      // A message longer than the cap could never complete.
      D::LogError(
          reflect::Value("Network stream " + std::to_string(m_StreamId) + ": message over the receive cap"));
      OnError();
      return true;
    }
    // A pending connect completes by turning writable, so writability is watched until then even
    // with nothing to send.
    const bool want_write = !m_Connected || !m_SendList.empty();
    const TcpSocket::Ready ready = m_Socket.PollNow(want_read, want_write);
    if (want_read && ready.readable) {
      OnRead();
      worked = true;
    }
    // OnRead may have destroyed the stream, and its socket must not be written to after that.
    if (m_Destroyed) return worked;
    if (want_write && ready.writable && (m_Connected || !ready.error)) {
      OnWrite();
      worked = true;
    }
    // The error bit alone ends only a stream that is not yet connected. Later, a failing receive
    // or send throws and the catch below ends it.
    if (!m_Connected && !m_Destroyed && ready.error) {
      OnError();
      worked = true;
    }
    return worked;
  } catch (const std::exception& failure) {
    D::LogException(failure);
    OnError();
    return true;
  }
}

void TcpStream::OnRead() {
  const int32_t available = m_Socket.Available();
  if (m_RecvBuffer.writeableBytes() < available) MakeRoom(available);
  const int32_t room = m_RecvBuffer.writeableBytes();
  // A receive of zero bytes would return 0 and look like the peer closing, so it is not attempted.
  if (room <= 0) return;
  const int32_t count = m_Socket.Receive(m_RecvBuffer.Data().data() + m_RecvBuffer.writeIndex(), room);
  if (count < 0) return;
  if (count == 0) {
    // The peer has finished sending. Queued data can still go out, and the stream stays until
    // Shutdown has been called and the list is empty.
    m_RecvClosed = true;
    m_Socket.ShutdownRecv();
    post_main(std::make_unique<OnDisconnected_MainThread>(m_StreamId));
    TryDestroy();
    return;
  }
  m_RecvBuffer.moveWriteIndex(count);
  // Only the new bytes are deciphered. An incomplete message left from an earlier round is already
  // in clear.
  if (m_EnableEncrypt) m_RecvBuffer.Decrypt(count, m_ReadCipher);
  std::vector<LuaRPC>* messages = m_Parser->VUSKParse(m_RecvBuffer);
  // A null result means the byte stream cannot be followed any further, so the connection ends and
  // no message of this batch is posted.
  if (!messages) return OnError();
  for (LuaRPC& message : *messages)
    post_main(std::make_unique<OnDataReceived_MainThread>(m_StreamId, std::move(message)));
}

void TcpStream::OnWrite() {
  if (!m_Connected) {
    m_Connected = true;
    post_main(std::make_unique<OnConnected_MainThread>(m_StreamId));
    return;
  }
  // Example: A holds 100 bytes and B 50. If the socket takes 60 of A, A skips 60, stays in front
  // and is flagged. The next round sends A's last 40 without enciphering again, clears the flag,
  // then enciphers and sends B.
  size_t sent_buffers = 0;
  for (auto& buffer : m_SendList) {
    if (m_EnableEncrypt && !(sent_buffers == 0 && m_IsFirstWriteBufferEncrypted))
      buffer->Encrypt(m_WriteCipher);
    const int32_t unread = buffer->DataLength();
    const int32_t sent = m_Socket.Send(buffer->Data().data() + buffer->Offset(), unread);
    if (sent < unread) {
      if (sent > 0) buffer->Skip(sent);
      // Enciphered already, whether or not any byte left: the rest must not be enciphered again.
      m_IsFirstWriteBufferEncrypted = true;
      break;
    }
    m_IsFirstWriteBufferEncrypted = false;
    release(std::move(buffer));
    ++sent_buffers;
  }
  // The released entries are now empty references and are removed together, which keeps the loop's
  // iterators valid.
  m_SendList.erase(m_SendList.begin(), m_SendList.begin() + static_cast<long>(sent_buffers));
  ShutdownSendWhenDrained();
  TryDestroy();
}

// The main side hears of a disconnect if the connection was ever reported, else of a failed
// connect. The m_Destroyed test stops a second report.
void TcpStream::OnError() {
  if (m_Destroyed) return;
  if (m_Connected)
    post_main(std::make_unique<OnDisconnected_MainThread>(m_StreamId));
  else
    post_main(std::make_unique<OnConnectFailed_MainThread>(m_StreamId));
  Destroy();
}

void TcpStream::ShutdownSendWhenDrained() {
  if (!m_SendClosed || m_SendShut || !m_SendList.empty()) return;
  m_SendShut = true;
  m_Socket.ShutdownSend();
}

void TcpStream::TryDestroy() {
  if (m_RecvClosed && m_SendClosed && m_SendList.empty()) Destroy();
}

void TcpStream::Destroy() {
  if (m_Destroyed) return;
  m_Destroyed = true;
  NetworkMgr_NetworkThread::Inst().RemoveStream(m_StreamId);  // closes the socket under the map lock
}

}  // namespace VUSK::Engine::Network
