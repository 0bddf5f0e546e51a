/*
 * Splits a count of seconds into hours, minutes and seconds and writes them to whichever of the
 * three texts are set, taking the strings from a cache that all instances share.
 */
#include "ui/widgets/simple_countdown_time.h"

#include <algorithm>
#include <cstdio>

#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

std::string two_digits(int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

}  // namespace

std::map<int32_t, std::string>& SimpleCountdownTime::_intStringCache() {
  static std::map<int32_t, std::string> cache = [] {
    std::map<int32_t, std::string> first;
    for (int32_t n = 0; n < 60; ++n) first.emplace(n, two_digits(n));
    return first;
  }();
  return cache;
}

const std::string& SimpleCountdownTime::GetString(int32_t number) {
  auto& cache = _intStringCache();
  if (const auto found = cache.find(number); found != cache.end()) return found->second;
  // The returned reference stays valid as the cache grows, because std::map does not move its
  // entries on insertion.
  return cache.emplace(number, two_digits(number)).first->second;
}

void SimpleCountdownTime::SetTextSeconds(int32_t seconds) {
  seconds = std::max(seconds, 0);
  const int32_t hours = seconds / 3600;
  // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01", "02", "05". Hours do not
  // wrap at a day, so 90000 seconds show 25.
  const int32_t minutes = seconds % 3600 / 60;
  const int32_t rest = std::max(0, seconds - 3600 * hours - 60 * minutes);
  if (_txtHour) _txtHour->set_text(GetString(hours));
  if (_txtMinute) _txtMinute->set_text(GetString(minutes));
  if (_txtSecond) _txtSecond->set_text(GetString(rest));
}

}  // namespace VUSK::UI

namespace {
// Returns a copy, so reflected callers hold no reference into the cache.
std::string get_string(int32_t number) { return VUSK::UI::SimpleCountdownTime::GetString(number); }
}  // namespace

VUSK_CLASS(VUSK::UI::SimpleCountdownTime, engine::Component) {
  type.field("_txtHour", &Self::_txtHour);
  type.field("_txtMinute", &Self::_txtMinute);
  type.field("_txtSecond", &Self::_txtSecond);
  type.method("SetTextSeconds", &Self::SetTextSeconds);
  type.method("GetString", &get_string);
}
