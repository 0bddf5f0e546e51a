#include "game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <stdexcept>
#include <vector>

#include "base/wire.h"

namespace devserver {

namespace wire = base::wire;

namespace {

// An incoming message may be as large as the client's send buffers grow.
constexpr size_t kReceiveCap = 524288;
// Beyond this much unsent, the server stops reading that client until it has caught up.
constexpr size_t kSendBacklog = 4 * 1024 * 1024;

[[noreturn]] void socket_fault(const char* what) {
  throw std::runtime_error(std::string("game server: ") + what + ": " + std::strerror(errno));
}

std::string peer_name(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

}  // namespace

struct GameServer::Connection {
  int fd = -1;
  std::string name;
  base::Bytes in;   ///< received, deciphered, not yet cut into calls
  base::Bytes out;  ///< enciphered, not yet sent
  size_t sent = 0;
  bool ciphered = false;
  uint8_t read_state = 0, write_state = 0;
  bool peer_closed = false;

  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

GameServer::GameServer(GameScript script, int port, Log log)
    : script_(std::move(script)), log_(std::move(log)) {
  if (port < 0 || port > 65535)
    throw std::runtime_error("game server: no such port: " + std::to_string(port));
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) socket_fault("socket");
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(listener_);
    errno = error;
    socket_fault(("127.0.0.1:" + std::to_string(port)).c_str());
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

GameServer::~GameServer() {
  const char stop = 1;
  [[maybe_unused]] const auto written = ::write(wake_[1], &stop, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void GameServer::say(const std::string& line) const {
  if (log_) log_(line);
}

void GameServer::run() {
  std::list<Connection> connections;
  std::vector<pollfd> polled;
  while (true) {
    polled.assign({{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
    for (const Connection& c : connections) {
      short events = c.out.size() - c.sent < kSendBacklog && !c.peer_closed ? POLLIN : 0;
      if (c.sent < c.out.size()) events |= POLLOUT;
      polled.push_back({c.fd, events, 0});
    }
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      say(std::string("poll failed: ") + std::strerror(errno));
      return;
    }
    if (polled[0].revents) return;
    const size_t polled_connections = connections.size();  // those accepted now wait for the next turn
    if (polled[1].revents & POLLIN) {
      while (true) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        Connection& c = connections.emplace_back();
        c.fd = fd;
        c.name = peer_name(address);
        say(c.name + " connected");
      }
    }
    size_t k = 2;
    for (auto it = connections.begin(); k < polled_connections + 2; ++k) {
      Connection& c = *it;
      const short revents = polled[k].revents;
      bool open = true;
      if (revents & (POLLIN | POLLHUP | POLLERR)) open = read_from(c) && answer_calls(c);
      if (open && c.sent < c.out.size()) open = write_to(c);
      if (open && c.peer_closed && c.sent == c.out.size()) {
        say(c.name + " closed");
        open = false;
      }
      it = open ? std::next(it) : connections.erase(it);
    }
  }
}

bool GameServer::read_from(Connection& c) {
  uint8_t chunk[16384];
  while (true) {
    const ssize_t got = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (got == 0) {
      c.peer_closed = true;
      return true;
    }
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      if (errno == EINTR) continue;
      say(c.name + " failed: " + std::strerror(errno));
      return false;
    }
    const size_t from = c.in.size();
    c.in.insert(c.in.end(), chunk, chunk + got);
    if (c.ciphered) wire::decipher(std::span(c.in).subspan(from), c.read_state);
    if (c.in.size() > kReceiveCap) return true;  // cut what is there before reading more
  }
}

bool GameServer::answer_calls(Connection& c) {
  size_t head = 0;
  while (true) {
    const base::ByteView unread = std::span(c.in).subspan(head);
    uint16_t id = 0;
    int32_t size = 0;
    wire::Cut cut = wire::Cut::Wait;
    try {
      cut = wire::cut_message(unread, 0xFFFF, id, size, [&](uint16_t named) -> std::optional<int32_t> {
        const std::string* format = script_.format_of(named);
        if (!format) return std::nullopt;
        int32_t at = wire::kHeaderSize;
        const int count = wire::unpack_values<wire::End::Server>(unread, at, *format, [](int, auto) {});
        return count < 0 ? -1 : at - wire::kHeaderSize;
      });
    } catch (const std::exception& bad) {
      say(c.name + ": " + bad.what() + "; closing");
      return false;
    }
    if (cut == wire::Cut::Wait) {
      if (unread.size() >= kReceiveCap) {
        say(c.name + ": a call of more than " + std::to_string(kReceiveCap) + " bytes; closing");
        return false;
      }
      break;
    }
    if (cut != wire::Cut::Whole) {
      say(c.name + ": call id " + std::to_string(id) + " is not in the reply file; closing");
      return false;
    }
    try {
      GameScript::Answer answer = script_.answer(id, unread.first(static_cast<size_t>(size)));
      say(c.name + ": " + answer.log);
      for (GameScript::Reply& reply : answer.replies) {
        if (c.ciphered) wire::encipher(reply.message, c.write_state);
        c.out.insert(c.out.end(), reply.message.begin(), reply.message.end());
        if (reply.cipher) {
          c.ciphered = true;
          c.read_state = c.write_state = *reply.cipher;
        }
      }
    } catch (const std::exception& failure) {
      say(c.name + ": " + failure.what());
    }
    head += static_cast<size_t>(size);
  }
  c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(head));
  return true;
}

bool GameServer::write_to(Connection& c) {
  while (c.sent < c.out.size()) {
    const ssize_t put = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
    if (put < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      if (errno == EINTR) continue;
      say(c.name + " failed: " + std::strerror(errno));
      return false;
    }
    c.sent += static_cast<size_t>(put);
  }
  if (c.sent == c.out.size()) {
    c.out.clear();
    c.sent = 0;
  }
  return true;
}

}  // namespace devserver
