// vusk-bench as a person runs it: the client it measures logs as it works, and those lines go to a
// file, so that what the bench prints is its table.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "app/client_run.h"
#include "base/file.h"
#include "engine/storage/folders.h"

namespace {

namespace fs = std::filesystem;

TEST(BenchOutput, TheClientsLogGoesToAFileAndTheOutputIsTheTable) {
  const fs::path folder = fs::path(engine::Folders::current().persistent()) / "bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path log = folder / "client.log", out = folder / "out.txt", err = folder / "err.txt";
  // A client frame bench starts the script host, which logs a dozen lines a run.
  const auto status = apptest::run_command(
      "(VUSK_BENCH_LOG=" + log.string() + " " +
      apptest::program_command("vusk-bench",
                               "--benchmark_filter=^BM_AppClientIdleFrame$ --benchmark_min_time=0.001") +
      " >" + out.string() + " 2>" + err.string() + ")");
  ASSERT_EQ(status.status, 0) << base::read_file_text(err);

  const std::regex table(
      R"(-+|Benchmark +Time +CPU +Iterations.*|BM_AppClientIdleFrame +[0-9.]+ [mnu]?s .*)");
  std::istringstream lines(base::read_file_text(out));
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(std::regex_match(line, table)) << line;
    rows += line.starts_with("BM_");
  }
  EXPECT_EQ(rows, 1);
  // Standard error keeps the library's own notes on the machine, and says where the log went.
  const std::string notes = base::read_file_text(err);
  EXPECT_NE(notes.find("the client's log goes to " + log.string()), std::string::npos) << notes;
  const std::regex entry(R"((^|\n)\[(Log|Warning|Error|Assert|Exception)\] )");
  EXPECT_FALSE(std::regex_search(notes, entry)) << notes;
  EXPECT_TRUE(std::regex_search(base::read_file_text(log), entry));
}

}  // namespace
