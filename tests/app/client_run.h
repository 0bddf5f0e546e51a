#pragma once
// Running the client binary itself, as a person or a script author's tooling does.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

extern char** environ;

namespace apptest {

struct Outcome {
  int status;          ///< the exit status, or minus the number of the signal that killed the client
  std::string output;  ///< standard error and standard output together
};

/// How many times `what` stands in a run's output, overlapping ones too.
inline int occurrences(std::string_view text, std::string_view what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

inline int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  return WIFSIGNALED(wait_status) ? -WTERMSIG(wait_status) : -1;
}

/// The command line of one of the project's programs (vusk, vusk-pack, vusk-devserver, vusk-bench).
inline std::string program_command(const std::string& program, const std::string& arguments) {
  return std::string(VUSK_TEST_BINARY_DIR) + "/bin/" + program + " " + arguments;
}

inline std::string client_command(const std::string& arguments) { return program_command("vusk", arguments); }

/// Runs a shell command to its end, standard error and output together.
inline Outcome run_command(const std::string& command_line) {
  const std::string command = command_line + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> chunk{};
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  return {status_of(pclose(pipe)), output};
}

inline Outcome run_client(const std::string& arguments) { return run_command(client_command(arguments)); }

/// The client as a child in a process group of its own, its output read as it comes: a test waits
/// for a line, signals the client, and sees that nothing the client started outlives it. Every wait
/// ends on the client's own output or exit; the limits only keep a hung client from hanging the test.
class ClientProcess {
 public:
  using Limit = std::chrono::milliseconds;

  /// `environment`: "NAME=value ..." set for the client alone.
  explicit ClientProcess(const std::string& arguments, const std::string& environment = "")
      : ClientProcess(Command{client_command(arguments)}, environment) {}
  /// Another of the project's programs, run the same way.
  static std::unique_ptr<ClientProcess> program(const std::string& name, const std::string& arguments) {
    return std::unique_ptr<ClientProcess>(new ClientProcess(Command{program_command(name, arguments)}, ""));
  }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;
  ~ClientProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(-pid_, SIGKILL);
      int ignored = 0;
      ::waitpid(pid_, &ignored, 0);
    }
    if (output_fd_ >= 0) ::close(output_fd_);
  }

  /// True once the output holds `text`; false when the client's output ended or `limit` passed first.
  bool wait_for(std::string_view text, Limit limit = Limit(120'000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      if (!read_some(deadline)) return false;
    }
    return true;
  }
  void signal(int number) const { ::kill(pid_, number); }
  /// Reads the output to its end and reaps the client; past `limit` it kills the whole group.
  Outcome finish(Limit limit = Limit(120'000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (read_some(deadline)) {
    }
    if (!ended_) ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return {ended_ ? status_of(status) : -SIGKILL, output_};
  }
  /// After finish(): no process of the client's group is left (no child it started runs on).
  bool group_gone() const { return ::kill(-pid_, 0) != 0 && errno == ESRCH; }
  const std::string& output() const { return output_; }

 private:
  /// One read; false at the end of the output or past the deadline.
  bool read_some(std::chrono::steady_clock::time_point deadline) {
    if (ended_ || output_fd_ < 0) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{output_fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0) return errno == EINTR;
    if (polled == 0) return false;
    std::array<char, 4096> chunk{};
    const ssize_t n = ::read(output_fd_, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    output_.append(chunk.data(), static_cast<size_t>(n));
    return true;
  }

  struct Command {
    std::string line;
  };
  ClientProcess(const Command& program, const std::string& environment) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string command = "exec env " + environment + " " + program.line;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                    nullptr};
    if (posix_spawn(&pid_, "/bin/sh", &actions, &attributes, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    output_fd_ = fds[0];
  }

  pid_t pid_ = -1;
  int output_fd_ = -1;
  bool ended_ = false;
  bool reaped_ = false;
  std::string output_;
};

}  // namespace apptest
