#pragma once
// The development server's game half: a TCP server on the loopback address that speaks the
// client's wire format and answers each call as its reply file says, so that scripts can be
// developed against it offline.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "game_script.h"

namespace devserver {

class GameServer {
 public:
  using Log = std::function<void(const std::string&)>;

  /// Listens on 127.0.0.1:`port` (0 picks a free port) before returning, and serves every client
  /// on a thread of its own until destroyed; `log` hears one line per connection event and call,
  /// on that thread. A port it cannot bind throws std::runtime_error.
  GameServer(GameScript script, int port, Log log = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  int port() const { return port_; }

 private:
  struct Connection;
  void run();
  void accept_clients();
  /// False when the connection is to be closed.
  bool read_from(Connection& connection);
  bool answer_calls(Connection& connection);
  bool write_to(Connection& connection);
  void say(const std::string& line) const;

  GameScript script_;
  Log log_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};  ///< written to stop the thread
  int port_ = 0;
  std::thread thread_;
};

}  // namespace devserver
