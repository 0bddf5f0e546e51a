#pragma once
// An X server of the test's own, for running the client with a real window, and the window
// manager's request to close a window, as a player's click on its close button sends it.
#include <sys/types.h>

#include <string>

namespace apptest {

class XServer {
 public:
  /// Starts a virtual X server on a free display and waits until it takes connections.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  /// ":N", or empty when the server did not come up.
  const std::string& display() const { return display_; }
  /// Sends WM_DELETE_WINDOW to the top-level window titled `title`; false when there is none.
  bool close_window(const std::string& title) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace apptest
