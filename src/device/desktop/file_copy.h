#pragma once
// Copies packaged files out to absolute destinations on a thread of its own, while the caller polls
// the progress once a frame.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace device {

class FileCopy {
 public:
  /// A source is a path relative to `package`; a destination is absolute.
  using Job = std::pair<std::string, std::string>;

  FileCopy() = default;
  ~FileCopy();
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;

  /// Stops a copy still running, resets the progress to 0 and starts copying `jobs` in order. An
  /// empty list is done at once.
  void start(std::string package, std::vector<Job> jobs);
  /// Ends any copy and reports this one failed at once: the caller's request could not be read.
  void refuse(std::string why);
  /// Below 0: failed (see error()); from 0 to below 1: running; 1: done.
  float progress() const { return progress_.load(); }
  /// Why the last copy failed; empty otherwise.
  std::string error() const;

 private:
  void run(const std::stop_token& stop, const std::string& package, const std::vector<Job>& jobs);
  bool copy_one(const std::stop_token& stop, const std::string& source, const std::string& destination,
                std::uint64_t total);
  void fail(std::string why);

  std::jthread worker_;
  std::atomic<float> progress_{1.f};
  std::atomic<std::uint64_t> copied_{0};
  mutable std::mutex lock_;
  std::string error_;
};

}  // namespace device
