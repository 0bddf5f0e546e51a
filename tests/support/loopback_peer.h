#pragma once
// The far end of a client connection in tests: a listening socket on 127.0.0.1 and the accepted
// peer, with bounded waits on the socket (no sleeps), and the stream cipher as a peer applies it.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace test_support {

using namespace std::chrono_literals;

class LoopbackPeer {
 public:
  explicit LoopbackPeer(int fd = -1) : fd_(fd) {}
  LoopbackPeer(LoopbackPeer&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  LoopbackPeer& operator=(LoopbackPeer&& other) noexcept;
  ~LoopbackPeer() { close(); }

  bool open() const { return fd_ >= 0; }
  void send(base::ByteView bytes) const;
  /// Up to `count` bytes: fewer only when the client closed or `limit` passed.
  base::Bytes read(size_t count, std::chrono::milliseconds limit = 10s) const;
  /// True when the client closed its send direction within `limit` (nothing else arriving).
  bool reads_end(std::chrono::milliseconds limit = 10s) const;
  void shutdown_send() const;
  void close();
  /// Closes with a reset, as a peer whose host died answers.
  void reset();

 private:
  int fd_ = -1;
};

class LoopbackServer {
 public:
  /// `receive_buffer` > 0 makes accepted peers take that little at a time, so the client's sends
  /// fill up and go out in parts.
  explicit LoopbackServer(int receive_buffer = 0);
  ~LoopbackServer();
  uint16_t port() const { return port_; }
  /// The next client, or a closed peer when none came within `limit`.
  LoopbackPeer accept(std::chrono::milliseconds limit = 10s) const;

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

/// A loopback port where nothing listens: connects to it are refused.
uint16_t refused_port();

/// The rolling cipher of the protocol, seen from one end of one direction.
struct StreamCipher {
  uint8_t state = 0;
  void encrypt(base::Bytes& bytes);
  void decrypt(base::Bytes& bytes);
};

/// "07 00 ff" -> bytes; blanks are ignored.
base::Bytes hex(std::string_view text);
std::string to_hex(base::ByteView bytes);

}  // namespace test_support
