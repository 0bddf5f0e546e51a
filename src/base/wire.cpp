/*
 * Counts a format's type letters, runs the rolling cipher both ways over a state the caller holds,
 * and narrows script numbers to 32-bit fields.
 */
#include "base/wire.h"

namespace base::wire {

int32_t count_args(std::string_view format) {
  return static_cast<int32_t>(std::count_if(format.begin(), format.end(), is_type_letter));
}

void encipher(std::span<uint8_t> bytes, uint8_t& state) {
  for (uint8_t& byte : bytes) {
    // Kept because the state advances by the plain byte: from state 10, bytes 1, 2 become 11, 9.
    const uint8_t plain = byte;
    byte = plain ^ state;
    state = static_cast<uint8_t>(state + plain);
  }
}

void decipher(std::span<uint8_t> bytes, uint8_t& state) {
  for (uint8_t& byte : bytes) {
    byte ^= state;
    state = static_cast<uint8_t>(state + byte);
  }
}

int64_t to_field(const Number& number, bool unsigned_range) {
  const int64_t low = unsigned_range ? 0 : std::numeric_limits<int32_t>::min();
  const int64_t high =
      unsigned_range ? std::numeric_limits<uint32_t>::max() : std::numeric_limits<int32_t>::max();
  if (number.integral) return std::clamp(number.integer, low, high);
  // Tested before the clamp, which would pass NaN on to an undefined cast.
  if (std::isnan(number.real)) return 0;
  return static_cast<int64_t>(
      std::trunc(std::clamp(number.real, static_cast<double>(low), static_cast<double>(high))));
}

}  // namespace base::wire
