/*
 * Copies engine log entries, with secrets masked, into a text file in the persistent folder. Awake
 * prepares the folder, trims it if it already exists and fixes the file; OnEnable then attaches a
 * listener that appends to it, and OnDisable detaches it. When the folder cannot be prepared,
 * m_File stays empty and OnEnable attaches nothing.
 */
#include "qa/log_handler.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "base/failure.h"
#include "base/secret_mask.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void fail_on(const fs::path& path, const std::error_code& error) {
  base::fail(base::FailureKind::IO, "log folder {}: {}", path.string(), error.message());
}

/// Deletes the older half of the folder's ".txt" files once everything directly in it reaches the
/// budget.
void trim(const fs::path& folder) {
  std::error_code error;
  uintmax_t total = 0;
  std::vector<fs::path> texts;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    const uintmax_t size = it->file_size(ignored);
    // Files of any extension count towards the total, though only ".txt" files are deleted. One
    // that vanishes before its size is read adds nothing.
    if (!ignored) total += size;
    if (it->path().extension() == ".txt") texts.push_back(it->path());
  }
  if (error) fail_on(folder, error);
  if (total < static_cast<uintmax_t>(LogHandler::DIR_SIZE_LIMITED)) return;
  // The names carry year, month and day in that order, so sorting by name puts the oldest log
  // first.
  std::sort(texts.begin(), texts.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  // The half is rounded down: of 5 files 2 go, and a single file stays however large it is.
  for (size_t i = 0; i < texts.size() / 2; ++i) {
    std::error_code gone;  // one that another process already removed is skipped
    fs::remove(texts[i], gone);
  }
}

bool write_all(int fd, std::string_view bytes) {
  // write() may accept only part of the bytes: if 4 of 10 are taken, the loop goes on with the
  // other 6. An interrupted call is repeated; another error, or no progress, gives up.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

struct LogHandler::File {
  std::mutex lock;
  std::string path;

  /// Opened and closed for each entry, so nothing waits in a buffer when the process dies. A
  /// failure drops the entry without a word: a log line about it would come straight back here.
  void append(const std::string& entry) {
    std::lock_guard guard(lock);
    // O_EXCL lets exactly one opener create the file, even across processes, and that one writes
    // the byte order mark. The others get EEXIST and open it for plain appending.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    write_all(fd, created ? std::string(kByteOrderMark) + entry : entry);
    ::close(fd);
  }
};

void LogHandler::Awake() {
  engine::DontDestroyOnLoad(object());
  try {
    const fs::path folder = fs::path(engine::Folders::current().persistent()) / logFileDir;
    std::error_code error;
    if (fs::is_directory(folder, error)) {
      trim(folder);
    } else if (fs::create_directories(folder, error); error) {
      fail_on(folder, error);
    }
    // The day is fixed here, so a run that passes midnight keeps writing to the file it began
    // with.
    logFilePath = engine::Folders::current().persistent() + "/" + logFileDir + "/log" +
                  engine::local_now().format("yyyyMMdd") + ".txt";
    m_File = std::make_shared<File>();
    m_File->path = logFilePath;
  } catch (const std::exception& failure) {
    logFilePath.clear();
    D::LogException(failure);
  }
}

void LogHandler::OnEnable() {
  if (!m_File) return;
  // The listener holds its own share of File, so a log call still running on another thread keeps
  // a valid file even if this component is destroyed.
  m_Listener = engine::Log::Listener::from(
      [file = m_File](const std::string& text, const std::string& stack, engine::LogType type) {
        using engine::LogType;
        std::string entry = std::string(engine::Log::type_name(type)) + "\t" + base::mask_secrets(text);
        // Only these three types carry their stack, on the lines after the text; the others take
        // the type, a tab and the text.
        if (type == LogType::Error || type == LogType::Warning || type == LogType::Exception)
          entry += "\n" + base::mask_secrets(stack);
        file->append(entry + "\n");
      });
  // Entries may arrive from several threads at once, which is why File::append takes a lock.
  engine::Log::add_threaded_listener(m_Listener);
}

void LogHandler::OnDisable() {
  if (m_Listener) engine::Log::remove_threaded_listener(m_Listener);
  m_Listener = {};
}

VUSK_CLASS(LogHandler, engine::Component) {
  type.property("logFilePath", &Self::get_logFilePath);
  type.static_field("logFileDir", &Self::logFileDir);
}
