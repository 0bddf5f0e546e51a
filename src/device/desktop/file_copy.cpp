#include "device/desktop/file_copy.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/format.h"

namespace device {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// A packaged path names a file inside the package: relative, and never climbing out of it.
bool inside_package(const std::string& source) {
  const fs::path path = fs::path(source).lexically_normal();
  if (source.empty() || path.is_absolute() || path.has_root_name()) return false;
  const auto first = path.begin();
  return first != path.end() && *first != ".." && *first != ".";
}

}  // namespace

FileCopy::~FileCopy() = default;  // the jthread asks the copy to stop and joins it

void FileCopy::start(std::string package, std::vector<Job> jobs) {
  worker_ = {};  // stops and joins the copy before this one
  {
    std::lock_guard guard(lock_);
    error_.clear();
  }
  copied_ = 0;
  progress_ = jobs.empty() ? 1.f : 0.f;
  if (jobs.empty()) return;
  worker_ = std::jthread([this, package = std::move(package), jobs = std::move(jobs)](std::stop_token stop) {
    run(stop, package, jobs);
  });
}

void FileCopy::refuse(std::string why) {
  worker_ = {};
  fail(std::move(why));
}

std::string FileCopy::error() const {
  std::lock_guard guard(lock_);
  return error_;
}

void FileCopy::fail(std::string why) {
  {
    std::lock_guard guard(lock_);
    error_ = std::move(why);
  }
  progress_ = -1.f;
}

void FileCopy::run(const std::stop_token& stop, const std::string& package, const std::vector<Job>& jobs) {
  if (package.empty()) return fail("there is no application package to copy from");
  std::uint64_t total = 0;
  std::vector<std::string> sources;
  for (const auto& [source, destination] : jobs) {
    if (!inside_package(source)) return fail(base::compose("'{0}' is not a path inside the package", source));
    if (!fs::path(destination).is_absolute())
      return fail(base::compose("the destination '{0}' is not an absolute path", destination));
    const std::string from = (fs::path(package) / fs::path(source).lexically_normal()).string();
    std::error_code error;
    const auto size = fs::file_size(from, error);
    if (error)
      return fail(base::compose("cannot read the packaged file '{0}': {1}", source, error.message()));
    total += size;
    sources.push_back(from);
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!copy_one(stop, sources[i], jobs[i].second, total)) return;
  }
  progress_ = 1.f;
}

bool FileCopy::copy_one(const std::stop_token& stop, const std::string& source,
                        const std::string& destination, std::uint64_t total) {
  // Written beside the destination and renamed at the end, so a stopped copy leaves no half file.
  const fs::path target(destination), part(destination + ".part");
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  std::ifstream in(source, std::ios::binary);
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (!in || !out) {
    fail(base::compose("cannot copy '{0}' to '{1}'", source, destination));
    return false;
  }
  std::vector<char> buffer(kChunk);
  while (in) {
    if (stop.stop_requested()) {
      out.close();
      fs::remove(part, error);
      return false;
    }
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = in.gcount();
    if (got <= 0) break;
    out.write(buffer.data(), got);
    copied_ += static_cast<std::uint64_t>(got);
    // Never 1 while running: 1 tells the caller the copy is over.
    const float share =
        total ? static_cast<float>(static_cast<double>(copied_) / static_cast<double>(total)) : 0.f;
    progress_ = std::min(share, 0.999f);
  }
  out.close();
  if (in.bad() || !out) {
    fs::remove(part, error);
    fail(base::compose("cannot write '{0}'", destination));
    return false;
  }
  fs::rename(part, target, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(part, error);
    fail(base::compose("cannot write '{0}': {1}", destination, why));
    return false;
  }
  return true;
}

}  // namespace device
