#pragma once
// Running the client binary itself, as a person or a script author's tooling does.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace apptest {

struct Outcome {
  int status;
  std::string output;  ///< standard error and standard output together
};

inline Outcome run_client(const std::string& arguments) {
  const std::string command = std::string(VUSK_TEST_BINARY_DIR) + "/bin/vusk " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> chunk{};
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace apptest
