// The client's logging facade, its ring of recent lines and the production log handler, driven
// from scripts with an injected clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log/log.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/logging/d.h"
#include "host/logging/debugger.h"
#include "host/logging/message_log_handler.h"
#include "script/state.h"

namespace {

// The log handler, the clocks and the fields of D are shared by the whole process, so the
// constructor sets them to a known state and the destructor puts back the handler, the clocks and
// the level. The previous handler is read by a member initialiser, before the constructor body
// replaces it.
struct Logging : ::testing::Test {
  std::vector<engine::LogEntry> entries;
  engine::Log::Handler previous = engine::Log::handler();
  script::ScriptState state;
  std::string switch_folder = engine::Folders::current().persistent() + "/LOG_ENABLE";

  Logging() {
    // The handler captures this fixture, so it must be replaced before entries is destroyed; the
    // destructor body does so.
    engine::Log::set_handler([this](const engine::LogEntry& e) { entries.push_back(e); });
    // 2026-03-04 05:06:07 UTC, shown at UTC+8
    engine::Current<engine::UtcClock>::get().set(
        engine::UtcClock::TimePoint(std::chrono::seconds(1772600767)));
    engine::Current<engine::TimeZone>::get().set_fixed({std::chrono::hours(8), false, "CST"});
    // Init does its work only while this is false, so each test can run it afresh.
    D::isInit = false;
    D::LogTagEnabled = false;
    D::curLevel = D::INFO;
    std::filesystem::remove_all(switch_folder);
  }
  ~Logging() override {
    engine::Log::set_handler(previous);
    engine::Current<engine::UtcClock>::get().use_system();
    engine::Current<engine::TimeZone>::get().use_system();
    D::curLevel = D::INFO;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.text);
    return out;
  }
};

// Before Init the level is INFO and an ordinary line gets through. Without the switch folder, Init
// raises the level to ERROR and writes one line of its own, so the four calls that follow add only
// two entries, three in all.
TEST_F(Logging, LevelsBeforeAndAfterInitOnAProductionBuild) {
  state.run("Host.D.Log('early')");
  ASSERT_EQ(texts(), std::vector<std::string>{"2026-03-04 13:06:07 early"});
  entries.clear();
  state.run(R"(
    Host.D.Init()
    Host.D.Log("info") Host.D.LogWarning("warn") Host.D.LogError("error") Host.D.LogException("oops")
  )");
  ASSERT_EQ(entries.size(), 3u);
  // Searching backwards from position 0 can match only at position 0, so this is a starts-with
  // test.
  EXPECT_EQ(entries[0].text.rfind("!!! LogEnableDirPath:", 0), 0u);
  EXPECT_NE(entries[0].text.find("/LOG_ENABLE  logTagEnable: False  "), std::string::npos);
  EXPECT_EQ(entries[1].text, "2026-03-04 13:06:07 error");
  EXPECT_EQ(entries[1].type, engine::LogType::Error);
  EXPECT_EQ(entries[2].text, "oops");  // exceptions carry no prefix
  EXPECT_EQ(entries[2].type, engine::LogType::Exception);
  EXPECT_EQ(D::curLevel, D::ERROR);

  std::filesystem::create_directories(switch_folder);  // a second Init changes nothing
  state.run("Host.D.Init()");
  EXPECT_EQ(D::curLevel, D::ERROR);
}

TEST_F(Logging, TheSwitchFolderOpensEveryLevel) {
  std::filesystem::create_directories(switch_folder);
  state.run("Host.D.Init() Host.D.LogWarning('w')");
  EXPECT_EQ(D::curLevel, D::INFO);
  // The last entry is taken because Init has already written a line of its own.
  EXPECT_EQ(entries.back().text, "2026-03-04 13:06:07 w");
  EXPECT_EQ(entries.back().type, engine::LogType::Warning);
}

// A call is written when its own level is at or above the current one. WARN, for example, drops
// only Log and leaves three, and OFF drops even exceptions. Init is not called here, so the level
// comes from SetLogLevel alone.
TEST_F(Logging, LevelTable) {
  const struct {
    D::LOG_LEVEL level;
    size_t written;  // of Log, LogWarning, LogError, LogException
  } cases[] = {{D::INFO, 4}, {D::WARN, 3}, {D::ERROR, 2}, {D::EXCEPTION, 1}, {D::OFF, 0}};
  for (const auto& c : cases) {
    entries.clear();
    state.set_global("level", reflect::Value(static_cast<int64_t>(c.level)));
    state.run(
        "Host.D.SetLogLevel(level) Host.D.Log(1) Host.D.LogWarning(2) Host.D.LogError(3) "
        "Host.D.LogException('4')");
    EXPECT_EQ(entries.size(), c.written) << c.level;
  }
}

// Placeholders count from zero while the Lua table counts from one, so {0} takes 3 and {1} takes
// true, printed as True. The format 0.00 turns 2.5 into 2.50. An unclosed brace raises nothing in
// the script: the raw format is logged instead.
TEST_F(Logging, FormatsFillPlaceholdersAfterThePrefixAndBadFormatsStayInside) {
  auto r = state.run(R"(
    Host.D.LogFormat("count {0} of {1}", {3, true})
    Host.D.LogWarningFormat(nil, "{0:0.00}", {2.5})
    Host.D.LogFormat("broken {1", {1})
    return "survived"
  )");
  EXPECT_EQ(r[0].as_text(), "survived");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "2026-03-04 13:06:07 count 3 of True");
  EXPECT_EQ(entries[1].text, "2026-03-04 13:06:07 2.50");
  // Only the start is compared, so whatever may follow the raw format is left open.
  EXPECT_EQ(entries[2].text.rfind("2026-03-04 13:06:07 broken {1", 0), 0u);
}

// Of 150 lines the last 99 remain, so the oldest is 150 - 99 + 1 = 52.
TEST_F(Logging, TheRingKeepsTheLast99LinesOldestFirst) {
  state.run("for i = 1, 150 do Host.Debugger.LogOutput('line ' .. i) end");
  const std::string context = Debugger::GetLogContext();
  std::vector<std::string> lines;
  // A line counts only if a newline ends it, so the size check also proves that the last line is
  // terminated.
  for (size_t start = 0, end; (end = context.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(context.substr(start, end - start));
  ASSERT_EQ(lines.size(), 99u);
  EXPECT_EQ(lines.front(), "2026-03-04 01:06:07 line 52");  // 12-hour clock, no marker
  EXPECT_EQ(lines.back(), "2026-03-04 01:06:07 line 150");
  EXPECT_EQ(entries.size(), 150u);  // every line also reaches the engine's log, whatever the level
}

// The production handler stays installed for the life of the process, so each case runs in a child.
int handler_case(bool switch_on) {
  // The child gets its own copy of memory, so the handler it installs never reaches the parent.
  // The folder is on disk and shared, which is why the child removes it before leaving.
  const pid_t child = fork();
  if (child == 0) {
    const std::string folder = engine::Folders::current().persistent() + "/LOG_ENABLE";
    if (switch_on) std::filesystem::create_directories(folder);
    int passed = 0;
    engine::Log::set_handler([&](const engine::LogEntry&) { ++passed; });
    // The counting handler is set first, so it is the one that lines let through by the production
    // handler arrive at.
    MessageLogHandler::Instance();
    // Lines written while the handler was being installed are not counted.
    passed = 0;
    engine::Log::write(engine::LogType::Error, "e");
    engine::Log::write(engine::LogType::Exception, "x");
    engine::Log::write(engine::LogType::Log, "i");
    std::filesystem::remove_all(folder);
    // The count travels back as the exit status. _exit skips the exit handlers and the flushing of
    // stdio buffers inherited from the parent, so no test output appears twice.
    _exit(passed);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which matches neither expected count.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProductionLogHandler, DropsEverythingWithoutTheSwitchAndPassesEverythingWithIt) {
  EXPECT_EQ(handler_case(false), 0);
  EXPECT_EQ(handler_case(true), 3);
}

}  // namespace
