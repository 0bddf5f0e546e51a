#pragma once
// Date-times cross to scripts as values: the ticks and the calendar parts of the clock reading.
#include "base/date_time.h"
#include "reflect/codec.h"

template <>
inline constexpr bool reflect::is_value_class<base::DateTime> = true;
