/*
 * Carries test traffic over real loopback TCP sockets, with a byte cipher and hex text helpers
 * beside them. A server binds and listens in its constructor, then hands out each accepted
 * connection as a peer that owns its descriptor and closes it on destruction. Waits turn a limit
 * into one deadline and poll against it, so several short reads share a single time budget.
 */
#include "support/loopback_peer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as a wait without end. A deadline already
// passed gives 0, which still checks once.
int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A hang-up or socket error also counts as ready, so callers learn from the recv that follows
// whether data, an end or a failure came.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, remaining_ms(deadline)) > 0;
}

int listener(uint16_t& port, int receive_buffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Set before listen, since accepted sockets take their buffer size from the listening one.
  if (receive_buffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at 0, so bind picks a free one and getsockname reads back which.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("bind");
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

LoopbackPeer& LoopbackPeer::operator=(LoopbackPeer&& other) noexcept {
  // The descriptor held so far is closed first, and the other peer is left at -1 so that only one
  // of them closes the new one.
  close();
  fd_ = other.fd_;
  other.fd_ = -1;
  return *this;
}

void LoopbackPeer::send(base::ByteView bytes) const {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("peer send failed");
    sent += static_cast<size_t>(n);
  }
}

base::Bytes LoopbackPeer::read(size_t count, std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  base::Bytes out(count);
  size_t got = 0;
  while (got < count && wait_for(fd_, POLLIN, deadline)) {
    const ssize_t n = ::recv(fd_, out.data() + got, count - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // Cuts off the part that never arrived, so the size tells the caller how much was read.
  out.resize(got);
  return out;
}

bool LoopbackPeer::reads_end(std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  uint8_t byte = 0;
  // Only a recv of 0 means an orderly end. Pending data makes this false and costs one byte of it;
  // a reset gives false too.
  return wait_for(fd_, POLLIN, deadline) && ::recv(fd_, &byte, 1, 0) == 0;
}

void LoopbackPeer::shutdown_send() const { ::shutdown(fd_, SHUT_WR); }

void LoopbackPeer::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LoopbackPeer::reset() {
  // Lingering for zero seconds makes close drop unsent data and send RST instead of FIN.
  const linger abort{1, 0};
  if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close();
}

LoopbackServer::LoopbackServer(int receive_buffer) {
  fd_ = listener(port_, receive_buffer);
  if (::listen(fd_, 16) != 0) throw std::runtime_error("listen");
}

LoopbackServer::~LoopbackServer() { ::close(fd_); }

LoopbackPeer LoopbackServer::accept(std::chrono::milliseconds limit) const {
  if (!wait_for(fd_, POLLIN, Clock::now() + limit)) return LoopbackPeer();
  // A failed accept gives -1, which makes a closed peer just as a timeout does.
  const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  const int on = 1;
  if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return LoopbackPeer(fd);
}

uint16_t refused_port() {
  uint16_t port = 0;
  ::close(listener(port, 0));  // bound, never listened, closed: the port refuses
  return port;
}

// The state grows by each plain byte, modulo 256, so both ends stay in step only if they process
// the same bytes in order. From state 0, 07 07 becomes 07 00: the second byte is 07 ^ 07.
// Decrypting adds the byte after it is restored, which is the same plain value.
void StreamCipher::encrypt(base::Bytes& bytes) {
  for (uint8_t& b : bytes) {
    const uint8_t plain = b;
    b = plain ^ state;
    state = static_cast<uint8_t>(state + plain);
  }
}

void StreamCipher::decrypt(base::Bytes& bytes) {
  for (uint8_t& b : bytes) {
    b ^= state;
    state = static_cast<uint8_t>(state + b);
  }
}

base::Bytes hex(std::string_view text) {
  base::Bytes out;
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    // Setting bit 0x20 folds capitals to lower case, so F and f both give 15.
    const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  return out;
}

std::string to_hex(base::ByteView bytes) {
  std::string out;
  for (uint8_t b : bytes) out += fmt::format("{}{:02x}", out.empty() ? "" : " ", b);
  return out;
}

}  // namespace test_support
