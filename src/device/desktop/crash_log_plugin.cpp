#include "device/desktop/crash_log_plugin.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "device/desktop/crash_records.h"

namespace device {

namespace {

constexpr const char* kClass = "com.belkor808.vyk.crashlog.Utils";

/// The method's arguments, which must be `count` texts.
std::vector<std::string> texts(const Arguments& args, size_t count, std::string_view method) {
  if (args.size() != count)
    base::fail(base::FailureKind::Argument, "{}.{} takes {} texts, not {} arguments", kClass, method, count,
               args.size());
  std::vector<std::string> out;
  for (const auto& arg : args) out.push_back(unbox<std::string>(arg, method));
  return out;
}

// What the service would attach to every report; the hook of an unhandled failure may report from
// any thread, so it is kept under a lock.
class CrashLog {
 public:
  void init(std::vector<std::string> a) {
    std::lock_guard guard(lock_);
    context_["project"] = a[0];
    context_["versions"] = {{"engine", a[2]}, {"resource", a[3]}, {"branch", a[4]}};
  }
  void runtime(std::vector<std::string> a) {
    std::lock_guard guard(lock_);
    context_["runtime"] = {{"user_name", a[0]}, {"server_name", a[1]}, {"uid", a[2]}};
  }
  void info(std::string text) {
    std::lock_guard guard(lock_);
    context_["info"] = std::move(text);
  }
  void user(std::vector<std::string> a) {
    std::lock_guard guard(lock_);
    context_["user"] = {{"uid", a[0]}, {"account", a[1]}, {"user_name", a[2]}, {"server_name", a[3]}};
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
  std::mutex lock_;
  base::Json context_ = base::Json::object();
};

}  // namespace

std::shared_ptr<Plugin> make_crash_log_plugin() {
  auto log = std::make_shared<CrashLog>();
  auto table = std::make_shared<MethodTable>(kClass);
  // The app key only opens the upload, which the desktop does not make; it stays out of the records.
  table->on("Init", [log](const Arguments& args) {
    log->init(texts(args, 5, "Init"));
    return reflect::Value();
  });
  table->on("SetRuntimeData", [log](const Arguments& args) {
    log->runtime(texts(args, 3, "SetRuntimeData"));
    return reflect::Value();
  });
  // Records are written as reports arrive; a fatal signal is left to the system's own handling.
  table->on("StartHuntingCrash", [](const Arguments& args) {
    texts(args, 0, "StartHuntingCrash");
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
    base::fail(base::FailureKind::General, "{}.MakeJavaException: the test failure asked for", kClass);
  });
  // A real crash would end the test run that asks for it.
  table->on("MakeNativeCrash", [](const Arguments& args) -> reflect::Value {
    texts(args, 0, "MakeNativeCrash");
    base::fail(base::FailureKind::NotSupported,
               "{}.MakeNativeCrash: the desktop raises this failure in place of a native crash", kClass);
  });
  return table;
}

}  // namespace device
