// vusk-bench: the client's figures. The client logs as it works, hundreds of lines a run; they go
// to a file, so that standard output holds the table alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/log.h"

namespace {

std::string log_path() {
  if (const char* chosen = std::getenv("VUSK_BENCH_LOG")) return chosen;
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  return ((error ? std::filesystem::path("/tmp") : temporary) / "vusk-bench.log").string();
}

void print_help() {
  benchmark::PrintDefaultHelp();
  std::fprintf(stdout,
               "The client's log goes to %s (VUSK_BENCH_LOG names another file), not to the output.\n",
               log_path().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = log_path();
  FILE* log = std::fopen(path.c_str(), "w");
  if (!log) {
    std::fprintf(stderr, "vusk-bench: cannot write the client's log to %s\n", path.c_str());
    return 1;
  }
  std::setvbuf(log, nullptr, _IOLBF, 0);
  // Entries reach the handler one at a time, under the log's lock.
  engine::Log::set_handler([log](const engine::LogEntry& entry) {
    std::fprintf(log, "[%s] %s\n", engine::Log::type_name(entry.type), entry.text.c_str());
  });
  benchmark::Initialize(&argc, argv, print_help);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "vusk-bench: the client's log goes to %s\n", path.c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
