/*
 * Works out the device language from the POSIX locale, records requests to stop, and runs the
 * shutdown steps. A stop request, from quit() or a signal, only leaves a mark that the main loop
 * polls. Afterwards shutdown() empties pending_, taking lock_ to pick a step and releasing it to
 * run one. The registrations at the end forward script statics to the current Application and
 * Folders.
 */
#include "engine/app/application.h"

#include <cctype>
#include <cstdlib>

#include <algorithm>
#include <csignal>

#include "engine/log/debug.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"

namespace engine {

// For example, LANG=zh_TW.UTF-8 becomes "zh_tw.utf-8"; the part before the first separator is
// "zh", and "_tw" makes it "Chinese Traditional". pt_BR gives "Portuguese", and C, which is not in
// the table, gives "English".
std::string Application::language_of_locale() {
  std::string locale;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // "de:fr" becomes "de". Without a colon find() returns npos, and substr() keeps the whole text.
  locale = locale.substr(0, locale.find(':'));  // LANGUAGE may list several
  // The cast is needed because tolower() is undefined for negative values, which a plain char
  // above 127 can be.
  for (char& c : locale) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string language = locale.substr(0, locale.find_first_of("_-.@"));
  if (language == "zh") {
    const bool traditional =
        locale.find("hant") != std::string::npos || locale.find("_tw") != std::string::npos ||
        locale.find("_hk") != std::string::npos || locale.find("_mo") != std::string::npos;
    return traditional ? "Chinese Traditional" : "Chinese Simplified";
  }
  static const std::pair<const char*, const char*> names[] = {
      {"ar", "Arabic"},    {"be", "Belarusian"}, {"ru", "Russian"}, {"fr", "French"},     {"de", "German"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},  {"pt", "Portuguese"}, {"es", "Spanish"},
      {"nl", "Dutch"},     {"id", "Indonesian"}, {"pl", "Polish"},  {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
  };
  for (const auto& [iso, name] : names) {
    if (language == iso) return name;
  }
  return "English";
}

namespace {
// A volatile sig_atomic_t is a type that a signal handler may write portably. A later signal
// overwrites the number of an earlier one.
volatile std::sig_atomic_t signal_number = 0;  // written by the handler only

extern "C" void record_signal(int number) { signal_number = number; }
}  // namespace

// The exchange succeeds only for the caller that finds false, so after quit(3) a quit(0) changes
// nothing.
void Application::quit(int exit_code) {
  bool expected = false;
  if (quitting_.compare_exchange_strong(expected, true)) exit_code_.store(exit_code);
}

// A quit request outranks a signal. Without one, SIGINT (2) gives 130 and SIGTERM (15) gives 143.
int Application::exit_code() const {
  if (is_quitting()) return exit_code_.load();
  const int number = received_signal();
  return number ? 128 + number : 0;
}

void Application::install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls that can be restarted resume instead of failing with EINTR, so
  // blocking reads elsewhere need no retry for these signals.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int Application::received_signal() { return signal_number; }

// The sequence number breaks ties between equal orders. A step has to be added before shutdown()
// finds the list empty, since nothing drains it after that.
void Application::on_shutdown(int order, std::function<void()> step) {
  std::lock_guard guard(lock_);
  pending_.push_back({order, sequence_++, std::move(step)});
}

void Application::shutdown() {
  {
    std::lock_guard guard(lock_);
    if (shut_down_) return;
    // Set before the first step runs, so a step that calls shutdown() itself returns at once
    // instead of starting a second pass.
    shut_down_ = true;
  }
  for (;;) {
    std::function<void()> step;
    {
      std::lock_guard guard(lock_);
      if (pending_.empty()) return;
      // The minimum is searched anew on each pass because a step may have added others. If step 10
      // adds a step 15 while 20 is waiting, 15 runs before 20.
      auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
      });
      // Moved out so that it can run after the guard is released: a step that calls on_shutdown()
      // would otherwise lock the same mutex twice.
      step = std::move(next->step);
      pending_.erase(next);
    }
    try {
      step();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
}

}  // namespace engine

VUSK_ENUM(engine::RuntimePlatform) {
  type.value("Linux", engine::RuntimePlatform::Linux);
  type.value("Android", engine::RuntimePlatform::Android);
  type.value("IPhone", engine::RuntimePlatform::IPhone);
  type.value("Windows", engine::RuntimePlatform::Windows);
  type.value("OSX", engine::RuntimePlatform::OSX);
}

// Scripts see the process's application as statics.
VUSK_CLASS(engine::Application, void) {
  using A = engine::Application;
  // The plus turns the lambda into a plain function pointer. Quit() without an argument passes 0.
  type.method(
          "Quit", +[](int exit_code) { A::current().quit(exit_code); })
      .defaults(0);
  type.static_property(
      "isQuitting", +[] { return A::current().is_quitting(); });
  type.static_property(
      "targetFrameRate", +[] { return A::current().target_frame_rate; },
      +[](int32_t rate) { A::current().target_frame_rate = rate; });
  type.static_property(
      "isFocused", +[] { return A::current().focused; });
  type.static_property(
      "runInBackground", +[] { return A::current().run_in_background; },
      +[](bool run) { A::current().run_in_background = run; });
  type.static_property(
      "platform", +[] { return A::current().platform; });
  type.static_property(
      "version", +[] { return A::current().version; });
  type.static_property(
      "identifier", +[] { return A::current().identifier; });
  type.static_property(
      "persistentDataPath", +[] { return engine::Folders::current().persistent(); });
  type.static_property(
      "temporaryCachePath", +[] { return engine::Folders::current().temporary_cache(); });
  type.static_property(
      "streamingAssetsPath", +[] { return engine::Folders::current().packaged(); });
}
