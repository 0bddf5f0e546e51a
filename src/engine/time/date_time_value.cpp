/*
 * Registers base::DateTime with the reflection layer under the names scripts use, with its
 * calendar parts as properties that have a getter only.
 */
#include "engine/time/date_time_value.h"

#include "reflect/builder.h"

namespace {
base::DateTime min_value() { return base::DateTime(); }
base::DateTime from_parts(int year, int month, int day, int hour, int minute, int second) {
  return base::DateTime::from_parts(year, month, day, hour, minute, second);
}
}  // namespace

VUSK_CLASS(base::DateTime, void) {
  type.constructor<int64_t>();
  type.static_property("MinValue", &min_value);
  // The three defaults fill hour, minute and second, so FromParts(2024, 5, 1) gives midnight.
  type.method("FromParts", &from_parts).defaults(0, 0, 0);
  type.property("Ticks", &Self::ticks);
  type.property("Year", &Self::year);
  type.property("Month", &Self::month);
  type.property("Day", &Self::day);
  type.property("Hour", &Self::hour);
  type.property("Minute", &Self::minute);
  type.property("Second", &Self::second);
}
