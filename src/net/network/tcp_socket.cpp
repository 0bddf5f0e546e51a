/*
 * Wraps a non-blocking socket and turns its errno results into return values or SocketFailure. The
 * order of calls is Open, StartConnect, WaitConnected, and then PollNow with Receive and Send.
 * Conditions that pass by themselves, such as a full send buffer or an interrupted call, come back
 * as ordinary values, and other failures throw. WakeSignal is an event counter that a connect wait
 * polls beside the socket, so another thread can end the wait early.
 */
#include "net/network/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace VUSK::Engine::Network {

namespace {

[[noreturn]] void fail_errno(const char* what) {
  // errno is saved first, because building the message may change it.
  const int code = errno;
  throw SocketFailure(code, std::string(what) + ": " + std::strerror(code));
}

// Gives "" for a family other than IPv4 and IPv6. An IPv6 address gets no brackets before its
// port, so the last colon is the one that divides them.
std::string address_text(const sockaddr_storage& address, bool with_port) {
  char text[INET6_ADDRSTRLEN] = {};
  uint16_t port = 0;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    if (!inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text)) return {};
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (!inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text)) return {};
    port = ntohs(v6.sin6_port);
  } else {
    return {};
  }
  std::string out(text);
  if (with_port) out += ":" + std::to_string(port);
  return out;
}

using Query = int (*)(int, sockaddr*, socklen_t*);

// `query` is getsockname for the local end or getpeername for the remote one. A closed or
// unconnected socket yields "" instead of an exception.
std::string end_point(int fd, Query query, bool with_port) {
  if (fd < 0) return {};
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return address_text(address, with_port);
}

}  // namespace

SocketFailure::SocketFailure(int code, const std::string& message)
    : base::Failure(base::FailureKind::IO, message), m_Code(code) {}

WakeSignal::WakeSignal() : m_Fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
  if (m_Fd >= 0) ::close(m_Fd);
}

// Each call adds 1 to the counter, and the handle stays readable until Reset. WaitConnected only
// polls it, so later waits also return false at once.
void WakeSignal::Signal() {
  const uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(m_Fd, &one, sizeof one);
}

// One read sets the counter to zero, however many signals came before: three Signal calls need one
// Reset.
void WakeSignal::Reset() {
  uint64_t count = 0;
  [[maybe_unused]] const auto read = ::read(m_Fd, &count, sizeof count);  // EAGAIN when not signalled
}

// Closes any socket held before. Only a missing address family returns false, which lets the
// caller try the other one; other failures throw.
bool TcpSocket::Open(bool ipv6) {
  Close();
  m_Fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (m_Fd < 0) {
    if (errno == EAFNOSUPPORT) return false;
    fail_errno("socket");
  }
  m_IPv6 = ipv6;
  if (ipv6) {
    // Turning V6ONLY off is what lets this socket reach IPv4 peers through mapped addresses.
    const int off = 0;
    ::setsockopt(m_Fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
  }
  // Small calls are sent at once instead of being held back to be joined with later data.
  const int on = 1;
  ::setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

// Needs an earlier Open, whose family limits the lookup so that the result fits the socket. Only
// the first address found is tried.
void TcpSocket::StartConnect(const std::string& address, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = m_IPv6 ? AF_INET6 : AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  // The code carried by this failure is a getaddrinfo code, not an errno value.
  if (const int rc = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found); rc != 0)
    throw SocketFailure(rc, std::string("getaddrinfo: ") + gai_strerror(rc));
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> hold(found, &::freeaddrinfo);
  if (::connect(m_Fd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS) fail_errno("connect");
}

bool TcpSocket::WaitConnected(std::chrono::milliseconds timeout, const WakeSignal& wake) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so waits cut short by a signal handler do not extend the total
  // time.
  const auto deadline = Clock::now() + timeout;
  bool watch_socket = true;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p[2] = {{wake.Handle(), POLLIN, 0}, {m_Fd, POLLOUT, 0}};
    const int ready = ::poll(p, watch_socket ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) fail_errno("poll");
    if (ready <= 0) continue;
    // The wake signal is tested first and wins even if the connect completed in the same poll.
    if (p[0].revents) return false;
    if (watch_socket && p[1].revents) {
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(m_Fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if (error == 0) return true;
      // A failed socket would keep reporting events and make the loop spin. With a timeout of 3000
      // ms and a refusal after 5 ms, the loop now sleeps on the wake handle alone for the other
      // 2995 ms and then returns false.
      watch_socket = false;  // a failed completion leaves the wait to run out
    }
  }
}

TcpSocket::Ready TcpSocket::PollNow(bool read, bool write) const {
  pollfd p{m_Fd, static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0)), 0};
  if (::poll(&p, 1, 0) < 0) fail_errno("poll");
  // A hang-up counts as readable so that the next Receive sees the end of the stream. POLLERR is
  // reported by the system even when nothing was asked for.
  return {(p.revents & (POLLIN | POLLHUP)) != 0 && read, (p.revents & POLLOUT) != 0,
          (p.revents & POLLERR) != 0};
}

int32_t TcpSocket::Available() const {
  int count = 0;
  if (::ioctl(m_Fd, FIONREAD, &count) != 0) fail_errno("ioctl");
  return count;
}

// Callers pass a length above zero, since 0 is the answer for a closed peer.
int32_t TcpSocket::Receive(uint8_t* into, int32_t length) {
  const ssize_t got = ::recv(m_Fd, into, static_cast<size_t>(length), 0);
  if (got >= 0) return static_cast<int32_t>(got);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return -1;
  fail_errno("recv");
}

int32_t TcpSocket::Send(const uint8_t* from, int32_t length) {
  const ssize_t sent = ::send(m_Fd, from, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (sent >= 0) return static_cast<int32_t>(sent);
  // OnWrite treats 0 like a partial send and keeps the buffer for a later round.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  fail_errno("send");
}

void TcpSocket::ShutdownSend() {
  if (m_Fd >= 0) ::shutdown(m_Fd, SHUT_WR);
}

void TcpSocket::ShutdownRecv() {
  if (m_Fd >= 0) ::shutdown(m_Fd, SHUT_RD);
}

void TcpSocket::Close() {
  if (m_Fd >= 0) ::close(m_Fd);
  // The descriptor number may be reused by the process, so it is forgotten to keep a second Close
  // from closing something else.
  m_Fd = -1;
}

std::string TcpSocket::LocalAddress() const { return end_point(m_Fd, &::getsockname, false); }
std::string TcpSocket::LocalEndPoint() const { return end_point(m_Fd, &::getsockname, true); }
std::string TcpSocket::RemoteEndPoint() const { return end_point(m_Fd, &::getpeername, true); }

}  // namespace VUSK::Engine::Network
