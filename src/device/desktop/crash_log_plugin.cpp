#include "device/desktop/crash_log_plugin.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "device/desktop/crash_records.h"

namespace device {

namespace {

constexpr const char* kCrashLogClass = "com.belkor808.vyk.crashlog.Utils";

/// The method's arguments, which must be `count` texts.
std::vector<std::string> texts(const Arguments& args, size_t count, std::string_view method) {
  if (args.size() != count)
    base::fail(base::FailureKind::Argument, "{}.{} takes {} texts, not {} arguments", kCrashLogClass, method,
               count, args.size());
  std::vector<std::string> out;
  for (const auto& arg : args) out.push_back(unbox<std::string>(arg, method));
  return out;
}

// The record a fatal signal leaves. The handler may only open, write and close, so the record is
// built ahead, whenever the context changes, into the slot the handler is not reading.
struct FatalRecord {
  char path[1024];
  char head[16384];  // the record's JSON up to its "signal" member's value
  size_t head_size;
};
FatalRecord g_fatal[2];
std::atomic<int> g_fatal_ready{-1};
std::atomic<bool> g_fatal_fired{false};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[NSIG];

void write_fatal_record(int signal) {
  const int slot = g_fatal_ready.load();
  if (slot < 0 || g_fatal_fired.exchange(true)) return;
  const FatalRecord& record = g_fatal[slot];
  const int fd = ::open(record.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char digits[12];
  size_t at = sizeof digits;
  for (unsigned n = static_cast<unsigned>(signal); at == sizeof digits || n != 0; n /= 10)
    digits[--at] = '0' + n % 10;
  [[maybe_unused]] ssize_t ignored = ::write(fd, record.head, record.head_size);
  ignored = ::write(fd, digits + at, sizeof digits - at);
  ignored = ::write(fd, "}", 1);
  ::close(fd);
}

/// Writes the record once, then leaves the signal to whoever handled it before (a sanitizer, say),
/// or to the system's default, which ends the process.
void on_fatal_signal(int signal, siginfo_t* info, void* context) {
  write_fatal_record(signal);
  const struct sigaction& previous = g_previous[signal];
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  ::sigaction(signal, &previous, nullptr);
  ::raise(signal);  // delivered once this handler returns
}

void install_fatal_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : kFatalSignals) {
      struct sigaction action {};
      action.sa_sigaction = &on_fatal_signal;
      action.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, &g_previous[signal]);
    }
  });
}

// What the service would attach to every report; the hook of an unhandled failure may report from
// any thread, so it is kept under a lock.
class CrashLog {
 public:
  void init(std::vector<std::string> a) {
    std::lock_guard guard(lock_);
    context_["project"] = a[0];
    context_["versions"] = {{"engine", a[2]}, {"resource", a[3]}, {"branch", a[4]}};
    prepare_fatal();
  }
  void runtime(std::vector<std::string> a) {
    std::lock_guard guard(lock_);
    context_["runtime"] = {{"user_name", a[0]}, {"server_name", a[1]}, {"uid", a[2]}};
    prepare_fatal();
  }
  void info(std::string text) {
    std::lock_guard guard(lock_);
    context_["info"] = std::move(text);
    prepare_fatal();
  }
  void user(std::vector<std::string> a) {
    std::lock_guard guard(lock_);
    context_["user"] = {{"uid", a[0]}, {"account", a[1]}, {"user_name", a[2]}, {"server_name", a[3]}};
    prepare_fatal();
  }
  /// From now on a fatal signal leaves a record with the context of that moment.
  void hunt() {
    std::lock_guard guard(lock_);
    hunting_ = true;
    prepare_fatal();
    install_fatal_handlers();
  }
  void report(const std::string& kind, const std::string& text) {
    base::Json context;
    {
      std::lock_guard guard(lock_);
      context = context_;
    }
    CrashRecords::write(kind, text, context);
  }

 private:
  void prepare_fatal() {
    if (!hunting_) return;
    auto [path, json] =
        CrashRecords::prepare("FATAL_SIGNAL", "the process ended on a fatal signal", context_);
    json.pop_back();  // the closing brace, which the handler writes after the signal's number
    json += R"(,"signal":)";
    const std::string file = path.string();
    static std::mutex slots;  // every instance of the class shares the handler's two slots
    std::lock_guard guard(slots);
    const int slot = g_fatal_ready.load() == 0 ? 1 : 0;
    FatalRecord& record = g_fatal[slot];
    if (file.size() >= sizeof record.path || json.size() > sizeof record.head) return;  // keeps the last one
    std::memcpy(record.path, file.c_str(), file.size() + 1);
    std::memcpy(record.head, json.data(), json.size());
    record.head_size = json.size();
    g_fatal_ready.store(slot);
  }

  std::mutex lock_;
  base::Json context_ = base::Json::object();
  bool hunting_ = false;
};

}  // namespace

std::shared_ptr<Plugin> make_crash_log_plugin() {
  auto log = std::make_shared<CrashLog>();
  auto table = std::make_shared<MethodTable>(kCrashLogClass);
  // The app key only opens the upload, which the desktop does not make; it stays out of the records.
  table->on("Init", [log](const Arguments& args) {
    log->init(texts(args, 5, "Init"));
    return reflect::Value();
  });
  table->on("SetRuntimeData", [log](const Arguments& args) {
    log->runtime(texts(args, 3, "SetRuntimeData"));
    return reflect::Value();
  });
  table->on("StartHuntingCrash", [log](const Arguments& args) {
    texts(args, 0, "StartHuntingCrash");
    log->hunt();
    return reflect::Value();
  });
  table->on("SetInfo", [log](const Arguments& args) {
    log->info(texts(args, 1, "SetInfo")[0]);
    return reflect::Value();
  });
  table->on("PostUserInfo", [log](const Arguments& args) {
    log->user(texts(args, 4, "PostUserInfo"));
    return reflect::Value();
  });
  table->on("LogException", [log](const Arguments& args) {
    const auto a = texts(args, 2, "LogException");
    log->report(a[0], a[1]);
    return reflect::Value();
  });
  table->on("MakeJavaException", [](const Arguments& args) -> reflect::Value {
    texts(args, 0, "MakeJavaException");
    base::fail(base::FailureKind::General, "{}.MakeJavaException: the test failure asked for",
               kCrashLogClass);
  });
  // A real crash would end the test run that asks for it.
  table->on("MakeNativeCrash", [](const Arguments& args) -> reflect::Value {
    texts(args, 0, "MakeNativeCrash");
    base::fail(base::FailureKind::NotSupported,
               "{}.MakeNativeCrash: the desktop raises this failure in place of a native crash",
               kCrashLogClass);
  });
  return table;
}

}  // namespace device
