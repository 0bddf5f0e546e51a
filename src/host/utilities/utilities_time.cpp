// Client time, identifiers and folders of Utilities.
#include <filesystem>
#include <random>

#include "base/date_time.h"
#include "base/failure.h"
#include "base/format.h"
#include "base/text.h"
#include "engine/storage/preferences.h"
#include "engine/time/clock.h"
#include "host/helpers/utility.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/hotfix.h"

namespace {

constexpr const char* kAppTimeUuidKey = "KEY_CLIENT_APP_TIME_UUID";

// The callers divide by 1000 and 1000000, so this has to stay a count of microseconds; a clock
// with another tick would scale every timestamp.
int64_t utc_microseconds() {
  return engine::Current<engine::UtcClock>::get().now().time_since_epoch().count();
}

// The 32-bit FNV-1a hash: xor first, then multiply, with unsigned arithmetic wrapping at 2^32.
// Reading the bytes as unsigned char keeps those above 0x7F from being sign-extended into the
// upper bits.
uint32_t fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

// "2026/03/04 05:06:07" reads like "2026-03-04 05:06:07".
base::DateTime parse_general(const std::string& text) {
  std::string normal(base::trim(text));
  for (char& c : normal) {
    if (c == '/') c = '-';
  }
  const auto parsed = base::parse_iso8601(normal);
  // A text with an offset is converted to UTC. One without is taken as UTC already, not as device
  // time, so "2026/03/04 05:06:07" gives the same moment in every time zone.
  return parsed.offset ? parsed.utc() : parsed.clock.with_kind(base::DateKind::Utc);
}

void create_parent(const std::string& filePath) {
  const auto parent = std::filesystem::path(filePath).parent_path();
  // A bare file name such as "a.txt" has an empty parent, for which there is nothing to create.
  if (!parent.empty() && !std::filesystem::exists(parent)) std::filesystem::create_directories(parent);
}

}  // namespace

uint64_t Utilities::GetClientUTCTimeMillisecond() {
  VUSK_HOTFIX_STATIC(&Utilities::GetClientUTCTimeMillisecond);
  return static_cast<uint64_t>(utc_microseconds() / 1000);
}

uint64_t Utilities::GetClientUTCTimeSecond() {
  VUSK_HOTFIX_STATIC(&Utilities::GetClientUTCTimeSecond);
  return static_cast<uint64_t>(utc_microseconds() / 1000000);
}

// Gives 0 for null, empty and unreadable text alike; only the unreadable one is logged.
int64_t Utilities::GetTimestampByStr(const Text& timeStr) {
  VUSK_HOTFIX_STATIC(&Utilities::GetTimestampByStr, timeStr);
  if (!timeStr || timeStr->empty()) return 0;
  try {
    return VUSK::Engine::Utility::TotalSeconds(parse_general(*timeStr));
  } catch (const base::Failure&) {
    D::LogErrorFormat("{0} can not convert to date time!", {*timeStr});
    return 0;
  }
}

bool Utilities::IsDaylightSavingTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                     int32_t second) {
  VUSK_HOTFIX_STATIC(&Utilities::IsDaylightSavingTime, year, month, day, hour, minute, second);
  try {
    const auto& zone = engine::Current<engine::TimeZone>::get();
    const auto local =
        base::DateTime::from_parts(year, month, day, hour, minute, second, 0, base::DateKind::Local);
    // The parts are a wall clock reading in the current zone, so they are turned into UTC with
    // that same zone before it is asked. A failure on the way is logged and answers false.
    return zone.is_daylight_saving(local.to_universal(zone));
  } catch (const base::Failure&) {
    D::LogErrorFormat("Invalid parameter!.{0}/{1}/{2} {3}:{4}:{5}", {year, month, day, hour, minute, second});
    return false;
  }
}

std::string Utilities::GetNewGUID() {
  VUSK_HOTFIX_STATIC(&Utilities::GetNewGUID);
  // Each thread seeds its own generator once, so calls from several threads share no state and
  // need no lock.
  thread_local std::mt19937_64 random{std::random_device{}()};
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 8) {
    const uint64_t word = random();
    for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 15]);
  }
  return out;
}

std::string Utilities::GetSafeUUID() {
  VUSK_HOTFIX_STATIC(&Utilities::GetSafeUUID);
  return GetStringMD5(GetNewGUID() + std::to_string(GetClientUTCTimeMillisecond()));
}

std::string Utilities::GetAppTimeUUID() {
  VUSK_HOTFIX_STATIC(&Utilities::GetAppTimeUUID);
  auto& preferences = engine::Preferences::current();
  std::string stored = preferences.get_string(kAppTimeUuidKey);
  // An empty value counts as not yet made. The first call creates and stores the identifier, and
  // later calls return it for as long as the preference is kept.
  if (stored.empty()) {
    stored = GetSafeUUID();
    preferences.set_string(kAppTimeUuidKey, stored);
  }
  return stored;
}

int32_t Utilities::GetUniformRandomRange(int32_t count) {
  VUSK_HOTFIX_STATIC(&Utilities::GetUniformRandomRange, count);
  if (count <= 0) return 0;
  const auto hash = static_cast<int32_t>(fnv1a(GetNewGUID()));
  // The magnitude as unsigned, so that the most negative hash has one too.
  const uint32_t magnitude = hash < 0 ? 0u - static_cast<uint32_t>(hash) : static_cast<uint32_t>(hash);
  // The result lies in 0 to count - 1. A hash of -7 with a count of 5 has magnitude 7 and gives 2.
  return static_cast<int32_t>(magnitude % static_cast<uint32_t>(count));
}

void Utilities::ShuffleTable(const reflect::Ref<reflect::Table>& list) {
  VUSK_HOTFIX_STATIC(&Utilities::ShuffleTable, list);
  auto& table = list.live();
  const int64_t n = table.length();
  // A Fisher-Yates shuffle: j is drawn from i upwards, so places already settled are not touched
  // again, and the last place needs no draw. The upper bound of Range must be exclusive, since j +
  // 1 is used as a key and the table's keys run from 1 to n.
  for (int64_t i = 0; i + 1 < n; ++i) {
    const int64_t j = engine::Random::current().Range(static_cast<int32_t>(i), static_cast<int32_t>(n));
    // Both values are read before either is written, or the first set would lose one of them.
    const reflect::Value a = table.get(reflect::Value(i + 1)), b = table.get(reflect::Value(j + 1));
    table.set(reflect::Value(i + 1), b);
    table.set(reflect::Value(j + 1), a);
  }
}

// Treats the last part as a file name: "a/b/c.txt" creates "a/b". Failures are logged and not
// passed on.
void Utilities::CreateFilePathDirectoryIfNotExist(const std::string& filePath) {
  VUSK_HOTFIX_STATIC(&Utilities::CreateFilePathDirectoryIfNotExist, filePath);
  try {
    create_parent(filePath);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

// Creates the parent only, so "a/b" makes "a" while "a/b/" makes "a/b". It differs from
// CreateFilePathDirectoryIfNotExist in logging just the message of a failure, not the exception.
void Utilities::SafeCreateDirectory(const std::string& filePath) {
  VUSK_HOTFIX_STATIC(&Utilities::SafeCreateDirectory, filePath);
  try {
    create_parent(filePath);
  } catch (const std::exception& e) {
    D::LogError(std::string(e.what()));
  }
}
