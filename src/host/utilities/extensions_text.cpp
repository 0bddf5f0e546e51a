// Number, time and text helpers of Extensions.
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/format.h"
#include "base/regex.h"
#include "base/text.h"
#include "engine/app/application.h"
#include "engine/time/clock.h"
#include "host/utilities/extensions.h"
#include "reflect/hotfix.h"

namespace {

// Casting NaN or an out-of-range double to int32_t is undefined, so both are dealt with before the
// cast. The limits are compared as doubles because a float cannot hold 2147483647 exactly.
int32_t clamp_to_int(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, double{std::numeric_limits<int32_t>::min()},
                                         double{std::numeric_limits<int32_t>::max()}));
}

// Hands back the caller's own optional, now known to hold a value, so the result can be
// dereferenced directly.
const Extensions::Text& need_text(const Extensions::Text& text, const char* operation) {
  if (!text) base::fail(base::FailureKind::NullReference, "{} of no text", operation);
  return text;
}

}  // namespace

double Extensions::Truncate(float value, int32_t digits) {
  VUSK_HOTFIX_STATIC(static_cast<double (*)(float, int32_t)>(&Extensions::Truncate), value, digits);
  if (!std::isfinite(value)) return value;
  // A float becomes a decimal of 7 significant digits first, so 0.7f stays 0.7.
  char text[32];
  // One digit before the point and six after make seven. 0.7f widens to about 0.69999999, which
  // would truncate to 0.6 at one digit; the text 7.000000e-01 reads back as 0.7 and stays 0.7.
  std::snprintf(text, sizeof text, "%.6e", double{value});
  return Truncate(std::strtod(text, nullptr), digits);
}

double Extensions::Truncate(double value, int32_t digits) {
  VUSK_HOTFIX_STATIC(static_cast<double (*)(double, int32_t)>(&Extensions::Truncate), value, digits);
  // A negative count cuts before the point: 1234 with -2 gives 1200.
  const double scale = std::pow(10.0, digits);
  return std::trunc(value * scale) / scale;
}

int32_t Extensions::RoundToInt(float value) {
  VUSK_HOTFIX_STATIC(&Extensions::RoundToInt, value);
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return clamp_to_int(std::nearbyint(double{value}));
}

int32_t Extensions::CeilToInt(float value) {
  VUSK_HOTFIX_STATIC(&Extensions::CeilToInt, value);
  return clamp_to_int(std::ceil(double{value}));
}

int32_t Extensions::FloorToInt(float value) {
  VUSK_HOTFIX_STATIC(&Extensions::FloorToInt, value);
  return clamp_to_int(std::floor(double{value}));
}

base::DateTime Extensions::UnixTimeStampToDateTime(double unixTimeStamp) {
  // The seconds are added in UTC and the zone is applied last, so the conversion sees the final
  // moment.
  const base::DateTime utc =
      base::DateTime(base::kUnixEpochTicks, base::DateKind::Utc).add_seconds(unixTimeStamp);
  return utc.to_local(engine::Current<engine::TimeZone>::get());
}

double Extensions::DateTimeToUnixTimeStamp(const base::DateTime& dt) {
  const auto& zone = engine::Current<engine::TimeZone>::get();
  // The epoch is moved into the local zone because dt is expected in local time. Only ticks are
  // subtracted and the kind of dt is not looked at, so a UTC value would come out shifted by the
  // zone's offset.
  const base::DateTime epoch = base::DateTime(base::kUnixEpochTicks, base::DateKind::Utc).to_local(zone);
  return static_cast<double>(dt.ticks() - epoch.ticks()) / static_cast<double>(base::kTicksPerSecond);
}

int32_t Extensions::GetUTCTomorrowSeconds() {
  VUSK_HOTFIX_STATIC(&Extensions::GetUTCTomorrowSeconds);
  const base::DateTime now = engine::utc_now();
  const int64_t left = base::kTicksPerDay - now.time_of_day_ticks();
  return static_cast<int32_t>(std::max<int64_t>(0, left / base::kTicksPerSecond));
}

std::string Extensions::FormatSeconds(int32_t seconds) {
  VUSK_HOTFIX_STATIC(&Extensions::FormatSeconds, seconds);
  // Hours wrap at 24, so whole days vanish: 90061 gives "01:01:01".
  return base::compose("{0:00}:{1:00}:{2:00}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

std::string Extensions::FormatDateTimeNow(const std::string& formatter) {
  VUSK_HOTFIX_STATIC(&Extensions::FormatDateTimeNow, formatter);
  return engine::local_now().format(formatter, engine::Current<engine::TimeZone>::get());
}

std::string Extensions::FormatDateTimeUtcNow(const std::string& formatter) {
  VUSK_HOTFIX_STATIC(&Extensions::FormatDateTimeUtcNow, formatter);
  return engine::utc_now().format(formatter);
}

bool Extensions::IsNumeric(const Text& text) {
  VUSK_HOTFIX_STATIC(&Extensions::IsNumeric, text);
  const std::string& t = *need_text(text, "IsNumeric");
  // The empty check is needed because all_of is true for an empty range.
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Extensions::NumericString(const Text& text) {
  VUSK_HOTFIX_STATIC(&Extensions::NumericString, text);
  const std::u16string units = base::utf8_to_utf16(*need_text(text, "NumericString"));
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // Joins a surrogate pair into one code point, with ++i consuming the second unit: D835 DFCF
    // becomes 1D7CF. A surrogate without its partner is tested as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    if (base::is_decimal_digit(c)) base::append_utf8(out, c);
  }
  return out;
}

std::string Extensions::RemoveBlank(const Text& text) {
  VUSK_HOTFIX_STATIC(&Extensions::RemoveBlank, text);
  std::string out = *need_text(text, "RemoveBlank");
  // Only the plain space goes; tabs and line breaks stay. remove merely shifts the kept characters
  // forward, so erase has to cut the tail.
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

std::string Extensions::GetVersionName() {
  VUSK_HOTFIX_STATIC(&Extensions::GetVersionName);
  // The full version text, unlike the number that CClientVersion::GetBuildVersion derives from it.
  return engine::Application::current().version;
}
