#pragma once
// Hands an address to the desktop's opener: without a shell, the address as one argument, and only
// for the schemes http, https and mailto and those the device facts list under "url_schemes".
#include <functional>
#include <string>
#include <vector>

namespace device {

class UrlOpener {
 public:
  /// Runs `program` with `args` (argv[1...]); false when it could not be started.
  using Spawner = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

  /// False, after logging an error, for a refused scheme or a program that could not start. The
  /// program is the fact "url_opener", else xdg-open.
  static bool open(const std::string& url);
  /// The scheme in lower case, or empty when `url` does not begin with one.
  static std::string scheme_of(const std::string& url);
  static bool allowed(const std::string& url);

  /// Tests record instead of spawning; none restores spawning.
  static void set_spawner(Spawner spawner);
  /// Starts the program from the search path; its exit is collected on a thread of its own.
  static bool spawn(const std::string& program, const std::vector<std::string>& args);
  /// As spawn, but waits for the program's exit and gives its status (-1 when it did not start).
  static int run(const std::string& program, const std::vector<std::string>& args);
};

}  // namespace device
