#pragma once
// A non-blocking TCP socket over the platform's socket layer. Network thread only, except the
// end-point queries, which callers serialise with the stream map's lock.
#include <chrono>
#include <cstdint>
#include <string>

#include "base/failure.h"

namespace VUSK::Engine::Network {

/// A failure of the socket layer, with the layer's error code.
class SocketFailure : public base::Failure {
 public:
  SocketFailure(int code, const std::string& message);
  int ErrorCode() const { return m_Code; }

 private:
  int m_Code;
};

/// Wakes a thread that waits in TcpSocket::WaitConnected; signalled at exit.
class WakeSignal {
 public:
  WakeSignal();
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;
  void Signal();
  /// Unsignalled again, for the next wait.
  void Reset();
  int Handle() const { return m_Fd; }

 private:
  int m_Fd = -1;
};

class TcpSocket {
 public:
  struct Ready {
    bool readable = false;
    bool writable = false;
    bool error = false;
  };

  TcpSocket() = default;
  ~TcpSocket() { Close(); }
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  /// An IPv6 socket accepts IPv4-mapped addresses too. False when the machine lacks the family.
  bool Open(bool ipv6);
  bool IsOpen() const { return m_Fd >= 0; }
  /// Resolves the address (numeric, or a name over IPv4) and starts connecting. Throws
  /// SocketFailure; a connect still in progress is no failure.
  void StartConnect(const std::string& address, uint16_t port);
  /// Waits until the connect has completed or `timeout` passed or `wake` is signalled. A connect
  /// that completes with an error does not end the wait. True when connected.
  bool WaitConnected(std::chrono::milliseconds timeout, const WakeSignal& wake);
  /// Zero-timeout readiness.
  Ready PollNow(bool read, bool write) const;
  /// Bytes that a receive would return at once.
  int32_t Available() const;
  /// -1 when nothing is there yet, 0 when the peer closed.
  int32_t Receive(uint8_t* into, int32_t length);
  /// The count taken, 0 when the socket is full. Never raises SIGPIPE.
  int32_t Send(const uint8_t* from, int32_t length);
  void ShutdownSend();
  void ShutdownRecv();
  void Close();

  /// The address texts, or "" when the socket has none.
  std::string LocalAddress() const;
  std::string LocalEndPoint() const;
  std::string RemoteEndPoint() const;

 private:
  int m_Fd = -1;
  bool m_IPv6 = false;
};

}  // namespace VUSK::Engine::Network
