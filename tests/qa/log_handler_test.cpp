// The daily log file: trimming at start-up on the budget's boundary, the entry formats and the
// byte-order mark, a run that goes past midnight, two threads, and writes that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../engine_core/support.h"
#include "base/file.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "qa/log_handler.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct DailyLog : ::testing::Test {
  core_test::LogCapture log;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  fs::path folder = fs::path(engine::Folders::current().persistent()) / "Log";
  fs::path today = folder / "log20240315.txt";

  DailyLog() {
    fs::remove_all(folder);
    // 23:59 on 15 March 2024, local time
    engine::Current<engine::UtcClock>::get().set(
        engine::UtcClock::TimePoint(std::chrono::seconds(1710547140)));
    engine::Current<engine::TimeZone>::get().set_fixed({std::chrono::hours(0), false, "UTC"});
  }
  ~DailyLog() override {
    world.reset();  // unregisters every handler
    engine::Current<engine::UtcClock>::get().use_system();
    engine::Current<engine::TimeZone>::get().use_system();
    fs::remove_all(folder);
  }
  reflect::Ref<LogHandler> start() { return world->create_object("LogHandler")->AddComponent<LogHandler>(); }
  static void file(const fs::path& path, uintmax_t size) {
    fs::create_directories(path.parent_path());
    base::write_file_atomic(path, std::string_view());
    fs::resize_file(path, size);  // sparse: the budget costs no disk
  }
  std::string text(const fs::path& path) const {
    if (!fs::exists(path)) return "(none)";
    const base::Bytes bytes = base::read_file_bytes(path);  // the mark included
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(DailyLog, StartUpTrimsTheOlderHalfOnceTheFolderReachesItsBudget) {
  const uintmax_t budget = LogHandler::DIR_SIZE_LIMITED;
  ASSERT_EQ(budget, 52428800u);
  const struct {
    uintmax_t other;  // bytes of a ".dat" file beside seven one-byte ".txt" files
    size_t deleted;
  } cases[] = {{budget - 1 - 7, 0}, {budget - 7, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other);
    fs::remove_all(folder);
    for (int day = 1; day <= 7; ++day) file(folder / ("log2024030" + std::to_string(day) + ".txt"), 1);
    file(folder / "upload.dat", c.other);
    file(folder / "old" / "huge.txt", 2 * budget);  // below the folder: neither counted nor deleted
    auto handler = start();
    for (int day = 1; day <= 7; ++day)
      EXPECT_EQ(fs::exists(folder / ("log2024030" + std::to_string(day) + ".txt")), day > int(c.deleted))
          << day;
    EXPECT_TRUE(fs::exists(folder / "upload.dat"));
    EXPECT_TRUE(fs::exists(folder / "old" / "huge.txt"));
    engine::Destroy(handler->gameObject());
    world->frame(0.016);
  }

  fs::remove_all(folder);
  file(folder / "log20240101.txt", 2 * budget);  // half of one file is none
  start();
  EXPECT_TRUE(fs::exists(folder / "log20240101.txt"));
}

TEST_F(DailyLog, EntriesByTypeAndTheMarkOnlyOnANewFile) {
  EXPECT_FALSE(fs::exists(folder / "log20240315.txt"));
  auto handler = start();
  EXPECT_EQ(handler->get_logFilePath(), engine::Folders::current().persistent() + "/Log/log20240315.txt");
  engine::Log::write({LogType::Log, "hello", "ignored stack", {}});
  engine::Log::write({LogType::Error, "boom", "at Update()", {}});
  engine::Log::write({LogType::Assert, "sure?", "ignored stack", {}});
  engine::Log::write({LogType::Warning, "careful token=abc123", "", {}});
  engine::Log::write({LogType::Exception, "thrown", "at A()\nat B()", {}});
  const std::string expected =
      "Log\thello\n"
      "Error\tboom\nat Update()\n"
      "Assert\tsure?\n"
      "Warning\tcareful token=***\n\n"
      "Exception\tthrown\nat A()\nat B()\n";
  EXPECT_EQ(text(today), std::string(kBom) + expected);

  // A second start on the same day appends without a mark; messages while disabled are not kept.
  handler->set_enabled(false);
  engine::Log::write(LogType::Log, "while disabled");
  engine::Destroy(handler->gameObject());
  world->frame(0.016);
  start();
  engine::Log::write(LogType::Log, "again");
  EXPECT_EQ(text(today), std::string(kBom) + expected + "Log\tagain\n");
}

TEST_F(DailyLog, ARunPastMidnightKeepsItsFirstDaysFile) {
  start();
  engine::Current<engine::UtcClock>::get().advance(std::chrono::minutes(2));
  engine::Log::write(LogType::Log, "after midnight");
  EXPECT_EQ(text(today), std::string(kBom) + "Log\tafter midnight\n");
  EXPECT_FALSE(fs::exists(folder / "log20240316.txt"));
}

TEST_F(DailyLog, TwoThreadsWriteWholeEntries) {
  start();
  const std::string a(3000, 'a'), b(3000, 'b');
  const auto writer = [](const std::string& body) {
    for (int i = 0; i < 200; ++i) engine::Log::write(LogType::Log, body);
  };
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  const std::string all = text(today);
  ASSERT_EQ(all.rfind(kBom, 0), 0u);
  size_t as = 0, bs = 0, at = kBom.size();
  while (at < all.size()) {
    const size_t end = all.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = all.substr(at, end - at);
    as += line == "Log\t" + a;
    bs += line == "Log\t" + b;
    ASSERT_TRUE(line == "Log\t" + a || line == "Log\t" + b) << "torn entry at byte " << at;
    at = end + 1;
  }
  EXPECT_EQ(as, 200u);
  EXPECT_EQ(bs, 200u);
}

TEST_F(DailyLog, AFailedWriteIsDroppedSilentlyAndTheNextOneIsTried) {
  start();
  fs::create_directories(today);  // the file's name now holds a folder: opening it fails
  const size_t entries = log.entries().size();
  engine::Log::write(LogType::Error, "lost");
  EXPECT_EQ(log.entries().size(), entries + 1);  // the message alone: nothing about the failure
  fs::remove(today);
  engine::Log::write(LogType::Log, "kept");
  EXPECT_EQ(text(today), std::string(kBom) + "Log\tkept\n");
}

TEST_F(DailyLog, AStartUpFailureIsLoggedAndNothingIsWritten) {
  file(folder, 10);  // a file where the folder should be
  auto handler = start();
  EXPECT_EQ(log.count(LogType::Exception), 1u);
  EXPECT_EQ(handler->get_logFilePath(), "");
  engine::Log::write(LogType::Log, "nowhere");
  EXPECT_TRUE(fs::is_regular_file(folder));
}

}  // namespace
