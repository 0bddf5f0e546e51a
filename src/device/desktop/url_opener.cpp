#include "device/desktop/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "device/facts.h"
#include "engine/log/log.h"

extern char** environ;

namespace device {

namespace {

std::mutex spawner_lock;
UrlOpener::Spawner& spawner() {
  static UrlOpener::Spawner chosen;
  return chosen;
}

pid_t start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string UrlOpener::scheme_of(const std::string& url) {
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(u));
  }
  return scheme;
}

bool UrlOpener::allowed(const std::string& url) {
  const std::string scheme = scheme_of(url);
  if (scheme.empty()) return false;
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return true;
  auto listed = Facts::current().texts("url_schemes");
  return std::any_of(listed.begin(), listed.end(), [&](std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == scheme;
  });
}

bool UrlOpener::open(const std::string& url) {
  if (!allowed(url)) {
    engine::Log::write(engine::LogType::Error,
                       "refused to open an address of the scheme '" + scheme_of(url) +
                           "': only http, https, mailto and the schemes of device.url_schemes are opened");
    return false;
  }
  const std::string program = Facts::current().text("url_opener", "xdg-open");
  Spawner chosen;
  {
    std::lock_guard guard(spawner_lock);
    chosen = spawner();
  }
  const bool started = chosen ? chosen(program, {url}) : spawn(program, {url});
  if (!started) engine::Log::write(engine::LogType::Error, "cannot start " + program + " to open an address");
  return started;
}

void UrlOpener::set_spawner(Spawner chosen) {
  std::lock_guard guard(spawner_lock);
  spawner() = std::move(chosen);
}

bool UrlOpener::spawn(const std::string& program, const std::vector<std::string>& args) {
  const pid_t pid = start(program, args);
  if (pid < 0) return false;
  std::thread([pid] { wait_for(pid); }).detach();
  return true;
}

int UrlOpener::run(const std::string& program, const std::vector<std::string>& args) {
  const pid_t pid = start(program, args);
  return pid < 0 ? -1 : wait_for(pid);
}

}  // namespace device
