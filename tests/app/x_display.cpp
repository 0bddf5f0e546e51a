/*
 * Runs a virtual X server as a child process for the lifetime of an XServer object and asks
 * windows on it to close. The constructor spawns the server and reads its display number from a
 * pipe; close_window connects to that display as an ordinary client. The destructor stops the
 * child by the process id the constructor kept.
 */
#include "app/x_display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace apptest {

namespace {

constexpr int kDisplayFd = 3;  // where the server writes its display number once it listens

bool titled(::Display* x, ::Window window, const std::string& title) {
  char* name = nullptr;
  const bool same = XFetchName(x, window, &name) && name && title == name;
  if (name) XFree(name);
  return same;
}

}  // namespace

XServer::XServer() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {
      const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), const_cast<char*>("3"),
      const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        const_cast<char*>("-screen"),
      const_cast<char*>("0"),         const_cast<char*>("640x480x24"), nullptr};
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // The number arrives, followed by a line feed, when the server is ready; a server that fails
  // closes the pipe.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  std::array<char, 16> chunk{};
  // The number may come in pieces, so chunks are gathered up to the line feed. The 30 seconds
  // limit one wait, not the whole loop. A server that exits ends the loop through read returning
  // 0, which needs the parent's own write end closed first.
  while (pid_ > 0 && number.find('\n') == std::string::npos && ::poll(&ready, 1, 30'000) > 0) {
    const ssize_t n = ::read(fds[0], chunk.data(), chunk.size());
    if (n <= 0) break;
    number.append(chunk.data(), static_cast<size_t>(n));
  }
  ::close(fds[0]);
  // "99\n" becomes ":99"; digits without a line feed count as no answer and leave display_ empty.
  if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer() {
  // A pid of -1 must not reach kill, where it would address every process the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int ignored = 0;
  ::waitpid(pid_, &ignored, 0);
}

bool XServer::close_window(const std::string& title) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return false;
  ::Window root = DefaultRootWindow(x), parent = 0, found = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, root, &root, &parent, &children, &count)) {
    // Looks just at direct children of the root and stops at the first match.
    for (unsigned i = 0; i < count && !found; ++i)
      if (titled(x, children[i], title)) found = children[i];
    if (children) XFree(children);
  }
  if (found) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = found;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, found, False, NoEventMask, &close);
    XSync(x, False);
  }
  XCloseDisplay(x);
  return found != 0;
}

}  // namespace apptest
