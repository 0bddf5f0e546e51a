#include "device/desktop/crash_records.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/failure.h"
#include "base/file.h"
#include "base/secret_mask.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"

namespace device {

namespace {

base::Json masked(const base::Json& value) {
  if (value.is_string()) return base::mask_secrets(value.get<std::string>());
  if (!value.is_structured()) return value;
  base::Json copy = value;
  for (auto& member : copy) member = masked(member);
  return copy;
}

}  // namespace

std::filesystem::path CrashRecords::folder() {
  return std::filesystem::path(engine::Folders::current().persistent()) / "crash";
}

namespace {

base::Json record_of(std::string_view kind, std::string_view text, const base::Json& fields,
                     const base::DateTime* now) {
  base::Json record = base::Json::object();
  record["kind"] = std::string(kind);
  record["text"] = base::mask_secrets(text);
  if (now) record["time"] = base::to_iso8601(*now, std::chrono::minutes(0));
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) record[it.key()] = masked(it.value());
  return record;
}

std::filesystem::path fresh_path(const base::DateTime& now) {
  // Two records of one millisecond still get names of their own.
  static std::atomic<uint64_t> sequence{0};
  // Names sort as the records were made.
  const auto path = CrashRecords::folder() /
                    fmt::format("{}-{:06}.json", now.format("yyyyMMdd-HHmmss-fff"), ++sequence % 1'000'000);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error)
    base::fail(base::FailureKind::IO, "cannot make {}: {}", path.parent_path().string(), error.message());
  return path;
}

void drop_oldest(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> records;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".json") records.push_back(it->path());
  if (records.size() <= CrashRecords::kKept) return;
  std::sort(records.begin(), records.end());
  for (size_t i = 0; i + CrashRecords::kKept < records.size(); ++i)
    std::filesystem::remove(records[i], error);
}

}  // namespace

std::filesystem::path CrashRecords::write(std::string_view kind, std::string_view text,
                                          const base::Json& fields) {
  const base::DateTime now = engine::utc_now();
  const auto path = fresh_path(now);
  base::write_file_atomic(path, base::dump_json(record_of(kind, text, fields, &now)));
  drop_oldest(path.parent_path());
  return path;
}

std::pair<std::filesystem::path, std::string> CrashRecords::prepare(std::string_view kind,
                                                                    std::string_view text,
                                                                    const base::Json& fields) {
  return {fresh_path(engine::utc_now()), base::dump_json(record_of(kind, text, fields, nullptr))};
}

}  // namespace device
