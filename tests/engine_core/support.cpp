/*
 * Names each folder by process id and a running counter.
 */
#include "support.h"

#include <unistd.h>

#include <atomic>

namespace core_test {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("vusk-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, as a destructor must not.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace core_test
